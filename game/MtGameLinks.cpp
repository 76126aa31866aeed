// The installed operations of the attraction and patron-generator classes.
#include "game/MtGameLinks.h"

#include "engine/DebugLog.h"
#include "game/MtGameHost.h"

// Zero-initialized tables: while a member is null, its wrapper below does nothing or returns 0 or
// false.
static MtGameAttrLinks s_attr = {};
static MtGameRubeGenLinks s_rubeGen = {};

void MtGameSetAttrLinks(const MtGameAttrLinks* links) {
    // Copied by value, so the caller's table need not outlive the call; null puts back the empty
    // table.
    s_attr = links ? *links : MtGameAttrLinks{};
}

void MtGameSetRubeGenLinks(const MtGameRubeGenLinks* links) {
    s_rubeGen = links ? *links : MtGameRubeGenLinks{};
}

void MtGameWireSimulation(MtGameHost* host, const MtGameAttrLinks* attr,
                          const MtGameRubeGenLinks* rubeGen) {
    // The host first, then both tables; nulls clear each row, which is all MtGameUnwireSimulation
    // does.
    MtGameSetHost(host);
    MtGameSetAttrLinks(attr);
    MtGameSetRubeGenLinks(rubeGen);
}

void MtGameUnwireSimulation() {
    MtGameWireSimulation(nullptr, nullptr, nullptr);
}

bool MtGameHasAttrLinks() {
    return s_attr.startOfDay || s_attr.value;
}

bool MtGameHasRubeGenLinks() {
    return s_rubeGen.addExtra || s_rubeGen.spawnPosition || s_rubeGen.adjustDelay;
}

void MtGameAttrStartOfDay(ENTBASE* attraction) {
    if (s_attr.startOfDay) s_attr.startOfDay(attraction);
}

int MtGameAttrValue(ENTBASE* attraction) {
    return s_attr.value ? s_attr.value(attraction) : 0;
}

void MtGameRubeGenAddExtra(ENTBASE* generator, int extra) {
    // Unlike the other wrappers, a missing link is logged, so extra patrons that go unadded show
    // up in the log.
    if (s_rubeGen.addExtra)
        s_rubeGen.addExtra(generator, extra);
    else
        DbgPrintf(DBG_GENERAL, "MtGame: no patron generator class takes %i extra patrons\n", extra);
}

bool MtGameRubeGenSpawnPosition(ENTBASE* generator, VECTOR3* out) {
    // False both when no link is installed and when the installed link finds no position.
    return s_rubeGen.spawnPosition && s_rubeGen.spawnPosition(generator, out);
}

void MtGameRubeGenAdjustDelay(ENTBASE* generator, float amount) {
    if (s_rubeGen.adjustDelay) s_rubeGen.adjustDelay(generator, amount);
}
