// The save dialogs' fixture.
#include "tests/ui/Menus/SaveDialogFixture.h"

#include "engine/WorldClass.h"
#include "game/MtGame.h"
#include "tests/ui/Menus/EndOfDayDoubles.h"
#include "ui/EditLine.h"
#include "ui/Menus/MenuLayoutSave.h"
#include "ui/Menus/MenuSandboxSave.h"
#include "ui/Menus/MenuSaveDialog.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace {
ENTBASE* MakeMain() {
    return new EndOfDayStandIn("MenuMain");
}

intptr_t MainProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    // Static so that the definition is built once and shared by every message sent to the class.
    static const WorldClassDef def = {"MenuMain", nullptr, MakeMain, nullptr};
    return WorldClassProc(def, node, message, a, b, c);
}
} // namespace

void SaveDialogTest::SetUp() {
    LoadListTest::SetUp();
    // A copy of the fixture's registration is captured, so the new lambda runs it and then adds
    // the main menu's class; capturing registerFirst itself would make the lambda call itself.
    auto reports = registerFirst;
    registerFirst = [reports] {
        reports();
        EntCreateClass(MainProc, 0, 0);
    };
}

void SaveDialogTest::StartSaving(int32_t mode) {
    StartReports();
    // The result is ignored: the folder may already exist, and the saves only need it to be there.
    mkdir(Saves().c_str(), 0755);
    Game()->mode = mode;
}

MenuSaveDialog* SaveDialogTest::OpenDialog(const char* className, bool endOfDay) {
    // Any name other than "MenuLayoutSave" opens the sandbox dialog.
    Menu3Base* made = std::string(className) == "MenuLayoutSave"
                          ? MenuLayoutSaveOpen(Menus(), hud, endOfDay)
                          : MenuSandboxSaveOpen(Menus(), hud, endOfDay);
    Step();
    return dynamic_cast<MenuSaveDialog*>(made);
}

void SaveDialogTest::SaveAs(MenuSaveDialog* dialog, const char* name, bool byMouse) {
    ASSERT_NE(dialog, nullptr);
    EditLine* field = dialog->field;
    ASSERT_NE(field, nullptr);
    // As the player does it: a click on the field edits it, Backspace clears what an earlier try
    // left, the name comes as text input, and Enter ends the edit and presses OK.
    Click(field);
    ASSERT_TRUE(field->Editing()) << "the click did not start editing the name";
    // One Backspace for each character already there, so "Fair" takes four, which leaves the field
    // empty before the name is typed.
    for (size_t i = std::strlen(field->Text()); i > 0; --i) {
        Key(SDL_SCANCODE_BACKSPACE, true);
        Key(SDL_SCANCODE_BACKSPACE, false);
    }
    Step();
    TypeText(name);
    Step();
    ASSERT_STREQ(field->Text(), name) << "the field did not take the typed name";
    if (byMouse)
        Click(dialog->FindCtl(SAVE_OK));
    else
        Tap(SDL_SCANCODE_RETURN);
    Step();
}
