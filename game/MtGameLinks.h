// The operations the game object (and the attractions) need of the attraction and
// patron-generator classes. Those classes draw, so they live above the simulation core; the
// application installs their operations at start-up (AttrBaseLinks, RubeGenLinks). Until it does,
// their calls do nothing (0 for a value).
#pragma once

#include "platform/MathTypes.h"

class ENTBASE;
class MtGameHost;

struct MtGameAttrLinks {
    void (*startOfDay)(ENTBASE* attraction); // empties both queues
    int (*value)(ENTBASE* attraction);       // refund value in cents
};

struct MtGameRubeGenLinks {
    // The day's marketing extras: the maximum rises by `extra`, clamped to its ceiling.
    void (*addExtra)(ENTBASE* generator, int extra);
    // A spawn position for a new patron or carny; false when there is none.
    bool (*spawnPosition)(ENTBASE* generator, VECTOR3* out);
    // An attraction opened (its "rubeRateFactor") or closed (the factor negated): the spawn delay
    // moves by -amount x the venue's "delayTimer".
    void (*adjustDelay)(ENTBASE* generator, float amount);
};

// Null clears the links.
void MtGameSetAttrLinks(const MtGameAttrLinks* links);
void MtGameSetRubeGenLinks(const MtGameRubeGenLinks* links);
// The simulation's rows of the wiring in one call: the game object's host (game/MtGameHost.h)
// and the links to the attraction and generator classes. The game installs its own at start-up;
// the day harness and the attraction tests install theirs, stand-ins where they need them. Null
// clears a row; MtGameUnwireSimulation clears all three.
void MtGameWireSimulation(MtGameHost* host, const MtGameAttrLinks* attr,
                          const MtGameRubeGenLinks* rubeGen);
void MtGameUnwireSimulation();
// True while links are installed.
bool MtGameHasAttrLinks();
bool MtGameHasRubeGenLinks();

void MtGameAttrStartOfDay(ENTBASE* attraction);
int MtGameAttrValue(ENTBASE* attraction);
void MtGameRubeGenAddExtra(ENTBASE* generator, int extra);
bool MtGameRubeGenSpawnPosition(ENTBASE* generator, VECTOR3* out);
void MtGameRubeGenAdjustDelay(ENTBASE* generator, float amount);
