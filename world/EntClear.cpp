// The screen clear entity.
#include "world/EntClear.h"

#include "I3d/Device.h"
#include "I3d/StateCache.h"
#include "engine/PropDb.h"
#include "engine/VarTable.h"

namespace {

// Built by AddVars when the class is registered and destroyed when it is removed; null outside
// that span.
VarTable* s_vars = nullptr;

void AddVars(VarTable* t) {
    VarTableAddSeparator(t, "General:");
    VarTableAddColor4fArgb(t, "color", PROP_OFFSET(EntClear, color), 0xFFFFFFFFu);
}

const WorldClassDef kClass = {"Clear",
                              nullptr,
                              WorldMake<EntClear>,
                              WorldRegistered<EntClear, WorldVarsBuild<&s_vars, AddVars>>,
                              nullptr,
                              nullptr,
                              WorldVarsDestroy<&s_vars>};

} // namespace

intptr_t EcClearProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int EntClear::CopyClassName(char* buffer) {
    return WorldCopyClassName("Clear", buffer);
}

// Defaults come from the table only while it exists. The colour's three components are then forced
// to white in every case.
int EntClear::Create(EntNode*) {
    if (s_vars) VarTableInitObject(s_vars, this);
    instanceVars = s_vars;
    color[0] = color[1] = color[2] = 1.0f;
    return 1;
}

// Clears only while the class's draw flag is set, using the stored colour, a depth of 1.0 and a
// stencil of 0. Returns 1 whether or not it clears.
int EntClear::DrawPre() {
    if (!(GetClassFlags() & ENT_CLASS_DRAW)) return 1;
    D3dSetClearColor(color[0], color[1], color[2]);
    D3dSetClearZ(1.0f);
    D3dSetClearStencil(0);
    D3dClear(7);
    return 1;
}
