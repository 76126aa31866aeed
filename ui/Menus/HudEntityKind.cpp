// What kind of thing the HUD has under the mouse, and its highlight.
#include "ui/Menus/Hud.h"

#include "engine/EntTree.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/Carny.h"
#include "game/Ents/Rube1.h"
#include "ui/Menus/MenuGameRunning.h"

// An entity that fails EntIsLive is HUD_KIND_OTHER before any type name is tested, and the names
// are then tried in a fixed order: patron, then employee, then attraction.
int HudEntityKind(ENTBASE* entity) {
    if (!EntIsLive(entity)) return HUD_KIND_OTHER;
    if (EntIsType(entity, "Rube1")) return HUD_KIND_PATRON;
    if (EntIsType(entity, "Carny")) return HUD_KIND_EMPLOYEE;
    if (EntIsType(entity, "AttrBase")) {
        auto* attraction = dynamic_cast<AttrBase*>(entity);
        // An AttrBase counts as an attraction only when the cast succeeds, it has info, and its
        // attrType is below ATTR_TYPE_UNPICKABLE; any other AttrBase falls through to
        // HUD_KIND_OTHER.
        if (attraction && attraction->info && attraction->info->attrType < ATTR_TYPE_UNPICKABLE)
            return HUD_KIND_ATTRACTION;
    }
    return HUD_KIND_OTHER;
}

void HudSetHighlight(ENTBASE* entity, bool on) {
    const uint8_t flag = on ? 1 : 0;
    // The kind is worked out again here, so a gone entity falls to default and nothing is written;
    // each case still casts, so a name that matches without that class writes nothing.
    switch (HudEntityKind(entity)) {
        case HUD_KIND_PATRON:
            if (auto* patron = dynamic_cast<Rube1*>(entity)) patron->highlighted = flag;
            break;
        case HUD_KIND_EMPLOYEE:
            if (auto* employee = dynamic_cast<Carny*>(entity)) employee->highlighted = flag;
            break;
        case HUD_KIND_ATTRACTION:
            if (auto* attraction = dynamic_cast<AttrBase*>(entity)) attraction->highlighted = flag;
            break;
        default: break;
    }
}
