// The default venue's management camera as a player drives it: input through the game's own
// dispatch over its frame clock, from the first view to the widest zoom, keys, clicks and drags.
#include "engine/EntCodes.h"
#include "engine/EntTree.h"
#include "engine/Input/SlInput.h"
#include "engine/Input/SlScanCodes.h"
#include "tests/venue/VenueFixture.h"
#include "world/CameraDesc.h"
#include "world/CameraVantor1.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr float kCell = 2.0f; // the venue's grid cells
constexpr int kSettle = 30;   // frames (1 s) in which the springs come to rest

class VenueCameraTest : public VenueTest {
  protected:
    void SetUp() override {
        VenueTest::SetUp();
        if (HasFatalFailure()) return;
        StartGame();
        ASSERT_TRUE(venue.Load(0, MTGAME_SANDBOX));
        cam = static_cast<CameraVantor1*>(EntTreeFindName(app.world.Get(), "Camera2"));
        ASSERT_NE(cam, nullptr);
        ASSERT_EQ(app.keyboardEntity.Get(), cam);
        Frames(kSettle);
    }
    // Whether the ground point (x, z) is inside the camera's view.
    bool Sees(float x, float z) {
        CameraDesc desc = {};
        cam->GetCamera(&desc);
        const float* m = desc.view.m;
        const float y = cam->targetPoint.y;
        const float vx = x * m[0] + y * m[4] + z * m[8] + m[12];
        const float vy = x * m[1] + y * m[5] + z * m[9] + m[13];
        const float vz = x * m[2] + y * m[6] + z * m[10] + m[14];
        const float half = std::tan(desc.fov * 0.5f);
        return vz > 0.0f && std::fabs(vy) <= vz * half && std::fabs(vx) <= vz * half * 4.0f / 3.0f;
    }
    bool SeesTheWholeGrid() {
        return Sees(cam->minX, cam->minZ) && Sees(cam->maxX, cam->minZ) &&
               Sees(cam->minX, cam->maxZ) && Sees(cam->maxX, cam->maxZ);
    }
    float GroundUnderEye() {
        float h = NAN;
        ENTBASE* terrain = EntTreeFindName(app.world.Get(), "Terrain");
        if (terrain)
            terrain->Dispatch(ENT_MSG_GROUND_HEIGHT, 0, reinterpret_cast<intptr_t>(&cam->pos),
                              reinterpret_cast<intptr_t>(&h));
        return h;
    }
    // A key held over `frames` of the game's frames.
    void Hold(int scanCode, int frames) {
        SlPostEvent(SL_KEYDOWN, scanCode, 0);
        Frames(frames);
        SlPostEvent(SL_KEYUP, scanCode, 0);
        Frames(1);
    }

    CameraVantor1* cam = nullptr;
};

TEST_F(VenueCameraTest, TheFirstViewShowsTheMidwayAndTheWidestZoomTheWholeGrid) {
    const float middleX = (cam->minX + cam->maxX) * 0.5f, middleZ = (cam->minZ + cam->maxZ) * 0.5f;
    EXPECT_TRUE(Sees(middleX, middleZ));
    const float height = cam->pos.y - GroundUnderEye();
    EXPECT_GT(height, 60.0f) << "a first view from a few units up sees a blur of ground";
    EXPECT_LT(height, 400.0f);
    EXPECT_TRUE(SeesTheWholeGrid()) << "from a distance of " << cam->distance;

    // In with the wheel, then all the way out again, also turned half a quarter.
    for (int i = 0; i < 10; ++i) {
        SlPostEvent(SL_MOUSEWHEEL, 120, 0);
        Frames(1);
    }
    EXPECT_FALSE(SeesTheWholeGrid()) << "ten notches in did not zoom";
    for (int i = 0; i < 40; ++i) {
        SlPostEvent(SL_MOUSEWHEEL, -120, 0);
        Frames(1);
    }
    Hold(DIK_E, 16); // about 0.8 radians
    Frames(kSettle);
    EXPECT_TRUE(SeesTheWholeGrid())
        << "the widest zoom, " << cam->distance << ", turned " << cam->yaw;
}

TEST_F(VenueCameraTest, KeysAtTheWidestZoomMoveAboutACellATenthOfASecond) {
    const float x0 = cam->targetPoint.x, z0 = cam->targetPoint.z;
    Hold(DIK_D, 3); // over three frames of 33 ms
    EXPECT_NEAR(cam->targetPoint.x - x0, kCell, 0.25f * kCell);
    Hold(DIK_W, 3); // the view's ground direction, cos(pitch) of it
    EXPECT_NEAR(cam->targetPoint.z - z0, kCell * std::cos(cam->pitch), 0.25f * kCell);
}

TEST_F(VenueCameraTest, AClickWithoutADragStaysAndAVerticalMiddleDragOnlyTilts) {
    // The hand arrives at the point and presses in the same frame, trembles and lets go.
    const VECTOR3 before = cam->targetPoint;
    SlPostEvent(SL_MOUSEMOVE, 40, -25);
    SlPostEvent(SL_MOUSE1DOWN, 0, 0);
    Frames(2);
    SlPostEvent(SL_MOUSEMOVE, 2, -1);
    Frames(2);
    SlPostEvent(SL_MOUSE1UP, 0, 0);
    Frames(kSettle);
    EXPECT_EQ(cam->targetPoint.x, before.x) << "a right click panned the view";
    EXPECT_EQ(cam->targetPoint.z, before.z);

    const float yaw = cam->yaw, pitch = cam->pitch;
    SlPostEvent(SL_MOUSEMOVE, 30, 0);
    SlPostEvent(SL_MOUSE2DOWN, 0, 0);
    Frames(1);
    for (int i = 0; i < 5; ++i) {
        SlPostEvent(SL_MOUSEMOVE, 0, 6);
        Frames(1);
    }
    SlPostEvent(SL_MOUSE2UP, 0, 0);
    Frames(kSettle);
    EXPECT_EQ(cam->yaw, yaw) << "a vertical middle drag turned the view";
    EXPECT_NE(cam->pitch, pitch);
}

TEST_F(VenueCameraTest, ZoomedInAndBackedOffTheEyeStaysWellAboveTheGround) {
    Hold(DIK_R, 45); // for 1.5 s
    Hold(DIK_S, 45); // for 1.5 s
    Frames(kSettle);
    EXPECT_GT(cam->pos.y - GroundUnderEye(), 5.0f) << "zoomed to " << cam->distance;
    // Tilted towards the horizon as far as it goes, too.
    SlPostEvent(SL_MOUSE2DOWN, 0, 0);
    for (int i = 0; i < 10; ++i) {
        SlPostEvent(SL_MOUSEMOVE, 0, -40);
        Frames(1);
    }
    SlPostEvent(SL_MOUSE2UP, 0, 0);
    Frames(kSettle);
    EXPECT_GT(cam->pos.y - GroundUnderEye(), 5.0f) << "tilted to " << cam->pitch;
}

} // namespace
