// The load screens: what they list from the save folder, the list's handling, deleting, and
// loading with its failures.
#include "tests/ui/Menus/LoadListFixture.h"

#include "engine/EntTree.h"
#include "game/MtGame.h"
#include "game/MtGameSave.h"
#include "ui/Menus/MenuLoadList.h"
#include "ui/Menus/MenuWorldLoader.h"
#include "ui/Menus/MenuYesNo.h"
#include "ui/StaticGraphic.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {
using MenuLoadListTest = LoadListTest;

// Tests the three load screens that MenuLoadList fills from the save folder: careers as folders,
// sandboxes as .sbx files, and layouts for the current career and venue. Each test writes files
// into a save folder that StartLists leaves empty, then opens a list by class name. It checks the
// entries vector and also the text cells drawn from it, read by position with headers at y 240 and
// rows from y 280. Presses drive selection, Delete with its yes/no box, Start with its load
// failures, and Back. The helpers build a minimal career file's text, collect a list's cells (no
// cells for a null list), and give a row's y.
std::string CareerText(int cash, int days) {
    return "[Career]\ncash=" + std::to_string(cash) + "\ndaysRun=" + std::to_string(days) + "\n";
}

ReportCellReader Cells(MenuLoadList* list) {
    ReportCellReader reader;
    // A null list gives an empty reader, so a failed open shows up as missing cells and does not
    // crash.
    if (list) list->ListCells(reader);
    return reader;
}

// The y of a row's cells.
float RowAt(const MenuLoadList* list, int row) {
    // With a row height of 20, row 3 would sit at 280 + 60 = 340.
    return 280.0f + float(row) * list->list.rowHeight;
}
} // namespace

TEST_F(MenuLoadListTest, AnEmptySaveFolderListsNothingButTheNewLayout) {
    StartLists();
    // The career and sandbox lists show neither rows nor headers when the folder is empty.
    for (const char* cls : {"MenuLoadCareer", "MenuLoadSandbox"}) {
        MenuLoadList* list = OpenList(cls);
        ASSERT_NE(list, nullptr) << cls;
        EXPECT_STREQ(list->GetName(), cls);
        EXPECT_TRUE(list->entries.empty());
        EXPECT_TRUE(Cells(list).cells.empty()) << cls << ": not even the headers";
        // With no row, Start and Delete must neither leave the screen nor ask a question.
        Press(LOAD_START);
        Press(LOAD_DELETE);
        EXPECT_EQ(Find<MenuLoadList>(cls), list) << cls << ": Start and Delete do nothing";
        EXPECT_EQ(Find<MenuYesNo>("MenuYesNo"), nullptr);
        EntDestroyTree(list);
        // Stepped after each destroy so the next list opens on a settled menu tree.
        Step();
    }
    MenuLoadList* layouts = OpenList("MenuLoadLayout");
    ASSERT_NE(layouts, nullptr);
    ASSERT_EQ(Names(layouts), std::vector<std::string>{"NEW LAYOUT"});
    // -1 in the first field marks the NEW LAYOUT row, which has no file behind it.
    EXPECT_EQ(layouts->entries[0].first, -1);
    const ReportCellReader cells = Cells(layouts);
    EXPECT_EQ(cells.At(160, 240), u"Save File");
    EXPECT_EQ(cells.At(160, RowAt(layouts, 0)), u"NEW LAYOUT");
    EXPECT_EQ(cells.At(340, RowAt(layouts, 0)), u"Start a new carnival with an empty layout.");
    // One header, the row's name and its description, and nothing more.
    EXPECT_EQ(cells.cells.size(), 3u);
    Press(LOAD_DELETE);
    EXPECT_EQ(Find<MenuYesNo>("MenuYesNo"), nullptr) << "the new layout cannot be deleted";
    EXPECT_TRUE(layouts->IsActive());
}

TEST_F(MenuLoadListTest, TheListsShowWhatTheFolderHoldsSortedAndChecked) {
    keepLog = true;
    StartLists();
    const std::string s = Saves();
    // Four folders: Ann has a good career file, bob has cash that is not a number, Old has no
    // file, and elsewhere is the target of a link.
    mkdir((s + "Ann").c_str(), 0755);
    mkdir((s + "bob").c_str(), 0755);
    mkdir((s + "Old").c_str(), 0755);
    mkdir((s + "elsewhere").c_str(), 0755);
    WriteTextFile(s + "Ann/Ann.car", CareerText(500000, 3));
    WriteTextFile(s + "bob/bob.car", "[Career]\ncash=abc\n");
    WriteTextFile(s + "elsewhere/elsewhere.car", CareerText(1, 1));
    // A link to a career folder; the careers list must leave it out.
    ASSERT_EQ(symlink((s + "elsewhere").c_str(), (s + "linked").c_str()), 0);
    // A .car file outside any folder is not a career.
    WriteTextFile(s + "x.car", "x");
    WriteTextFile(s + "a.sbx", "[Sandbox]\nvenueId=0\n");
    // The uppercase extension still counts as a sandbox; ".sbx" has an empty name and is not
    // listed.
    WriteTextFile(s + "B.SBX", "[Sandbox]\nvenueId=77\n");
    WriteTextFile(s + ".sbx", "[Sandbox]\n");
    // Names no save can have are not listed; a name beyond the fonts' range is, and draws.
    WriteTextFile(s + "back\\slash.sbx", "[Sandbox]\n");
    WriteTextFile(s + "ctl\x01.sbx", "[Sandbox]\n");
    WriteTextFile(s + "caf\xC3\xA9.sbx", "[Sandbox]\nvenueId=0\n");
    // Sorted by the listed name: "a" before "a b", though "a b.sbx" comes before "a.sbx".
    WriteTextFile(s + "a b.sbx", "[Sandbox]\n");
    // Files with other extensions are ignored.
    WriteTextFile(s + "c.txt", "x");
    // Layouts live in the career's folder and begin with "Layout" and the venue id: 03 for venue
    // 3, 100 for venue 100.
    WriteTextFile(s + "Ann/Layout03_Fair.lay", "x");
    WriteTextFile(s + "Ann/Layout04_X.lay", "x");
    WriteTextFile(s + "Ann/Layout100_Big.lay", "x");

    MenuLoadList* careers = OpenList("MenuLoadCareer");
    ASSERT_NE(careers, nullptr);
    // "Old" follows "elsewhere" because case is ignored; "linked" is absent.
    EXPECT_EQ(Names(careers), (std::vector<std::string>{"Ann", "bob", "elsewhere", "Old"}))
        << "folders only, never the link, sorted without regard to case";
    ASSERT_EQ(careers->entries.size(), 4u);
    // For careers, the first field is the cash in cents and the second is the days run.
    EXPECT_EQ(careers->entries[0].first, 500000);
    EXPECT_EQ(careers->entries[0].second, 3);
    EXPECT_EQ(careers->entries[1].first, 0) << "\"abc\" reads as the ini reader reads it";
    EXPECT_EQ(careers->entries[3].first, 999) << "no career file: the defaults";
    EXPECT_EQ(careers->entries[3].second, 0);
    const ReportCellReader careerCells = Cells(careers);
    // The four career headers, each at its column's x on the header line.
    for (auto [x, header] : {std::pair{160.0f, u"Save File"},
                             {340.0f, u"Cash"},
                             {480.0f, u"Rank"},
                             {680.0f, u"Total Days"}})
        EXPECT_EQ(careerCells.At(x, 240), header);
    const float ann = RowAt(careers, 0), old = RowAt(careers, 3);
    EXPECT_EQ(careerCells.At(160, ann), u"Ann");
    // 500000 cents shows as $5000, and Old's default of 999 cents as $9.
    EXPECT_EQ(careerCells.At(340, ann), u"$5000");
    EXPECT_EQ(careerCells.At(680, ann), u"3");
    EXPECT_EQ(careerCells.At(160, old), u"Old");
    EXPECT_EQ(careerCells.At(340, old), u"$9");
    EXPECT_EQ(careerCells.At(680, old), u"0");
    const char16_t* rank = nullptr;
    int next = 0;
    // The rank cell must match the tier the game values give for the same cash.
    Game()->gameVals.GetTier(500000, &rank, &next);
    ASSERT_NE(rank, nullptr);
    EXPECT_EQ(careerCells.At(480, ann), std::u16string(rank));
    for (const auto& cell : careerCells.cells) {
        // Header cells use one colour and row cells another.
        EXPECT_EQ(cell.colour, cell.y == 240 ? 0xFFFFFFFFu : 0xFFFFFF00u) << Narrow(cell.text);
    }
    EntDestroyTree(careers);

    MenuLoadList* sandboxes = OpenList("MenuLoadSandbox");
    ASSERT_NE(sandboxes, nullptr);
    // The UTF-8 name is kept; the backslash, control-character and empty names are dropped.
    EXPECT_EQ(Names(sandboxes), (std::vector<std::string>{"a", "a b", "B", "caf\xC3\xA9"}));
    EXPECT_NE(LogText().find("\"back\\slash.sbx\" is no save's name"), std::string::npos);
    EXPECT_NE(LogText().find("\"ctl?.sbx\" is no save's name"), std::string::npos)
        << "the control character is not written to the log";
    ASSERT_EQ(sandboxes->entries.size(), 4u);
    Step(2); // drawn
    // Row 2 is "B", whose file names venue 77.
    EXPECT_EQ(sandboxes->entries[2].first, 77);
    const ReportCellReader sandboxCells = Cells(sandboxes);
    EXPECT_EQ(sandboxCells.At(160, 240), u"Sandbox Name");
    EXPECT_EQ(sandboxCells.At(420, 240), u"Venue");
    ASSERT_NE(Game()->venueList->Get(0), nullptr);
    EXPECT_EQ(sandboxCells.At(420, RowAt(sandboxes, 0)),
              std::u16string(Game()->venueList->Get(0)->name));
    EXPECT_EQ(sandboxCells.At(160, RowAt(sandboxes, 2)), u"B");
    // A venue id with no record shows "?" in place of a name.
    EXPECT_EQ(sandboxCells.At(420, RowAt(sandboxes, 2)), u"?") << "venue 77 has no record";
    EntDestroyTree(sandboxes);

    MtGame* game = Game();
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "Ann");
    // Venue 3 gives the prefix "Layout03_", so only Fair matches: Layout04 is another venue and
    // Layout100 has a different prefix.
    game->venueId = 3;
    MenuLoadList* layouts = OpenList("MenuLoadLayout");
    ASSERT_NE(layouts, nullptr);
    EXPECT_EQ(Names(layouts), (std::vector<std::string>{"NEW LAYOUT", "Fair"}));
    game->venueId = 100;
    // Fill reads the folder again with the new venue.
    layouts->Fill();
    EXPECT_EQ(Names(layouts), (std::vector<std::string>{"NEW LAYOUT", "Big"}))
        << "the prefix grows with the venue id";
    // A career name holding pattern characters is a folder name, never a pattern.
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "A*");
    layouts->Fill();
    // No folder is literally named "A*", so only the built-in row remains.
    EXPECT_EQ(Names(layouts), std::vector<std::string>{"NEW LAYOUT"});
    EntDestroyTree(layouts);
    Step();

    // More files than the table holds: 500 rows and one log line.
    for (int i = 0; i < 600; ++i)
        WriteTextFile(s + "many" + std::to_string(1000 + i) + ".sbx", "");
    sandboxes = OpenList("MenuLoadSandbox");
    ASSERT_NE(sandboxes, nullptr);
    EXPECT_EQ(sandboxes->entries.size(), size_t(LOAD_ROWS_MAX));
    const std::string log = LogText();
    const std::string line = "MenuLoadSandbox: more than 500 files, list cut\n";
    ASSERT_NE(log.find(line), std::string::npos);
    // A second search that starts after the first match must find nothing.
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos) << "one line";
}

// More saves than rows: the rows are the first of all the names in order, whatever order the
// folder returns them in, and the screen says the list is cut.
TEST_F(MenuLoadListTest, MoreSavesThanRowsListTheFirstInNameOrderAndSaySo) {
    StartLists();
    char name[16];
    // Written last, so that a folder that returns names in the order they came lists it last.
    for (int i = 0; i < 1000; ++i) {
        // S0000 to S0999 come first and AAA last, so a list that only keeps the first files
        // returned would lose AAA.
        std::snprintf(name, sizeof name, "S%04d.sbx", i);
        WriteTextFile(Saves() + name, "[Sandbox]\nvenueId=0\n");
    }
    WriteTextFile(Saves() + "AAA.sbx", "[Sandbox]\nvenueId=0\n");
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->entries.size(), size_t(LOAD_ROWS_MAX));
    EXPECT_STREQ(list->entries[0].name, "AAA") << "the first name in order is missing";
    EXPECT_STREQ(list->entries[1].name, "S0000");
    // AAA takes row 0, which pushes S0498 into the last row.
    EXPECT_STREQ(list->entries[499].name, "S0498");
    const ReportCellReader cells = Cells(list);
    // The note sits just below the list and counts all 1001 saves.
    EXPECT_EQ(cells.At(160, list->list.bottom + 12.0f),
              u"Only the first 500 of 1001 saves are listed.");
    // Down the last row and one save fewer than the table holds: every save, and no note.
    for (int i = 499; i < 1000; ++i) {
        std::snprintf(name, sizeof name, "S%04d.sbx", i);
        unlink((Saves() + name).c_str());
    }
    list->Fill();
    EXPECT_EQ(list->entries.size(), 500u);
    for (const auto& cell : Cells(list).cells)
        EXPECT_NE(cell.text.rfind(u"Only the first", 0), 0u) << "a note with every save listed";
    EXPECT_EQ(Cells(list).At(160, list->list.bottom + 12.0f), u"<none>");
}

TEST_F(MenuLoadListTest, TheSelectionFollowsKeysAndThePointerAndTheBarPulses) {
    StartLists();
    for (const char* name : {"a", "b", "c"})
        WriteTextFile(Saves() + name + ".sbx", "[Sandbox]\nvenueId=0\n");
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    // A new list selects its first row.
    EXPECT_EQ(list->list.selected, 0);
    Press(LOAD_DOWN);
    Press(LOAD_DOWN);
    EXPECT_EQ(list->list.selected, 2);
    Press(LOAD_DOWN);
    EXPECT_EQ(list->list.selected, 2) << "the last row stays";
    Press(LOAD_UP);
    EXPECT_EQ(list->list.selected, 1);

    // A press over row 0 selects it; a press below the last row selects nothing.
    const float rowH = list->list.rowHeight;
    // Halfway down row 0, so the point is inside the row and not on its edge.
    MouseMove(400.0f, 280.0f + rowH * 0.5f);
    Step();
    // Press and release each get their own step, so the list handles them as separate frames.
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_EQ(list->list.selected, 0);
    // Five and a half rows down is below the last of the three rows.
    MouseMove(400.0f, 280.0f + rowH * 5.5f);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_EQ(list->list.selected, 0);

    // The bar glides to the selected row while its alpha pulses within 89..114.
    Press(LOAD_DOWN);
    // The highlight bar is the list's LOAD_HIGHLIGHT control.
    auto* bar = dynamic_cast<StaticGraphic*>(list->FindCtl(LOAD_HIGHLIGHT));
    ASSERT_NE(bar, nullptr);
    const float start = bar->pos.y;
    for (int i = 0; i < 60; ++i) {
        Step();
        // The top byte of the colour is its alpha.
        const uint32_t a = bar->colour >> 24;
        EXPECT_GE(a, 89u);
        EXPECT_LE(a, 114u);
    }
    // After 60 frames the bar rests on the middle of row 1, within half a unit.
    EXPECT_NEAR(list->list.bar.value, 280.0f + rowH * 1.5f, 0.5f);
    EXPECT_NEAR(bar->pos.y, 280.0f + rowH * 1.5f, 0.5f);
    EXPECT_NE(bar->pos.y, start) << "the bar glided";
}

TEST_F(MenuLoadListTest, DeleteAsksAndRemovesOnlyTheChosenCareer) {
    StartLists();
    const std::string s = Saves();
    for (const char* name : {"Ann", "bob"}) {
        mkdir((s + name).c_str(), 0755);
        WriteTextFile(s + name + "/" + name + ".car", CareerText(100, 1));
    }
    // Outside the career, reached through a link inside it.
    mkdir((s + "../outside").c_str(), 0755);
    WriteTextFile(s + "../outside/keep.txt", "keep");
    ASSERT_EQ(symlink((s + "../outside").c_str(), (s + "bob/out").c_str()), 0);

    MenuLoadList* list = OpenList("MenuLoadCareer");
    ASSERT_NE(list, nullptr);
    Press(LOAD_DOWN);
    Press(LOAD_DELETE);
    auto* box = Find<MenuYesNo>("MenuYesNo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->title), u"DELETE?");
    EXPECT_EQ(std::u16string(box->lines[0]), u"Are you sure you want to delete");
    EXPECT_EQ(std::u16string(box->lines[1]), u"bob");
    EXPECT_EQ(std::u16string(box->lines[2]), u"");
    EXPECT_FALSE(list->IsActive());
    // The box is open, so the list must not move its selection.
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(list->list.selected, 1) << "the list heard a key meant for the box";
    Press(1); // No
    EXPECT_TRUE(list->IsActive());
    EXPECT_TRUE(PathExistsOnDisk(s + "bob/bob.car"));
    EXPECT_EQ(list->entries.size(), 2u);

    // bob is still the selected row, so the second Delete asks about bob again.
    Press(LOAD_DELETE);
    ASSERT_NE(Find<MenuYesNo>("MenuYesNo"), nullptr);
    Press(0); // Yes
    EXPECT_TRUE(list->IsActive());
    // The whole career folder is removed, not just its .car file.
    EXPECT_FALSE(PathExistsOnDisk(s + "bob"));
    EXPECT_TRUE(PathExistsOnDisk(s + "Ann/Ann.car"));
    // The link itself went with bob, but the folder it pointed to still holds its file.
    EXPECT_TRUE(PathExistsOnDisk(s + "../outside/keep.txt")) << "the link was not followed";
    EXPECT_EQ(Names(list), std::vector<std::string>{"Ann"});
    // Only one row remains, so the selection falls back to 0.
    EXPECT_EQ(list->list.selected, 0);
}

TEST_F(MenuLoadListTest, SandboxAndLayoutRowsDeleteTheirOneFile) {
    StartLists();
    const std::string s = Saves();
    WriteTextFile(s + "a.sbx", "[Sandbox]\n");
    WriteTextFile(s + "b.sbx", "[Sandbox]\n");
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    // Row 0 is "a", so Yes deletes a.sbx alone.
    Press(LOAD_DELETE);
    Press(0);
    EXPECT_FALSE(PathExistsOnDisk(s + "a.sbx"));
    EXPECT_TRUE(PathExistsOnDisk(s + "b.sbx"));
    EntDestroyTree(list);
    Step();

    MtGame* game = Game();
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "Ann");
    game->venueId = 3;
    mkdir((s + "Ann").c_str(), 0755);
    WriteTextFile(s + "Ann/Layout03_Fair.lay", "x");
    WriteTextFile(s + "Ann/Layout03_Keep.lay", "x");
    list = OpenList("MenuLoadLayout");
    ASSERT_NE(list, nullptr);
    // Row 0 is NEW LAYOUT, so one step down selects Fair.
    Press(LOAD_DOWN);
    Press(LOAD_DELETE);
    Press(0);
    EXPECT_FALSE(PathExistsOnDisk(s + "Ann/Layout03_Fair.lay"));
    EXPECT_TRUE(PathExistsOnDisk(s + "Ann/Layout03_Keep.lay"));
    EXPECT_EQ(Names(list), (std::vector<std::string>{"NEW LAYOUT", "Keep"}));
}

TEST_F(MenuLoadListTest, ADottedSandboxIsListedAsTypedAndDeletesItsOwnFile) {
    StartLists();
    const std::string s = Saves();
    WriteTextFile(s + "A.sbx", "[Sandbox]\n");
    // Saved through the game's own sandbox save, so the file name is whatever that save writes for
    // "A.B".
    ASSERT_TRUE(MtGameSaveSandbox(Game(), "A.B"));
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"A", "A.B"}));
    // Row 1 is "A.B", which sorts after "A".
    Press(LOAD_DOWN);
    Press(LOAD_DELETE);
    Press(0);
    EXPECT_FALSE(PathExistsOnDisk(s + "A.B.sbx"));
    EXPECT_TRUE(PathExistsOnDisk(s + "A.sbx")) << "deleting \"A.B\" took the sandbox \"A\"";
}

TEST_F(MenuLoadListTest, StartLoadsAndAFailedLoadKeepsTheList) {
    StartLists();
    const std::string s = Saves();
    // A readable file whose venue, 99, is not installed.
    WriteTextFile(s + "far.sbx", "[Sandbox]\nvenueId=99\ncash=5\n");
    // A file with no [Sandbox] section names no venue.
    WriteTextFile(s + "torn.sbx", "[ENT~1]\nclass=AttrBase\n");
    MtGame* game = Game();
    const int32_t cash = game->cash;
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    // Row 0 is "far", which sorts before "torn".
    Press(LOAD_START);
    auto* box = Find<MenuYesNo>("MenuYesNo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->title), u"LOAD FAILED");
    EXPECT_EQ(std::u16string(box->lines[0]), u"far");
    // The file was read: what is missing is its venue (a removed mod's), and the box says so,
    // with no other line that would contradict it (and no log to look in without the setting).
    EXPECT_EQ(std::u16string(box->lines[1]), u"Its venue (number 99) is not installed.");
    EXPECT_EQ(std::u16string(box->lines[2]), u"") << "no log is written to look in";
    EXPECT_EQ(Find<MenuLoadList>("MenuLoadSandbox"), list) << "the list stays";
    EXPECT_EQ(Find<Menu3Base>("MenuGameRunning"), nullptr);
    EXPECT_EQ(game->cash, cash) << "the game is unchanged";
    // OK closes the box, and the list becomes active again.
    Press(0);
    EXPECT_TRUE(list->IsActive());
    Press(LOAD_DOWN);
    Press(LOAD_START);
    box = Find<MenuYesNo>("MenuYesNo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::u16string(box->lines[0]), u"torn");
    EXPECT_EQ(std::u16string(box->lines[1]), u"The file is damaged: it names no venue.");
    Press(0);
    EXPECT_TRUE(list->IsActive());
    EntDestroyTree(list);
    Step();

    // A career loads and its summary opens.
    mkdir((s + "Ann").c_str(), 0755);
    // Start on a career loads it and opens the career summary.
    WriteTextFile(s + "Ann/Ann.car", "[Career]\nname=Ann\ncash=4200\ndaysRun=8\n");
    list = OpenList("MenuLoadCareer");
    ASSERT_NE(list, nullptr);
    Press(LOAD_START);
    EXPECT_EQ(Find<MenuLoadList>("MenuLoadCareer"), nullptr);
    EXPECT_NE(Find<Menu3Base>("MenuCareerSummary"), nullptr);
    EXPECT_EQ(game->career.daysRun, 8);
    EXPECT_EQ(game->career.cash, 4200);
}

TEST_F(MenuLoadListTest, BackOpensEachScreensOwnMenu) {
    StartLists();
    MtGameSetVenue(Game(), 0); // the venue set-up shows the current venue
    // Each list class paired with the menu its Back opens.
    const char* const pairs[][2] = {{"MenuLoadCareer", "MenuCareer"},
                                    {"MenuLoadSandbox", "MenuSandbox"},
                                    {"MenuLoadLayout", "MenuVenueSetup"}};
    for (const auto& pair : pairs) {
        ASSERT_NE(OpenList(pair[0]), nullptr) << pair[0];
        Press(LOAD_BACK);
        EXPECT_EQ(Find<Menu3Base>(pair[0]), nullptr) << pair[0];
        Menu3Base* back = Find<Menu3Base>(pair[1]);
        ASSERT_NE(back, nullptr) << pair[1];
        // The menu that Back opened is removed before the next pair.
        EntDestroyTree(back);
        Step();
    }
}

TEST_F(MenuLoadListTest, LayoutStartBuildsTheVenueEmptyOrLoadsTheLayout) {
    StartLists();
    MtGame* game = Game();
    MtGameSetVenue(game, 0);
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "Ann");
    mkdir((Saves() + "Ann").c_str(), 0755);
    // A layout for venue 0 in Ann's folder, with a minimal sandbox body.
    WriteTextFile(Saves() + "Ann/Layout00_Fair.lay", "[Sandbox]\nvenueId=0\nonDeposit=0\ncash=0\n");

    MenuLoadList* list = OpenList("MenuLoadLayout");
    ASSERT_NE(list, nullptr);
    // Row 0 is NEW LAYOUT, which builds the venue through the world loader rather than loading a
    // file.
    Press(LOAD_START);
    EXPECT_EQ(Find<MenuLoadList>("MenuLoadLayout"), nullptr);
    Menu3Base* loader = Find<Menu3Base>("WorldLoader");
    ASSERT_NE(loader, nullptr) << "NEW LAYOUT builds the venue through the world loader";
    auto* worldLoader = dynamic_cast<MenuWorldLoader*>(loader);
    ASSERT_NE(worldLoader, nullptr);
    // The loader runs the script of the current venue.
    EXPECT_STREQ(worldLoader->scriptFileName, game->scriptPath);
    EntDestroyTree(loader);
    Step();

    list = OpenList("MenuLoadLayout");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(Names(list), (std::vector<std::string>{"NEW LAYOUT", "Fair"}));
    Press(LOAD_DOWN);
    // Row 1 is the saved layout, which goes straight into play.
    Press(LOAD_START);
    EXPECT_EQ(Find<MenuLoadList>("MenuLoadLayout"), nullptr);
    EXPECT_NE(Find<Menu3Base>("MenuGameRunning"), nullptr) << "the layout loads into play";
}

// The list by keyboard alone: the arrows move the row, Enter presses Start (which holds the
// focus) and loads the row; after a question the focus is on Start again.
TEST_F(MenuLoadListTest, TheArrowKeysMoveTheRowAndEnterLoadsIt) {
    StartLists();
    mkdir((Saves() + "Ann").c_str(), 0755);
    mkdir((Saves() + "Bea").c_str(), 0755);
    // Ann has no daysRun line; Bea has 8, which tells the two loads apart.
    WriteTextFile(Saves() + "Ann/Ann.car", "[Career]\nname=Ann\ncash=100\n");
    WriteTextFile(Saves() + "Bea/Bea.car", "[Career]\nname=Bea\ncash=4200\ndaysRun=8\n");
    MenuLoadList* list = OpenList("MenuLoadCareer");
    ASSERT_NE(list, nullptr);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(list->list.selected, 1);
    Tap(SDL_SCANCODE_DOWN);
    // The arrow keys stop at the last row, as the button presses do.
    EXPECT_EQ(list->list.selected, 1) << "the last row stays";
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(list->list.selected, 0);
    // Bea is selected before the question.
    Tap(SDL_SCANCODE_DOWN);
    // A question and its No give the focus back to Start.
    Press(LOAD_DELETE);
    ASSERT_NE(Find<MenuYesNo>("MenuYesNo"), nullptr);
    // Escape closes the box as its No would; the step lets the list take control back.
    Tap(SDL_SCANCODE_ESCAPE);
    Step();
    ASSERT_EQ(Find<MenuYesNo>("MenuYesNo"), nullptr);
    ASSERT_TRUE(list->IsActive());
    ASSERT_NE(Ctl3GetFocus(), nullptr);
    EXPECT_EQ(Ctl3GetFocus(), list->FindCtl(LOAD_START));
    // Enter presses the control that holds the focus, which is Start.
    Tap(SDL_SCANCODE_RETURN);
    Step();
    EXPECT_EQ(Find<MenuLoadList>("MenuLoadCareer"), nullptr);
    EXPECT_NE(Find<Menu3Base>("MenuCareerSummary"), nullptr);
    // Only Bea's file holds 8 days, so Bea was loaded.
    EXPECT_EQ(Game()->career.daysRun, 8) << "not the chosen row's career";
}

// A long name is cut short before the venue column, which is drawn as for a short one; a UTF-8
// name shows its characters.
TEST_F(MenuLoadListTest, LongAndUtf8NamesStayInTheirColumn) {
    StartLists();
    // é in UTF-8; the cell must show the single decoded character.
    WriteTextFile(Saves() + "caf\xC3\xA9.sbx", "[Sandbox]\nvenueId=0\n");
    MenuLoadList* list = OpenList("MenuLoadSandbox");
    ASSERT_NE(list, nullptr);
    const float y = RowAt(list, 0);
    EXPECT_EQ(Cells(list).At(160, y), u"caf\u00E9");
    EntDestroyTree(list);
    Step();
    // Removed so that each screenshot below lists exactly one save.
    unlink((Saves() + "caf\xC3\xA9.sbx").c_str());

    std::vector<uint32_t> shots[2];
    // One short name and one of 120 Ws; all else on the two screens is the same.
    const std::string names[2] = {"W", std::string(120, 'W')};
    for (int i = 0; i < 2; ++i) {
        WriteTextFile(Saves() + names[i] + ".sbx", "[Sandbox]\nvenueId=0\n");
        list = OpenList("MenuLoadSandbox");
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->entries.size(), 1u);
        // Left to settle so the bar's movement cannot make the two screenshots differ.
        Step(30); // the bar settles
        shots[i] = ReadPixels();
        EntDestroyTree(list);
        Step();
        unlink((Saves() + names[i] + ".sbx").c_str());
    }
    int across = 0, name = 0;
    // Scans 14 pixel rows from the row's y across the whole 1024-pixel width.
    for (int py = int(y); py < int(y) + 14; ++py) {
        for (int px = 0; px < 1024; ++px) {
            const bool differs = PixelAt(shots[0], px, py) != PixelAt(shots[1], px, py);
            if (!differs) continue;
            // From x 412 on lies the venue column, whose header is at 420.
            if (px >= 412)
                ++across;
            else
                ++name;
        }
    }
    // Enough pixels differ in the name column to show that more of the long name was drawn.
    EXPECT_GT(name, 50) << "the long name does not show";
    EXPECT_EQ(across, 0) << "the long name runs into the venue column";
}
