// The attraction tests' small carnival.
#include "tests/game/Ents/AttrTestSupport.h"
#include "game/Ents/AttrBase.h"

#include "engine/EntTree.h"
#include "engine/PropDb.h"
#include "engine/Random.h"
#include "engine/WorldClass.h"
#include "game/MtGameLinks.h"
#include "tests/support/NameOnlyDb.h"

#include <cstdio>

// Each FakePatron appends to this in call order: 'B' when placed to board, 'A' when sent away and
// 'O' when its ride is over, each with the patron and the attraction; RegisterAttrTestClasses
// clears it.
std::vector<PatronEvent> g_patronEvents;
// Holds the seconds that the attractions pass through the generator links to RecordDelay, in the
// order they ask; RegisterAttrTestClasses clears it.
std::vector<float> g_delayChanges;

// ---- fake patrons ----

int FakePatron::Destroy() {
    // Announces the removal to the tree under this patron's root before the base destroy runs.
    EntTreeNotifyRemoved(EntGetRoot(this), this);
    return ENTBASE::Destroy();
}

// Records every place in order, and keeps the entry point only when one is given. Only
// ATTR_PLACE_BOARD logs a 'B' event; with sitAtOnce the patron then reports itself seated to the
// attraction at once, inside the placing call.
void FakePatron::PatronPlace(AttrBase* attraction, int place, const VECTOR3* at) {
    places.push_back(place);
    if (at) entry = *at;
    if (place != ATTR_PLACE_BOARD) return;
    g_patronEvents.push_back({this, 'B', attraction});
    if (sitAtOnce) AttrBaseRiderSeated(attraction, this);
}

void FakePatron::PatronSentAway(AttrBase* attraction) {
    ++sentAway;
    g_patronEvents.push_back({this, 'A', attraction});
}

void FakePatron::PatronRideOver(AttrBase* attraction) {
    ++rideOvers;
    g_patronEvents.push_back({this, 'O', attraction});
}

// Keeps the matrix pointer as given, not the matrix it points to.
void FakePatron::PatronSit(AttrBase*, int seatIndex, const Mat4* matrix) {
    ++sits;
    seat = seatIndex;
    seatMatrix = matrix;
}

// ---- the classes ----

namespace {
// A plain entity, used as the "Root" and "World" containers that hold everything else.
class NullEnt : public ENTBASE {};

// The generator the attractions find by type; it announces its removal as the real one does.
class GenStandIn : public ENTBASE {
  public:
    const char* GetTypeName() override { return "RubeGen"; }
    int Destroy() override {
        EntTreeNotifyRemoved(EntGetRoot(this), this);
        return ENTBASE::Destroy();
    }
};

// Each definition names a class, as used by EntCreateChild ("TestNull", "FakePatron",
// "GenStandIn"), together with its factory.
const WorldClassDef kNull = {"TestNull", NameOnlyDb<NullEnt, "AttrTestClass">, WorldMake<NullEnt>,
                             nullptr};
const WorldClassDef kPatron = {"FakePatron", NameOnlyDb<FakePatron, "AttrTestClass">,
                               WorldMake<FakePatron>, nullptr};
const WorldClassDef kGen = {"GenStandIn", NameOnlyDb<GenStandIn, "AttrTestClass">,
                            WorldMake<GenStandIn>, nullptr};

// Each proc hands every message, with its arguments, to WorldClassProc along with its own
// definition; EntCreateClass registers the three procs.
intptr_t NullProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kNull, n, m, a, b, c);
}
intptr_t PatronProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kPatron, n, m, a, b, c);
}
intptr_t GenProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kGen, n, m, a, b, c);
}

void RecordDelay(ENTBASE*, float seconds) {
    g_delayChanges.push_back(seconds);
}
// The generator's links record the spawn-delay changes the attractions ask for.
const MtGameRubeGenLinks kAttrGenLinks = {nullptr, nullptr, RecordDelay};

struct TypeKeys {
    const char* keys;
};

// Appended after each type's own keys in AttrTestDataIni. The first of two equal keys wins, so
// "Solo" gets capacity 1 while the others get 4.
const char* const kCommon = "queueMax=8\nqueueWaitTime=10.0\nunloadDelay=0.5\nduration=5.0\n"
                            "entryOffset.z=-2.0\ndeposit=1000\ncapacity=4\nattrType=2\n"
                            "conAtIdlePower=1.0\nconAtPeakPower=2.0\nidleCost=100\n"
                            "rubeRateFactor=0.5\ninitAvgRepair=0.05\ndefTicketPrice=3\n";
// Indexed by type number; the ini gives entry i the section "[Attraction0i]", e.g. "Bin" is type
// 2.
const char* const kTypes[T_COUNT] = {
    "name=Ride\n",
    "name=Solo\ncapacity=1\n",
    "name=Bin\ncapacity=1\ntrash=0.5\nattrType=4\n",
    "name=Big\nconAtPeakPower=3.0\n",
    "name=Generator\nmaxPowerGen=5.0\nattrType=4\n",
    "name=NoPeak\nconAtIdlePower=0.0\nconAtPeakPower=0.0\n",
    "name=Scenery\nattrType=6\n",
    "name=Seats\ncapacity=100\nqueueMax=120\nmodelFileName=Seats80.md3\n",
    "name=Wear\ndegRateIdle=3600.0\ndegRateRun=7200.0\n",
};
} // namespace

// Clears both logs, then registers the three test classes and installs the recording links. This
// has to run after EntSystemInit and before any of these classes is created.
void RegisterAttrTestClasses() {
    g_patronEvents.clear();
    g_delayChanges.clear();
    EntCreateClass(NullProc, 0, 0);
    EntCreateClass(PatronProc, 0, 0);
    EntCreateClass(GenProc, 0, 0);
    MtGameSetRubeGenLinks(&kAttrGenLinks);
}

std::string AttrTestDataIni() {
    // Example: with T_COUNT 9 this produces sections "[Attraction00]" through "[Attraction08]".
    std::string ini = "[Attraction]\nnum=" + std::to_string(T_COUNT) + "\n";
    for (int i = 0; i < T_COUNT; ++i) {
        char section[32];
        std::snprintf(section, sizeof section, "\n[Attraction%02i]\n", i);
        // The type's own keys come first: the first of two equal keys wins.
        ini += section + std::string(kTypes[i]) + kCommon;
    }
    return ini;
}

// Builds a model with `count` attach nodes under Root, the i-th one at x = i.
std::string SeatModelScene(int count) {
    std::string s = "model Seats80\nnode Root box 2 2 2\n";
    for (int i = 0; i < count; ++i) {
        char line[96];
        // Example: i = 5 gives "node Attach05 parent Root translate 5 1 0"; %02i pads to two
        // digits.
        std::snprintf(line, sizeof line, "node Attach%02i parent Root translate %i 1 0\n", i, i);
        s += line;
    }
    return s;
}

// ---- the fixture ----

void AttrWorld::Build() {
    // Both random sources get a fixed seed, so every build of the world draws the same numbers.
    CrtSrand(7);
    MsSeed(7);
    // The data files are written before the host points at them and before the game starts.
    WriteTextFile(dir / "data/Data.ini", AttrTestDataIni());
    WriteTextFile(dir / "data/Venue.ini",
                  "[Venue]\nnum=1\n\n[Venue00]\nname=Test\ndelayTimer=4.0\npowerSupply=100.0\n");
    host.data = dir / "data/";
    host.program = dir.Path();
    MtGameSetHost(&host);

    // The entity system has to exist before any class is registered; the test classes come first,
    // then the game's classes, then the wiring.
    EntSystemInit();
    RegisterAttrTestClasses();
    EntCreateClass(EcMtGameProc, 0, 0);
    EntCreateClass(EcMtPowerGridProc, 0, 0);
    EntCreateClass(EcAttrBaseProc, 0, 0);
    MtGameWireSimulation(&host, AttrBaseLinks(), &kAttrGenLinks);

    // Tree: Root holds Game and World; attractions and patrons go under World, while the grid and
    // generator go directly under Root.
    root = EntCreateChild("TestNull", nullptr);
    root->SetName("Root");
    game = static_cast<MtGame*>(EntCreateChild("MtGame", root));
    game->SetName("Game");
    game->Start();
    MtGameSetVenue(game, 0);
    game->venue = MtGameVenue(game);
    game->cash = 100000;
    world = EntCreateChild("TestNull", root);
    world->SetName("World");
}

// Destroys the tree while the entity system still exists, then shuts the system down and unwires
// last.
void AttrWorld::Teardown() {
    EntDestroyTree(root);
    EntSystemShutdown();
    MtGameUnwireSimulation();
}

// Returns an attraction that has not been started, or null if creation fails; the name defaults to
// "Attr".
AttrBase* AttrWorld::Make(int type, const char* name) {
    auto* attr = static_cast<AttrBase*>(EntCreateChild("AttrBase", world));
    if (!attr) return nullptr;
    attr->SetName(name ? name : "Attr");
    attr->SetType(type);
    attr->agl = 0;
    return attr;
}

// Same as Make, followed by Start when creation succeeded.
AttrBase* AttrWorld::Place(int type, const char* name) {
    AttrBase* attr = Make(type, name);
    if (attr) attr->Start();
    return attr;
}

// Does not check creation for null, unlike Make.
FakePatron* AttrWorld::Patron(bool sitAtOnce) {
    auto* p = static_cast<FakePatron*>(EntCreateChild("FakePatron", world));
    p->sitAtOnce = sitAtOnce;
    return p;
}

MtPowerGrid* AttrWorld::Grid() {
    auto* grid = static_cast<MtPowerGrid*>(EntCreateChild("MtPowerGrid", root));
    grid->SetName("Power");
    grid->Start();
    return grid;
}

// Named "Patrons", and unlike Grid it is not started.
ENTBASE* AttrWorld::Generator() {
    ENTBASE* gen = EntCreateChild("GenStandIn", root);
    gen->SetName("Patrons");
    return gen;
}

// Updates this attraction alone, `count` times, with the same step.
void AttrWorld::Frames(AttrBase* attr, int count, float dt) {
    for (int i = 0; i < count; ++i)
        attr->Update(dt);
}

// The state is checked before each update, so a state that is already reached costs no update. The
// check after the loop counts a state reached on the last of at most maxFrames updates.
bool AttrWorld::UntilState(AttrBase* attr, int state, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (attr->attrState == state) return true;
        attr->Update(dt);
    }
    return attr->attrState == state;
}
