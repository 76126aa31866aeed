// The tile marker: its table, its class model and its drawing.
#include "world/Marker1.h"

#include "I3d/Math/Mat4Math.h"
#include "I3d/Mdl3.h"
#include "I3d/Mdl3Draw.h"
#include "engine/DataDir.h"
#include "engine/PropDb.h"
#include "engine/VarTable.h"
#include "world/ClassObjects.h"

namespace {

// Built once by SetUpClass and shared by every Marker1; Create points each instance's instanceVars
// at it, so an instance made before the class is set up gets a null table.
VarTable* s_vars = nullptr;
MDL3* s_model = nullptr;
DataDir s_folder;

PropDb* Db() {
    static PropDb s_db;
    // `first` stays null until an entry is added, so the name and the one string entry are added
    // only on the first call.
    if (!s_db.first) {
        PropDbSetName(&s_db, "Marker1");
        PropDbAddString(&s_db, "name", PROP_OFFSET(Marker1, name), "test", 32, 0);
    }
    return &s_db;
}

void AddVars(VarTable* t) {
    using C = Marker1;
    VarTableAddString(t, "name", PROP_OFFSET(C, name), 32, "!");
    VarTableAddFloat(t, "x", PROP_OFFSET(C, pos.x), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "y", PROP_OFFSET(C, pos.y), 0.0f, -200.0f, 3000.0f);
    VarTableAddFloat(t, "z", PROP_OFFSET(C, pos.z), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "size", PROP_OFFSET(C, size), 0.0f, 0.0f, 20.0f);
}

void SetUpClass() {
    // Each resource has its own null check, so a second registration reuses what is already
    // loaded.
    if (!s_vars) s_vars = VarTableBuild(AddVars, 4); // 9 entries in all
    if (!s_model) s_model = WorldClassModelLoad(&s_folder, "SandDollar.md3");
}

void ShutDownClass() {
    VarTableDestroy(s_vars);
    // Nulled so that a later SetUpClass builds the table again instead of reusing a destroyed one.
    s_vars = nullptr;
    WorldClassModelFree(&s_model);
}

const WorldClassDef kClass = {
    "Marker1", Db,      WorldMake<Marker1>, WorldRegistered<Marker1, SetUpClass>,
    &s_folder, nullptr, ShutDownClass};

} // namespace

MDL3* Marker1Model() {
    return s_model;
}

intptr_t EcMarker1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int Marker1::CopyClassName(char* buffer) {
    return WorldCopyClassName("Marker1", buffer);
}

int Marker1::Create(EntNode*) {
    if (s_vars) VarTableInitObject(s_vars, this);
    instanceVars = s_vars;
    pos = VECTOR3{0.0f, 0.0f, 0.0f};
    size = 1.5f;
    tileX = tileZ = -1;
    age = 0.0f;
    return 1;
}

int Marker1::Start() {
    age = 0.0f;
    VarsChanged();
    return 0;
}

int Marker1::Update(float dt) {
    age += dt;
    return 1;
}

int Marker1::DrawPre() {
    // With no model, whether the load failed or the class is not set up, nothing is drawn, but 1
    // is still returned.
    if (!s_model) return 1;
    Mat4 world;
    Mat4Identity(&world);
    // Only x and z are scaled by size; m[5] stays 1, so the model keeps its own height. For
    // example, size 1.5 widens the footprint 1.5 times.
    world.m[0] = world.m[10] = size;
    world.m[12] = pos.x;
    world.m[13] = pos.y;
    world.m[14] = pos.z;
    Mdl3Draw(s_model, &world);
    return 1;
}
