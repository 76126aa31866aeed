// The new-career screen: the default career, the difficulty, the overwrite question, names that
// cannot name a save and saves that fail.
#include "tests/support/TestSupport.h"
#include "tests/ui/Menus/CareerMenuDoubles.h"

#include "I3d/Font.h"
#include "engine/EntTree.h"
#include "game/MtGame.h"
#include "ui/EditLine.h"
#include "ui/Menus/MenuNewCareer.h"
#include "ui/Menus/MenuYesNo.h"
#include "ui/MouseCursor1.h"
#include "ui/StaticText.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>

namespace {
using MenuNewCareerTest = CareerMenuTest;

// Gathers the names in a folder, leaving out "." and "..", so snapshots taken before and after an
// action can be compared as sets. A folder that cannot be opened yields an empty set rather than a
// failure.
std::set<std::string> Entries(const std::string& folder) {
    std::set<std::string> out;
    if (DIR* dir = opendir(folder.c_str())) {
        while (dirent* e = readdir(dir))
            if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
                out.insert(e->d_name);
        closedir(dir);
    }
    return out;
}

// The cast yields null both for a missing menu and for a menu of another class, so a single
// ASSERT_TRUE on the result covers both cases.
MenuNewCareer* NewCareer(Menu3Base* menu) {
    return dynamic_cast<MenuNewCareer*>(menu);
}
} // namespace

TEST_F(MenuNewCareerTest, TheDefaultsMakeAMediumNewPlayerAndShowTheSummary) {
    StartCareerUi();
    ASSERT_TRUE(Open("MenuCareer"));
    Tap(SDL_SCANCODE_RETURN);
    MenuNewCareer* screen = NewCareer(Shown("NewCareer"));
    ASSERT_TRUE(screen) << "Enter on New Career opens the new-career screen";
    // Control 2 is the name field and control 1 is Start, so one Up from the name lands on Start.
    EXPECT_EQ(Ctl3GetFocus(), screen->FindCtl(2)) << "the focus starts on the name";
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(Ctl3GetFocus(), screen->FindCtl(1)) << "the name's up link is Start";
    // The terms of the last sandbox are not the new career's.
    MtGame* game = screen->Game();
    ASSERT_TRUE(game);
    // Non-default sandbox terms are planted here so that the reset values checked after Start come
    // from creating the career and not from the fixture.
    game->ticketCost = 100;
    game->marketingFlags = 1 | 8;
    game->freeTickets = 12;
    // The focus is on Start after the Up above, so Enter presses it.
    Tap(SDL_SCANCODE_RETURN);
    Step();
    ASSERT_TRUE(Shown("MenuCareerSummary")) << "the summary follows the career's creation";
    EXPECT_EQ(Shown("NewCareer"), nullptr);
    EXPECT_EQ(game->ticketCost, 50);
    EXPECT_EQ(game->marketingFlags, 0u) << "the sandbox's bills came along";
    EXPECT_EQ(game->freeTickets, 0) << "the sandbox's free tickets came along";

    // A career is saved as a folder named after the career, holding a file with the same name and
    // a .car suffix.
    const std::string file = Saves() + "New Player/New Player.car";
    ASSERT_TRUE(PathExistsOnDisk(file));
    const std::string text = ReadTextFile(file);
    EXPECT_NE(text.find("[Career]"), std::string::npos) << text;
    // Prefixing each key with a newline and ending it with "=" makes the key start a line, so
    // "cash" cannot be satisfied by "cashSave".
    for (const char* key :
         {"name", "cash", "cashSave", "venueUnlock", "attrUnlock", "difficulty", "daysRun"})
        EXPECT_NE(text.find(std::string("\n") + key + "="), std::string::npos) << key;
    ASSERT_EQ(game, Game());
    EXPECT_EQ(game->career.difficulty, 1);
    // Medium is difficulty 1, and its starting cash is read from the game values. The literal
    // 500000 is held in cents, which is why the summary shows "Cash: $5000".
    EXPECT_EQ(game->career.cash, game->gameVals.cashStart[GV_MEDIUM]);
    EXPECT_EQ(game->career.cash, 500000);
    EXPECT_EQ(game->mode, MTGAME_CAREER);
    EXPECT_STREQ(game->career.name, "New Player");

    const char16_t* title = nullptr;
    int next = 0;
    // The expected rank title and next threshold come from the same tier lookup the summary uses,
    // so the test does not hardcode tier data.
    game->gameVals.GetTier(500000, &title, &next);
    const auto texts = Texts(Shown("MenuCareerSummary"));
    auto has = [&](const std::u16string& s) {
        for (const auto& t : texts)
            if (t == s) return true;
        return false;
    };
    EXPECT_TRUE(has(u"New Player"));
    EXPECT_TRUE(has(u"Cash: $5000"));
    EXPECT_TRUE(has(u"Current Rank: " + std::u16string(title)));
    // The threshold is in cents like the cash, so dividing by 100 gives the whole dollars shown.
    // The byte-by-byte widening below holds only for ASCII text.
    const std::string nextLine = "Next rank at: $" + std::to_string(next / 100);
    EXPECT_TRUE(has(std::u16string(nextLine.begin(), nextLine.end())));
}

// Controls 4, 5 and 6 are Easy, Medium and Hard. Each click lands 20 and 10 units inside a
// button's corner.
TEST_F(MenuNewCareerTest, TheDifficultyButtonsAreOneGroupAndSetTheCashAndWear) {
    StartCareerUi();
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->GetCtlChecked(5), 1) << "Medium is checked at first";
    // Clicking Hard and then Easy shows that the buttons form one group: the later choice clears
    // the earlier one, leaving only Easy checked.
    Click(607 + 20, 460 + 10); // Hard
    Click(309 + 20, 460 + 10); // Easy
    EXPECT_EQ(screen->difficulty, 0);
    EXPECT_EQ(screen->GetCtlChecked(4), 1);
    EXPECT_EQ(screen->GetCtlChecked(5), 0);
    EXPECT_EQ(screen->GetCtlChecked(6), 0);
    Click(560 + 20, 518 + 10); // Start
    Step();
    MtGame* game = Game();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->career.cash, 1000000);
    EXPECT_FLOAT_EQ(game->degRateFact, game->gameVals.maintFactEasy);

    // The first part already wrote "New Player", so the second career gets a different name.
    // Otherwise Start would raise the overwrite question instead of creating the career.
    EntDestroyTree(Shown("MenuCareerSummary"));
    screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    if (auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2))) field->SetText("Hard One");
    Click(607 + 20, 460 + 10);
    Click(560 + 20, 518 + 10);
    Step();
    // The MtGame pointer taken in the first part is still the one updated, so the game object is
    // reused across careers.
    EXPECT_EQ(game->career.cash, 250000);
    EXPECT_EQ(game->career.difficulty, 2);
    EXPECT_FLOAT_EQ(game->degRateFact, game->gameVals.maintFactHard)
        << "the game's difficulty is set to hard";
}

TEST_F(MenuNewCareerTest, AnExistingCareerIsOverwrittenOnlyAfterYes) {
    StartCareerUi();
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    // Posting a click for control 1 presses Start without moving the focus. Two frames let the
    // event be handled and the summary appear.
    SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
    Step(2);
    const std::string file = Saves() + "New Player/New Player.car";
    ASSERT_TRUE(PathExistsOnDisk(file));
    EntDestroyTree(Shown("MenuCareerSummary"));
    std::string text = ReadTextFile(file);
    // The replaced text "daysRun=0" is nine characters long. The edited value "daysRun=3" acts as
    // a marker: any rewrite of the file restores 0 and shows up in the comparison.
    const size_t days = text.find("daysRun=0");
    ASSERT_NE(days, std::string::npos) << text;
    text.replace(days, 9, "daysRun=3");
    WriteTextFile(file, text);

    // Both the exact name and its lower-case spelling must be treated as the existing career and
    // prompt the question.
    for (const char* name : {"New Player", "new player"}) {
        screen = NewCareer(Open("MenuNewCareer"));
        ASSERT_TRUE(screen);
        auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2));
        ASSERT_TRUE(field);
        field->SetText(name);
        Ctl3SetFocus(screen->FindCtl(1));
        Tap(SDL_SCANCODE_RETURN);
        auto* box = dynamic_cast<MenuYesNo*>(Shown("MenuYesNo"));
        ASSERT_TRUE(box) << name << ": the overwrite question is asked";
        EXPECT_EQ(std::u16string(box->title), u"OVERWRITE?");
        EXPECT_EQ(std::u16string(box->lines[0]), std::u16string(name, name + std::strlen(name)));
        EXPECT_EQ(std::u16string(box->lines[1]), u"This career file already exists.");
        EXPECT_EQ(std::u16string(box->lines[2]), u"Do you want to overwrite?");
        EXPECT_FALSE(screen->IsActive());

        // The inactive screen lets the box hear the pointer and the keys.
        MouseMove(583 + 20, 533 + 10);
        Step();
        EXPECT_EQ(Ctl3GetFocus(), box->FindCtl(0)) << "the pointer on OK focuses it";
        float px = 0, py = 0;
        MouseCursorPointer(&px, &py);
        EXPECT_NEAR(px, 603.0f, 1.0f) << "the cursor follows the pointer over the question";
        EXPECT_NEAR(py, 543.0f, 1.0f);
        // The pointer is moved off the box before the arrow key, so the focus checked next is set
        // by the key alone.
        MouseMove(5, 5);
        Step();
        Tap(SDL_SCANCODE_RIGHT);
        EXPECT_EQ(Ctl3GetFocus(), box->FindCtl(1)) << "the arrow keys reach the box";

        // Right moved the focus to control 1, so this Enter answers No.
        Tap(SDL_SCANCODE_RETURN); // No
        Step();
        EXPECT_EQ(Shown("MenuYesNo"), nullptr);
        EXPECT_EQ(Shown("NewCareer"), screen);
        EXPECT_TRUE(screen->IsActive());
        EXPECT_STREQ(field->Text(), name);
        // The file is compared with the edited text, so the marker value 3 proves nothing was
        // rewritten.
        EXPECT_EQ(ReadTextFile(file), text) << "No leaves the file byte for byte";
        // The screen is destroyed so that the next name starts from a freshly opened screen.
        EntDestroyTree(screen);
        Step();
    }

    // The name is left at its default "New Player", which matches the existing career.
    screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    Ctl3SetFocus(screen->FindCtl(1));
    Tap(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(Shown("MenuYesNo"));
    // Yes with the mouse on OK.
    Click(583 + 20, 533 + 10);
    Step();
    EXPECT_TRUE(Shown("MenuCareerSummary")) << "Yes overwrites and goes on";
    // The marker is gone and daysRun is back to 0, so Yes really rewrote the file.
    EXPECT_NE(ReadTextFile(file).find("daysRun=0"), std::string::npos) << "the file was rewritten";
}

TEST_F(MenuNewCareerTest, NamesThatCannotNameASaveAreToldAndNothingIsWritten) {
    StartCareerUi();
    // Sentinel files are placed beside the saves folder, above the documents folder and inside the
    // saves folder. Any name that escaped the saves folder and wrote or removed something would
    // show up in a sentinel or a snapshot.
    const std::string sentinelBeside = m_documents + "sentinel.txt";
    const std::string sentinelAbove = std::string(m_dir / "sentinel-above.txt");
    WriteTextFile(sentinelBeside, "beside");
    WriteTextFile(sentinelAbove, "above");
    WriteTextFile(Saves() + "inside.txt", "inside");
    const std::set<std::string> before = Entries(Saves()), docsBefore = Entries(m_documents);
    const std::set<std::string> aboveBefore = Entries(m_dir.Path());
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2));
    ASSERT_TRUE(field);
    // This 129-character name is one of the refused names, alongside the empty name, the path-like
    // names and the names with a blank or dot at an edge.
    const std::string longName(129, 'a');
    for (const char* name :
         {"", "..", "../x", "a/b", "a\\b", "c:", "x.", "x ", " x", longName.c_str()}) {
        field->SetText(name);
        SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
        Step(2);
        auto* box = dynamic_cast<MenuYesNo*>(Shown("MenuYesNo"));
        ASSERT_TRUE(box) << "\"" << name << "\" should be refused";
        EXPECT_EQ(std::u16string(box->title), u"NAME NOT ALLOWED");
        // The box echoes at most the first 40 characters of the name, so the long name appears as
        // 40 'a's.
        const std::string shown = std::string(name).substr(0, 40);
        EXPECT_EQ(std::u16string(box->lines[0]), std::u16string(shown.begin(), shown.end()));
        EXPECT_EQ(std::u16string(box->lines[1]), u"No / \\ : or control characters,");
        EXPECT_EQ(std::u16string(box->lines[2]), u"no blank first, no dot or blank last.");
        for (int32_t line = 3; line <= 4; ++line) {
            const Ctl3Base* text = box->FindCtl(line);
            ASSERT_TRUE(text && text->font);
            // The font scale is reset to 1 so that the measured width times the control's own
            // horizontal scale gives the width in panel units.
            FontSetScale(text->font, 1.0f, 1.0f);
            // The panel is 574 units wide around the middle, its frame inside that.
            EXPECT_LE(FontTextWidth(text->font, text->label) * text->horizScale, 500.0f)
                << "the line runs past the box's panel: " << Narrow(text->label);
        }
        EXPECT_FALSE(screen->IsActive());
        // Control 0 closes the refusal box.
        SlPostEvent(CTL3_EVENT, 0, CTL3_CLICK);
        Step();
        EXPECT_EQ(Shown("MenuYesNo"), nullptr);
        EXPECT_TRUE(screen->IsActive()) << "the screen comes back";
        EXPECT_STREQ(field->Text(), name) << "with the text kept";
        // The snapshots must match for every refused name, so no folder or file was created in the
        // saves folder, the documents folder or the folder above them.
        EXPECT_EQ(Entries(Saves()), before) << name;
        EXPECT_EQ(Entries(m_documents), docsBefore) << name;
        EXPECT_EQ(Entries(m_dir.Path()), aboveBefore) << name;
    }
    EXPECT_EQ(ReadTextFile(sentinelBeside), "beside");
    EXPECT_EQ(ReadTextFile(sentinelAbove), "above");
    EXPECT_EQ(ReadTextFile(Saves() + "inside.txt"), "inside");
    EXPECT_EQ(Shown("MenuCareerSummary"), nullptr);

    // An apostrophe, spaces and a digit are all allowed. This shows the refusals above come from
    // the specific rules and not from a blanket rejection.
    field->SetText("Bob's Fair 2");
    SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
    Step(2);
    EXPECT_TRUE(Shown("MenuCareerSummary"));
    EXPECT_TRUE(PathExistsOnDisk(Saves() + "Bob's Fair 2/Bob's Fair 2.car"));
}

TEST_F(MenuNewCareerTest, ASaveThatFailsLeavesTheGameAsItWasAndSaysSo) {
    StartCareerUi();
    MtGame* game = Game();
    ASSERT_TRUE(game);
    // A distinct earlier career, mode and wear factor are set, so any partial change made by the
    // failed save would show up.
    std::snprintf(game->career.name, sizeof game->career.name, "%s", "Before");
    game->career.cash = 1234;
    game->career.difficulty = 2;
    game->mode = MTGAME_SANDBOX;
    game->degRateFact = 7.0f;
    const std::string keptUnlocks = game->career.venueUnlock;
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    // A read-only save folder; root writes into one anyway, so a file also stands where the
    // career's folder would go.
    ASSERT_EQ(chmod(Saves().c_str(), 0555), 0);
    if (geteuid() == 0) WriteTextFile(Saves() + "New Player", "in the way");
    SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
    Step(2);
    // Write access is restored right after the attempt, before any ASSERT can end the test early,
    // so the folder remains writable afterwards.
    chmod(Saves().c_str(), 0755);
    auto* box = dynamic_cast<MenuYesNo*>(Shown("MenuYesNo"));
    ASSERT_TRUE(box) << "the failure is told";
    EXPECT_EQ(std::u16string(box->title), u"CANNOT SAVE");
    EXPECT_EQ(std::u16string(box->lines[0]), u"New Player");
    EXPECT_EQ(std::u16string(box->lines[1]), u"The career file could not be written.");
    // The third line must be the system's text for whichever error applies: EEXIST under root,
    // EACCES otherwise.
    EXPECT_EQ(Narrow(box->lines[2]), std::strerror(geteuid() == 0 ? EEXIST : EACCES))
        << "the system's reason";
    EXPECT_EQ(Shown("MenuCareerSummary"), nullptr) << "no career to summarise";
    EXPECT_STREQ(game->career.name, "Before") << "the career is as before";
    EXPECT_EQ(game->career.cash, 1234);
    EXPECT_EQ(game->career.difficulty, 2);
    EXPECT_EQ(game->career.venueUnlock, keptUnlocks);
    EXPECT_EQ(game->mode, MTGAME_SANDBOX);
    EXPECT_FLOAT_EQ(game->degRateFact, 7.0f);
    EXPECT_FALSE(PathExistsOnDisk(Saves() + "New Player/New Player.car"));
}

TEST_F(MenuNewCareerTest, AFolderWithoutItsCareerFileIsNoCareer) {
    StartCareerUi();
    // An empty folder with the career's name is created up front.
    ASSERT_EQ(mkdir((Saves() + "New Player").c_str(), 0755), 0);
    ASSERT_TRUE(Open("MenuNewCareer"));
    SlPostEvent(CTL3_EVENT, 1, CTL3_CLICK);
    Step(2);
    EXPECT_EQ(Shown("MenuYesNo"), nullptr) << "no question for a folder with no career in it";
    EXPECT_TRUE(Shown("MenuCareerSummary"));
    EXPECT_TRUE(PathExistsOnDisk(Saves() + "New Player/New Player.car"));
}

TEST_F(MenuNewCareerTest, BackReturnsToTheCareerMenu) {
    StartCareerUi();
    ASSERT_TRUE(Open("MenuNewCareer"));
    // From the name field, Up reaches Start and Left reaches Back.
    Tap(SDL_SCANCODE_UP);   // from the name to Start
    Tap(SDL_SCANCODE_LEFT); // and Back
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(Shown("NewCareer"), nullptr);
    EXPECT_TRUE(Shown("MenuCareer"));
    EXPECT_FALSE(PathExistsOnDisk(Saves() + "New Player")) << "Back makes no career";
}

// The highlighted name takes what is typed without a click or Enter first; both choices carry
// a label, and the panel its title.
TEST_F(MenuNewCareerTest, TypingIntoTheHighlightedNameEditsItAndTheChoicesAreLabelled) {
    StartCareerUi();
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2));
    ASSERT_TRUE(field);
    ASSERT_FALSE(field->Editing());
    // The field is only highlighted and not yet editing. Typing "s" must still start editing and
    // append the character, so "New Player" becomes "New Players".
    TypeText("s");
    Step();
    EXPECT_TRUE(field->Editing()) << "a typed character did not start editing";
    EXPECT_STREQ(field->Text(), "New Players") << "the character was lost";
    // Escape here must end only the editing and leave the screen open.
    Tap(SDL_SCANCODE_ESCAPE); // ends the typing only
    EXPECT_FALSE(field->Editing());
    EXPECT_EQ(Shown("NewCareer"), screen) << "Escape that ended the typing left the screen";
    int labels = 0, titles = 0;
    // The screen's direct children are scanned for static texts, counting the two field labels and
    // the panel title separately.
    for (EntNode* n = screen->node->firstChild; n; n = n->next)
        if (auto* text = dynamic_cast<StaticText*>(n->object)) {
            const std::string shown = Narrow(text->label);
            labels += shown == "Name" || shown == "Difficulty";
            titles += shown == "NEW CAREER";
        }
    EXPECT_EQ(labels, 2) << "the name and the difficulty are not labelled";
    EXPECT_EQ(titles, 1) << "the panel has no title, as the other career screens have";
}

// Enter at the end of the typed name is Start: the name is taken without a move to the button,
// wherever the pointer rests.
TEST_F(MenuNewCareerTest, EnterAtTheEndOfTheNameStartsTheCareer) {
    StartCareerUi();
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    // Typing "d" starts editing, and the name becomes "New Playerd", the folder expected at the
    // end.
    TypeText("d");
    Step();
    // The pointer rests on Back, which takes the focus: the key is still the name's alone.
    const Ctl3Base* back = screen->FindCtl(0);
    ASSERT_TRUE(back);
    // The pointer is placed at the centre of Back's rectangle, so hovering gives Back the focus
    // while the name is still being edited.
    MouseMove((back->rect.left + back->rect.right) / 2, (back->rect.top + back->rect.bottom) / 2);
    Step();
    // Pressing and releasing within a single frame checks that a quick tap is not lost.
    Key(SDL_SCANCODE_RETURN, true); // down and up within one frame
    Key(SDL_SCANCODE_RETURN, false);
    Step(2);
    EXPECT_EQ(Shown("NewCareer"), nullptr) << "Enter only ended the typing";
    EXPECT_TRUE(Shown("MenuCareerSummary"));
    EXPECT_TRUE(PathExistsOnDisk(Saves() + "New Playerd"));
}

// The player comes from "New Career", whose place the name field takes, types the name and
// clicks a difficulty once: that click ends the typing and chooses it too.
TEST_F(MenuNewCareerTest, OneClickAfterTypingTheNameChoosesTheDifficulty) {
    StartCareerUi();
    // Each choice pairs a difficulty button's id and left edge with the difficulty and starting
    // cash expected from it.
    struct Choice {
        const char* name;
        int32_t id;
        float x;
        int32_t difficulty;
        int32_t cash;
    };
    for (const Choice& choice :
         {Choice{"Hardy", 6, 607, 2, 250000}, Choice{"Easy", 4, 309, 0, 1000000}}) {
        SCOPED_TRACE(choice.name);
        MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
        ASSERT_TRUE(screen);
        auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2));
        ASSERT_TRUE(field);
        // The pointer is placed over the name field before typing, as a player arriving from New
        // Career would leave it.
        MouseMove(512, 372); // over the field
        Step();
        field->SetText("");
        TypeText(choice.name);
        Step();
        ASSERT_TRUE(field->Editing());
        Click(choice.x + 20, 460 + 10);
        EXPECT_FALSE(field->Editing()) << "the click did not end the typing";
        EXPECT_EQ(screen->GetCtlChecked(choice.id), 1) << "the click only took the focus";
        // Neither choice is Medium, so Medium must end up unchecked in both runs.
        EXPECT_EQ(screen->GetCtlChecked(5), choice.id == 5 ? 1 : 0);
        EXPECT_EQ(Ctl3GetFocus(), screen->FindCtl(choice.id));
        Click(560 + 20, 518 + 10); // Start
        Step();
        ASSERT_TRUE(Shown("MenuCareerSummary"));
        EXPECT_EQ(Game()->career.difficulty, choice.difficulty);
        EXPECT_EQ(Game()->career.cash, choice.cash);
        EXPECT_STREQ(Game()->career.name, choice.name);
        EntDestroyTree(Shown("MenuCareerSummary"));
        Step();
    }
}

// Down at the end of the typed name ends the typing and goes on to the difficulty, as it does
// from the name when nothing is typed; the keys then choose Hard.
TEST_F(MenuNewCareerTest, DownAfterTypingTheNameMovesOnToTheDifficulty) {
    StartCareerUi();
    MenuNewCareer* screen = NewCareer(Open("MenuNewCareer"));
    ASSERT_TRUE(screen);
    auto* field = dynamic_cast<EditLine*>(screen->FindCtl(2));
    ASSERT_TRUE(field);
    TypeText("s");
    Step();
    ASSERT_TRUE(field->Editing());
    // Down must both end the editing and move the focus to Medium, control 5. Right then moves to
    // Hard, and Enter checks it.
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_FALSE(field->Editing()) << "Down did not end the typing";
    EXPECT_EQ(Ctl3GetFocus(), screen->FindCtl(5)) << "Down did not reach Medium";
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(screen->difficulty, 2);
    EXPECT_EQ(screen->GetCtlChecked(6), 1);
    // The typed text survives the move away from the field.
    EXPECT_STREQ(field->Text(), "New Players");
}
