// The terrain entity's side of the drawing: message 112, the pick test, the ambient around the
// draw and the tiles' keys and references.
#include "I3d/Camera.h"
#include "I3d/StateCache.h"
#include "I3d/Textures.h"
#include "tests/world/TerrainFixture.h"
#include "world/TerrainDraw.h"

#include <filesystem>

namespace {

class TerrainEntityDraw : public TerrainFixture {
  protected:
    // Loads a terrain whose settings name no map, so its ground is the flat fallback at height 28.
    Terrain2* Flat() { return Load("tileWidth=64\ntileHeight=64\n"); }
};

TEST_F(TerrainEntityDraw, RayQueryMessageSetsTheResultOnlyOnAHit) {
    Terrain2* t = Flat(); // flat at 28
    EntRayQuery q{};
    q.origin = {20.0f, 50.0f, 20.0f};
    q.direction = {0.0f, -1.0f, 0.0f};
    q.kind = ENT_RAY_QUERY_RAY;
    // A ray straight down from height 50 at (20, 20) meets the flat ground, so the message answers
    // 1 and points the result at the terrain's node.
    EXPECT_EQ(t->Dispatch(ENT_MSG_RAY_QUERY, 0, intptr_t(&q), 0), 1);
    EXPECT_EQ(q.result, t->node);

    // A segment starting outside the grid answers -1 from the test: no hit, no result.
    q = EntRayQuery{};
    q.origin = {-20.0f, 50.0f, 20.0f};
    q.end = {20.0f, 0.0f, 20.0f};
    q.kind = ENT_RAY_QUERY_SEGMENT;
    t->Dispatch(ENT_MSG_RAY_QUERY, 0, intptr_t(&q), 0);
    EXPECT_EQ(q.result, nullptr);

    // An unknown query kind answers -1, and a null query pointer answers 0.
    q.kind = 5;
    EXPECT_EQ(t->Dispatch(ENT_MSG_RAY_QUERY, 0, intptr_t(&q), 0), -1);
    EXPECT_EQ(t->Dispatch(ENT_MSG_RAY_QUERY, 0, 0, 0), 0);
}

TEST_F(TerrainEntityDraw, PickTestKeepsTheNearestHit) {
    Terrain2* t = Flat();
    const uint32_t flags = t->GetClassFlags();
    // Starting from 48 and looking straight down, the ray meets the ground at 28, a distance of
    // 20. That is under the 1000000 starting bound, so the terrain becomes the best hit.
    PickQuery q{{20.0f, 48.0f, 20.0f}, {0.0f, -1.0f, 0.0f}, nullptr, 1000000.0f};
    // Class flag bit 1 gates picking: with it cleared, the test reports no hit.
    t->SetClassFlags(flags & ~1u);
    EXPECT_FALSE(t->PickTest(&q));
    t->SetClassFlags(flags | 1u);
    EXPECT_TRUE(t->PickTest(&q));
    EXPECT_EQ(q.best, t);
    EXPECT_NEAR(q.bestDistance, 20.0f, 1e-3f);
    // A previous best at distance 5 is nearer than this 20-unit hit, so the test fails and leaves
    // best as it was.
    q.bestDistance = 5.0f;
    q.best = nullptr;
    EXPECT_FALSE(t->PickTest(&q)) << "something nearer was picked before";
    EXPECT_EQ(q.best, nullptr);
    t->SetClassFlags(flags);
}

TEST_F(TerrainEntityDraw, FullAmbientIsRestoredAfterTheDraw) {
    StartRecordingDevice();
    Terrain2* t = Flat();
    const uint32_t flags = t->GetClassFlags();
    // Bit 2 enables the pre-draw. With fullAmbient set, DrawPre writes a full-white ambient render
    // state once, then restores the earlier 0.25, 0.5, 0 ambient.
    t->SetClassFlags(flags | 2u);
    t->fullAmbient = 1;
    D3dSetAmbient(0.25f, 0.5f, 0.0f);
    Log().Clear();
    EXPECT_EQ(t->DrawPre(), 1);
    float after[3];
    D3dGetAmbient(after);
    EXPECT_NEAR(after[0], 0.25f, 1e-2f);
    EXPECT_NEAR(after[1], 0.5f, 1e-2f);
    EXPECT_EQ(Log().Count("SetRenderState", {D3DRS_AMBIENT, 0xFFFFFFFFu}), 1);
    // With bit 2 cleared, DrawPre does nothing and answers 0.
    t->SetClassFlags(flags & ~2u);
    EXPECT_EQ(t->DrawPre(), 0);
    t->SetClassFlags(flags);
}

// Two venues' tiles share their titles: each gets its own, and both are given back.
TEST_F(TerrainEntityDraw, TilesAreKeyedByPathAndReleased) {
    StartRecordingDevice();
    ASSERT_EQ(I3dTexTableAlloc(32), 0);
    for (const char* venue : {"A", "B"}) {
        std::filesystem::create_directories(dir / venue);
        // Both venues hold a tile under the same file name, so only the folder tells them apart.
        const std::string file = dir / (std::string(venue) + "/DefaultTex00x00.tga");
        I3dImage* img = ImgAlloc(8, 8, IMG_A8R8G8B8);
        ASSERT_EQ(ImgSaveTga(img, file.c_str(), nullptr), 0);
        ImgFree(img);
    }
    const std::string a = dir / "A/Default", b = dir / "B/Default";
    Terrain2* ta = Load("tileWidth=128\ntileHeight=128\nterrainTexPath=" + a + "\n", "TA");
    Terrain2* tb = Load("tileWidth=128\ntileHeight=128\nterrainTexPath=" + b + "\n", "TB");
    // Slots are keyed by the full path, so the two terrains get different slots even though their
    // tile titles match. All 16 patches of each terrain share their terrain's slot.
    const int slotA = ta->terrain->patches[0].tileTexture;
    const int slotB = tb->terrain->patches[0].tileTexture;
    EXPECT_GE(slotA, 0);
    EXPECT_GE(slotB, 0);
    EXPECT_NE(slotA, slotB);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(ta->terrain->patches[i].tileTexture, slotA);
        EXPECT_EQ(tb->terrain->patches[i].tileTexture, slotB);
    }
    EntDestroyTree(ta);
    EntDestroyTree(tb);
    // Once both trees are destroyed, neither path and not even the bare lower-case title finds a
    // slot.
    EXPECT_EQ(I3dTexFind((a + "Tex00x00.dds").c_str()), -1);
    EXPECT_EQ(I3dTexFind((b + "Tex00x00.dds").c_str()), -1);
    EXPECT_EQ(I3dTexFind("defaulttex00x00"), -1);
    // Each of the 16 patches held its own reference: every one was given back.
    for (int i = 0; i < I3dTexCount(); ++i)
        EXPECT_EQ(I3dTexGetSlot(i)->count, 0)
            << "slot " << i << " (" << I3dTexGetSlot(i)->name << ") is still held";
}

} // namespace
