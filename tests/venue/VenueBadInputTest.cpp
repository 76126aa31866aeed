// The default venue with parts of its data missing or damaged: the world still loads where it
// can, says what is missing once, and never crashes.
#include "engine/Dirs.h"
#include "engine/EntTree.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/GameGrid.h"
#include "game/MtGameMoney.h"
#include "game/MtGameSave.h"
#include "tests/support/TestSupport.h"
#include "tests/venue/VenueFixture.h"
#include "world/CameraVantor1.h"
#include "world/Terrain2.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <initializer_list>
#include <regex>
#include <string>

namespace {

TEST_F(VenueTest, WithoutHeightMapOrTilesTheGroundIsFlatAtFiftySixAndTheGridAndCameraFollow) {
    // A venue folder of its own holding only the authored files and the clouds.
    const std::string folder = m_program + "Data/Venues";
    // unlink succeeds only on an entry that is not a directory, so the assert requires Data/Venues
    // to be a link or file. Removing it lets a real folder of its own take its place.
    ASSERT_EQ(unlink(folder.c_str()), 0);
    // DirCreatePath reports success as 1, and the trailing slash makes the path itself the folder
    // created.
    ASSERT_TRUE(DirCreatePath((folder + "/Default/").c_str()) == 1);
    // Only these three files are linked from the build data, so the height map and the ground
    // tiles are absent.
    for (const char* name : {"World.ini", "World.lua", "Clouds.tga"})
        ASSERT_EQ(symlink((std::string(FAIRLARK_BUILD_DATA_DIR "Venues/Default/") + name).c_str(),
                          (folder + "/Default/" + name).c_str()),
                  0);
    StartGame();
    ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
    ENTBASE* world = app.world.Get();
    auto* terrain = static_cast<Terrain2*>(EntTreeFindName(world, "Terrain"));
    ASSERT_NE(terrain, nullptr);
    float h = 0.0f;
    const VECTOR3 middle = {512.0f, 0.0f, 512.0f};
    // The height is sampled at x = 512, z = 512. The flat ground, the grid origin and the camera
    // target must all read 56.
    terrain->GetHeight(&middle, &h);
    EXPECT_EQ(h, 56.0f);
    auto* grid = static_cast<GameGrid*>(EntTreeFindName(world, "GameGrid"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->originY, 56.0f);
    auto* camera = static_cast<CameraVantor1*>(EntTreeFindName(world, "Camera2"));
    ASSERT_NE(camera, nullptr);
    // The camera's target point is checked only after five frames have run, not straight after the
    // load.
    Frames(5);
    EXPECT_EQ(camera->targetPoint.y, 56.0f);
    const std::string log = Log();
    // Exactly one report of the missing height map is expected across the load and the frames.
    EXPECT_EQ(CountOccurrences(log, "Ground elevation.tga not loaded, flat 28.0"), 1) << log;
    // Each missing tile is looked for once, however many patches it covers.
    EXPECT_LE(CountOccurrences(log, "Tex01x02"), 1);
    // Opening the day, running 60 frames and leaving with a scene clear checks that play goes on
    // over the flat world. The last two frames let the leave take effect.
    venue.OpenDay();
    Frames(60);
    venue.Leave([this] { app.ClearScene(); });
    Frames(2);
}

TEST_F(VenueTest, AVenueListOfNoneGivesNoVenueAndRunsNoScript) {
    // The existing entry is removed first, so WriteTextFile makes a new file rather than writing
    // into whatever that entry pointed at.
    ASSERT_EQ(unlink((m_program + "Data/Venue.ini").c_str()), 0);
    WriteTextFile(m_program + "Data/Venue.ini", "[Venue]\nnum=0\n");
    StartGame();
    EXPECT_FALSE(venue.Load(0, MTGAME_SANDBOX, 3));
    MtGame* game = venue.Game();
    ASSERT_NE(game, nullptr);
    // The game object is still made, but with no venue attached.
    EXPECT_EQ(game->venue, nullptr);
    EXPECT_NE(Log().find("VenueDriver: no venue 0"), std::string::npos) << "a venue was chosen";
    // Nor does the game start one without its script.
    EXPECT_FALSE(MtGameNewGame(game));
    EXPECT_EQ(EntTreeFindName(app.world.Get(), "Terrain"), nullptr);
    EXPECT_NE(Log().find("no venue script"), std::string::npos);
}

TEST_F(VenueTest, WithoutGameDataTheWorldLoadsButNothingCanBePlaced) {
    ASSERT_EQ(unlink((m_program + "Data/Data.ini").c_str()), 0);
    StartGame();
    ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
    // Without Data.ini, attraction type 23 cannot be placed, and the message names the type.
    EXPECT_EQ(venue.Place(23, 10, 10), nullptr);
    EXPECT_NE(Log().find("VenueDriver: no attraction type 23"), std::string::npos);
    Frames(5);
}

// A hand-edited save whose attraction has no number for its wear: the wear is refused by name
// and the day's deposits and returns stay sums the equipment can be worth.
TEST_F(VenueTest, ASavedWearThatIsNotANumberIsRefusedAndTheDaysMoneyStaysTrue) {
    StartGame();
    ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
    AttrBase* placed = venue.Place(23, 10, 10);
    ASSERT_NE(placed, nullptr);
    const std::string name = placed->GetName();
    const int32_t deposit = placed->info->deposit;
    MtGame* game = venue.Game();
    ASSERT_TRUE(MtGameSaveSandbox(game, "Worn"));
    char path[512];
    ASSERT_TRUE(MtGameSandboxPath(path, sizeof path, "Worn"));
    const std::string saved = ReadTextFile(path);
    const std::string edited =
        std::regex_replace(saved, std::regex("\nrepair=[^\n]*"), "\nrepair=nan");
    ASSERT_NE(edited, saved) << saved;
    WriteTextFile(path, edited);

    ASSERT_TRUE(MtGameLoadSandbox(game, "Worn"));
    Frames(2);
    auto* loaded = dynamic_cast<AttrBase*>(EntTreeFindName(app.world.Get(), name.c_str()));
    ASSERT_NE(loaded, nullptr);
    // NaN fails both comparisons, so this check also fails if the NaN were kept as the wear.
    EXPECT_TRUE(loaded->repair >= 0.0f && loaded->repair <= 1.0f) << loaded->repair;
    EXPECT_EQ(CountOccurrences(Log(), "AttrBase " + name + ": repair=nan is not a number"), 1)
        << Log();
    // The day's deposits must lie between 0 and the one attraction's deposit. The same range holds
    // for the returns once the account is closed.
    const int64_t deposits = MtGameDayDeposits(game);
    EXPECT_GE(deposits, 0);
    EXPECT_LE(deposits, deposit);
    MtGameCloseAccount(game);
    EXPECT_GE(MtGameDayReturns(game), 0);
    EXPECT_LE(MtGameDayReturns(game), deposit);
    EXPECT_EQ(MtGameDayProfit(game), 0) << "nothing was sold, nothing changed";
}

// ---- damaged and missing files: each named once, with what was wrong ----

// The venue folder of its own holding the authored files named, linked to the build's.
void LinkVenueFiles(const std::string& program, std::initializer_list<const char*> names) {
    // Any ASSERT here ends only this helper, not the calling test, which then goes on to
    // StartGame.
    const std::string folder = program + "Data/Venues";
    ASSERT_EQ(unlink(folder.c_str()), 0);
    ASSERT_TRUE(DirCreatePath((folder + "/Default/").c_str()) == 1);
    for (const char* name : names)
        ASSERT_EQ(symlink((std::string(FAIRLARK_BUILD_DATA_DIR "Venues/Default/") + name).c_str(),
                          (folder + "/Default/" + name).c_str()),
                  0);
}

// A data file of the build replaced by its first `keep` bytes (a copy cut short).
void CutDataFile(const std::string& program, const std::string& name, double keep) {
    const std::string text = ReadTextFile(FAIRLARK_BUILD_DATA_DIR + name);
    ASSERT_EQ(unlink((program + "Data/" + name).c_str()), 0);
    // keep is a fraction of the size, truncated to whole bytes: 0.5 of a 1001-byte file keeps 500.
    WriteTextFile(program + "Data/" + name, text.substr(0, size_t(double(text.size()) * keep)));
}

TEST_F(VenueTest, AVenueWithoutItsWorldFileStopsLoadingAndNamesTheFile) {
    LinkVenueFiles(m_program, {"World.lua", "Clouds.tga"});
    StartGame();
    // Without World.ini, Load reports failure. The logged path joins the program folder with '/'
    // and the venue part with backslashes.
    EXPECT_FALSE(venue.Load(0, MTGAME_SANDBOX)) << "an empty world was reported as loaded";
    const std::string log = Log();
    EXPECT_EQ(
        CountOccurrences(log, "EntLoadEntitiesIni: " + m_program +
                                  "Data/Venues\\Default\\World.ini is missing or cannot be read\n"),
        1)
        << log;
    EXPECT_NE(log.find("Venues\\Default\\World.lua did not run"), std::string::npos) << log;
}

TEST_F(VenueTest, CutGameDataAndVenueListsAreNamedOnceAndTheGameGoesOn) {
    // Data.ini is halved and Venue.ini is cut to 80 percent. Each must be reported once while the
    // game still starts.
    CutDataFile(m_program, "Data.ini", 0.5);
    CutDataFile(m_program, "Venue.ini", 0.8);
    StartGame();
    const std::string log = Log();
    const std::string data = "MtGame: " + m_program + "Data/Data.ini is cut short or damaged: ";
    ASSERT_EQ(CountOccurrences(log, data), 1) << log;
    // The substring runs from the start of the Data.ini report to the next newline, so the checks
    // below look only within that one log line.
    const std::string line =
        log.substr(log.find(data), log.find('\n', log.find(data)) - log.find(data));
    EXPECT_NE(line.find("of the 62 records of [Attraction] (Attraction"), std::string::npos)
        << line;
    EXPECT_NE(line.find("to Attraction61) are missing"), std::string::npos) << line;
    EXPECT_NE(line.find("[GameVals] is missing"), std::string::npos) << line;
    EXPECT_EQ(CountOccurrences(log, "MtGame: " + m_program +
                                        "Data/Venue.ini is cut short or damaged: Venue04 of the 5 "
                                        "records of [Venue] is missing"),
              1)
        << log;
    // Venue 0's record survived the cut, so it still loads.
    EXPECT_TRUE(venue.Load(0, MTGAME_SANDBOX)) << "the first venue is whole and must still load";
}

TEST_F(VenueTest, ACutTextureIsNamedAsDamagedNotMissing) {
    LinkVenueFiles(m_program, {"World.ini", "World.lua"});
    const std::string clouds = ReadTextFile(FAIRLARK_BUILD_DATA_DIR "Venues/Default/Clouds.tga");
    // Clouds.tga exists but holds only its first 100 bytes. It must be reported as unreadable, not
    // as absent.
    WriteTextFile(m_program + "Data/Venues/Default/Clouds.tga", clouds.substr(0, 100));
    StartGame();
    ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
    const std::string log = Log();
    EXPECT_EQ(CountOccurrences(log, "Clouds.tga): not a TGA image that can be read (cut short or "
                                    "damaged)!\n"),
              1)
        << log;
    EXPECT_EQ(CountOccurrences(log, "Clouds.tga): File not found!"), 0) << log;
    // Emit and specular maps that are absent produce no "File not found" lines.
    EXPECT_EQ(CountOccurrences(log, "Emit.tga): File not found!"), 0) << "optional maps: " << log;
    for (const char* specular : {"BulbsSpec.tga", "LeavesSpec.tga"})
        EXPECT_EQ(CountOccurrences(log, std::string(specular) + "): File not found!"), 0)
            << "optional maps: " << log;
}

} // namespace
