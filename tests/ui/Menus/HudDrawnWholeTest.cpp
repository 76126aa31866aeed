// The HUD over whatever the world drew last: the camera moved by the player's keys until the
// view is all ground (the terrain's textured patches the world's last draw), and the HUD's
// buttons still drawn as they were over the first view, pixel for pixel within a rounding; and
// the labels below the band on the HUD's own backdrop; and what stands behind the band keeps its
// hue.
#include "tests/ui/Menus/HudFixture.h"

#include "I3d/Camera.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Primitives.h"
#include "I3d/StateCache.h"
#include "tests/venue/VenuePixels.h"
#include "ui/Ctl3Draw.h"
#include "ui/StaticGraphic.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

// The HUD's Menu, Equipment, Reports and Help: opaque pictures, so what the world draws behind
// them does not show in their pixels (Start flashes on its own).
std::vector<const Ctl3Base*> Buttons(MenuGameRunning* hud) {
    std::vector<const Ctl3Base*> out;
    for (int id : {HUD_MENU, HUD_EQUIPMENT, HUD_REPORTS, HUD_HELP})
        if (const Ctl3Base* b = hud->FindCtl(id)) out.push_back(b);
    return out;
}

// How many of the button's pixels (inside its border) differ from the first view's.
int Changed(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after,
            const Ctl3Base* b) {
    int changed = 0;
    for (int y = int(b->rect.top) + 2; y < int(b->rect.bottom) - 2; ++y)
        for (int x = int(b->rect.left) + 2; x < int(b->rect.right) - 2; ++x) {
            const size_t at = size_t(y) * kVenueW + size_t(x);
            if (at < before.size() && at < after.size())
                changed += PixelDiff(before[at], after[at]) > 24;
        }
    return changed;
}

} // namespace

TEST_F(HudTest, TheButtonsAreDrawnWholeWhateverTheWorldDrewBeforeThem) {
    StartHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(HidePointer());
    Step(2);
    const std::vector<const Ctl3Base*> buttons = Buttons(hud);
    ASSERT_EQ(buttons.size(), 4u) << "the HUD's Menu, Equipment, Reports and Help";
    const std::vector<uint32_t> first = ReadPixels();

    // As the player did: R held (in to the ground), then S held (back along it), then F held
    // (out again). Views of little but ground leave the terrain's texture states the world's
    // last.
    struct Move {
        const char* name;
        SDL_Scancode key;
        int frames;
    };
    const Move moves[] = {{"R held 1.5 s", SDL_SCANCODE_R, 75},
                          {"then S held 1.5 s", SDL_SCANCODE_S, 75},
                          {"then F held 3 s", SDL_SCANCODE_F, 150}};
    for (const Move& m : moves) {
        Key(m.key, true);
        Step(m.frames);
        Key(m.key, false);
        Step(2);
        const std::vector<uint32_t> now = ReadPixels();
        for (const Ctl3Base* b : buttons) {
            const int area =
                int(b->rect.right - b->rect.left - 4) * int(b->rect.bottom - b->rect.top - 4);
            EXPECT_LT(Changed(first, now, b), area / 50)
                << m.name << ": the button \"" << b->name << "\" at (" << b->rect.left << ", "
                << b->rect.top << ") is not drawn as it was: a state the world's draw left behind "
                << "reached the 2D pass";
        }
    }

    // Whatever the camera shows, the world's last draw may leave any state: here a quarter-size
    // texture matrix on stage 0 (as a terrain patch leaves it), wireframe and fog.
    Key(SDL_SCANCODE_W, true);
    Step(150);
    Key(SDL_SCANCODE_W, false);
    Step(2);
    const std::vector<uint32_t> back = ReadPixels();
    auto* last = static_cast<DrawProbe*>(
        EntCreateChild("DrawProbe", EntTreeFindName(app.GetRoot(), "World")));
    ASSERT_NE(last, nullptr);
    last->draw = [] {
        Mat4 tile;
        Mat4Identity(&tile);
        tile.m[0] = tile.m[5] = 0.25f;
        tile.m[8] = tile.m[9] = 0.5f;
        I3dSetTexMatrix(0, &tile);
        D3dSetTexTransformFlags(0, D3DTTFF_COUNT3);
        D3dSetFillMode(D3DFILL_WIREFRAME);
        D3dSetFogEnable(1);
    };
    Step(2);
    const std::vector<uint32_t> now = ReadPixels();
    for (const Ctl3Base* b : buttons)
        EXPECT_EQ(Changed(back, now, b), 0) << "after a world that left its states: the button \""
                                            << b->name << "\" is not drawn as it was";
}

// The speed boxes and Show Grid stand below the band, over the world: their labels stand on a
// piece of the HUD's backdrop, so the grid's white lines do not cross the words.
TEST_F(HudTest, TheSpeedBoxesLabelsStandOnTheBackdrop) {
    StartHud();
    ASSERT_NE(hud, nullptr);
    Step();
    for (int id : {HUD_SPEED_HALF, HUD_SPEED_1X, HUD_SPEED_2X, HUD_SPEED_8X, HUD_SHOW_GRID}) {
        const Ctl3Base* box = hud->FindCtl(id);
        ASSERT_NE(box, nullptr);
        ASSERT_GT(box->rect.right, box->rect.left + 40.0f) << "the box's label: " << id;
        // Each corner of the box and its label on the backdrop (the band's or the piece's).
        const auto backed = [this](float x, float y) {
            for (EntNode* c = hud->node->firstChild; c; c = c->next) {
                auto* g = dynamic_cast<StaticGraphic*>(c->object);
                if (g && g->visible && g->slot >= 0 &&
                    std::strstr(g->textureName, "ZobHudBackground") && g->rect.left <= x &&
                    x <= g->rect.right && g->rect.top <= y && y <= g->rect.bottom)
                    return true;
            }
            return false;
        };
        const Ctl3Rect& r = box->rect;
        EXPECT_TRUE(backed(r.left, r.top) && backed(r.right, r.top) && backed(r.left, r.bottom) &&
                    backed(r.right, r.bottom))
            << "the label of box " << id << " stands over the world";
    }
}

// The HUD's backdrop is drawn three-quarters opaque over the world: what stands behind it keeps
// its hue (a red canopy seen through the panels' green read as the ground's brown).
TEST_F(HudTest, WhatStandsBehindTheHudsBackdropKeepsItsHue) {
    StartHud();
    ASSERT_NE(hud, nullptr);
    ASSERT_TRUE(HidePointer());
    Step(2);
    // A point of the band where only the backdrop stands: inside it, outside every other shown
    // control.
    const Ctl3Base* band = nullptr;
    std::vector<const Ctl3Base*> others;
    for (EntNode* n = hud->node->firstChild; n; n = n->next) {
        const auto* c = dynamic_cast<const Ctl3Base*>(n->object);
        if (!c || !c->visible || n->deleteCount != 0) continue;
        others.push_back(c);
        // The widest of the pictures named so (the patrons' icon has a backdrop of its own).
        if (std::strcmp(c->name, "Background") == 0 &&
            (!band || c->rect.right - c->rect.left > band->rect.right - band->rect.left))
            band = c;
    }
    ASSERT_NE(band, nullptr) << "the HUD shows no backdrop";
    others.erase(std::find(others.begin(), others.end(), band));
    int px = -1, py = -1;
    for (int y = int(band->rect.bottom) - 12; y > int(band->rect.top) + 8 && px < 0; y -= 4)
        for (int x = int(band->rect.right) - 12; x > int(band->rect.left) + 8 && px < 0; x -= 4) {
            bool free = true;
            for (const Ctl3Base* c : others)
                free = free && (x < c->rect.left - 6 || x > c->rect.right + 6 ||
                                y < c->rect.top - 6 || y > c->rect.bottom + 6);
            if (free) px = x, py = y;
        }
    ASSERT_GE(px, 0) << "no point of the band is the backdrop's alone";

    // A ride's red and the meadow's green drawn over the world and before the HUD: the first of
    // the menus, the others linked again after it in their order.
    ENTBASE* menus = app.GetMenus();
    auto* behind = static_cast<DrawProbe*>(EntCreateChild("DrawProbe", menus));
    ASSERT_NE(behind, nullptr);
    std::vector<ENTBASE*> after;
    for (EntNode* n = menus->node->firstChild; n; n = n->next)
        if (n->object != behind) after.push_back(n->object);
    for (ENTBASE* e : after)
        ASSERT_EQ(EntLinkUnder(e, menus), 0);
    const auto seen = [&](uint32_t colour) {
        behind->draw = [&, colour] {
            Ctl3Set2DStates(-1, colour);
            I3dDrawQuad(float(px) - 8.0f, float(py) - 8.0f, float(px) + 8.0f, float(py) + 8.0f, 0);
        };
        Step(2);
        return PixelAt(ReadPixels(), px, py);
    };
    const uint32_t red = seen(0xFFE63C3Cu), green = seen(0xFF5A8250u);
    EXPECT_GT(Red(red), Green(red) + 20) << "red turns brown under the HUD";
    EXPECT_GT(Green(green), Red(green)) << "green loses its hue under the HUD";
}
