// The render-state cache (see I3d/StateCache.h). Each cached word carries a "sent" flag: a
// marker value would be a value too, and a first request for it (white fog, a factor of
// 0xFFFFFFFF) would be skipped while the device holds something else.
#include "I3d/StateCache.h"

#include "I3d/Src/Kernel.h"
#include "platform/d3d8/D3d8.h"

#include <cassert>

namespace {

// A value and whether the device has been given it. A word not yet sent never matches, so its
// first request always reaches the device.
struct CachedWord {
    DWORD value;
    bool sent;
};

struct StageRecord {
    // In the record's order: min filter, mag filter, address U, address V, colour op, colour
    // args 1 and 2, alpha op, alpha args 1 and 2, texture-coordinate index, transform flags.
    CachedWord words[12];
    // The texture slot recorded by D3dStageSetTexture, or -1 when there is none. The cache never
    // sends it to the device itself.
    int boundSlot;
    DWORD borderColor;
};

// Indexes StageRecord::words, in the same order as its comment lists them.
enum StageField {
    F_MINFILTER,
    F_MAGFILTER,
    F_ADDRESSU,
    F_ADDRESSV,
    F_COLOROP,
    F_COLORARG1,
    F_COLORARG2,
    F_ALPHAOP,
    F_ALPHAARG1,
    F_ALPHAARG2,
    F_TEXCOORDINDEX,
    F_TEXTRANSFORMFLAGS,
};

} // namespace

// Indexed by the state type itself. Fog start and end are kept as floats beside it rather than in
// it.
static CachedWord s_states[D3D_RENDERSTATE_COUNT];
static float s_fogStart, s_fogEnd;
static bool s_fogStartSent, s_fogEndSent;
static float s_fogColor[3];
static float s_ambient[3];
static float s_clearColorF[3];
// Clear values are only stored here and handed out by the getters. No device call sets them.
static D3DCOLOR s_clearColor = 0xFF000000u;
static float s_clearZ = 1.0f;
static DWORD s_clearStencil = 0;
static StageRecord s_stages[D3D_MAX_TEXTURE_STAGES];

// ---- packing ----

static DWORD Channel(float f) {
    // Truncates after scaling: 0.5 gives 127, and 1.2 gives 255 through the cap.
    if (!(f > 0.0f)) return 0; // negative, zero and NaN
    float scaled = f * 255.0f;
    return scaled >= 255.0f ? 255u : (DWORD)scaled;
}

static float Clamp01(float f) {
    // NaN fails f > 0 and becomes 0, matching what Channel packs for it.
    if (!(f > 0.0f)) return 0.0f;
    return f > 1.0f ? 1.0f : f;
}

D3DCOLOR D3dPackColor(float r, float g, float b) {
    // Alpha is always 255, so (1, 0.5, 0) packs to 0xFFFF7F00.
    return 0xFF000000u | Channel(r) << 16 | Channel(g) << 8 | Channel(b);
}

// ---- reset ----

void I3dResetStateCache() {
    // Every word is marked unsent, so the next request for any state or stage field reaches the
    // device whatever its value.
    for (CachedWord& w : s_states)
        w = {0xFFFFFFFFu, false};
    s_fogStart = s_fogEnd = 0.0f;
    s_fogStartSent = s_fogEndSent = false;
    // Only the float copy is reset to white. The fog colour word itself is unsent like the rest.
    s_fogColor[0] = s_fogColor[1] = s_fogColor[2] = 1.0f;
    // A device holds black ambient after creation or a reset (0; ambient alpha plays no part),
    // so the packed black the setter makes, alpha 255 included, is not sent again.
    s_states[D3DRS_AMBIENT] = {D3dPackColor(0.0f, 0.0f, 0.0f), true};
    for (StageRecord& st : s_stages) {
        for (CachedWord& w : st.words)
            w = {0xFFFFFFFFu, false};
        st.boundSlot = -1;
        st.borderColor = 0xFFFFFFFFu;
    }
}

// ---- render states ----

DWORD D3dGetRenderState(D3DRENDERSTATETYPE state) {
    // Fog start and end are kept as floats, beside the table.
    if (state == D3DRS_FOGSTART) return s_fogStartSent ? D3dFloatBits(s_fogStart) : 0;
    // An unsent state reads as 0, the same as a state sent as 0 or one past the table.
    if (state == D3DRS_FOGEND) return s_fogEndSent ? D3dFloatBits(s_fogEnd) : 0;
    if (uint32_t(state) >= D3D_RENDERSTATE_COUNT) return 0;
    const CachedWord& w = s_states[state];
    return w.sent ? w.value : 0;
}

// The state indexes the table without a range check. Callers pass fixed render-state constants.
static void SetState(D3DRENDERSTATETYPE state, DWORD value) {
    CachedWord& w = s_states[state];
    // A repeat of the value last sent is dropped without a device call.
    if (w.sent && w.value == value) return;
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev) return; // nothing is sent, so nothing counts as sent
    w = {value, true};
    dev->SetRenderState(state, value);
}

void D3dSetZEnable(DWORD v) {
    SetState(D3DRS_ZENABLE, v);
}
void D3dSetZWrite(DWORD v) {
    SetState(D3DRS_ZWRITEENABLE, v);
}
void D3dSetZFunc(DWORD v) {
    SetState(D3DRS_ZFUNC, v);
}
void D3dSetZBias(DWORD v) {
    SetState(D3DRS_ZBIAS, v);
}
void D3dSetAlphaTest(DWORD v) {
    SetState(D3DRS_ALPHATESTENABLE, v);
}
void D3dSetAlphaRef(DWORD v) {
    SetState(D3DRS_ALPHAREF, v);
}
void D3dSetAlphaFunc(DWORD v) {
    SetState(D3DRS_ALPHAFUNC, v);
}
void D3dSetAlphaBlend(DWORD v) {
    SetState(D3DRS_ALPHABLENDENABLE, v);
}
void D3dSetSrcBlend(DWORD v) {
    SetState(D3DRS_SRCBLEND, v);
}
void D3dSetDestBlend(DWORD v) {
    SetState(D3DRS_DESTBLEND, v);
}
void D3dSetTextureFactor(D3DCOLOR argb) {
    SetState(D3DRS_TEXTUREFACTOR, argb);
}
void D3dSetLighting(DWORD v) {
    SetState(D3DRS_LIGHTING, v);
}
void D3dSetSpecular(DWORD v) {
    SetState(D3DRS_SPECULARENABLE, v);
}
void D3dSetFillMode(DWORD v) {
    SetState(D3DRS_FILLMODE, v);
}
void D3dSetCullMode(DWORD v) {
    SetState(D3DRS_CULLMODE, v);
}
void D3dSetFogEnable(DWORD v) {
    SetState(D3DRS_FOGENABLE, v);
}
void D3dSetAmbientMaterialSource(DWORD v) {
    SetState(D3DRS_AMBIENTMATERIALSOURCE, v);
}
void D3dSetDiffuseMaterialSource(DWORD v) {
    SetState(D3DRS_DIFFUSEMATERIALSOURCE, v);
}
void D3dSetSpecularMaterialSource(DWORD v) {
    SetState(D3DRS_SPECULARMATERIALSOURCE, v);
}
void D3dSetEmissiveMaterialSource(DWORD v) {
    SetState(D3DRS_EMISSIVEMATERIALSOURCE, v);
}

// The cache key is the table mode; the vertex mode is switched off first so only one fog
// source runs.
void D3dSetFogMode(DWORD mode) {
    CachedWord& w = s_states[D3DRS_FOGTABLEMODE];
    if (w.sent && w.value == mode) return;
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev) return;
    w = {mode, true};
    // The vertex mode is sent on every change of the table mode and is not cached. Requesting the
    // same table mode again sends neither.
    dev->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    dev->SetRenderState(D3DRS_FOGTABLEMODE, mode);
}

static void SetFloatState(D3DRENDERSTATETYPE state, float value, float* kept, bool* sent) {
    // Floats compare with ==, so 0 and -0 count as equal and a switch between them is not sent.
    // NaN never equals itself, so a NaN is sent on every call.
    if (*sent && *kept == value) return;
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev) return;
    *kept = value;
    *sent = true;
    dev->SetRenderState(state, D3dFloatBits(value));
}

void D3dSetFogStart(float start) {
    SetFloatState(D3DRS_FOGSTART, start, &s_fogStart, &s_fogStartSent);
}
void D3dSetFogEnd(float end) {
    SetFloatState(D3DRS_FOGEND, end, &s_fogEnd, &s_fogEndSent);
}

void D3dSetFogColor(float r, float g, float b) {
    // The packed word is made from the raw arguments, and Channel clamps as Clamp01 does, so the
    // float copy and the packed colour agree: 1.5 keeps 1.0 and packs 255.
    s_fogColor[0] = Clamp01(r);
    s_fogColor[1] = Clamp01(g);
    s_fogColor[2] = Clamp01(b);
    SetState(D3DRS_FOGCOLOR, D3dPackColor(r, g, b));
}

void D3dSetFogColorArgb(D3DCOLOR argb) {
    SetState(D3DRS_FOGCOLOR, argb);
}

// The float copy is kept clamped to 0..1 as the packed colour is, so D3dGetAmbient and the
// software shading see the ambient the device got, never an over-bright or negative one.
void D3dSetAmbient(float r, float g, float b) {
    s_ambient[0] = Clamp01(r);
    s_ambient[1] = Clamp01(g);
    s_ambient[2] = Clamp01(b);
    SetState(D3DRS_AMBIENT, D3dPackColor(r, g, b));
}

void D3dGetAmbient(float rgb[3]) {
    // Zero until the first D3dSetAmbient. I3dResetStateCache does not touch this copy.
    rgb[0] = s_ambient[0];
    rgb[1] = s_ambient[1];
    rgb[2] = s_ambient[2];
}

// ---- texture-stage states ----

static void SetStage(int stage, StageField field, D3DTEXTURESTAGESTATETYPE type, DWORD value) {
    // An out-of-range stage asserts in debug builds and is silently ignored where asserts are off.
    assert(stage >= 0 && stage < (int)D3D_MAX_TEXTURE_STAGES && "texture stage out of range");
    if (stage < 0 || stage >= (int)D3D_MAX_TEXTURE_STAGES) return;
    CachedWord& w = s_stages[stage].words[field];
    // Each stage caches its own words, so the same value on stage 0 and on stage 1 is sent to
    // each.
    if (w.sent && w.value == value) return;
    IDirect3DDevice8* dev = D3dDevice();
    if (!dev) return;
    w = {value, true};
    dev->SetTextureStageState((DWORD)stage, type, value);
}

void D3dSetMinFilter(int s, DWORD v) {
    SetStage(s, F_MINFILTER, D3DTSS_MINFILTER, v);
}
void D3dSetMagFilter(int s, DWORD v) {
    SetStage(s, F_MAGFILTER, D3DTSS_MAGFILTER, v);
}
void D3dSetAddressU(int s, DWORD v) {
    SetStage(s, F_ADDRESSU, D3DTSS_ADDRESSU, v);
}
void D3dSetAddressV(int s, DWORD v) {
    SetStage(s, F_ADDRESSV, D3DTSS_ADDRESSV, v);
}
void D3dSetColorOp(int s, DWORD v) {
    SetStage(s, F_COLOROP, D3DTSS_COLOROP, v);
}
void D3dSetColorArg1(int s, DWORD v) {
    SetStage(s, F_COLORARG1, D3DTSS_COLORARG1, v);
}
void D3dSetColorArg2(int s, DWORD v) {
    SetStage(s, F_COLORARG2, D3DTSS_COLORARG2, v);
}
void D3dSetAlphaOp(int s, DWORD v) {
    SetStage(s, F_ALPHAOP, D3DTSS_ALPHAOP, v);
}
void D3dSetAlphaArg1(int s, DWORD v) {
    SetStage(s, F_ALPHAARG1, D3DTSS_ALPHAARG1, v);
}
void D3dSetAlphaArg2(int s, DWORD v) {
    SetStage(s, F_ALPHAARG2, D3DTSS_ALPHAARG2, v);
}
void D3dSetTexCoordIndex(int s, DWORD v) {
    SetStage(s, F_TEXCOORDINDEX, D3DTSS_TEXCOORDINDEX, v);
}
void D3dSetTexTransformFlags(int s, DWORD v) {
    SetStage(s, F_TEXTRANSFORMFLAGS, D3DTSS_TEXTURETRANSFORMFLAGS, v);
}

// ---- state groups ----

void D3dSetAlphaBlendDefaults() {
    // Blending by source alpha, plus an alpha test that discards pixels whose alpha is 2 or less:
    // 3 passes, 2 does not.
    D3dSetAlphaBlend(1);
    D3dSetSrcBlend(D3DBLEND_SRCALPHA);
    D3dSetDestBlend(D3DBLEND_INVSRCALPHA);
    D3dSetAlphaTest(1);
    D3dSetAlphaRef(2);
    D3dSetAlphaFunc(D3DCMP_GREATER);
}

// Colour and alpha both come from the texture factor alone. Disabling stage 1 leaves stage 0 as
// the only active stage.
void D3dSetFactorStages() {
    D3dSetColorOp(0, D3DTOP_SELECTARG1);
    D3dSetColorArg1(0, D3DTA_TFACTOR);
    D3dSetAlphaOp(0, D3DTOP_SELECTARG1);
    D3dSetAlphaArg1(0, D3DTA_TFACTOR);
    D3dSetColorOp(1, D3DTOP_DISABLE);
    D3dSetAlphaOp(1, D3DTOP_DISABLE);
}

void D3dSetTextureDiffuseStages() {
    // Texture times diffuse for both colour and alpha on stage 0, with stage 1 off.
    D3dSetColorOp(0, D3DTOP_MODULATE);
    D3dSetColorArg1(0, D3DTA_TEXTURE);
    D3dSetColorArg2(0, D3DTA_DIFFUSE);
    D3dSetAlphaOp(0, D3DTOP_MODULATE);
    D3dSetAlphaArg1(0, D3DTA_TEXTURE);
    D3dSetAlphaArg2(0, D3DTA_DIFFUSE);
    D3dSetColorOp(1, D3DTOP_DISABLE);
    D3dSetAlphaOp(1, D3DTOP_DISABLE);
}

void D3dSetTextureFactorStages() {
    // The same as the diffuse group, with the texture factor in place of the diffuse colour.
    D3dSetColorOp(0, D3DTOP_MODULATE);
    D3dSetColorArg1(0, D3DTA_TEXTURE);
    D3dSetColorArg2(0, D3DTA_TFACTOR);
    D3dSetAlphaOp(0, D3DTOP_MODULATE);
    D3dSetAlphaArg1(0, D3DTA_TEXTURE);
    D3dSetAlphaArg2(0, D3DTA_TFACTOR);
    D3dSetColorOp(1, D3DTOP_DISABLE);
    D3dSetAlphaOp(1, D3DTOP_DISABLE);
}

void D3dSetOverlayStates() {
    // Overlays draw unlit, unfogged, blended and with both faces, while still testing and writing
    // depth.
    D3dSetFogEnable(0);
    D3dSetLighting(0);
    D3dSetAlphaBlend(1);
    D3dSetZFunc(D3DCMP_LESSEQUAL);
    D3dSetZWrite(1);
    D3dSetCullMode(D3DCULL_NONE);
}

void D3dSetPlainSampling() {
    // Stage 0 only: the first texture coordinate set, no transform, wrapped addressing and linear
    // filtering both ways.
    D3dSetTexCoordIndex(0, 0);
    D3dSetTexTransformFlags(0, D3DTTFF_DISABLE);
    D3dSetAddressU(0, D3DTADDRESS_WRAP);
    D3dSetAddressV(0, D3DTADDRESS_WRAP);
    D3dSetMinFilter(0, D3DTEXF_LINEAR);
    D3dSetMagFilter(0, D3DTEXF_LINEAR);
}

// ---- clear values ----

void D3dSetClearColor(float r, float g, float b) {
    // Stored clamped, like the ambient and fog copies. The packed colour is what D3dGetClearColor
    // returns.
    s_clearColorF[0] = Clamp01(r);
    s_clearColorF[1] = Clamp01(g);
    s_clearColorF[2] = Clamp01(b);
    s_clearColor = D3dPackColor(r, g, b);
}
void D3dSetClearZ(float z) {
    s_clearZ = z;
}
void D3dSetClearStencil(DWORD stencil) {
    s_clearStencil = stencil;
}
D3DCOLOR D3dGetClearColor() {
    return s_clearColor;
}
float D3dGetClearZ() {
    return s_clearZ;
}
DWORD D3dGetClearStencil() {
    return s_clearStencil;
}

// ---- bound textures ----

static bool StageInRange(int stage) {
    // Asserts in debug builds, and returns false without a side effect otherwise.
    assert(stage >= 0 && stage < (int)D3D_MAX_TEXTURE_STAGES && "texture stage out of range");
    return stage >= 0 && stage < (int)D3D_MAX_TEXTURE_STAGES;
}

int D3dStageTexture(int stage) {
    // Returns -1 both for a stage with nothing recorded and for a stage out of range.
    return StageInRange(stage) ? s_stages[stage].boundSlot : -1;
}

void D3dStageSetTexture(int stage, int slot) {
    // Only the record changes; no texture is bound on the device here.
    if (StageInRange(stage)) s_stages[stage].boundSlot = slot;
}

void D3dStagesForgetSlot(int slot) {
    // Every stage holding the slot is cleared, not just the first.
    for (StageRecord& st : s_stages)
        if (st.boundSlot == slot) st.boundSlot = -1;
}

void D3dStagesForgetTextures() {
    // Clears the records only. The device's own bindings are left as they are.
    for (StageRecord& st : s_stages)
        st.boundSlot = -1;
}
