// The turning test character.
#include "world/VrebBud1.h"

#include "I3d/Math/Mat4Math.h"
#include "I3d/Mdl3.h"
#include "I3d/Mdl3Draw.h"
#include "I3d/Shader.h"
#include "engine/DataDir.h"
#include "engine/PropDb.h"
#include "engine/VarTable.h"
#include "world/ClassObjects.h"

#include <new>

namespace {

VarTable* s_vars = nullptr;
MDL3* s_model = nullptr;
Shader* s_shader = nullptr; // made and validated; the model draws with its own materials
DataDir s_folder;

void AddVars(VarTable* t) {
    using C = VrebBud1;
    VarTableAddString(t, "name", PROP_OFFSET(C, name), 32, "!");
    VarTableAddFloat(t, "x", PROP_OFFSET(C, pos.x), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "y", PROP_OFFSET(C, pos.y), 0.0f, -200.0f, 3000.0f);
    VarTableAddFloat(t, "z", PROP_OFFSET(C, pos.z), 0.0f, 0.0f, 5120.0f);
}

// Each piece is made only while missing. The model loads from the class folder, and the "Solid"
// shader is validated once made.
void SetUpClass() {
    if (!s_vars) s_vars = VarTableBuild(AddVars, 5); // 9 entries in all
    if (!s_model) s_model = WorldClassModelLoad(&s_folder, "VrebGuy.md3");
    if (!s_shader && (s_shader = new (std::nothrow) Shader()) != nullptr) {
        s_shader->SetName("Solid");
        s_shader->SetPassFunc(0, ShaderLitTexturePass);
        s_shader->Validate();
    }
}

void ShutDownClass() {
    VarTableDestroy(s_vars);
    s_vars = nullptr;
    WorldClassModelFree(&s_model);
    WorldClassShaderRelease(&s_shader);
}

const WorldClassDef kClass = {
    "VrebBud1", nullptr, WorldMake<VrebBud1>, WorldRegistered<VrebBud1, SetUpClass>,
    &s_folder,  nullptr, ShutDownClass};

} // namespace

MDL3* VrebBudModel() {
    return s_model;
}

intptr_t EcVrebBud1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int VrebBud1::CopyClassName(char* buffer) {
    return WorldCopyClassName("VrebBud1", buffer);
}

// The table defaults are copied in, then the position and matrix are reset. Create returns 1 where
// Start returns 0.
int VrebBud1::Create(EntNode*) {
    if (s_vars) VarTableInitObject(s_vars, this);
    instanceVars = s_vars;
    runTime = 0.0f;
    pos = VECTOR3{0.0f, 0.0f, 0.0f};
    Mat4Identity(&matrix);
    state = 1;
    stateTimer = 4.0f;
    return 1;
}

int VrebBud1::Start() {
    turn = 0.0f;
    VarsChanged();
    return 0;
}

// The state timer runs down only in state 1. The turn grows by 0.25 per second of dt, so after 4 s
// it is 1.
int VrebBud1::Update(float dt) {
    runTime += dt;
    if (state == 1) stateTimer -= dt;
    turn += 0.25f * dt;
    Mat4Identity(&matrix);
    Mat4RotateY(&matrix, turn);
    // The 3 x 3 part is doubled; indices 3, 7 and 11 are skipped, leaving the fourth column
    // untouched.
    for (int i = 0; i < 12; ++i)
        if (i % 4 != 3) matrix.m[i] *= 2.0f;
    matrix.m[12] = pos.x;
    // The model sits 2.4 above "pos" y.
    matrix.m[13] = pos.y + 2.4f;
    matrix.m[14] = pos.z;
    return 1;
}

// The class model is drawn under this instance's matrix, or nothing if it failed to load. The
// result is 1 either way.
int VrebBud1::DrawPre() {
    if (s_model) Mdl3Draw(s_model, &matrix);
    return 1;
}
