// The panorama ring: its band mesh, shaders and screen-space drawing.
#include "world/OvalDisplay1.h"

#include "I3d/Buffers.h"
#include "I3d/Camera.h"
#include "I3d/Materials.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/MeshBuf.h"
#include "I3d/Shader.h"
#include "I3d/StateCache.h"
#include "I3d/Textures.h"
#include "engine/DataDir.h"
#include "engine/DebugLog.h"
#include "engine/MathConst.h"
#include "engine/PropDb.h"
#include "engine/VarTable.h"
#include "world/ClassObjects.h"
#include "world/ClassTexture.h"

#include <cmath>
#include <new>

namespace {

VarTable* s_vars = nullptr;
Shader* s_solid = nullptr;
Shader* s_outline = nullptr; // made and held; nothing draws with it
MeshBuf* s_band = nullptr;
int s_texture = -1;
DataDir s_folder;

// The band draws over everything (the depth test always passes and nothing is written), blended by
// alpha, unlit and two-sided. The texture and factor come from ShaderParams, so those words must
// be set before CallPass.
void BandPass() {
    D3dSetAlphaTest(0);
    D3dSetZWrite(0);
    D3dSetZFunc(D3DCMP_ALWAYS);
    D3dSetCullMode(D3DCULL_NONE);
    D3dSetFillMode(D3DFILL_SOLID);
    D3dSetLighting(0);
    D3dSetSpecular(0);
    D3dSetAlphaBlend(1);
    D3dSetSrcBlend(D3DBLEND_SRCALPHA);
    D3dSetDestBlend(D3DBLEND_INVSRCALPHA);
    D3dSetTexCoordIndex(0, 0);
    D3dSetTexTransformFlags(0, D3DTTFF_COUNT2);
    D3dSetAddressU(0, D3DTADDRESS_WRAP);
    D3dSetAddressV(0, D3DTADDRESS_WRAP);
    D3dSetMinFilter(0, D3DTEXF_LINEAR);
    D3dSetMagFilter(0, D3DTEXF_LINEAR);
    D3dSetTexture(0, (int)ShaderParams.words[8]);
    D3dSetTextureFactor(ShaderParams.words[0]);
    D3dSetTextureFactorStages();
}

void OutlinePass() {
    // Keeps every band state, then draws wireframe coloured only by the texture factor.
    BandPass();
    D3dSetFillMode(D3DFILL_WIREFRAME);
    D3dSetColorOp(0, D3DTOP_SELECTARG1);
    D3dSetColorArg1(0, D3DTA_TFACTOR);
}

Shader* MakeShader(const char* name, ShaderPassFn pass) {
    auto* shader = new (std::nothrow) Shader();
    if (!shader) return nullptr;
    shader->SetName(name);
    shader->SetPassFunc(0, pass);
    // A refused shader is only logged; it is still returned, stored and drawn with.
    if (!shader->Validate())
        DbgPrintf(DBG_RENDER, "OvalDisplay1: the device refuses shader %s\n", name);
    return shader;
}

void AddVars(VarTable* t) {
    using C = OvalDisplay1;
    VarTableAddString(t, "name", PROP_OFFSET(C, name), 32, "!");
    VarTableAddFloat(t, "x", PROP_OFFSET(C, pos.x), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "y", PROP_OFFSET(C, pos.y), 0.0f, -200.0f, 3000.0f);
    VarTableAddFloat(t, "z", PROP_OFFSET(C, pos.z), 0.0f, 0.0f, 5120.0f);
}

void SetUpClass() {
    if (!s_vars) s_vars = VarTableBuild(AddVars, 5); // 9 entries in all
    if (!s_solid) s_solid = MakeShader("Solid", BandPass);
    if (!s_outline) s_outline = MakeShader("Outline", OutlinePass);
    // 64 segments: an outer oval of radii 1 by 1 and an inner one of 0.4 by 0.3, moved down 0.4.
    if (!s_band) s_band = OvalBandMake(64, 1.0f, 1.0f, 0.4f, 0.3f);
    char path[1024];
    // The texture loads only once the file is found; until then s_texture stays -1, and DrawPre
    // passes that id.
    if (s_texture < 0 && DataDirFile(&s_folder, "SamplePanoramaStrip1.dds", path, sizeof path) == 1)
        s_texture = I3dTexLoad(path, nullptr, 1);
}

void ShutDownClass() {
    VarTableDestroy(s_vars);
    s_vars = nullptr;
    WorldClassShaderRelease(&s_solid);
    WorldClassShaderRelease(&s_outline);
    WorldClassMeshFree(&s_band);
    WorldClassTexRelease(&s_texture);
}

const WorldClassDef kClass = {"OvalDisplay1",
                              nullptr,
                              WorldMake<OvalDisplay1>,
                              WorldRegistered<OvalDisplay1, SetUpClass>,
                              &s_folder,
                              nullptr,
                              ShutDownClass};

} // namespace

MeshBuf* OvalBandMake(int n, float a, float b, float c, float d) {
    // n segments give 2n+2 vertices (an outer and inner pair for i = 0..n, the last pair one full
    // turn on) and 2n triangles. For example, 64 gives 130 vertices and 384 indices. Any failure
    // frees the mesh and returns null.
    if (n < 1) return nullptr;
    auto* mesh = new (std::nothrow) MeshBuf;
    if (!mesh) return nullptr;
    if (!mesh->Create(I3DVF_XYZ | I3DVF_TEX1, 2 * n + 2, 2 * n) || !mesh->LockVerts()) {
        mesh->Destroy();
        delete mesh;
        return nullptr;
    }
    float t = 0.0f; // accumulated in single precision, as the strip was laid out
    for (int i = 0; i <= n; ++i) {
        const VECTOR3 outer = {std::sin(t) * a, std::cos(t) * b, 0.0f};
        I3dVbPosV(&outer);
        // u runs from 0.5 to about 1.5 around the ring, and wrap addressing turns that into one
        // pass over the strip. The outer edge takes v 0 and the inner edge v 1.
        I3dVbUv(t / kTwoPi + 0.5f, 0.0f);
        I3dVbNext();
        const VECTOR3 inner = {std::sin(t) * c, std::cos(t) * d - 0.4f, 0.0f};
        I3dVbPosV(&inner);
        I3dVbUv(t / kTwoPi + 0.5f, 1.0f);
        I3dVbNext();
        t += kTwoPi / (float)n;
    }
    mesh->UnlockVerts();
    uint16_t* index = mesh->LockIndices();
    if (!index) {
        mesh->Destroy();
        delete mesh;
        return nullptr;
    }
    for (int k = 0; k < 2 * n; k += 2) {
        // Two triangles between pair k (k outer, k+1 inner) and pair k+2. The last k, 2n-2,
        // reaches vertex 2n+1, the last one written.
        const uint16_t q[6] = {(uint16_t)k, (uint16_t)(k + 1), (uint16_t)(k + 3),
                               (uint16_t)k, (uint16_t)(k + 3), (uint16_t)(k + 2)};
        for (uint16_t v : q)
            *index++ = v;
    }
    mesh->UnlockIndices();
    return mesh;
}

MeshBuf* OvalDisplayBand() {
    return s_band;
}

intptr_t EcOvalDisplay1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int OvalDisplay1::CopyClassName(char* buffer) {
    return WorldCopyClassName("OvalDisplay1", buffer);
}

int OvalDisplay1::Create(EntNode*) {
    if (s_vars) VarTableInitObject(s_vars, this);
    instanceVars = s_vars;
    offset = 0.0f;
    return 1;
}

int OvalDisplay1::Start() {
    VarsChanged();
    return 0;
}

int OvalDisplay1::DrawPre() {
    if (!s_band || !s_solid) return 1;
    Mat4 identity, world, tex;
    Mat4Identity(&identity);
    // With identity projection and view, the band's coordinates act as screen positions in -1..1,
    // so the ring stays fixed on screen whatever the camera.
    I3dSetProj(&identity);
    I3dSetView(&identity);
    Mat4Identity(&world);
    world.m[14] = 0.1f;
    I3dSetWorld(&world);
    Mat4Identity(&tex);
    // offset shifts u along the panorama strip; Create sets it to 0.
    tex.m[8] = offset; // a 2D texture matrix takes its translation from the third row
    I3dSetTexMatrix(0, &tex);
    // Set before the passes because BandPass reads words 0 and 8 when each pass is called.
    ShaderParams.words[0] = 0xFFFFFFFFu;
    ShaderParams.words[8] = (uint32_t)s_texture;
    for (int i = 0; i < s_solid->NumPasses(); ++i) {
        s_solid->CallPass(i);
        s_band->Draw();
    }
    // EndPass is called once, after all passes have drawn the band.
    s_solid->EndPass();
    return 1;
}
