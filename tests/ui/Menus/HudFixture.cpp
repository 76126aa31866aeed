// The HUD tests' fixture.
#include "tests/ui/Menus/HudFixture.h"

#include "I3d/Math/Pick.h"
#include "engine/Input/SlInput.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/GameGrid.h"
#include "game/Ents/Rube1.h"
#include "game/Ents/RubeVisit.h"
#include "tests/venue/VenuePixels.h"
#include "ui/Menus/MenuGameRunningOpen.h"
#include "ui/MouseCursor1.h"
#include "world/EntViewport.h"

void HudTest::SetUp() {
    UiTest::SetUp();
    HudResetDoubles();
    // The real game object, and the stand-ins ahead of any real screen of the same name.
    registerFirst = [] {
        EntCreateClass(EcMtGameProc, 0, 0);
        HudRegisterDoubles();
    };
}

void HudTest::TearDown() {
    UiTest::TearDown();
    // Reset again after the harness is torn down, so nothing this test recorded reaches the next
    // one.
    HudResetDoubles();
    g_rubeDrawPaths = 0;
}

void HudTest::StartHud(bool open) {
    StartUi();
    // A fatal failure in starting the interface leaves no app state worth touching, so nothing
    // below runs.
    if (HasFatalFailure()) return;
    // The harness clears the menus' view to black, which would hide the world under the HUD.
    if (auto* view = dynamic_cast<EntViewport*>(app.menuViewport.Get())) view->clear = 0;
    venue.root = app.GetRoot();
    venue.observer = VenueObserverMake(venue.root);
    ASSERT_NE(venue.observer, nullptr);
    // Each frame the venue driver waits on is one harness step, so loading and flying advance the
    // real game.
    venue.frame = [this] { Step(); };
    // The mouse away from the edges, where the management camera would scroll.
    MouseMove(512, 600);
    // The mouse was placed first so that the frames of the load do not scroll the camera.
    ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX)) << "the default venue did not load";
    // A drawn frame hands the management camera's view to the pick ray.
    Step();
    if (open) {
        hud = OpenHud();
        ASSERT_NE(hud, nullptr);
    }
}

MenuGameRunning* HudTest::OpenHud() {
    // The intro hands back at its first update, so the single Step leaves the HUD active; the
    // class is dropped again afterwards so later intros stay up.
    g_hudAutoClose.insert("MenuVenueIntro");
    auto* made = dynamic_cast<MenuGameRunning*>(MenuGameRunningOpen(app.GetMenus()));
    Step();
    g_hudAutoClose.erase("MenuVenueIntro");
    return made;
}

void HudTest::PostClick(int32_t id) {
    // Posts the event straight to the queue, with no mouse position, and the Step lets the HUD
    // hear it.
    SlPostEvent(CTL3_EVENT, id, CTL3_CLICK);
    Step();
}

AttrBase* HudTest::PlaceUnder(int type, float x, float y) {
    auto* grid = static_cast<GameGrid*>(EntTreeFindType(venue.root, "GameGrid"));
    if (!grid) return nullptr;
    VECTOR3 origin, dir;
    // Screen pixels to normalized coordinates for a 1024 by 768 view: (560, 470) gives (0.09375,
    // about -0.224).
    if (!PickRay(2.0f * x / 1024.0f - 1.0f, 1.0f - 2.0f * y / 768.0f, &origin, &dir))
        return nullptr;
    int cx = 0, cz = 0;
    if (!GameGridPick(grid, &origin, &dir, &cx, &cz)) return nullptr;
    // Placed at the picked cell less one on each axis: a pick of (10, 7) places at (9, 6).
    return venue.Place(type, cx - 1, cz - 1);
}

bool HudTest::ScreenOf(const VECTOR3& p, float* x, float* y) {
    ENTBASE* camera = EntTreeFindName(venue.root, "Camera2");
    return camera && VenueProject(camera, p, x, y);
}

void HudTest::ZoomIn(int frames) {
    Key(SDL_SCANCODE_R, true);
    Step(frames);
    Key(SDL_SCANCODE_R, false);
    Step();
}

bool HudTest::HidePointer() {
    auto* cursor = dynamic_cast<MouseCursor1*>(EntTreeFindType(app.GetRoot(), "MouseCursor1"));
    if (!cursor) return false;
    // Only stops its drawing: the cursor entity stays in the tree.
    cursor->enabled = 0;
    return true;
}

Rube1* HudTest::PatronInLine(AttrBase* attraction) {
    auto* patron = dynamic_cast<Rube1*>(EntCreateChild("Rube1", hud->rubeGen.Get()));
    if (!patron) return nullptr;
    patron->Start();
    AttrBaseEntryPoint(attraction, &patron->pos);
    patron->VarsChanged();
    patron->target = EntRef(attraction);
    RubeVisitJoinLine(patron);
    return patron;
}

void HudTest::OnlyRides(int count) {
    AttrInfoList* list = Game()->attrList;
    for (int i = 0; i < list->Count(); ++i)
        list->Get(i)->attrType = i < count ? 2 : 9;
}
