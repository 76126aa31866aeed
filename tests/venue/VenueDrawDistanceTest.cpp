// How far the game draws what stands on the grounds, in the frame the application renders: from
// the first view, the widest, every placed attraction shows, the smallest in the far corners
// too; zoomed with the wheel to the middle of the camera's range, patrons anywhere in the view
// show with the default Patron Visibility.
#include "engine/EntTree.h"
#include "engine/Input/SlInput.h"
#include "engine/Random.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/GameGrid.h"
#include "game/Ents/Rube1.h"
#include "game/MtGame.h"
#include "game/Prefs.h"
#include "platform/d3d8/D3d8.h"
#include "tests/support/TexturedQuad.h"
#include "tests/venue/VenueFixture.h"
#include "tests/venue/VenuePixels.h"
#include "world/CameraVantor1.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int kSettle = 30; // frames (1 s) in which the camera's springs come to rest

class VenueDrawDistance : public VenueTest {
  protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (HasFatalFailure()) return;
        StartGame();
        ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
        // Patron Visibility as a first start has it.
        const Prefs defaults;
        venue.Game()->prefs.patronVisDist = defaults.patronVisDist;
        MtGameApplyPrefs(venue.Game());
        cam = static_cast<CameraVantor1*>(EntTreeFindName(app.world.Get(), "Camera2"));
        ASSERT_NE(cam, nullptr);
        grid = static_cast<GameGrid*>(EntTreeFindType(app.world.Get(), "GameGrid"));
        ASSERT_NE(grid, nullptr);
    }
    // One application render, with the pixels it left.
    std::vector<uint32_t> Rendered() {
        app.Render();
        return TexQuadReadBack(D3dDevice());
    }
    // The pixels of the window round `at`, `half` pixels each way, that differ by 30 levels
    // between two frames; -1 when `at` is not on the screen.
    int ChangedAround(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b,
                      const VECTOR3& at, int half) {
        float px = 0, py = 0;
        if (!VenueProject(cam, at, &px, &py)) return -1;
        if (px < half || py < half || px >= kVenueW - half || py >= kVenueH - half) return -1;
        int changed = 0;
        for (int y = int(py) - half; y < int(py) + half; ++y)
            for (int x = int(px) - half; x < int(px) + half; ++x)
                changed += PixelDiff(a[size_t(y) * kVenueW + size_t(x)],
                                     b[size_t(y) * kVenueW + size_t(x)]) >= 30;
        return changed;
    }
    CameraVantor1* cam = nullptr;
    GameGrid* grid = nullptr;
};

TEST_F(VenueDrawDistance, TheFirstViewDrawsEveryPlacedAttractionAndAMiddleZoomThePatrons) {
    venue.Speed(0.0f);
    Frames(kSettle);
    ASSERT_EQ(cam->distance, cam->maxZoom) << "the first view is the widest";

    // A trash can, a ticket booth, a soda stand and the Hammer Spin, in the corners of the grid
    // farthest from the eye and in the middle.
    struct Spot {
        int type;
        float x, z;
    };
    const float x0 = cam->minX, x1 = cam->maxX, z0 = cam->minZ, z1 = cam->maxZ;
    const Spot spots[] = {{12, x0 + 10, z1 - 10}, {12, x1 - 10, z1 - 10},
                          {23, x0 + 24, z1 - 12}, {0, x1 - 24, z1 - 12},
                          {14, x1 - 50, z1 - 20}, {12, (x0 + x1) * 0.5f - 20, (z0 + z1) * 0.5f}};
    std::vector<AttrBase*> placed;
    for (const Spot& s : spots) {
        int cx = 0, cz = 0;
        VenueDriver::CellAt(grid, s.x, s.z, &cx, &cz);
        AttrBase* attr = venue.Place(s.type, cx, cz);
        ASSERT_NE(attr, nullptr) << "type " << s.type << " at " << s.x << ", " << s.z;
        attr->icon.cell = INFOICON_OFF;
        placed.push_back(attr);
    }
    Frames(2);
    const uint32_t attrFlags = placed[0]->GetClassFlags();
    const std::vector<uint32_t> seen = Rendered();
    placed[0]->SetClassFlags(attrFlags & ~ENT_CLASS_DRAW);
    const std::vector<uint32_t> hidden = Rendered();
    placed[0]->SetClassFlags(attrFlags);
    for (size_t i = 0; i < placed.size(); ++i) {
        const VECTOR3 at = *placed[i]->GetPos();
        const int changed = ChangedAround(seen, hidden, {at.x, at.y + 0.5f, at.z}, 8);
        std::printf("type %i at %.0f, %.0f: %i pixels drawn\n", spots[i].type, at.x, at.z, changed);
        EXPECT_GE(changed, 2) << "type " << spots[i].type << " at " << at.x << ", " << at.z
                              << " is not drawn from " << cam->distance;
    }

    // Zoomed to the middle of the camera's range; patrons in the far part of the view, before
    // the attractions.
    const int notches = int((cam->maxZoom - cam->minZoom) * 0.5f / (cam->zoomRate * 120.0f) + 0.5f);
    for (int i = 0; i < notches; ++i) {
        SlPostEvent(SL_MOUSEWHEEL, 120, 0);
        Frames(1);
    }
    ENTBASE* gen = EntTreeFindType(app.world.Get(), "RubeGen");
    ASSERT_NE(gen, nullptr);
    CrtSrand(77);
    for (int i = 0; i < 16; ++i)
        if (auto* p = dynamic_cast<Rube1*>(EntCreateChild("Rube1", gen))) {
            p->pos = {x0 + 20.0f + RandFloat(x1 - x0 - 40.0f), 0.0f, z1 - 50.0f + RandFloat(20.0f)};
            p->Start();
        }
    Frames(kSettle);
    std::printf("middle zoom: %.0f of %.0f to %.0f\n", cam->distance, cam->minZoom, cam->maxZoom);
    for (int i = 0; i < RubeLiveCount(); ++i)
        RubeLiveAt(i)->icon.cell = INFOICON_OFF;
    ASSERT_GT(RubeLiveCount(), 0);
    const uint32_t rubeFlags = RubeLiveAt(0)->GetClassFlags();
    const std::vector<uint32_t> crowd = Rendered();
    RubeLiveAt(0)->SetClassFlags(rubeFlags & ~ENT_CLASS_DRAW);
    const std::vector<uint32_t> empty = Rendered();
    RubeLiveAt(0)->SetClassFlags(rubeFlags);
    int onScreen = 0, shown = 0;
    for (int i = 0; i < RubeLiveCount(); ++i) {
        Rube1* p = RubeLiveAt(i);
        const int changed =
            ChangedAround(crowd, empty, {p->pos.x, p->pos.y + p->height * 0.5f, p->pos.z}, 3);
        if (changed < 0) continue;
        ++onScreen;
        shown += changed >= 1; // a few pixels high from this far
    }
    std::printf("patrons: %i of %i on screen drawn\n", shown, onScreen);
    ASSERT_GE(onScreen, 8) << "the patrons are not in view";
    // One may stand behind another.
    EXPECT_GE(shown + 2, onScreen) << "patrons in view are not drawn";
}

} // namespace
