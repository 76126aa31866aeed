// The start the patrons and the carnies share: see GameEntWalkerStart.h.
#include "game/Ents/GameEntWalkerStart.h"

#include "engine/Ent3d/Ent3dBase.h"
#include "engine/EntRef.h"
#include "engine/EntTree.h"
#include "engine/Random.h"
#include "game/MtGame.h"

// The base starts and VarsChanged grounds the position before the lookups. Each reference is
// searched only while empty, so a cached grid or game persists. The icon wait is random up to the
// game's delay.
float GameEntWalkerStart(Ent3dBase* e, EntRef* grid, EntRef* game) {
    e->Ent3dBase::Start();
    e->VarsChanged();
    ENTBASE* root = EntGetRoot(e);
    if (!grid->Get()) *grid = EntRef(EntTreeFindType(root, "GameGrid"));
    if (!game->Get()) *game = EntRef(EntTreeFindType(root, "MtGame"));
    const auto* found = static_cast<const MtGame*>(game->Get());
    return RandFloat(found ? found->gameVals.iconDesireDelay : 0.0f);
}
