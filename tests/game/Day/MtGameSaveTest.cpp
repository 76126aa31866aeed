// The save files on the headless harness: names that would escape the save folder, careers,
// sandboxes and layouts written and read back, whole writes that keep the old file on failure,
// the venue check before a sandbox load, and damaged files.
#include "game/MtGameSave.h"
#include "engine/Dirs.h"
#include "engine/EntIniLoader.h"
#include "engine/Files.h"
#include "engine/IniFile.h"
#include "engine/PropDb.h"
#include "engine/WorldClass.h"
#include "game/MtGameMoney.h"
#include "tests/game/Day/MtGameTestSupport.h"
#include "tests/support/ReadOnlyFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// A placed thing with a property of its own, so that a section holds more than its name.
class SaveProbe : public ENTBASE {
  public:
    const char* GetTypeName() override { return "SaveProbe"; }
    // Reads the probe's fields from the section named after the entity in the given ini file,
    // zeroes the flag when asked for it, and returns 1.
    int LoadVars(const char* path, int* outFlag) override {
        VarDbLoadIni(classDb, this, path, name);
        if (outFlag) *outFlag = 0;
        return 1;
    }
    // Writes the same fields into the entity's own section, so a saved section holds name and
    // value as well as class and parent.
    int SaveVars(const char* path) override {
        VarDbSaveIni(classDb, this, path, name);
        return 1;
    }
    // value goes through the table's "value" entry, with 0 as its default, and is checked after
    // each round trip.
    int32_t value = 0;
};
// The table is static and filled only on the first call, while it has no first entry yet; later
// calls return it as built.
PropDb* ProbeDb() {
    static PropDb s_db;
    if (!s_db.first) {
        PropDbSetName(&s_db, "SaveProbe");
        // name is held in 32 bytes at the entity's name field.
        PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(SaveProbe, name), 32);
        PropDbAddInt(&s_db, "value", PROP_OFFSET(SaveProbe, value), 0);
    }
    return &s_db;
}
// The definition joins the type name, the property table and the factory; its last slot is null.
const WorldClassDef kProbe = {"SaveProbe", ProbeDb, WorldMake<SaveProbe>, nullptr};
// On the class-database message the probe is added to the classes a save writes, then every
// message goes to the common world handler.
intptr_t ProbeProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    // Placed and saved, as the game's attractions are.
    if (message == ENT_CLASS_MSG_BUILD_DB) MtGameAddSavedClass("SaveProbe");
    return WorldClassProc(kProbe, node, message, a, b, c);
}

// Counts only direct children whose deleteCount is 0.
int Children(ENTBASE* entity) {
    int n = 0;
    for (EntNode* c = entity->node->firstChild; c; c = c->next)
        n += c->deleteCount == 0;
    return n;
}

class SaveTest : public MtGameTest {
  protected:
    // Each save case runs on copied data with a venue script that builds First, so loaded entities
    // have their usual parent.
    void SetUp() override {
        DataCopy();
        WriteTextFile(m_data / "Venue.lua", kVenueScript);
        DayHarness::Options options;
        options.data = m_data.Path();
        Make(options);
        // The probe class is created after Make so saves and loads can hold SaveProbe sections.
        EntCreateClass(ProbeProc, 0, 0);
        // Every venue gets the same script, so loading a sandbox of any venue runs it.
        for (int i = 0; i < game->venueList->Count(); ++i)
            std::strcpy(game->venueList->Get(i)->scriptFile, "Venue.lua");
        MtGameSetVenue(game, 0);
        // folder ends in a separator, as the concatenations below assume.
        folder = MtGameSaveFolder();
    }

    ENTBASE* First() { return EntTreeFindName(h->root, "First"); }
    // A placed entity, as the placing screen stamps it.
    ENTBASE* Place(ENTBASE* parent, const char* name = nullptr) {
        // A placed entity gets an auto name unless one is given, and is marked as from the save
        // game, which is what puts it in the save.
        ENTBASE* e = EntCreateChild("SaveProbe", parent);
        char autoName[33];
        e->SetName(name ? name : EntMakeAutoName(autoName));
        EntSetSourceFile(e, ENT_SAVEGAME);
        return e;
    }
    // Reads the sandbox file of that name from the save folder; .sbx is appended.
    std::string SandboxFile(const char* name) { return ReadTextFile(folder + name + ".sbx"); }

    // The rule every venue script keeps: "First" exists before the first wait.
    static constexpr const char* kVenueScript =
        "local first = Entity.Create('EntNull', Game.GetWorldEntity())\n"
        "Entity.SetString(first, 'name', 'First')\n";
    std::string folder;
};

} // namespace

// ---- names ----

TEST_F(SaveTest, NamesThatWouldLeaveTheSaveFolderAreRefusedByEveryOperation) {
    // parent lies beside the save folder: the files planted there and one level up must survive
    // every refused name.
    const std::string parent = folder + "../";
    WriteTextFile(parent + "sentinel.txt", "beside the save folder");
    WriteTextFile(parent + "../sentinel.txt", "in its parent");
    WriteTextFile(parent + "x.sbx", "[Sandbox]\nvenueId=0\n");
    WriteTextFile(parent + "x/x.car", "[Career]\nname=x\n");
    // Empty, dot names, both separators, a drive colon, a trailing dot or space, a line break and
    // 129 characters are each refused; 128 characters passes.
    const std::vector<std::string> bad = {"",   ".",  "..", "../x",  "a/b",  "a\\b",
                                          "c:", "x.", "x ", "..\\x", "a\nb", std::string(129, 'n')};
    Place(First());
    const int32_t cash = game->cash;
    // path starts non-empty so a refused path call can be seen to leave it empty.
    char path[1024] = "unchanged";
    for (const std::string& name : bad) {
        const char* n = name.c_str();
        SCOPED_TRACE("name \"" + name + "\"");
        EXPECT_FALSE(MtGameSaveNameValid(n));
        EXPECT_FALSE(MtGameCareerPath(path, sizeof path, n));
        EXPECT_STREQ(path, "") << "a refused path is left empty, never cut";
        EXPECT_FALSE(MtGameSandboxPath(path, sizeof path, n));
        EXPECT_FALSE(MtGameLayoutPath(game, path, sizeof path, n));
        EXPECT_FALSE(MtGameCareerExists(n));
        EXPECT_FALSE(MtGameSandboxExists(n));
        EXPECT_FALSE(MtGameLayoutExists(game, n));
        EXPECT_FALSE(MtGameSaveCareer(game, n));
        EXPECT_FALSE(MtGameLoadCareer(game, n));
        EXPECT_FALSE(MtGameSaveSandbox(game, n));
        EXPECT_FALSE(MtGameLoadSandbox(game, n));
        EXPECT_FALSE(MtGameSaveLayout(game, n));
        EXPECT_FALSE(MtGameLoadLayout(game, n));
        EXPECT_FALSE(MtGameDeleteSandbox(n));
        EXPECT_FALSE(MtGameDeleteLayout(game, n));
        EXPECT_FALSE(MtGameDeleteCareer(n));
    }
    EXPECT_EQ(game->cash, cash);
    EXPECT_TRUE(PathExistsOnDisk(parent + "sentinel.txt"));
    EXPECT_TRUE(PathExistsOnDisk(parent + "../sentinel.txt"));
    EXPECT_TRUE(PathExistsOnDisk(parent + "x.sbx"));
    EXPECT_TRUE(PathExistsOnDisk(parent + "x/x.car"));
    // At least twelve refusal lines are required for each bad name across the operations above.
    EXPECT_GE(CountOccurrences(h->Log(), "is not a save name; refused"), (int)bad.size() * 12);

    // A layout needs a career name that is a save name too.
    game->career.name[0] = 0;
    EXPECT_FALSE(MtGameSaveLayout(game, "Fine"));
    EXPECT_FALSE(MtGameLoadLayout(game, "Fine"));
    // ".." as a career name would put the layout beside the save folder.
    std::strcpy(game->career.name, "..");
    EXPECT_FALSE(MtGameSaveLayout(game, "Fine"));
    EXPECT_FALSE(PathExistsOnDisk(parent + "Layout00_Fine.lay"));

    // An apostrophe, a hash, parentheses, inner dots and spaces are all allowed inside a name.
    EXPECT_TRUE(MtGameSaveNameValid("Bob's fair #2 (1.5)"));
    EXPECT_TRUE(MtGameSaveNameValid(std::string(128, 'n').c_str()));
}

TEST_F(SaveTest, PathsFollowTheSaveFolderCareerAndVenue) {
    char path[1024];
    // A career lives in a folder of its own name: Ann gives Ann/Ann.car.
    ASSERT_TRUE(MtGameCareerPath(path, sizeof path, "Ann"));
    EXPECT_EQ(std::string(path), folder + "Ann/Ann.car");
    ASSERT_TRUE(MtGameSandboxPath(path, sizeof path, "Fair"));
    EXPECT_EQ(std::string(path), folder + "Fair.sbx");
    // ".old" stays part of the name and .sbx is appended after it.
    ASSERT_TRUE(MtGameSandboxPath(path, sizeof path, "Fair.old"));
    EXPECT_EQ(std::string(path), folder + "Fair.old.sbx") << "a dotted name is kept whole";
    std::strcpy(game->career.name, "Ann");
    // A layout path uses the career's folder and the venue number as two digits: venue 3 and Rows
    // give Ann/Layout03_Rows.lay.
    MtGameSetVenue(game, 3);
    ASSERT_TRUE(MtGameLayoutPath(game, path, sizeof path, "Rows"));
    EXPECT_EQ(std::string(path), folder + "Ann/Layout03_Rows.lay");
    // An 8-byte buffer cannot hold the path, which is refused and left empty rather than cut.
    char small[8] = "x";
    EXPECT_FALSE(MtGameSandboxPath(small, sizeof small, "Fair")) << "the path does not fit";
    EXPECT_STREQ(small, "");
}

// ---- careers ----

TEST_F(SaveTest, ACareerRoundTripsEveryKeyAndSelectsItsDifficulty) {
    Career& c = game->career;
    std::strcpy(c.name, "Ann");
    c.cash = 123456;
    c.cashSave = 654321;
    std::strcpy(c.venueUnlock, "++-+");
    c.attrUnlock[5] = '+';
    const std::string attr = c.attrUnlock;
    c.difficulty = 2;
    c.daysRun = 17;
    ASSERT_TRUE(MtGameSaveCareer(game, "Ann"));
    EXPECT_TRUE(MtGameCareerExists("Ann"));

    // Reset and a wear factor of -1 make every value the load brings back visible.
    c.Reset();
    game->degRateFact = -1.0f;
    ASSERT_TRUE(MtGameLoadCareer(game, "Ann"));
    EXPECT_STREQ(c.name, "Ann");
    EXPECT_EQ(c.cash, 123456);
    EXPECT_EQ(c.cashSave, 654321);
    // Four characters were saved; the load pads them with '-' to the venue count.
    std::string venues = "++-+" + std::string((size_t)game->venueList->Count() - 4, '-');
    EXPECT_EQ(std::string(c.venueUnlock), venues) << "padded to the venue list";
    EXPECT_EQ(std::string(c.attrUnlock), attr);
    EXPECT_EQ(c.difficulty, 2);
    EXPECT_EQ(c.daysRun, 17);
    EXPECT_EQ(game->degRateFact, game->gameVals.maintFactHard);

    const std::string path = folder + "Ann/Ann.car";
    // Difficulty 7 is out of range and selects the medium factor, as 1 does.
    for (auto [difficulty, expected] :
         {std::pair<const char*, float>{"0", game->gameVals.maintFactEasy},
          {"1", game->gameVals.maintFactMed},
          {"7", game->gameVals.maintFactMed},
          {"2", game->gameVals.maintFactHard}}) {
        // A minimal career file holds only name and difficulty, so nothing else decides the wear.
        WriteTextFile(path, std::string("[Career]\nname=Ann\ndifficulty=") + difficulty + "\n");
        ASSERT_TRUE(MtGameLoadCareer(game, "Ann"));
        EXPECT_EQ(game->degRateFact, expected) << "difficulty " << difficulty;
    }
}

TEST_F(SaveTest, ALoadedCareerHasUnlockStringsAsLongAsTheLists) {
    const int types = game->attrList->Count();
    ASSERT_GT(types, 5);
    // A five-character attraction string and a 200-character venue string, one too short and one
    // too long.
    WriteTextFile(folder + "Old/Old.car", "[Career]\nname=Old\nattrUnlock=+-+-+\nvenueUnlock=" +
                                              std::string(200, '+') + "\n");
    ASSERT_TRUE(MtGameLoadCareer(game, "Old"));
    // The padding goes to min(types, 127), since the strings hold at most 127 characters.
    EXPECT_EQ(std::string(game->career.attrUnlock),
              "+-+-+" + std::string((size_t)std::min(types, 127) - 5, '-'))
        << "a short string would have later unlocks written past its end and lost";
    EXPECT_EQ(strnlen(game->career.venueUnlock, sizeof game->career.venueUnlock), 127u)
        << "a string longer than 127 is cut";
    // INT32_MAX opens every type priced below it, and the save and reload must keep the full
    // string.
    MtGameCheckUnlocks(game, INT32_MAX);
    ASSERT_TRUE(MtGameSaveCareer(game, "Old"));
    game->career.Reset();
    ASSERT_TRUE(MtGameLoadCareer(game, "Old"));
    EXPECT_EQ(std::string(game->career.attrUnlock), std::string((size_t)std::min(types, 127), '+'))
        << "an unlock earned after the load is saved";
}

// A career edited by hand loads with every figure the game could not make held to one it can, and
// the log names each key it refused.
TEST_F(SaveTest, AHandEditedCareerHoldsItsFiguresAndNamesEachKeyItRefused) {
    WriteTextFile(folder + "Hack/Hack.car",
                  "[Career]\nname=../../Evil\ncash=-2147483647\ncashSave=-5\ndifficulty=99\n"
                  "daysRun=-1\nvenueUnlock=+%s%n\nattrUnlock=zz+\n");
    // The load succeeds with bad values replaced, not refused.
    ASSERT_TRUE(MtGameLoadCareer(game, "Hack")) << "the game keeps running with what it can use";
    const Career& c = game->career;
    // The name inside the file is ignored: the career takes the name of the file it was read from.
    EXPECT_STREQ(c.name, "Hack") << "the career is the file it came from";
    // Negative cash and cashSave become 0, difficulty 99 becomes 1 with the medium wear, and
    // daysRun -1 becomes 0.
    EXPECT_EQ(c.cash, 0);
    EXPECT_EQ(c.cashSave, 0);
    EXPECT_EQ(c.difficulty, 1);
    EXPECT_EQ(game->degRateFact, game->gameVals.maintFactMed);
    EXPECT_EQ(c.daysRun, 0);
    // Any character other than '+' reads as locked: "+%s%n" keeps only its first '+'.
    EXPECT_EQ(std::string(c.venueUnlock).substr(0, 4), "+---") << "a stray character is locked";
    // "zz+" gives "--+".
    EXPECT_EQ(std::string(c.attrUnlock).substr(0, 3), "--+");
    const std::string log = h->Log();
    // Each refused key appears in the log with its value or reason.
    for (const char* key : {"cash=-2147483647", "cashSave=-5", "difficulty=99", "daysRun=-1",
                            "venueUnlock holds", "attrUnlock holds", "names itself"})
        EXPECT_NE(log.find(key), std::string::npos) << key << " is not named in the log:\n" << log;
}

TEST_F(SaveTest, CareerExistsAndDeleteTouchOnlyTheCareersOwnFolder) {
    WriteTextFile(folder + "Loose.car", "[Career]\n");
    WriteTextFile(folder + "Empty/other.txt", "");
    WriteTextFile(folder + "Keep/Keep.car", "[Career]\n");
    WriteTextFile(folder + "sentinel.txt", "");
    // A .car file loose in the save folder, or a folder without its career file, is no career.
    EXPECT_FALSE(MtGameCareerExists("Loose")) << "a career file is inside its own folder";
    EXPECT_FALSE(MtGameCareerExists("Empty"));
    EXPECT_FALSE(MtGameCareerExists("Nobody"));

    // The career's folder gets a layout and a nested folder, so deletion must remove the whole
    // tree.
    ASSERT_TRUE(MtGameSaveCareer(game, "Gone"));
    WriteTextFile(folder + "Gone/Layout00_A.lay", "");
    WriteTextFile(folder + "Gone/deep/more.txt", "");
    EXPECT_TRUE(MtGameCareerExists("Gone"));
    EXPECT_TRUE(MtGameDeleteCareer("Gone"));
    EXPECT_FALSE(PathExistsOnDisk(folder + "Gone"));
    EXPECT_FALSE(MtGameCareerExists("Gone"));
    // The other careers, the loose file and the sentinel beside them stay.
    EXPECT_TRUE(PathExistsOnDisk(folder + "Keep/Keep.car"));
    EXPECT_TRUE(PathExistsOnDisk(folder + "Loose.car"));
    EXPECT_TRUE(PathExistsOnDisk(folder + "sentinel.txt"));
    // Deleting a career that does not exist fails.
    EXPECT_FALSE(MtGameDeleteCareer("Nobody"));

    // "keep" is the career "Keep": saved into its folder, not beside it.
    game->career.daysRun = 9;
    // Names match without regard to case: saving "keep" writes into Keep/Keep.car, and "KEEP" is
    // found.
    ASSERT_TRUE(MtGameSaveCareer(game, "keep"));
    EXPECT_FALSE(PathExistsOnDisk(folder + "keep"));
    EXPECT_NE(ReadTextFile(folder + "Keep/Keep.car").find("daysRun=9"), std::string::npos);
    EXPECT_TRUE(MtGameCareerExists("KEEP"));

    // A career folder that is a link to elsewhere is not emptied.
    WriteTextFile(h->dir / "outside/precious.txt", "keep");
    // A career folder that is a link to a folder outside the save folder.
    ASSERT_EQ(symlink((h->dir / "outside").c_str(), (folder + "Linked").c_str()), 0);
    // Deletion through the link is refused, so the files it points to stay.
    EXPECT_FALSE(MtGameDeleteCareer("Linked"));
    EXPECT_TRUE(PathExistsOnDisk(h->dir / "outside/precious.txt"));
}

TEST_F(SaveTest, ACareerFolderThatIsALinkIsNeverWrittenThrough) {
    const std::string outside = h->dir / "outside";
    ASSERT_EQ(mkdir(outside.c_str(), 0755), 0);
    ASSERT_EQ(symlink(outside.c_str(), (folder + "Evil").c_str()), 0);
    // Saving a career through the link is refused, and so are saving and deleting a layout in it.
    EXPECT_FALSE(MtGameSaveCareer(game, "Evil"));
    std::strcpy(game->career.name, "Evil");
    EXPECT_FALSE(MtGameSaveLayout(game, "Mine"));
    WriteTextFile(outside + "/Layout00_Mine.lay", "keep");
    EXPECT_FALSE(MtGameDeleteLayout(game, "Mine"));
    EXPECT_FALSE(PathExistsOnDisk(outside + "/Evil.car")) << "the career went through the link";
    EXPECT_EQ(ReadTextFile(outside + "/Layout00_Mine.lay"), "keep");

    // Nor is a planted temporary file of a sandbox.
    WriteTextFile(outside + "/victim", "keep");
    // A link planted at T.sbx.tmp: the save succeeds without writing through it and leaves no .tmp
    // behind.
    ASSERT_EQ(symlink((outside + "/victim").c_str(), (folder + "T.sbx.tmp").c_str()), 0);
    ASSERT_TRUE(MtGameSaveSandbox(game, "T"));
    EXPECT_EQ(ReadTextFile(outside + "/victim"), "keep");
    EXPECT_FALSE(PathExistsOnDisk(folder + "T.sbx.tmp"));
}

// ---- sandboxes ----

TEST_F(SaveTest, ASandboxKeepsItsMoneyAndOnlyThePlacedEntitiesInTreeOrder) {
    game->cash = 5000;
    game->onDeposit = 2000;
    ENTBASE* a = Place(First(), "ENT~1");
    static_cast<SaveProbe*>(a)->value = 42;
    Place(a, "ENT~2");
    ENTBASE* scenery = EntCreateChild("EntNull", First());
    scenery->SetName("Scenery"); // built by the venue script: not saved
    Place(scenery, "ENT~3");     // but what was placed under it is
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    EXPECT_STREQ(game->sandboxName, "Fair");
    const std::string text = SandboxFile("Fair");
    // The file must start with the [Sandbox] section in this order: venueId, onDeposit, cash.
    EXPECT_EQ(text.rfind("[Sandbox]\nvenueId=0\nonDeposit=2000\ncash=5000\n", 0), 0u) << text;
    // Each section lists class, then parent, then the entity's own variables; ENT~3 names Scenery
    // as its parent even though Scenery itself is not saved.
    const size_t s1 = text.find("[ENT~1]\nclass=SaveProbe\nparent=First\nname=ENT~1\nvalue=42\n");
    const size_t s2 = text.find("[ENT~2]\nclass=SaveProbe\nparent=ENT~1\n");
    const size_t s3 = text.find("[ENT~3]\nclass=SaveProbe\nparent=Scenery\n");
    ASSERT_NE(s1, std::string::npos) << text;
    ASSERT_NE(s2, std::string::npos) << text;
    ASSERT_NE(s3, std::string::npos) << text;
    // Sections follow the tree order: ENT~1, its child ENT~2, then ENT~3 under Scenery.
    EXPECT_LT(s1, s2);
    EXPECT_LT(s2, s3);
    EXPECT_EQ(text.find("[Scenery]"), std::string::npos);
    EXPECT_EQ(text.find("[First]"), std::string::npos);
    // Each saved entity is logged by name and class.
    EXPECT_NE(h->Log().find("Saving entity ENT~2 of class SaveProbe"), std::string::npos);

    // Every value is changed, the venue switched to 2 and the scene cleared, so only the load can
    // bring them back.
    game->cash = 1;
    game->onDeposit = 1;
    game->career.cash = 0;
    MtGameSetVenue(game, 2);
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Fair"));
    EXPECT_EQ(game->cash, 5000);
    EXPECT_EQ(game->onDeposit, 2000) << "no deposit is charged on a sandbox load";
    // A sandbox load also sets career.cash from the file's cash.
    EXPECT_EQ(game->career.cash, 5000);
    EXPECT_EQ(game->venueId, 0);
    // scriptPath becomes the file venue's script.
    EXPECT_STREQ(game->scriptPath, "Venue.lua");
    ENTBASE* first = First();
    ASSERT_NE(first, nullptr);
    ENTBASE* one = EntTreeFindName(first, "ENT~1");
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(EntGetParent(one), first);
    EXPECT_EQ(static_cast<SaveProbe*>(one)->value, 42);
    ENTBASE* two = EntTreeFindName(h->root, "ENT~2");
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(EntGetParent(two), one);
    ENTBASE* three = EntTreeFindName(h->root, "ENT~3");
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(EntGetParent(three), first) << "its parent was not rebuilt: the default parent";
    EXPECT_STREQ(three->sourceFile, ENT_SAVEGAME) << "a loaded entity is saved again";
}

TEST_F(SaveTest, SavingAgainRewritesTheWholeFile) {
    Place(First(), "ENT~7");
    ENTBASE* sold = Place(First(), "ENT~12");
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    std::string text = SandboxFile("Fair");
    // Two saves in a row leave one copy of each section, so a save rewrites the whole file.
    EXPECT_EQ(CountOccurrences(text, "[ENT~7]"), 1);
    EXPECT_EQ(CountOccurrences(text, "[ENT~12]"), 1);
    EXPECT_EQ(CountOccurrences(text, "[Sandbox]"), 1);
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Fair"));
    char name[33];
    // After ENT~7 and ENT~12 are loaded, the auto-name counter continues past the highest loaded
    // number, giving ENT~13.
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~13") << "the next name must not meet a loaded one";
    sold = EntTreeFindName(h->root, "ENT~12");
    ASSERT_NE(sold, nullptr);

    // The next frame removes the destroyed entity, and the following save must drop it.
    EntDestroyTree(sold);
    h->Frame();
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    text = SandboxFile("Fair");
    EXPECT_EQ(text.find("[ENT~12]"), std::string::npos)
        << "a sold attraction would come back without its deposit";
    EXPECT_FALSE(PathExistsOnDisk(folder + "Fair.sbx.tmp"));

    // A hand-made file with sections of its own is replaced, not edited.
    WriteTextFile(folder + "Hand.sbx", "[Extra]\nkey=1\n[Sandbox]\ncash=9\nold=1\n");
    ASSERT_TRUE(MtGameSaveSandbox(game, "Hand"));
    text = SandboxFile("Hand");
    EXPECT_EQ(text.find("[Extra]"), std::string::npos);
    EXPECT_EQ(text.find("old="), std::string::npos);

    // "bob" saves over an existing "Bob".
    ASSERT_TRUE(MtGameSaveSandbox(game, "Bob"));
    game->cash = 4242;
    ASSERT_TRUE(MtGameSaveSandbox(game, "bob"));
    EXPECT_NE(SandboxFile("Bob").find("cash=4242"), std::string::npos);
    EXPECT_FALSE(PathExistsOnDisk(folder + "bob.sbx"));
}

TEST_F(SaveTest, ASandboxWithoutAValidVenueChangesNothing) {
    WriteTextFile(folder + "Minus.sbx",
                  "[Sandbox]\nvenueId=-1\ncash=1\n[ENT~1]\nclass=SaveProbe\n");
    WriteTextFile(folder + "Far.sbx", "[Sandbox]\nvenueId=99\ncash=1\n[ENT~1]\nclass=SaveProbe\n");
    WriteTextFile(folder + "NoVenue.sbx", "[Sandbox]\ncash=1\n[ENT~1]\nclass=SaveProbe\n");
    // Bad venue numbers, no venue key, an empty file, and a missing file follow.
    WriteTextFile(folder + "Empty.sbx", "");
    game->cash = 777;
    game->onDeposit = 55;
    MtGameSetVenue(game, 1);
    std::strcpy(game->career.name, "Ann");
    std::strcpy(game->scriptPath, "Before.lua");
    const int children = Children(h->world);
    // Each case gives one refusal text for the player; a damaged file and a missing venue are told
    // apart.
    const std::map<std::string, std::string> refusals = {
        {"Minus", "The file is damaged: it names no venue."},
        {"Far", "Its venue (number 99) is not installed."},
        {"NoVenue", "The file is damaged: it names no venue."},
        {"Empty", "The file is damaged: it names no venue."},
        {"Missing", "The file could not be read."}};
    for (const char* name : {"Minus", "Far", "NoVenue", "Empty", "Missing"}) {
        SCOPED_TRACE(name);
        // The log text added during this load is cut from the earlier text, and it must hold
        // exactly one refusal line.
        const std::string before = h->Log();
        EXPECT_FALSE(MtGameLoadSandbox(game, name));
        EXPECT_EQ(MtGameLoadRefusal(), refusals.at(name));
        const std::string added = h->Log().substr(before.size());
        EXPECT_EQ(CountOccurrences(added, "MtGameLoadSandbox:"), 1) << added;
        // Nothing is changed on refusal: money, venue, career name, script path and the world's
        // children all stay.
        EXPECT_EQ(game->cash, 777);
        EXPECT_EQ(game->onDeposit, 55);
        EXPECT_EQ(game->venueId, 1);
        EXPECT_STREQ(game->career.name, "Ann");
        EXPECT_STREQ(game->scriptPath, "Before.lua");
        EXPECT_EQ(Children(h->world), children);
        EXPECT_EQ(EntTreeFindName(h->root, "ENT~1"), nullptr);
    }
}

// ---- layouts ----

TEST_F(SaveTest, ALayoutChargesItsDepositAndBelongsToItsCareerAndVenue) {
    std::strcpy(game->career.name, "Ann");
    MtGameSetVenue(game, 3);
    game->onDeposit = 3000;
    game->cash = 999999;
    Place(First(), "ENT~1");
    ASSERT_TRUE(MtGameSaveLayout(game, "Rows"));
    EXPECT_STREQ(game->layoutName, "Rows");
    // The layout goes into the career's folder under venue 3's number.
    EXPECT_TRUE(PathExistsOnDisk(folder + "Ann/Layout03_Rows.lay"));
    EXPECT_TRUE(MtGameLayoutExists(game, "Rows"));
    // Layouts belong to a venue: from venue 4 the Rows layout is not seen and cannot be loaded.
    MtGameSetVenue(game, 4);
    EXPECT_FALSE(MtGameLayoutExists(game, "Rows")) << "another venue's layout";
    EXPECT_FALSE(MtGameLoadLayout(game, "Rows"));

    MtGameSetVenue(game, 3);
    h->ClearScene(false);
    game->cash = 2000;
    game->onDeposit = 0;
    // The file's deposit of 3000 is charged against 2000 in cash: all the cash goes and onDeposit
    // becomes 3000.
    ASSERT_TRUE(MtGameLoadLayout(game, "Rows"));
    EXPECT_EQ(game->cash, 0) << "less cash than the deposit: all of it goes";
    EXPECT_EQ(game->onDeposit, 3000);
    // The venue stays the one already set, whatever the file says.
    EXPECT_EQ(game->venueId, 3) << "the file's venue is not used";
    EXPECT_NE(EntTreeFindName(First(), "ENT~1"), nullptr);

    h->ClearScene(false);
    game->cash = 10000;
    ASSERT_TRUE(MtGameLoadLayout(game, "Rows"));
    // 10000 - 3000 = 7000; the file's own cash is ignored.
    EXPECT_EQ(game->cash, 7000) << "the file's cash (999999) is not used";

    // Loaded after a closed day, by a venue script that has not started the next one yet.
    h->ClearScene(false);
    // After MtGameCloseAccount the layout's deposit is still charged.
    MtGameCloseAccount(game);
    game->cash = 10000;
    ASSERT_TRUE(MtGameLoadLayout(game, "Rows"));
    EXPECT_EQ(game->cash, 7000) << "the deposit is paid with no day open";

    // A negative deposit would pay the player.
    WriteTextFile(folder + "Ann/Layout03_Bad.lay", "[Sandbox]\nonDeposit=-5000\n");
    h->ClearScene(false);
    // The negative deposit is read as 0, so the cash stays at 7000 and the value is logged.
    ASSERT_TRUE(MtGameLoadLayout(game, "Bad"));
    EXPECT_EQ(game->cash, 7000);
    EXPECT_EQ(game->onDeposit, 0);
    EXPECT_NE(h->Log().find("onDeposit -5000; read as 0"), std::string::npos);

    // Deleting one layout leaves the other in the same folder.
    EXPECT_TRUE(MtGameDeleteLayout(game, "Rows"));
    EXPECT_FALSE(MtGameLayoutExists(game, "Rows"));
    EXPECT_TRUE(PathExistsOnDisk(folder + "Ann/Layout03_Bad.lay"));
}

TEST_F(SaveTest, SandboxLayoutsGoToTheDefaultCareersFolder) {
    game->mode = MTGAME_SANDBOX;
    // MtGameNewGame returns false without a venue script but still resets the career to "Player
    // 1".
    EXPECT_FALSE(MtGameNewGame(game)) << "this game has no venue script to run";
    EXPECT_STREQ(game->career.name, "Player 1");
    MtGameSetVenue(game, 0);
    // Layouts then go under that default career's folder.
    ASSERT_TRUE(MtGameSaveLayout(game, "Mine"));
    EXPECT_TRUE(PathExistsOnDisk(folder + "Player 1/Layout00_Mine.lay"));
}

// ---- whole writes ----

TEST_F(SaveTest, AFailedSaveKeepsTheOldFileByteForByte) {
    Place(First(), "ENT~1");
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    ASSERT_TRUE(MtGameSaveCareer(game, "Ann"));
    const std::string sandbox = SandboxFile("Fair");
    const std::string career = ReadTextFile(folder + "Ann/Ann.car");
    // A second entity and new cash figures, so a successful save would change both files.
    Place(First(), "ENT~2");
    game->cash = 1;
    game->career.cash = 1;

    FileSetWriteFault(true); // a full disk, half-way
    // Both saves fail while the write fault is on.
    EXPECT_FALSE(MtGameSaveSandbox(game, "Fair"));
    EXPECT_FALSE(MtGameSaveCareer(game, "Ann"));
    FileSetWriteFault(false);
    // Both files keep their earlier bytes and neither temporary file is left behind.
    EXPECT_EQ(SandboxFile("Fair"), sandbox);
    EXPECT_EQ(ReadTextFile(folder + "Ann/Ann.car"), career);
    EXPECT_FALSE(PathExistsOnDisk(folder + "Fair.sbx.tmp"));
    EXPECT_FALSE(PathExistsOnDisk(folder + "Ann/Ann.car.tmp"));
    EXPECT_NE(h->Log().find("Fair.sbx could not be written (No space left on device); the old "
                            "file is kept"),
              std::string::npos)
        << "the log names the system's reason";

    // A temporary file that cannot be made (here a folder is in its way).
    ASSERT_EQ(mkdir((folder + "Fair.sbx.tmp").c_str(), 0755), 0);
    EXPECT_FALSE(MtGameSaveSandbox(game, "Fair"));
    EXPECT_EQ(SandboxFile("Fair"), sandbox);
    rmdir((folder + "Fair.sbx.tmp").c_str());

    // A read-only save folder (a read-only mount for root): nothing saved, the system's reason
    // told, and no career folder left behind for a new career.
    const std::string readOnly = std::strerror(geteuid() == 0 ? EROFS : EACCES);
    std::string why;
    // The lambda returns the step that went wrong: 1 if the sandbox saved, 2 or 4 for another
    // reason, 3 if a career folder was made, 0 if all held.
    const int result = RunWithFolderReadOnly(
        folder,
        [&] {
            if (MtGameSaveSandbox(game, "Fair")) return 1;
            if (MtGameSaveError() != readOnly) return 2;
            if (MtGameSaveCareer(game, "Bea") || PathExistsOnDisk(folder + "Bea")) return 3;
            return MtGameSaveError() == readOnly ? 0 : 4;
        },
        &why);
    // When the folder cannot be made read-only the case is reported and skipped.
    if (result == READONLY_REFUSED)
        std::printf("read-only folder case skipped: %s\n", why.c_str());
    else
        EXPECT_EQ(result, 0) << "1 saved, 2 or 4 another reason, 3 a career folder made";
    EXPECT_EQ(SandboxFile("Fair"), sandbox);

    // A full disk after the career's folder was made: the folder goes again.
    FileSetWriteFault(true);
    // The career's folder is made before the write fails, and it must be removed again with the
    // system's reason kept.
    EXPECT_FALSE(MtGameSaveCareer(game, "Cy"));
    FileSetWriteFault(false);
    EXPECT_EQ(std::string(MtGameSaveError()), std::strerror(ENOSPC));
    EXPECT_FALSE(PathExistsOnDisk(folder + "Cy")) << "a career that failed is listed";
    EXPECT_TRUE(PathExistsOnDisk(folder + "Ann/Ann.car")) << "an old career's folder stays";
    // A missing save folder is not made for a sandbox.
    DirDeleteTree(folder.c_str());
    DirRemove(folder.c_str());
    EXPECT_FALSE(MtGameSaveSandbox(game, "Fair"));
    EXPECT_FALSE(MtGameSandboxExists("Fair"));
}

// ---- bad input ----

TEST_F(SaveTest, DamagedSandboxFilesLoadWhatTheyCan) {
    // CRLF line ends, cash beyond int32, a negative deposit, sections with no class or an unknown
    // one, a duplicated ENT~4 and a parent that does not exist.
    WriteTextFile(folder + "Bad.sbx",
                  "[Sandbox]\r\nvenueId=0\r\ncash=99999999999\r\nonDeposit=-99999999999\r\n"
                  "[NoClass]\r\nparent=First\r\n"
                  "[Unknown]\r\nclass=NoSuchClass\r\n"
                  "[ENT~4]\r\nclass=SaveProbe\r\nparent=First\r\nname=[x]\r\n"
                  "[ENT~4]\r\nclass=NoSuchClass\r\n"
                  "[ENT~5]\r\nclass=SaveProbe\r\nparent=Nowhere\r\n");
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Bad"));
    // 99999999999 saturates to INT32_MAX; the negative deposit becomes 0.
    EXPECT_EQ(game->cash, INT32_MAX) << "saturated by the reader";
    EXPECT_EQ(game->onDeposit, 0);
    // Sections with no class or an unknown class make no entity.
    EXPECT_EQ(EntTreeFindName(h->root, "NoClass"), nullptr);
    EXPECT_EQ(EntTreeFindName(h->root, "Unknown"), nullptr);
    ENTBASE* four = EntTreeFindName(h->root, "ENT~4");
    ASSERT_NE(four, nullptr) << "the first of two equal sections wins";
    EXPECT_EQ(EntGetParent(four), First());
    ENTBASE* five = EntTreeFindName(h->root, "ENT~5");
    ASSERT_NE(five, nullptr);
    // A parent that cannot be found falls back to First.
    EXPECT_EQ(EntGetParent(five), First());
}

TEST_F(SaveTest, EntitiesWhoseNamesNoSectionCanHoldAreNotSaved) {
    // "Sandbox" would clash with the [Sandbox] section, and '[', ']' and '=' cannot sit in a
    // section name, so only "Fine" is saved.
    Place(First(), "Sandbox");
    Place(First(), "a[b");
    Place(First(), "a]b");
    Place(First(), "a=b");
    Place(First(), "Fine");
    game->cash = 321;
    ASSERT_TRUE(MtGameSaveSandbox(game, "Names"));
    const std::string text = SandboxFile("Names");
    EXPECT_EQ(CountOccurrences(text, "[Sandbox]"), 1);
    // Two '[' in all: [Sandbox] and [Fine].
    EXPECT_EQ(CountOccurrences(text, "["), 2) << text;
    // Each of the four refused names is logged.
    EXPECT_EQ(CountOccurrences(h->Log(), "has a name no section can hold"), 4);
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Names"));
    EXPECT_EQ(game->cash, 321);
    EXPECT_NE(EntTreeFindName(h->root, "Fine"), nullptr);
}

// Nothing bounds what a sandbox holds (its money does not run out): a file of more sections than
// the loader's first array loads whole and saves back whole.
TEST_F(SaveTest, MoreThanAThousandEntitySectionsLoadAndSaveBackWhole) {
    // 2500 probe sections, each with its own index as value, so the last one can be checked.
    std::string text = "[Sandbox]\nvenueId=0\n";
    for (int i = 1; i <= 2500; ++i)
        text += "[ENT~" + std::to_string(i) +
                "]\nclass=SaveProbe\nparent=First\nvalue=" + std::to_string(i) + "\n";
    WriteTextFile(folder + "Big.sbx", text);
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Big"));
    EXPECT_EQ(Children(First()), 2500) << "sections beyond the loader's first array were lost";
    auto* last = static_cast<SaveProbe*>(EntTreeFindName(h->root, "ENT~2500"));
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->value, 2500);
    // No section is reported as skipped.
    EXPECT_EQ(h->Log().find("skipped"), std::string::npos) << h->Log();
    ASSERT_TRUE(MtGameSaveSandbox(game, "Big"));
    // The save back must hold all 2500 probes.
    EXPECT_EQ(CountOccurrences(SandboxFile("Big"), "\nclass=SaveProbe\n"), 2500)
        << "the save was not whole";
}

// A hand-made save may name any class and any entity: a section the save cannot hold (a second
// game object, which reads its settings file as it is made, or an entity of the venue's own) is
// named in the log once and skipped, and every attraction after it loads and saves back.
TEST_F(SaveTest, SectionsNoSaveHoldsAreSkippedByNameAndTheRestLoads) {
    // Classes that a save does not hold, and one that does not exist.
    const std::vector<std::string> others = {"EntNull",  "SimEventLog",   "MenuMain", "TextButton",
                                             "Rube1",    "CameraVantor1", "RubeGen",  "GameGrid",
                                             "Viewport", "NoSuchClass"};
    // [Boss] is a second game object, [Game] and [First] are named like the game and the venue's
    // own entity, and each carries a cash of 999999.
    std::string text = "[Sandbox]\nvenueId=0\ncash=77\n[Boss]\nclass=MtGame\nparent=First\n"
                       "cash=999999\n[Game]\nclass=SaveProbe\ncash=999999\n"
                       "[First]\nclass=SaveProbe\nparent=Game\n";
    for (size_t i = 0; i < others.size(); ++i)
        text += "[Other" + std::to_string(i) + "]\nclass=" + others[i] + "\nparent=First\n";
    text += "[ENT~1]\nclass=SaveProbe\nparent=First\nvalue=5\n"
            "[ENT~2]\nclass=SaveProbe\nparent=First\nvalue=6\n";
    WriteTextFile(folder + "Hand.sbx", text);
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Hand"));
    const std::string log = h->Log();
    ASSERT_NE(EntTreeFindName(h->root, "ENT~1"), nullptr) << "lost after the MtGame section:\n"
                                                          << log;
    auto* two = static_cast<SaveProbe*>(EntTreeFindName(h->root, "ENT~2"));
    ASSERT_NE(two, nullptr);
    EXPECT_EQ(two->value, 6);
    // cash comes from the [Sandbox] section (77), not from the 999999 of the other sections.
    EXPECT_EQ(game->cash, 77) << "a section named like the game loaded into it";
    ENTBASE* games[4];
    // The tree still holds a single game object.
    EXPECT_EQ(EntFindAllOfType(h->root, "MtGame", games, 4), 1);
    // Each refused section is logged exactly once.
    EXPECT_EQ(CountOccurrences(log, "section [Boss] of "), 1) << log;
    EXPECT_EQ(CountOccurrences(log, "section [Game] of "), 1);
    EXPECT_EQ(CountOccurrences(log, "section [First] of "), 1);
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(CountOccurrences(log, "section [Other" + std::to_string(i) + "] of "), 1)
            << others[i];
    for (size_t i = 0; i < others.size(); ++i)
        EXPECT_EQ(EntTreeFindName(h->root, ("Other" + std::to_string(i)).c_str()), nullptr);

    ASSERT_TRUE(MtGameSaveSandbox(game, "Hand"));
    const std::string saved = SandboxFile("Hand");
    // Only ENT~1 and ENT~2 are saved back, so two class lines.
    EXPECT_EQ(CountOccurrences(saved, "\nclass="), 2) << saved;
    EXPECT_NE(saved.find("[ENT~2]"), std::string::npos);
}

TEST_F(SaveTest, AVenueScriptThatFailsStillLoadsTheEntitiesUnderTheRoot) {
    Place(First(), "ENT~1");
    ASSERT_TRUE(MtGameSaveSandbox(game, "Fair"));
    // The venue script is broken after saving, so the load builds no First.
    WriteTextFile(m_data / "Venue.lua", "this is not lua (\n");
    h->ClearScene(false);
    ASSERT_TRUE(MtGameLoadSandbox(game, "Fair"));
    ENTBASE* one = EntTreeFindName(h->root, "ENT~1");
    ASSERT_NE(one, nullptr);
    // With no First the loaded entity falls back to the root, and the log says the venue made no
    // First.
    EXPECT_EQ(EntGetParent(one), h->root);
    EXPECT_NE(h->Log().find("the venue made no entity First"), std::string::npos);
}
