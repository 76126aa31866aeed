// The entity ini loader: list and section forms, reuse of existing entities, capacity, names,
// source-file stamps, automatic names, and a world saved and loaded back through real files.
#include "engine/EntIniLoader.h"
#include "engine/DebugLog.h"
#include "engine/IniFile.h"
#include "engine/Memory.h"
#include "tests/engine/EntTestClasses.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

namespace {

// Each test gets a fresh class registry, a two-level tree Root > World, and a debug log in its own
// temporary directory, so log counts see only that test's lines.
class EntIniLoad : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestClasses();
        root = MakeEnt("Rider", nullptr, "Root");
        world = MakeEnt("Rider", root, "World");
        // GENERAL and ENTITY are both enabled so the loader's warnings and its "Created entity"
        // lines both reach Debug.txt, which Log() reads back.
        DbgSetLogFile((dir / "Debug.txt").c_str());
        DbgSetOutputMask(DBG_OUT_FILE);
        DbgSetLevelMask(DBG_GENERAL | DBG_ENTITY);
    }
    // The tree is destroyed before the entity system shuts down. Any ini file left open and any
    // profile file left set are cleared, so a test that stops mid-load or mid-save cannot reach
    // the next one.
    void TearDown() override {
        EntDestroyTree(root);
        EntSystemShutdown();
        IniClose();
        IniClearProfileFile();
        DbgSetLevelMask(0);
        DbgSetOutputMask(0);
    }
    std::string Log() { return ReadTextFile(dir / "Debug.txt"); }
    // Searches the whole tree from Root and casts without checking the type, so use it only for
    // names made as TestEnt. It returns nullptr when no live entity has that name.
    TestEnt* Get(const char* name) { return static_cast<TestEnt*>(EntTreeFindName(root, name)); }
    std::string ParentOf(const char* name) {
        ENTBASE* p = EntGetParent(Get(name));
        return p ? p->GetName() : "<none>";
    }
    // A loader of capacity 1000 under root with World as its default parent.
    struct Loader : EntIniLoader {
        // Both default-parent slots get the same entity, so results do not depend on which slot
        // the loader consults.
        Loader(ENTBASE* r, ENTBASE* d, int capacity = 1000) : EntIniLoader(capacity) {
            root = r;
            defaultParent[0] = defaultParent[1] = d;
        }
    };

    // Holds Debug.txt and every file the tests write. SetUp already uses it, so it is a member
    // rather than a local.
    TempDir dir;
    TestEnt* root = nullptr;
    TestEnt* world = nullptr;
};

// "Settler": made after reading a settings file of its own, as the game object reads its
// preferences when it is made.
std::string s_settings;
// Sum of the volume values read each time a Settler is created. With volume=1 in the file it
// equals the number of Settlers made.
int s_settled = 0;
// On CREATE this class opens its own ini, reads one value, and closes the ini only if its own
// IniOpen returned 0. That nested open and close is what must not disturb the loader's walk of the
// file being loaded.
intptr_t SettlerProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    switch (message) {
        case ENT_CLASS_MSG_CLASS_NAME:
            // b is the caller's buffer, written up to 64 bytes.
            std::snprintf(reinterpret_cast<char*>(b), 64, "Settler");
            return 0;
        case ENT_CLASS_MSG_CREATE: {
            int volume = 0;
            const int opened = IniOpen(s_settings.c_str());
            IniSetSection("Prefs");
            IniReadInt(&volume, "volume", 0);
            if (opened == 0) IniClose();
            s_settled += volume;
            // The procedure's answer is whatever EntProcCreate returns for the new TestEnt
            // attached to node.
            return EntProcCreate(node, new TestEnt("Settler"), nullptr);
        }
        case ENT_CLASS_MSG_BUILD_DB:
        case ENT_CLASS_MSG_RESET:
        // The registry's housekeeping messages need no work for this class.
        case ENT_CLASS_MSG_UNREGISTER: return 0;
        // Every other message goes to EntProcForward.
        default: return EntProcForward(node, message, a, b, c);
    }
}

} // namespace

TEST_F(EntIniLoad, ListFormSkipsCommentsAndUnknownClasses) {
    std::string path = dir / "list.ini";
    // "x/comment too" is skipped like the two lines that start with a slash. That leaves six
    // counted lines: A, B, C, D, E and the 40-character name.
    WriteTextFile(path, "[Entities]\n// comment\nx/comment too\n/also\n  A  Booth\nB Lamp A\n"
                        "C NoSuchClass\nD\nE Rider Nowhere\n" +
                            std::string(40, 'L') + " Lamp\n[A]\nscore=4\n");
    Loader loader(root, world);
    ASSERT_EQ(loader.Open(path.c_str()), 0);
    // With a nullptr source, the stamp falls back to the path given to Open.
    EXPECT_EQ(loader.EntLoadList(nullptr), 6) << "every line that is not a comment counts";
    // Only A, B and E are created: C has an unknown class, D has no class, and the long name is
    // refused. count holds the entities created but not yet started.
    EXPECT_EQ(loader.count, 3);
    EXPECT_EQ(Get("A")->score, 4) << "properties come from the section named like the entity";
    EXPECT_STREQ(Get("A")->GetTypeName(), "Booth");
    EXPECT_EQ(ParentOf("A"), "World") << "no parent word: the default parent";
    EXPECT_EQ(ParentOf("B"), "A");
    EXPECT_EQ(ParentOf("E"), "World") << "an unknown parent: the default parent";
    EXPECT_EQ(Get("D"), nullptr);
    EXPECT_STREQ(Get("B")->sourceFile, path.c_str()) << "stamped with the loader's path";
    std::string log = Log();
    // The whole INFO line is matched exactly, so any change to its wording fails here.
    EXPECT_EQ(CountOccurrences(log, "INFO: Created entity [A] of class Booth].\n"), 1);
    EXPECT_EQ(CountOccurrences(log, "INFO: Created entity"), 3);
    // Line numbers count from 1 and include the header and comment lines: [Entities]=1, the three
    // comments=2..4, A=5, B=6, C=7.
    EXPECT_EQ(CountOccurrences(log, "EntIniLoader: " + path +
                                        " line 7: entity C is of class NoSuchClass, which cannot "
                                        "be made; skipped\n"),
              1)
        << "an unknown class is named with its file and line:\n"
        << log;
    EXPECT_EQ(CountOccurrences(log, "longer than 32 characters"), 1)
        << "a 40-character name is refused";

    g_journal.clear();
    // StartAll starts the collected entities in creation order, returns how many it started, and
    // empties the list, leaving count at 0.
    EXPECT_EQ(loader.StartAll(), 3);
    EXPECT_EQ(Journal(), "Start:A Start:B Start:E");
    EXPECT_EQ(loader.count, 0);
}

TEST_F(EntIniLoad, ExistingEntitiesAreUpdatedInPlace) {
    TestEnt* holder = MakeEnt("Lamp", root, "Holder");
    TestEnt* a = MakeEnt("Rider", holder, "A");
    a->score = 1;
    std::string path = dir / "list.ini";
    // The file asks for class Booth under World, but A already exists as a Rider under Holder.
    // Only the section's properties and the source stamp should reach it.
    WriteTextFile(path, "[Entities]\nA Booth World\n[A]\nscore=5\n");
    Loader loader(root, world);
    ASSERT_EQ(loader.Open(path.c_str()), 0);
    // An explicit source name, here "Layout", is used as the stamp instead of the path.
    EXPECT_EQ(loader.EntLoadList("Layout"), 1);
    EXPECT_EQ(Get("A"), a) << "the entity was created a second time";
    EXPECT_EQ(a->score, 5);
    EXPECT_STREQ(a->GetTypeName(), "Rider");
    EXPECT_EQ(ParentOf("A"), "Holder") << "an existing entity keeps its place";
    EXPECT_STREQ(a->sourceFile, "Layout");
    // 4 = Root, World, Holder and A, so no second A was made.
    EXPECT_EQ(EntTreeCount(root), 4);
}

TEST_F(EntIniLoad, SectionFormTakesClassAndParentKeys) {
    std::string path = dir / "save.sbx";
    // Six sections carry a class: Self, Lost, Kid, the empty name, the 40-character name and Odd.
    // [Sandbox] has none and is not counted. Only Self, Lost and Kid can be created.
    WriteTextFile(path, "[Sandbox]\ncash=5\n[Self]\nclass=Lamp\nparent=Self\n[Lost]\nclass=Rider\n"
                        "parent=Nowhere\n[Kid]\nclass=Booth\nparent=Self\nscore=9\n[]\nclass=Lamp\n"
                        "[" +
                            std::string(40, 'N') + "]\nclass=Lamp\n[Odd]\nclass=NoSuchClass\n");
    Loader loader(root, world);
    ASSERT_EQ(loader.Open(path.c_str()), 0);
    EXPECT_EQ(loader.EntLoadIni(ENT_SAVEGAME), 6) << "sections with a class, created or not";
    // Self names itself as its parent, which cannot be linked, so it falls back to World.
    EXPECT_EQ(ParentOf("Self"), "World") << "a parent naming itself: the default parent";
    EXPECT_EQ(ParentOf("Lost"), "World");
    // Kid's parent Self was created earlier in the same file, so the lookup finds it.
    EXPECT_EQ(ParentOf("Kid"), "Self");
    EXPECT_EQ(Get("Kid")->score, 9);
    EXPECT_STREQ(Get("Kid")->sourceFile, ENT_SAVEGAME);
    EXPECT_EQ(loader.count, 3);
    EXPECT_EQ(CountOccurrences(Log(), "longer than 32 characters"), 1);
    // The reported line is the section header's: [Odd] is the 17th line of the file.
    EXPECT_EQ(CountOccurrences(Log(), "EntIniLoader: " + path +
                                          " line 17: section [Odd] is of class NoSuchClass, "
                                          "which cannot be made; skipped\n"),
              1)
        << Log();
}

TEST_F(EntIniLoad, CapacityBoundsTheCollectedEntities) {
    std::string list = "[Entities]\n";
    std::string sections;
    // 1001 entries, one more than the capacity of 1000, in both the list form and the section
    // form.
    for (int i = 0; i < 1001; ++i) {
        list += "E" + std::to_string(i) + " Lamp\n";
        sections += "[S" + std::to_string(i) + "]\nclass=Lamp\n";
    }
    WriteTextFile(dir / "list.ini", list);
    WriteTextFile(dir / "save.ini", sections);
    int started = 0;
    TestEnt::onAnyStart = [&](TestEnt*) { ++started; };
    // This load returns 1000 and Start runs 1000 times: E0..E999 are made and E1000 is dropped.
    EXPECT_EQ(EntLoadEntitiesIni("list.ini", root, world, dir.Path().c_str()), 1000);
    EXPECT_EQ(started, 1000);
    EXPECT_EQ(Get("E1000"), nullptr) << "entities beyond the capacity must not be created";
    EXPECT_NE(Get("E999"), nullptr);

    Loader loader(root, world, 1000);
    ASSERT_EQ(loader.Open((dir / "save.ini").c_str()), 0);
    // The return value counts all 1001 classed sections, while count stops at the capacity. Each
    // of the two loads logs its overflow once as "1 skipped, not loaded", which gives 2.
    EXPECT_EQ(loader.EntLoadIni(nullptr), 1001);
    EXPECT_EQ(loader.count, 1000);
    EXPECT_EQ(Get("S1000"), nullptr);
    EXPECT_EQ(CountOccurrences(Log(), "1 skipped, not loaded"), 2) << "one log line per load";
}

// A class whose making reads another ini file must not end the walk of the file being loaded:
// every section after it loads, in both forms.
TEST_F(EntIniLoad, MakingAnEntityThatReadsAnotherFileLeavesTheWalkWhole) {
    s_settings = dir / "Settings.ini";
    s_settled = 0;
    WriteTextFile(s_settings, "[Prefs]\nvolume=1\n");
    // Registers Settler alongside the test classes, so "class=Settler" in a section can be
    // created.
    EntCreateClass(SettlerProc, 0, 0);
    const std::string save = dir / "save.ini";
    WriteTextFile(save, "[A]\nclass=Settler\n[B]\nclass=Lamp\nscore=4\n[C]\nclass=Settler\n"
                        "[D]\nclass=Lamp\nscore=5\n");
    Loader loader(root, world);
    ASSERT_EQ(loader.Open(save.c_str()), 0);
    // Four classed sections, and all four must be made, including B and D after the first Settler.
    EXPECT_EQ(loader.EntLoadIni(nullptr), 4);
    EXPECT_EQ(loader.count, 4) << "the walk ended at the first Settler";
    // Two Settlers each add volume=1 from Settings.ini.
    EXPECT_EQ(s_settled, 2) << "the settings were not read";
    ASSERT_NE(Get("D"), nullptr);
    // B's score comes from [B] in the save. It is only set if the loader's reads still target the
    // save after a Settler opened and closed its own file.
    EXPECT_EQ(Get("B")->score, 4) << "properties read from the settings file, not the save";
    EXPECT_EQ(Get("D")->score, 5);

    // List form: E (a Settler) is made first, and F must still find its own [F] section afterward.
    WriteTextFile(dir / "list.ini", "[Entities]\nE Settler\nF Lamp\n[F]\nscore=6\n");
    EXPECT_EQ(EntLoadEntitiesIni("list.ini", root, world, dir.Path().c_str()), 2);
    ASSERT_NE(Get("F"), nullptr);
    EXPECT_EQ(Get("F")->score, 6);
}

TEST_F(EntIniLoad, ScriptRulesStartOnlyAfterTheWholeFile) {
    // With an entity already under World, EntLoadEntitiesIni places unparented entries under that
    // first child, First, rather than under World.
    MakeEnt("Booth", world, "First");
    WriteTextFile(dir / "World.ini", "[Entities]\nA Rider\nB Rider\nC Rider A\n");
    bool sawLaterSiblings = false;
    // A's Start checks that B and C already exist, which holds only if every Start waits until the
    // whole file has been read.
    TestEnt::onAnyStart = [&](TestEnt* e) {
        if (std::string(e->GetName()) == "A") sawLaterSiblings = Get("B") && Get("C");
    };
    EXPECT_EQ(EntLoadEntitiesIni("World.ini", root, world, dir.Path().c_str()), 3);
    EXPECT_TRUE(sawLaterSiblings) << "Start ran before the file was loaded";
    EXPECT_EQ(ParentOf("A"), "First") << "the default parent is First under the world";
    // A file that cannot be opened gives -1, not 0.
    EXPECT_EQ(EntLoadEntitiesIni("Missing.ini", root, world, dir.Path().c_str()), -1);
}

TEST_F(EntIniLoad, AutomaticNamesResyncFromTheTree) {
    char name[33];
    MakeEnt("Lamp", world, "ENT~7");
    MakeEnt("Lamp", world, "ENT~12");
    // EX~99 is not counted, while ENT~7 and ENT~12 are. After the resync the counter stands at 12,
    // so the next name is ENT~13.
    MakeEnt("Lamp", world, "EX~99");
    EntAutoNameResync(root);
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~13");
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~14");
    MakeEnt("Lamp", world, "ENQ~20");
    EntAutoNameResync(root);
    // ENQ~20 counts, so the highest number is now 20 and the next name is ENT~21.
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~21") << "the third character is not tested";
    MakeEnt("Lamp", world, "ENT~99999999999");
    // 99999999999 is larger than INT_MAX (2147483647), so the scan clamps it there. The second
    // argument is the starting maximum.
    EXPECT_EQ(EntTreeMaxAutoName(root, 0), INT_MAX) << "a huge number saturates";
    EntAutoNameResync(root);
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~2147483647");
    // At INT_MAX the counter stops rising, so the same name comes out twice instead of wrapping to
    // a negative number.
    EXPECT_STREQ(EntMakeAutoName(name), "ENT~2147483647") << "the counter must not overflow";
}

TEST_F(EntIniLoad, SourceFileTableHoldsEightNames) {
    TestEnt* e = MakeEnt("Lamp", world, "L");
    // Fills all eight slots of the table with distinct names.
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(EntSetSourceFile(e, ("file" + std::to_string(i) + ".ini").c_str()));
    // A name that matches a held one, ignoring case, reuses that entry, and the entry keeps its
    // first spelling "file3.ini".
    EXPECT_TRUE(EntSetSourceFile(e, "FILE3.INI")) << "a name already held, ignoring case";
    EXPECT_STREQ(e->sourceFile, "file3.ini");
    // A ninth distinct name finds the table full: the call returns false and the entity's stamp is
    // unchanged.
    EXPECT_FALSE(EntSetSourceFile(e, "ninth.ini"));
    EXPECT_STREQ(e->sourceFile, "file3.ini") << "a refused stamp leaves the old one";
    // Clearing empties the lookup table, yet the text an entity already points at stays readable.
    EntSourceFilesClear();
    EXPECT_EQ(EntSourceFileFind("file3.ini"), nullptr) << "the reset empties the table";
    EXPECT_STREQ(e->sourceFile, "file3.ini") << "but an entity keeps its own stamp";
    const std::string deep = std::string(300, 'p') + ".ini";
    // After the clear there is room again, and a 304-character path is kept whole.
    EXPECT_TRUE(EntSetSourceFile(e, deep.c_str())) << "a long path is kept whole, not refused";
    EXPECT_EQ(e->sourceFile, deep);
    EXPECT_EQ(EntSourceFileFind(nullptr), nullptr);
    EXPECT_FALSE(EntSetSourceFile(e, ""));
}

// A menu loaded from its file survives a class reset (the scene is cleared under it); the save
// of a later game must neither write it nor see another file's stamp in its place.
TEST_F(EntIniLoad, AnEntityThatOutlivesAClassResetKeepsItsSourceFile) {
    TestEnt* menu = MakeEnt("Lamp", root, "Menu");
    ASSERT_TRUE(EntSetSourceFile(menu, "Data/Menus.ini"));
    // The pointer is kept so that identity, not just text, can be compared at the end.
    const char* stamp = menu->sourceFile;
    EntResetClasses();
    TestEnt* placed = MakeEnt("Booth", world, "ENT~1");
    ASSERT_TRUE(EntSetSourceFile(placed, ENT_SAVEGAME));
    // Seven more names on top of the stamps already taken. Whatever becomes of the table, the
    // menu's stamp must still read the same.
    for (int i = 0; i < 7; ++i)
        EntSourceFileIntern(("Later" + std::to_string(i) + ".ini").c_str());
    EXPECT_STREQ(menu->sourceFile, "Data/Menus.ini")
        << "the reset let the table slot be reused under a live entity's stamp";
    IniSetProfileFile((dir / "Save.car").c_str());
    // Only entities stamped ENT_SAVEGAME are written, so the result is 1 and [Menu] must be absent
    // from the file.
    EXPECT_EQ(EntSaveEntities(root), 1) << "only the placed entity belongs in the save";
    IniClearProfileFile();
    EXPECT_EQ(ReadTextFile(dir / "Save.car").find("[Menu]"), std::string::npos);
    EntSourceFilesClear();
    // After a clear, interning the same name in another case returns the very pointer the menu
    // holds.
    EXPECT_EQ(EntSourceFileIntern("DATA/MENUS.INI"), stamp)
        << "a name interned again is the entry its entities already hold";
}

// A world loaded by the script rules; five entities stamped for saving are written in the
// section form, destroyed, and loaded back as they were.
TEST_F(EntIniLoad, SavedEntitiesComeBackAsTheyWere) {
    MakeEnt("Booth", world, "First");
    // 20 entities load from the shared test data, placed under First by the script rules.
    EXPECT_EQ(
        EntLoadEntitiesIni("Entities.ini", root, world, FAIRLARK_SOURCE_DIR "/tests/data/engine/"),
        20);
    // 22 = World + First + the 20 loaded, since the count includes the entity it starts from.
    ASSERT_EQ(EntTreeCount(world), 22);
    const char* saved[] = {"Wheel", "Seat2", "Car2", "Lamp3", "Pony"};
    struct Before {
        std::string type, parent, title;
        int score;
        float speed, heading;
        uint8_t flag;
    } before[5];
    // Each saved entity's state is recorded before saving, and each is stamped ENT_SAVEGAME so the
    // save picks it up.
    for (int i = 0; i < 5; ++i) {
        TestEnt* e = Get(saved[i]);
        ASSERT_NE(e, nullptr) << saved[i];
        ASSERT_TRUE(EntSetSourceFile(e, ENT_SAVEGAME));
        before[i] = {e->GetTypeName(), ParentOf(saved[i]), e->title, e->score,
                     e->speed,         e->heading,         e->flag};
    }
    EXPECT_EQ(before[0].title, "Big Wheel");
    // Lamp3's parent Lamp2 is not saved and stays alive, so on reload Lamp3 must find it by name.
    EXPECT_EQ(before[3].parent, "Lamp2");

    std::string save = dir / "Save.sbx";
    IniSetProfileFile(save.c_str());
    EXPECT_EQ(EntSaveEntities(root), 5);
    IniClearProfileFile();
    EXPECT_EQ(CountOccurrences(Log(), "Saving entity "), 5);
    EXPECT_EQ(CountOccurrences(Log(), "Saving entity Wheel of class Rider\n"), 1);

    // Seat1, a child of Wheel, is destroyed with it and is not in the save.
    for (const char* name : saved)
        EntDestroyTree(Get(name));
    EXPECT_EQ(Get("Seat1"), nullptr) << "Seat1 went with its parent Wheel";

    EntIniLoader loader(1000);
    loader.root = root;
    // The default parent matches the script rules' choice, First, so re-created entities land
    // where they were.
    loader.defaultParent[0] = loader.defaultParent[1] = Get("First");
    ASSERT_EQ(loader.Open(save.c_str()), 0);
    EXPECT_EQ(loader.EntLoadIni(ENT_SAVEGAME), 5);
    EXPECT_EQ(loader.StartAll(), 5);
    for (int i = 0; i < 5; ++i) {
        TestEnt* e = Get(saved[i]);
        ASSERT_NE(e, nullptr) << saved[i];
        EXPECT_EQ(e->GetTypeName(), before[i].type) << saved[i];
        EXPECT_EQ(ParentOf(saved[i]), before[i].parent) << saved[i];
        EXPECT_EQ(e->title, before[i].title);
        EXPECT_EQ(e->score, before[i].score);
        // Exact float equality: saving and loading must reproduce the same value.
        EXPECT_EQ(e->speed, before[i].speed);
        EXPECT_EQ(e->heading, before[i].heading);
        EXPECT_EQ(e->flag, before[i].flag);
        EXPECT_STREQ(e->sourceFile, ENT_SAVEGAME);
    }
}
