// Presses and releases in any order, across screens and a lost focus: each release reaches the one
// that took its press, and a later click on the world does what it does in a fresh game.
#include "tests/ui/Menus/HudFixture.h"

#include "game/Ents/AttrBase.h"
#include "game/Ents/Rube1.h"
#include "game/Ents/RubeVisit.h"
#include "ui/Menus/Hud.h"
#include "ui/Menus/MenuInspectAttr.h"
#include "ui/Menus/MenuInspectPerson.h"
#include "ui/Menus/MenuInspectRube.h"

#include <SDL.h>

namespace {

void Button(uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

VECTOR3 BoxCentre(const Ent3dBase* e) {
    return {(e->worldBox[0] + e->worldBox[3]) / 2.0f, (e->worldBox[1] + e->worldBox[4]) / 2.0f,
            (e->worldBox[2] + e->worldBox[5]) / 2.0f};
}

class HudPressRelease : public HudTest {
  protected:
    void Begin() {
        StartHud();
        if (HasFatalFailure()) return;
        stand = PlaceUnder(0, 420, 470);
        ASSERT_NE(stand, nullptr) << "no free ground under (420, 470)";
        panel = dynamic_cast<MenuInspectAttr*>(hud->Inspector(HUD_KIND_ATTRACTION));
        ASSERT_NE(panel, nullptr);
        Step(2);
    }
    // A left click on the stand as the player makes it; true when its panel then shows.
    bool StandOpens() {
        HudSelect(hud, nullptr);
        float x = 0, y = 0;
        if (!ScreenOf(BoxCentre(stand), &x, &y)) return false;
        ClickAt(x, y);
        return panel->shown && panel->Attraction() == stand;
    }
    // A press and release of the button over the ground, with a drag between when asked.
    void UseButton(uint8_t button, bool drag) {
        MouseMove(300, 650);
        Step();
        Button(button, true);
        Step();
        if (drag) {
            SDL_Event e{};
            e.type = SDL_MOUSEMOTION;
            e.motion.xrel = 12;
            e.motion.yrel = 5;
            SDL_PushEvent(&e);
            Step(3);
        }
        Button(button, false);
        Step(2);
    }

    AttrBase* stand = nullptr;
    MenuInspectAttr* panel = nullptr;
};

} // namespace

// A panel closed by its OK came back focused on OK, and the press that showed it again pressed
// OK, so its release closed it at once: after the first OK no click opened any panel.
TEST_F(HudPressRelease, APanelClosedByItsOkOpensAgainAfterAnyUseOfTheButtons) {
    Begin();
    ASSERT_TRUE(StandOpens());
    Ctl3Base* ok = panel->FindCtl(INSPECT_ATTR_CLOSE);
    ASSERT_NE(ok, nullptr);
    ClickOn(ok);
    ASSERT_FALSE(panel->shown) << "OK did not close the panel";
    EXPECT_TRUE(StandOpens()) << "the panel did not open again after its OK";
    for (uint8_t button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE})
        for (bool drag : {false, true}) {
            ClickOn(ok);
            UseButton(button, drag);
            EXPECT_TRUE(StandOpens()) << "after button " << int(button) << (drag ? " dragged" : "");
        }

    // A patron's panel the same way.
    Rube1* patron = PatronInLine(stand);
    ASSERT_NE(patron, nullptr);
    Step(2);
    auto* people = dynamic_cast<MenuInspectPerson*>(hud->Inspector(HUD_KIND_PATRON));
    ASSERT_NE(people, nullptr);
    for (int round = 0; round < 2; ++round) {
        HudSelect(hud, nullptr);
        float x = 0, y = 0;
        ASSERT_TRUE(ScreenOf(BoxCentre(patron), &x, &y));
        ClickAt(x, y);
        ASSERT_TRUE(people->shown) << "round " << round;
        ASSERT_EQ(people->Person(), patron);
        ClickOn(people->FindCtl(INSPECT_RUBE_CLOSE));
        EXPECT_FALSE(people->shown) << "round " << round;
        UseButton(SDL_BUTTON_RIGHT, true);
    }
}

// The right button let go while another screen is up, while the window has lost the focus, or
// with no press at all, and both buttons at once: the world takes clicks again afterwards.
TEST_F(HudPressRelease, AReleaseTheHudDidNotHearStillEndsItsHold) {
    Begin();
    MouseMove(300, 650);
    Step();
    Button(SDL_BUTTON_RIGHT, true);
    Step();
    PostClick(HUD_REPORTS); // a screen over the HUD while the button is held
    ASSERT_FALSE(hud->active);
    Button(SDL_BUTTON_RIGHT, false);
    Step();
    HudFindOpened(app.GetMenus(), "MenuReports")->Close();
    ASSERT_TRUE(hud->active);
    EXPECT_TRUE(StandOpens()) << "the right button's release over a report was lost";

    // The window loses the focus in the middle of a drag: the ups are never read.
    app.runWhileInactive = 0;
    Button(SDL_BUTTON_RIGHT, true);
    Step();
    app.AppHandleEvent([] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        return e;
    }());
    Button(SDL_BUTTON_RIGHT, false);
    app.AppHandleEvent([] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        return e;
    }());
    Step(2);
    EXPECT_TRUE(StandOpens()) << "a drag cut by the lost focus left the HUD holding the button";

    // A release with no press, then both buttons pressed and let go in the other order.
    Button(SDL_BUTTON_RIGHT, false);
    Step();
    EXPECT_TRUE(StandOpens());
    Button(SDL_BUTTON_RIGHT, true);
    Button(SDL_BUTTON_LEFT, true);
    Step();
    Button(SDL_BUTTON_RIGHT, false);
    Button(SDL_BUTTON_LEFT, false);
    Step(2);
    EXPECT_TRUE(StandOpens());
}

// A stand under the point where the panel's OK will show: the press that shows the panel is the
// HUD's pick, not a press on OK, so its release does not close the panel again.
TEST_F(HudPressRelease, APanelShownByAPressUnderItsOwnOkStaysOpen) {
    StartHud();
    // At the widest zoom the grounds' near edge stands above the panel's OK.
    ZoomIn(150);
    auto* attrPanel = dynamic_cast<MenuInspectAttr*>(hud->Inspector(HUD_KIND_ATTRACTION));
    ASSERT_NE(attrPanel, nullptr);
    Ctl3Base* ok = attrPanel->FindCtl(INSPECT_ATTR_CLOSE);
    ASSERT_NE(ok, nullptr);
    const float x = (ok->rect.left + ok->rect.right) / 2.0f;
    const float y = (ok->rect.top + ok->rect.bottom) / 2.0f;
    AttrBase* under = PlaceUnder(0, x, y);
    ASSERT_NE(under, nullptr) << "no free ground under (" << x << ", " << y << ")";
    Step(2);
    ClickAt(x, y);
    ASSERT_EQ(hud->selected.Get(), under) << "the click did not pick the stand under OK";
    EXPECT_TRUE(attrPanel->shown) << "the press that showed the panel clicked its OK";
}
