// The sun entity: its table, its kernel light, its disc, its glare and its lens flare.
#include "world/Sun.h"

#include "I3d/Camera.h"
#include "I3d/Frustum.h"
#include "I3d/Lights.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Math/Vec3.h"
#include "I3d/Primitives.h"
#include "I3d/StateCache.h"
#include "I3d/Textures.h"
#include "engine/EntQueries.h"
#include "engine/PropDb.h"
#include "world/ClassTexture.h"
#include "world/LensFlare.h"
#include "world/SpriteStates.h"

#include <cmath>
#include <cstring>

namespace {

// Class-wide texture slots, -1 until Registered loads them.
int s_discTex = -1;
int s_glareTex = -1;

// The glare starts once the cosine between the sun's direction and the view axis passes 0.97. The
// gain maps 0.97..1 onto 0..255: d = 0.985 gives 0.015 x 8500 = 127.5.
constexpr double kGlareThreshold = 0.97;
constexpr double kGlareGain = 255.0 / (1.0 - kGlareThreshold); // 8500

// The database is built on the first call, while its first field is still empty.
PropDb* Db() {
    static PropDb s_db;
    if (!s_db.first) {
        PropDb* db = &s_db;
        PropDbSetName(db, "Sun");
        PropDbAddStringBlank(db, "name", PROP_OFFSET(Sun, name), 32);
        PropDbAddVector3Zero(db, "center", PROP_OFFSET(Sun, center));
        PropDbAddAngle(db, "azimuth", PROP_OFFSET(Sun, azimuth), 0.0f);
        PropDbAddAngle(db, "elevation", PROP_OFFSET(Sun, elevation), 0.4f);
        PropDbAddFloat(db, "yawRate", PROP_OFFSET(Sun, yawRate), 0.0f);
        PropDbAddFloat(db, "pitchRate", PROP_OFFSET(Sun, pitchRate), 0.0f);
        PropDbAddFloat(db, "scale", PROP_OFFSET(Sun, scale), 0.2f);
        PropDbAddColor4bWhite(db, "sunColor", PROP_OFFSET(Sun, sunColor));
        PropDbAddColor3fWhite(db, "lightColor", PROP_OFFSET(Sun, lightColor));
        PropDbAddBool(db, "drawHalos", PROP_OFFSET(Sun, drawHalos), 1);
        PropDbAddBool(db, "drawGlare", PROP_OFFSET(Sun, drawGlare), 1);
        PropDbAddFloat(db, "glareDecayRate", PROP_OFFSET(Sun, glareDecayRate), 0.2f);
    }
    return &s_db;
}

// The disc's and the glare's blended sprite, its colour the texture's times the factor.
void DiscStates(uint32_t factor, int texture) {
    // An identity world matrix means the billboard and the quad are drawn with the coordinates
    // they are given.
    SpriteStates();
    D3dSetTextureFactor(factor);
    D3dSetTextureFactorStages();
    Mat4 identity;
    I3dSetWorld(Mat4Identity(&identity));
    SpriteTexture(texture);
}

void ReleaseTextures() {
    WorldClassTexRelease(&s_discTex);
    WorldClassTexRelease(&s_glareTex);
}

// Releasing first means a second registration does not keep the old texture slots.
void Registered() {
    WorldClassFlags<Sun>::Reset();
    ReleaseTextures();
    s_discTex = WorldClassTexLoad("Sun", "SunDisc");
    s_glareTex = WorldClassTexLoad("Sun", "Glare");
}

const WorldClassDef kClass = {"Sun",   Db,      WorldMake<Sun>, Registered,
                              nullptr, nullptr, ReleaseTextures};
} // namespace

intptr_t EcSunProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int EcSunDiscTexture() {
    return s_discTex;
}

int EcSunGlareTexture() {
    return s_glareTex;
}

int Sun::CopyClassName(char* buffer) {
    return WorldCopyClassName("Sun", buffer);
}

int Sun::Create(EntNode*) {
    // The fields below replace the table defaults. A sun made here starts at elevation 0, scale 1
    // and no glare decay until its properties are loaded.
    if (classDb) PropDbInitObject(classDb, this);
    center = {0.0f, 0.0f, 0.0f};
    azimuth = elevation = yawRate = pitchRate = 0.0f;
    scale = 1.0f;
    sunColor = 0xFFFFFFFFu;
    lightColor[0] = lightColor[1] = lightColor[2] = 1.0f;
    drawHalos = drawGlare = 1;
    glareDecayRate = 0.0f;
    lightOn = 1;
    SetFlag(ENT_FLAG_PASSABLE);
    // light stays -1 when no kernel light is free; VarsChanged tries again.
    TakeLight();
    return 0;
}

// Only the type and attenuation are set here; VarsChanged supplies the direction, colours and
// enable.
void Sun::TakeLight() {
    light = I3dLightAlloc();
    if (light < 0) return;
    I3dLightSetType(light, I3D_LIGHT_DIRECTIONAL);
    I3dLightSetAttenuation(light, I3D_LIGHT_ATTEN_CONSTANT);
}

// Once the flare entity is gone, this returns null and drops the dead link.
LensFlare* Sun::Flare() {
    ENTBASE* f = flare.Get();
    if (!f) flare = EntRef();
    return static_cast<LensFlare*>(f);
}

// Creates at most one flare, under "VeryLast", else "World", else the root. The result is 1 on
// every path.
int Sun::Start() {
    if (Flare()) return 1;
    ENTBASE* root = EntGetRoot(this);
    ENTBASE* parent = EntTreeFindName(root, "VeryLast");
    if (!parent) parent = EntTreeFindName(root, "World");
    if (!parent) parent = root;
    ENTBASE* made = EntCreateChild("LensFlare", parent);
    // Only our own flare class has the size factor; anything else registered under the name
    // is not kept.
    if (!made || std::strcmp(made->GetTypeName(), "LensFlare") != 0) {
        if (made) EntDestroyTree(made);
        return 1;
    }
    auto* f = static_cast<LensFlare*>(made);
    f->SetPos(&pos);
    f->flareSize = 2.0f;
    f->SetName("Lens halos");
    f->Start();
    flare = f;
    return 1;
}

// The rates add to the offsets, and VarsChanged places the sun again. The glare fades at
// glareDecayRate x 255 per second (0.2 gives 51, so full glare fades in 5 s). A rate of 0 or less
// clears it every frame.
int Sun::Update(float seconds) {
    azimuthOffset += seconds * yawRate;
    elevationOffset += seconds * pitchRate;
    VarsChanged();
    if (glareDecayRate <= 0.0f)
        glare = 0.0f;
    else if (glare > 0.0f)
        glare -= seconds * glareDecayRate * 255.0f;
    return 0;
}

int Sun::VarsChanged() {
    const float el = TotalElevation();
    // pos lies on a sphere of radius SUN_RADIUS around center.
    Vec3PointOnSphere(&pos, &center, TotalAzimuth(), el, SUN_RADIUS);
    // All lights were taken when the sun was made: it tries again until one is free.
    if (light < 0) TakeLight();
    if (light >= 0) {
        // The light points from the sun toward the centre. With pos on the centre (length 0), the
        // previous direction is kept.
        const float dx = center.x - pos.x, dy = center.y - pos.y, dz = center.z - pos.z;
        const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
        if (len > 0.0f) I3dLightSetDirection(light, dx / len, dy / len, dz / len);
        I3dLightSetDiffuse(light, lightColor[0], lightColor[1], lightColor[2]);
        I3dLightSetSpecular(light, lightColor[0], lightColor[1], lightColor[2]);
        I3dLightEnable(light, lightOn);
    }
    if (LensFlare* f = Flare()) {
        // Halos show only above SUN_FLARE_ELEVATION and with "drawHalos" set.
        if (el >= SUN_FLARE_ELEVATION && drawHalos) {
            f->SetPos(&pos);
            f->ShowHalos(true);
        } else {
            f->ShowHalos(false);
        }
    }
    return 1;
}

int Sun::DrawPre() {
    if (!(GetClassFlags() & ENT_CLASS_DRAW)) return 0;
    // The sprite states turn fog and depth writes off, so fog is saved here and both are put back
    // after the billboard.
    const DWORD fog = D3dGetRenderState(D3DRS_FOGENABLE);
    DiscStates(sunColor, s_discTex);
    I3dDrawBillboard(&pos, SUN_RADIUS * scale * 2.0f);
    D3dSetZWrite(1);
    D3dSetFogEnable(fog);
    return 0;
}

// The glare pass returns 1 when the class lacks the glare flag, 0 when the glare is off or the sun
// is too low, and otherwise 1.
int Sun::Hook15() {
    if (!(GetClassFlags() & ENT_CLASS_GLARE)) return 1;
    if (!drawGlare || TotalElevation() < SUN_FLARE_ELEVATION) return 0;
    Mat4 view, proj, identity;
    I3dGetViewMatrix(&view);
    I3dGetProjMatrix(&proj);
    Mat4Identity(&identity);
    I3dSetWorld(&identity);
    I3dSetProj(&identity);
    // Under the view alone the projected point is the sun's direction in camera space.
    float p[3];
    I3dProjectPoint(&pos, p);
    const float len = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    // d is the cosine between the sun's direction and the camera's z axis, or 0 for a point at the
    // eye.
    const double d = len > 0.0f ? double(p[2]) / double(len) : 0.0;
    if (d > kGlareThreshold) {
        // The ray query runs from the eye toward the sun. It carries the glare held so far in its
        // sender field, and it is sent before the new target is applied.
        EntRayQuery q{};
        q.sender = intptr_t(glare);
        I3dGetEyePos(&q.origin);
        q.direction = {pos.x - q.origin.x, pos.y - q.origin.y, pos.z - q.origin.z};
        Vec3NormalizeFast(&q.direction);
        q.kind = ENT_RAY_QUERY_RAY;
        if (querySubtree) EntTreeSendGated(querySubtree, ENT_MSG_RAY_QUERY, 0, intptr_t(&q), 0);
        const float target = float((d - kGlareThreshold) * kGlareGain);
        // The glare only rises here; falling is Update's decay.
        if (target > glare) glare = target;
    }
    if (glare > 0.0f) {
        const DWORD fog = D3dGetRenderState(D3DRS_FOGENABLE);
        // Under identity view and projection, the quad spans ±1.5 in x and ±1.5 x aspect in y,
        // reaching past the clip square.
        const float a = I3dGetAspect();
        I3dSetView(&identity);
        // The glare becomes alpha, clamped at 255: 300 gives 255 and 127.5 gives 127.
        const uint32_t alpha = glare >= 255.0f ? 255u : uint32_t(glare);
        // The sun colour's RGB is kept and the alpha byte replaced.
        DiscStates((sunColor & 0x00FFFFFFu) | alpha << 24, s_glareTex);
        I3dDrawQuad(-1.5f, -1.5f * a, 1.5f, 1.5f * a, 0.5f);
        D3dSetZWrite(1);
        D3dSetFogEnable(fog);
    }
    // The view and projection are restored on every path that changed them.
    I3dSetView(&view);
    I3dSetProj(&proj);
    return 1;
}

// The flare tree and the kernel light go with the sun, and both handles are reset.
int Sun::Destroy() {
    if (LensFlare* f = Flare()) EntDestroyTree(f);
    flare = EntRef();
    if (light >= 0) I3dLightFree(light);
    light = -1;
    return ENTBASE::Destroy();
}
