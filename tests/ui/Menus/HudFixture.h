// The HUD's tests: the interface harness with the real game object and the screens' stand-ins,
// the default venue loaded as the world loader will load it, and the HUD opened on "Menus".
#pragma once

#include "game/MtGame.h"
#include "tests/harness/UiHarness.h"
#include "tests/ui/Menus/HudDoubles.h"
#include "tests/venue/VenueDriver.h"
#include "ui/Menus/MenuGameRunning.h"

class AttrBase;
class Rube1;

class HudTest : public UiTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the game and loads the default venue in sandbox mode; with `open`, opens the HUD
    // and lets the venue intro hand back at once.
    void StartHud(bool open = true);
    // The HUD opened on "Menus" (its intro handing back at its first update).
    MenuGameRunning* OpenHud();
    MtGame* Game() const { return venue.Game(); }
    // The control event a click on the HUD's control posts, heard in the next frame.
    void PostClick(int32_t id);
    // An attraction of the type placed on the grid cell under screen point (x, y); null when
    // the point shows no free ground.
    AttrBase* PlaceUnder(int type, float x, float y);
    // Where the current camera shows a world point.
    bool ScreenOf(const VECTOR3& p, float* x, float* y);
    // R held for `frames` frames, then let go: the venue opens on its whole grounds, and a
    // player zooms in before looking at one attraction.
    void ZoomIn(int frames);
    // The attraction types: `count` of them in category 2, the rest in none.
    void OnlyRides(int count);
    // A patron made by the HUD's patron generator, started and put in `attraction`'s line; null
    // when none could be made.
    Rube1* PatronInLine(AttrBase* attraction);
    // The mouse cursor stops drawing, so pixel frames see the world and the HUD alone; false when
    // the venue has no cursor.
    bool HidePointer();

    VenueDriver venue;
    MenuGameRunning* hud = nullptr;
};
