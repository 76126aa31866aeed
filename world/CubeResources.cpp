// The block's value table, shaders, meshes and textures.
#include "world/CubeResources.h"

#include "I3d/Camera.h"
#include "I3d/Materials.h"
#include "I3d/MeshBuf.h"
#include "I3d/Meshes.h"
#include "I3d/Shader.h"
#include "I3d/StateCache.h"
#include "I3d/Textures.h"
#include "engine/DebugLog.h"
#include "engine/PropDb.h"
#include "engine/VarTable.h"
#include "world/ClassObjects.h"
#include "world/Cube1.h"

#include <new>

namespace {

// The one shared set of block resources, handed out by reference through CubeRes. A texture slot
// below 0 counts as not yet made: CubeMakeResources fills only such slots, and CubeFreeResources
// passes each slot to I3dTexForget.
CubeResources s_res;

// Each entry binds a name to a field offset in Cube1. Note that "subcubeSize" lands in the field
// size, and the three dim entries end at CUBE1_MAX_DIM, the largest count of sub-cubes per axis.
void AddVars(VarTable* t) {
    using C = Cube1;
    VarTableAddString(t, "name", PROP_OFFSET(C, name), 32, "!");
    VarTableAddFloat(t, "pos.x", PROP_OFFSET(C, pos.x), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "pos.y", PROP_OFFSET(C, pos.y), 0.0f, -200.0f, 3000.0f);
    VarTableAddFloat(t, "pos.z", PROP_OFFSET(C, pos.z), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "subcubeSize", PROP_OFFSET(C, size), 0.0f, 0.1f, 20.0f);
    VarTableAddInt(t, "dim.x", PROP_OFFSET(C, dims[0]), 0, 1, CUBE1_MAX_DIM);
    VarTableAddInt(t, "dim.y", PROP_OFFSET(C, dims[1]), 0, 1, CUBE1_MAX_DIM);
    VarTableAddInt(t, "dim.z", PROP_OFFSET(C, dims[2]), 0, 1, CUBE1_MAX_DIM);
}

void MakeVars() {
    // The table is built once, so repeated CubeMakeResources calls keep the same table.
    // CubeFreeResources destroys it and nulls the pointer, so a later call builds it again.
    if (s_res.vars) return;
    s_res.vars = VarTableBuild(AddVars, 1); // 9 entries in all
}

// ---- shader passes ----

void WhiteMaterial() {
    // Material colours come from the material rather than from vertices: white diffuse, ambient
    // and specular, no emission, specular power 10.
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const float none[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    D3dSetDiffuseMaterialSource(D3DMCS_MATERIAL);
    D3dSetAmbientMaterialSource(D3DMCS_MATERIAL);
    D3dSetEmissiveMaterialSource(D3DMCS_MATERIAL);
    D3dSetMaterialDiffuse(white);
    D3dSetMaterialAmbient(white);
    D3dSetMaterialSpecular(white);
    D3dSetMaterialEmissive(none);
    D3dSetMaterialPower(10.0f);
}

// Sets one texture stage's colour operation with its two arguments, then its alpha operation with
// its two arguments.
void Stage(int stage, DWORD colourOp, DWORD colourArg1, DWORD colourArg2, DWORD alphaOp,
           DWORD alphaArg1, DWORD alphaArg2) {
    D3dSetColorOp(stage, colourOp);
    D3dSetColorArg1(stage, colourArg1);
    D3dSetColorArg2(stage, colourArg2);
    D3dSetAlphaOp(stage, alphaOp);
    D3dSetAlphaArg1(stage, alphaArg1);
    D3dSetAlphaArg2(stage, alphaArg2);
}

// Wrapped addressing on both axes and linear filtering for both minification and magnification.
void Sampling(int stage) {
    D3dSetAddressU(stage, D3DTADDRESS_WRAP);
    D3dSetAddressV(stage, D3DTADDRESS_WRAP);
    D3dSetMinFilter(stage, D3DTEXF_LINEAR);
    D3dSetMagFilter(stage, D3DTEXF_LINEAR);
}

// The base pass for all three shaders. Depth is tested with LESSEQUAL and written,
// counter-clockwise faces are culled, lighting and specular are on, and the source alpha blends
// over the frame. Only stage 0 runs, because stage 1 is disabled below.
void SolidPass() {
    D3dSetAlphaTest(0);
    D3dSetZEnable(1);
    D3dSetZWrite(1);
    D3dSetZFunc(D3DCMP_LESSEQUAL);
    D3dSetCullMode(D3DCULL_CCW);
    D3dSetFillMode(D3DFILL_SOLID);
    D3dSetLighting(1);
    D3dSetSpecular(1);
    D3dSetAlphaBlend(1);
    D3dSetSrcBlend(D3DBLEND_SRCALPHA);
    D3dSetDestBlend(D3DBLEND_INVSRCALPHA);
    WhiteMaterial();
    D3dSetTexCoordIndex(0, 0);
    D3dSetTexTransformFlags(0, D3DTTFF_DISABLE);
    Sampling(0);
    // Colour is the lit diffuse times the texture in word 8. Alpha is the diffuse alpha times the
    // texture factor, so word 0 sets the surface's opacity.
    Stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_DIFFUSE,
          D3DTA_TFACTOR);
    D3dSetTexture(0, (int)ShaderParams.words[8]);
    D3dSetColorOp(1, D3DTOP_DISABLE);
    D3dSetAlphaOp(1, D3DTOP_DISABLE);
    D3dSetTextureFactor(ShaderParams.words[0]);
}

// The same state as the solid pass but with specular highlights off; each second pass turns them
// back on.
void UnlitSpecularPass() {
    SolidPass();
    D3dSetSpecular(0);
}

// How both second passes end: stage 1 keeps stage 0's colour and takes its alpha from the
// specular mask of word 9 by `alphaOp` (the mask and `alphaArg2`); no stage after it; a red factor.
void SpecularMaskStage(DWORD alphaOp, DWORD alphaArg2) {
    D3dSetTexCoordIndex(1, 0);
    D3dSetTexTransformFlags(1, D3DTTFF_DISABLE);
    Sampling(1);
    Stage(1, D3DTOP_SELECTARG1, D3DTA_CURRENT, D3DTA_CURRENT, alphaOp, D3DTA_TEXTURE, alphaArg2);
    D3dSetTexture(1, (int)ShaderParams.words[9]);
    D3dSetColorOp(2, D3DTOP_DISABLE);
    D3dSetAlphaOp(2, D3DTOP_DISABLE);
    D3dSetTextureFactor(0xFFFF0000u);
}

// Stage 0 multiplies the diffuse by the word 8 texture in both colour and alpha. SELECTARG1 on
// stage 1 then replaces the alpha with the mask's alpha alone.
void SpecMapSecondPass() {
    D3dSetSpecular(1);
    D3dSetTexCoordIndex(0, 0);
    D3dSetTexTransformFlags(0, D3DTTFF_DISABLE);
    Sampling(0);
    Stage(0, D3DTOP_MODULATE, D3DTA_DIFFUSE, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_DIFFUSE,
          D3DTA_TEXTURE);
    D3dSetTexture(0, (int)ShaderParams.words[8]);
    SpecularMaskStage(D3DTOP_SELECTARG1, D3DTA_TEXTURE);
}

// Stage 0 samples the word 10 texture with the camera-space reflection vector, transformed by
// matrix 0 and using three coordinates. The colour is that texture alone, and the alpha passes
// through.
void EnviroMapSecondPass() {
    D3dSetSpecular(1);
    I3dSetTexMatrix(0, &ShaderParams.matrices[0]);
    D3dSetTexCoordIndex(0, D3DTSS_TCI_CAMERASPACEREFLECTIONVECTOR);
    D3dSetTexTransformFlags(0, D3DTTFF_COUNT3);
    Sampling(0);
    Stage(0, D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_CURRENT, D3DTOP_SELECTARG1, D3DTA_CURRENT,
          D3DTA_CURRENT);
    D3dSetTexture(0, (int)ShaderParams.words[10]);
    // MODULATE with CURRENT makes the final alpha the mask's alpha times the alpha reaching stage
    // 1.
    SpecularMaskStage(D3DTOP_MODULATE, D3DTA_CURRENT);
}

// Returns null only if allocation fails. A shader the device refuses is logged but still returned
// and kept. Pass 1 is set only when a second pass function is given.
Shader* MakeShader(const char* name, ShaderPassFn first, ShaderPassFn second) {
    auto* shader = new (std::nothrow) Shader();
    if (!shader) return nullptr;
    shader->SetName(name);
    shader->SetPassFunc(0, first);
    if (second) shader->SetPassFunc(1, second);
    if (!shader->Validate()) DbgPrintf(DBG_RENDER, "Cube1: the device refuses shader %s\n", name);
    return shader;
}

// Returns -1 when the data directory cannot resolve the file, and otherwise the loader's slot. A
// negative slot is logged and returned as it is, so the resource slot stays unmade and the next
// CubeMakeResources call tries again.
int LoadTexture(const char* file, bool cube) {
    char path[1024];
    if (DataDirFile(&s_res.dataDir, file, path, sizeof path) != 1) return -1;
    const int slot = cube ? D3dCubeTexFromFile(0, path, "Enviro") : I3dTexLoad(path, nullptr, 1);
    if (slot < 0) DbgPrintf(DBG_GENERAL, "Cube1: no texture %s\n", path);
    return slot;
}

} // namespace

CubeResources& CubeRes() {
    return s_res;
}

// Every step makes its resource only when it is missing, so the call can be repeated after a
// partial failure without duplicating anything.
void CubeMakeResources() {
    MakeVars();
    if (!s_res.solid) s_res.solid = MakeShader("Solid", SolidPass, nullptr);
    if (!s_res.specMap) s_res.specMap = MakeShader("SpecMap", UnlitSpecularPass, SpecMapSecondPass);
    if (!s_res.enviroMap)
        s_res.enviroMap = MakeShader("EnviroMap", UnlitSpecularPass, EnviroMapSecondPass);
    if (!s_res.box) s_res.box = MeshMakeBoxStrip();
    if (!s_res.sphere) s_res.sphere = MeshMakeSphere(6, 12);
    int* t = s_res.textures;
    // The framed texture is generated at 256 x 256 rather than read from disk.
    if (t[CUBETEX_FRAMED] < 0)
        t[CUBETEX_FRAMED] = TexMakeFramed(256, 256, 0xFF3C3C00u, 5, 0xFF808080u);
    if (t[CUBETEX_XYZ] < 0) t[CUBETEX_XYZ] = LoadTexture("xyz.dds", false);
    if (t[CUBETEX_DIFFUSE] < 0) t[CUBETEX_DIFFUSE] = LoadTexture("Diffuse.dds", false);
    if (t[CUBETEX_SPECMAP] < 0) t[CUBETEX_SPECMAP] = LoadTexture("SpecMapAlt.dds", false);
    if (t[CUBETEX_ENVIRO] < 0) t[CUBETEX_ENVIRO] = LoadTexture("Enviro.dds", true);
}

// Shaders, meshes and textures are released through the addresses of their fields. The value table
// is destroyed and nulled so that MakeVars builds a new one.
void CubeFreeResources() {
    WorldClassShaderRelease(&s_res.solid);
    WorldClassShaderRelease(&s_res.specMap);
    WorldClassShaderRelease(&s_res.enviroMap);
    WorldClassMeshFree(&s_res.box);
    WorldClassMeshFree(&s_res.sphere);
    for (int& slot : s_res.textures)
        I3dTexForget(&slot);
    VarTableDestroy(s_res.vars);
    s_res.vars = nullptr;
}
