// The screens that set their title and choices on the screen's middle column (x 512) show them
// centred on it, through the real screens one after another: the sandbox menu, the career menu,
// the career summary and the "NAME NOT ALLOWED" box.
#include "tests/ui/Menus/CareerMenuDoubles.h"
#include "tests/ui/Menus/VenueMenuFixture.h"

#include "engine/EntTree.h"
#include "game/MtGame.h"
#include "ui/Menus/MenuCareerSummary.h"
#include "ui/Menus/MenuSandbox.h"
#include "ui/Menus/MenuYesNo.h"

#include <cmath>
#include <string>

namespace {

// Every text of the menu placed on the middle column is drawn centred on it; the count of them.
int CentredOnTheMiddle(Menu3Base* menu, const char* screen) {
    int seen = 0;
    for (EntNode* c = menu && menu->node ? menu->node->firstChild : nullptr; c; c = c->next) {
        auto* control = dynamic_cast<Ctl3Base*>(c->object);
        if (!control || control->pos.x != 512.0f || !control->label[0]) continue;
        ++seen;
        const std::u16string label(control->label);
        EXPECT_GT(control->rect.right, control->rect.left) << screen << ": no extent";
        EXPECT_NEAR((control->rect.left + control->rect.right) * 0.5f, 512.0f, 1.5f)
            << screen << ": \"" << std::string(label.begin(), label.end())
            << "\" is not centred on the middle column (" << control->rect.left << " to "
            << control->rect.right << ")";
    }
    return seen;
}

} // namespace

TEST_F(VenueMenuTest, TheSandboxMenuCentresItsTitleAndChoices) {
    StartVenues(MTGAME_SANDBOX);
    ASSERT_TRUE(MenuSandboxOpen(app.GetMenus()));
    Frames();
    EXPECT_GE(CentredOnTheMiddle(Find("MenuSandbox"), "sandbox menu"), 3);
}

TEST_F(CareerMenuTest, TheCareerScreensCentreTheirTitlesChoicesAndLines) {
    StartCareerUi();
    Menu3Base* career = Open("MenuCareer");
    ASSERT_TRUE(career);
    Step();
    EXPECT_GE(CentredOnTheMiddle(career, "career menu"), 3);
    EntDestroyTree(career);

    std::snprintf(Game()->career.name, sizeof Game()->career.name, "%s", "Tester");
    Menu3Base* summary = MenuCareerSummaryOpen(app.GetMenus(), "MenuNewCareer");
    ASSERT_TRUE(summary);
    Step();
    EXPECT_GE(CentredOnTheMiddle(summary, "career summary"), 4);
    EntDestroyTree(summary);

    MenuYesNo* box =
        MenuYesNoOpen(app.GetMenus(), u"NAME NOT ALLOWED", u"a/b",
                      u"A name cannot hold / \\ : or control characters,",
                      u"nor start with a blank, nor end in a dot or blank.", nullptr, nullptr);
    ASSERT_TRUE(box);
    Step();
    EXPECT_GE(CentredOnTheMiddle(box, "NAME NOT ALLOWED"), 1);
    EntDestroyTree(box);
    Step();
}
