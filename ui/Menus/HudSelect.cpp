// The selection the inspectors show.
#include "ui/Menus/Hud.h"

#include "ui/Menus/HudInspector.h"
#include "ui/Menus/MenuGameRunning.h"

namespace {
// Hands the entity, or null to clear, to the inspector of that kind; a slot that is not a
// HudInspector is skipped.
void Give(MenuGameRunning* hud, int kind, ENTBASE* entity) {
    if (auto* inspector = dynamic_cast<HudInspector*>(hud->Inspector(kind)))
        inspector->Show(entity);
}
} // namespace

bool HudSelect(MenuGameRunning* hud, ENTBASE* entity) {
    if (!hud) return false;
    // Clearing: every inspector gets null, the old highlight goes off and an empty reference is
    // stored.
    if (!entity) {
        for (int kind = 0; kind < HUD_KIND_OTHER; ++kind)
            Give(hud, kind, nullptr);
        if (ENTBASE* old = hud->selected.Get()) HudSetHighlight(old, false);
        hud->selected = EntRef();
        return false;
    }
    const int kind = HudEntityKind(entity); // HUD_KIND_OTHER also for an entity that is gone
    if (kind == HUD_KIND_OTHER) return false;
    // The old highlight goes off before the new one goes on, so reselecting the selected entity
    // leaves it highlighted.
    if (ENTBASE* old = hud->selected.Get()) HudSetHighlight(old, false);
    hud->selected = EntRef(entity);
    HudSetHighlight(entity, true);
    for (int k = 0; k < HUD_KIND_OTHER; ++k)
        Give(hud, k, k == kind ? entity : nullptr);
    return true;
}
