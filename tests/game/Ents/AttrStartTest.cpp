// Start and the attraction's life around it: loaded wear, types outside the list, the shared
// entities going away, sound children, picking and placement that is not a number.
#include "engine/EntQueries.h"
#include "engine/PropDb.h"
#include "engine/Sound/Sound.h"
#include "engine/WorldClass.h"
#include "game/RideAnimCore.h"
#include "tests/game/Ents/AttrTestSupport.h"
#include "tests/support/NameOnlyDb.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {
// Class "Sound": records what the attraction sets on its sound children.
class SoundStandIn : public ENTBASE {
  public:
    const char* GetTypeName() override { return "Sound"; }
    bool SetString(const char* key, const char* value) override {
        strings[key] = value;
        return true;
    }
    bool SetFloat(const char* key, float value) override {
        floats[key] = value;
        return true;
    }
    void SetPos(const VECTOR3* p) override { pos = *p; }
    int Start() override {
        ++starts;
        return 1;
    }
    // Keyed by property name, so the test can read back exactly what the attraction set.
    std::map<std::string, std::string> strings;
    std::map<std::string, float> floats;
    VECTOR3 pos = {};
    int starts = 0;
};
const WorldClassDef kSound = {"Sound", NameOnlyDb<SoundStandIn, "SoundStandIn">,
                              WorldMake<SoundStandIn>, nullptr};
intptr_t SoundProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kSound, n, m, a, b, c);
}

// Class "TestGround": writes 3 as the height and, like the real terrain, answers 0.
class Ground : public ENTBASE {
  public:
    intptr_t Dispatch(int message, intptr_t a, intptr_t b, intptr_t c) override {
        if (message != ENT_MSG_GROUND_HEIGHT) return ENTBASE::Dispatch(message, a, b, c);
        *reinterpret_cast<float*>(c) = 3.0f;
        return 0;
    }
};
const WorldClassDef kGround = {"TestGround", NameOnlyDb<Ground, "TestGround">, WorldMake<Ground>,
                               nullptr};
intptr_t GroundProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kGround, n, m, a, b, c);
}
} // namespace

TEST_F(AttrTest, ALoadedWearSurvivesTheAnimatorsFirstDraw) {
    // Two sections: "Worn" loads a wear of 0.6 and "Wreck" loads a wear of 1.0.
    WriteTextFile(dir / "saved.ini", "[Worn]\nrepair=0.6\n\n[Wreck]\nrepair=1.0\n");
    AttrBase* worn = Make(T_RIDE, "Worn");
    worn->LoadVars((dir / "saved.ini").c_str(), nullptr);
    worn->Start();
    EXPECT_FLOAT_EQ(worn->repair, 0.6f) << "the animator's new wear replaced the saved one";
    EXPECT_FLOAT_EQ(worn->initialWear, 0.6f);

    // Even with the failure threshold raised to 2.0, the wreck is still expected to break on its
    // first 0.01 s update.
    game->degFailThresh = 2.0f;
    AttrBase* wreck = Make(T_RIDE, "Wreck");
    wreck->LoadVars((dir / "saved.ini").c_str(), nullptr);
    wreck->Start();
    wreck->Update(0.01f);
    EXPECT_TRUE(wreck->broken) << "a loaded wear of 1.0 breaks again on its first update";

    // Placed, not loaded: the animator's draw stands, and a file without "repair" sets nothing.
    AttrBase* placed = Make(T_RIDE, "Placed");
    // The file has no "Placed" section, so loading it leaves the wear from Start's draw in place.
    placed->LoadVars((dir / "saved.ini").c_str(), nullptr);
    placed->Start();
    EXPECT_LE(placed->repair, 0.2f);
    EXPECT_FLOAT_EQ(placed->repair, placed->initialWear);
}

TEST_F(AttrTest, ATypeOutsideTheListStaysInert) {
    LogCapture log;
    MtPowerGrid* grid = Grid();
    // Type 500 is past the end of the attraction list. Every call below checks that such an
    // attraction does nothing, charges nothing and cannot be picked.
    AttrBase* odd = Place(500, "Odd");
    odd->Start();
    const std::string text = log.Text();
    EXPECT_NE(text.find("AttrBase Odd: type 500 is not in the attraction list"), std::string::npos)
        << text;
    // Searching again just past the first hit must find no second "type 500".
    EXPECT_EQ(text.find("type 500", text.find("type 500") + 1), std::string::npos)
        << "logged once only";
    EXPECT_EQ(odd->animator, nullptr);
    EXPECT_FALSE(AttrBaseJoinQueue(odd, Patron()));
    EXPECT_EQ(odd->Update(0.1f), 1);
    EXPECT_EQ(AttrBaseValue(odd), 0);
    const int cash = game->cash;
    odd->OnGameEvent(GE_HOURLY, 0);
    EXPECT_EQ(game->cash, cash) << "an inert attraction costs nothing";
    // A ray from 10 units above the origin pointing straight down, with an unlimited distance.
    PickQuery pick = {{0.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, nullptr, 1e9f};
    EXPECT_FALSE(odd->PickTest(&pick));
    EntDestroyTree(odd);
    // An inert attraction never joined the grid, so removing it there reports false.
    EXPECT_EQ(MtPowerGridRemove(grid, odd), false);

    // A negative type is just as far outside the list as 500.
    AttrBase* negative = Place(-1, "Negative");
    EXPECT_TRUE(negative->inert);
}

TEST_F(AttrTest, SharedEntitiesThatGoAreForgottenNotUsed) {
    MtPowerGrid* grid = Grid();
    ENTBASE* gen = Generator();
    AttrBase* a = Place(T_RIDE, "A");
    AttrBase* b = Place(T_BIG, "B");
    EXPECT_EQ(a->RidePowerGrid(), grid);
    // Both the grid and the generator are destroyed while A and B still refer to them.
    EntDestroyTree(grid);
    EntDestroyTree(gen);
    EXPECT_EQ(a->RidePowerGrid(), nullptr);
    // B's power-check timer is zeroed so that the 100 updates below run power checks with the grid
    // gone.
    b->powerCheckTimer = 0.0f;
    for (int i = 0; i < 100; ++i) {
        a->Update(0.1f);
        b->Update(0.1f);
    }
    AttrBaseSetClosed(a, true);
    AttrBaseSetClosed(a, false);
    // Only two delay changes reach the generator. After it is destroyed, closing and reopening A
    // adds none.
    EXPECT_EQ(g_delayChanges.size(), 2u) << "only the two starts reached the generator";
    EntDestroyTree(a); // removes itself from no grid

    // A grid made later is found by the next Start.
    MtPowerGrid* again = Grid();
    AttrBase* c = Place(T_RIDE, "C");
    EXPECT_EQ(c->RidePowerGrid(), again);
    EXPECT_EQ(b->RidePowerGrid(), again);

    // The game object takes the type records with it.
    EntDestroyTree(game);
    game = nullptr;
    EXPECT_EQ(c->info, nullptr);
    EXPECT_EQ(c->Update(0.1f), 1);
    c->OnGameEvent(GE_HOURLY, 0);
    EXPECT_EQ(AttrBaseValue(c), 0);
}

TEST_F(AttrTest, SoundChildrenCarryTheTypesSoundAndMusic) {
    EntCreateClass(SoundProc, 0, 0);
    AttrInfo* ride = game->attrList->Get(T_RIDE);
    // The type's sound and music paths are written into its fixed buffers before the attraction
    // starts, so Start picks them up.
    std::strcpy(ride->soundFile, "Sounds/Ride.wav");
    std::strcpy(ride->musicFile, "Music/Ride.ogg");
    ride->soundVolume = 0.5f;
    ride->soundMinDist = 3.0f;
    ride->soundMaxDist = 9.0f;
    AttrBase* attr = Make(T_RIDE, "Wheel");
    attr->pos = VECTOR3{4.0f, 0.0f, 5.0f};
    attr->Start();
    auto* sound = static_cast<SoundStandIn*>(EntTreeFindName(attr, "WheelSound"));
    auto* music = static_cast<SoundStandIn*>(EntTreeFindName(attr, "WheelMusic"));
    ASSERT_NE(sound, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(sound->strings["soundFile"], host.data + "Sounds/Ride.wav");
    EXPECT_EQ(music->strings["soundFile"], host.data + "Music/Ride.ogg");
    // The sound child is expected to get 0.4 while the music keeps the type's own 0.5. The
    // distances pass through unchanged.
    EXPECT_FLOAT_EQ(sound->floats["volume"], 0.4f);
    EXPECT_FLOAT_EQ(music->floats["volume"], 0.5f);
    EXPECT_FLOAT_EQ(sound->floats["minDist"], 3.0f);
    EXPECT_FLOAT_EQ(music->floats["maxDist"], 9.0f);
    EXPECT_FLOAT_EQ(sound->pos.x, 4.0f);
    EXPECT_EQ(sound->starts, 1);
    attr->Start();
    // Three entities means the attraction plus one sound and one music child. A second Start must
    // not add more.
    EXPECT_EQ(EntTreeCount(attr), 3) << "a second Start made the sounds again";

    // With music switched off the attraction's music is not made; its sound still is.
    SndSetMusicOn(0);
    AttrBase* quiet = Make(T_RIDE, "Quiet");
    quiet->Start();
    SndSetMusicOn(1);
    EXPECT_NE(EntTreeFindName(quiet, "QuietSound"), nullptr);
    EXPECT_EQ(EntTreeFindName(quiet, "QuietMusic"), nullptr) << "music is off";
}

TEST_F(AttrTest, PickingPlacementAndEntryPoint) {
    AttrBase* ride = Make(T_RIDE, "Ride");
    ride->pos = VECTOR3{10.0f, 0.0f, 0.0f};
    // A quarter turn of yaw.
    ride->yaw = (float)M_PI / 2.0f;
    ride->Start();
    VECTOR3 entry;
    AttrBaseEntryPoint(ride, &entry);
    // The entry offset (0, 0, -2) turned a quarter about the vertical axis.
    EXPECT_NEAR(std::fabs(entry.x - 10.0f), 2.0f, 1e-4f);
    EXPECT_NEAR(entry.z, 0.0f, 1e-4f);
    FakePatron* p = Patron();
    AttrBaseJoinQueue(ride, p);
    EXPECT_FLOAT_EQ(p->entry.x, entry.x) << "the patron is told where to enter";

    // The same downward ray, moved over the ride's position at x = 10.
    PickQuery pick = {{10.0f, 10.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, nullptr, 1e9f};
    EXPECT_TRUE(ride->PickTest(&pick));
    AttrBase* scenery = Make(T_SCENERY, "Scenery");
    scenery->pos = VECTOR3{10.0f, 0.0f, 0.0f};
    scenery->Start();
    EXPECT_FALSE(scenery->PickTest(&pick)) << "scenery is never picked";

    LogCapture log;
    // The matrix is saved before feeding in a NaN position and then an infinite yaw. Neither may
    // replace it.
    const Mat4 before = ride->matrix;
    ride->pos.x = NAN;
    ride->VarsChanged();
    ride->yaw = INFINITY;
    ride->VarsChanged();
    EXPECT_EQ(std::memcmp(&before, &ride->matrix, sizeof before), 0) << "the last good matrix";
    const std::string text = log.Text();
    EXPECT_NE(text.find("not a number"), std::string::npos) << text;
    // Two bad values in a row still log "not a number" only once.
    EXPECT_EQ(text.find("not a number", text.find("not a number") + 1), std::string::npos);
}

TEST_F(AttrTest, TheTerrainUnderTheAttractionLiftsIt) {
    EntCreateClass(GroundProc, 0, 0);
    // The cached terrain is dropped so the new "Terrain" entity is found. It is dropped again at
    // the end so later tests do not use it.
    Ent3dForgetTerrain();
    EntCreateChild("TestGround", world)->SetName("Terrain");
    AttrBase* attr = Make(T_RIDE);
    attr->agl = 1;
    attr->Start();
    EXPECT_FLOAT_EQ(attr->terrainHeight, 3.0f);
    // m[13] of the matrix carries the ground height of 3 while agl is 1.
    EXPECT_FLOAT_EQ(attr->matrix.m[13], 3.0f);
    attr->agl = 0;
    attr->VarsChanged();
    // With agl cleared, VarsChanged rebuilds the matrix at height 0 and ignores the terrain.
    EXPECT_FLOAT_EQ(attr->matrix.m[13], 0.0f);
    Ent3dForgetTerrain();
}
