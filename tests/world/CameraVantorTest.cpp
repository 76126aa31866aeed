// The management camera against the real entity tree: fitting to the grid, keys, mouse, pad,
// fly-to and the view, real-time stepping, held input that loses its release, and bad values.
#include "I3d/Math/Pick.h"
#include "engine/DebugLog.h"
#include "engine/EntCodes.h"
#include "engine/EntQueries.h"
#include "engine/Input/SlScanCodes.h"
#include "engine/PropDb.h"
#include "engine/PropFields.h"
#include "engine/WorldClass.h"
#include "tests/support/TestSupport.h"
#include "tests/world/CameraVantorFixture.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The camera's starting pitch, π/4 radians.
constexpr float kQuarterPi = 0.785398f;

// Answers every height query with `height`.
class FlatTerrain : public ENTBASE {
  public:
    // Ground-height queries get 5 written through the float pointer in c and return 1; every other
    // message goes to the base class.
    intptr_t Dispatch(int message, intptr_t a, intptr_t b, intptr_t c) override {
        if (message != ENT_MSG_GROUND_HEIGHT) return ENTBASE::Dispatch(message, a, b, c);
        *reinterpret_cast<float*>(c) = 5.0f;
        return 1;
    }
};
const WorldClassDef kFlat = {"FlatTerrain", nullptr, WorldMake<FlatTerrain>, nullptr};
intptr_t FlatProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kFlat, n, m, a, b, c);
}

// A pickable box standing on the ground, as a placed attraction's is.
class Tower : public Ent3dBase {
  public:
    // Reports only the pickable flag, which the camera checks before it keeps its eye out of a
    // model's box.
    uint32_t GetClassFlags() override { return ENT_CLASS_PICKABLE; }
};
const WorldClassDef kTower = {"Tower", nullptr, WorldMake<Tower>, nullptr};
intptr_t TowerProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kTower, n, m, a, b, c);
}

// The camera's entity under a class of its own, which hands over no fly-to hook.
const WorldClassDef kStandIn = {"StandInVantor", nullptr, WorldMake<CameraVantor1>, nullptr};
// Makes a CameraVantor1 through a class procedure that is not the camera's own, so the fly-to hook
// is never installed for it.
intptr_t StandInProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kStandIn, n, m, a, b, c);
}

// ---- start ----

TEST_F(CameraVantorTest, TableRowsInOrderAndTheCreatedState) {
    CameraVantor1* cam = AddCamera();
    std::string rows;
    // Builds a space-separated list of the property fields in the order the class table links
    // them.
    for (PropField* f = cam->classDb->first; f; f = f->next)
        rows += std::string(rows.empty() ? "" : " ") + f->name;
    EXPECT_EQ(rows, "name pos minPitch maxPitch minZoom maxZoom fov mouseEnabled trackRate yawRate "
                    "tiltRate zoomRate minX maxX minZ maxZ scrollSpeedX scrollSpeedZ "
                    "scrollZonePct edgeScrollEnable");
    EXPECT_EQ(static_cast<PropFieldString*>(cam->classDb->first)->def, "!")
        << "a camera without a name in its file is named \"!\", as every camera is";
    EXPECT_FLOAT_EQ(cam->pitch, kQuarterPi);
    EXPECT_EQ(cam->distance, 40.0f);
    // 512 and 384 are the middle of the 1024 x 768 device.
    EXPECT_EQ(cam->mouseX, 512.0f) << "the pointer must start away from the edge zones";
    EXPECT_EQ(cam->mouseY, 384.0f);
}

TEST_F(CameraVantorTest, StartFitsTheGridAndTheEyeSettlesAboveItsCentre) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    // A default grid at 384 spans 256 units, so the bounds run from 384 to 640 and the target
    // starts at the middle, 512.
    EXPECT_EQ(cam->minX, 384.0f);
    EXPECT_EQ(cam->maxX, 640.0f);
    EXPECT_EQ(cam->minZ, 384.0f);
    EXPECT_EQ(cam->maxZ, 640.0f);
    EXPECT_EQ(cam->targetPoint.x, 512.0f);
    EXPECT_EQ(cam->targetPoint.z, 512.0f);
    EXPECT_EQ(cam->distance, cam->maxZoom) << "the first view over a grid is the widest";
    // Sixty frames of 16 ms let the smoothed eye settle on its goal.
    Run(cam, 0.016f, 60);
    EXPECT_NEAR(cam->pos.x, 512.0f, 0.01f);
    // At pitch π/4 the expected 70.71 is 100 × sin(π/4), a widest distance of 100, and z is 512 −
    // 100 × cos(π/4) = 441.29.
    EXPECT_NEAR(cam->pos.y, 70.71f, 0.01f) << "a positive pitch looks down: the eye stands above";
    EXPECT_NEAR(cam->pos.z, 441.29f, 0.01f) << "yaw 0 looks along +z: the eye stands behind";
}

TEST_F(CameraVantorTest, WithoutAGridTheBoundsStayAndOnTerrainTheTargetTakesTheGridHeight) {
    CameraVantor1* alone = AddCamera();
    // With no grid the default bounds stay and the target stays at the origin.
    EXPECT_EQ(alone->minX, 384.0f);
    EXPECT_EQ(alone->maxZ, 640.0f);
    EXPECT_EQ(alone->targetPoint.x, 0.0f);
    EXPECT_EQ(alone->targetPoint.z, 0.0f);
    EntDestroyTree(alone);

    // Every height query to this terrain answers 5, so the target's y is expected to take that
    // value.
    ASSERT_EQ(EntCreateClass(FlatProc, 0, 0), 0);
    Make("FlatTerrain", world, "Terrain");
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    EXPECT_EQ(cam->targetPoint.y, 5.0f) << "the grid stands on the terrain and the camera on it";
}

TEST_F(CameraVantorTest, AGridListedAfterTheCameraStillGivesItsBounds) {
    auto* grid = Make<GameGrid>("GameGrid", world, "GameGrid");
    grid->pos = VECTOR3{100.0f, 2.0f, 50.0f};
    // Ten columns and twenty rows of 2-unit cells span x 100 to 120 and z 50 to 90, so the centre
    // is at z 70.
    grid->gridCols = 10;
    grid->gridRows = 20;
    CameraVantor1* cam = AddCamera(); // started before the grid has built its cells
    EXPECT_EQ(cam->minX, 100.0f);
    EXPECT_EQ(cam->maxX, 120.0f);
    EXPECT_EQ(cam->maxZ, 90.0f) << "an unbuilt grid collapsed the bounds to its empty size";
    EXPECT_EQ(cam->targetPoint.z, 70.0f);

    EntDestroyTree(cam);
    // An infinite x must make the camera ignore the grid and fall back to the default bounds of
    // 384 to 640.
    grid->pos.x = std::numeric_limits<float>::infinity();
    cam = AddCamera();
    EXPECT_EQ(cam->minX, 384.0f) << "a grid at no finite place must not be taken";
    Run(cam, 0.016f, 2);
    EXPECT_TRUE(std::isfinite(cam->pos.x));
}

// The camera hears the grid's ground by message, as it hears the terrain's height: nothing is
// wired for it, and an entity that is not a grid answers nothing.
TEST_F(CameraVantorTest, TheGridTellsItsGroundByMessageAndTheBoundsFollowItsCells) {
    // At x 10 with 4 columns of 2 units the ground ends at 18; the default rows give z 20 to 276.
    GameGrid* grid = AddGrid(VECTOR3{10.0f, 0.0f, 20.0f});
    grid->gridCols = 4;
    // VarsChanged makes the grid take the new column count before it is asked for its extent.
    grid->VarsChanged();
    EntGridExtent ground{};
    // The extent record is passed by pointer in b; the class procedure returns 1 when it fills it.
    ASSERT_EQ(EcGameGridProc(grid->node, ENT_MSG_GRID_EXTENT, 0, (intptr_t)&ground, 0), 1);
    EXPECT_EQ(ground.x1, 18.0f);
    EXPECT_EQ(grid->Dispatch(ENT_MSG_GRID_EXTENT, 0, 0, 0), 0) << "no record: no answer";
    // World is a plain EntNull, so it returns 0 and leaves the record as it was.
    EXPECT_EQ(world->Dispatch(ENT_MSG_GRID_EXTENT, 0, (intptr_t)&ground, 0), 0);

    CameraVantor1* cam = AddCamera();
    EXPECT_EQ(cam->minX, 10.0f);
    EXPECT_EQ(cam->maxX, 18.0f) << "the bounds are the cells in force";
    EXPECT_EQ(cam->maxZ, 276.0f);
}

// ---- keys ----

TEST_F(CameraVantorTest, KeysMoveTurnAndZoomAtTheirRates) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->distance = 40.0f;
    Send(cam, SL_KEYDOWN, DIK_W);
    // One second of W at 20 units a second, times cos(π/4) ≈ 0.707 along the ground, moves the
    // target about 14.14 in z.
    Run(cam, 0.01f, 100);
    EXPECT_NEAR(cam->targetPoint.z, 512.0f + 14.14f, 0.2f)
        << "ten cells of 2 a second along the camera's z axis, whose ground part is cos(pitch)";
    EXPECT_EQ(cam->targetPoint.y, 0.0f);
    Send(cam, SL_KEYUP, DIK_W);
    Send(cam, SL_KEYDOWN, DIK_S);
    Run(cam, 0.01f, 100);
    // The tolerance is wider than for the forward move because the target comes back to within 0.6
    // of 512.
    EXPECT_NEAR(cam->targetPoint.z, 512.0f, 0.6f);
    Send(cam, SL_KEYUP, DIK_S);

    Send(cam, SL_KEYDOWN, DIK_D);
    // D for 0.25 s moves the target 5 units, 20 units a second straight along x.
    Run(cam, 0.25f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 517.0f, 1e-3f);
    Send(cam, SL_KEYUP, DIK_D);
    Send(cam, SL_KEYDOWN, DIK_A);
    Run(cam, 0.25f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 512.0f, 1e-3f);
    Send(cam, SL_KEYUP, DIK_A);

    Send(cam, SL_KEYDOWN, DIK_Q);
    Run(cam, 0.5f, 1);
    // Q for 0.5 s turns the yaw to −0.75, so the turn rate is 1.5 radians a second.
    EXPECT_NEAR(cam->yaw, -0.75f, 1e-5f);
    Send(cam, SL_KEYUP, DIK_Q);
    Send(cam, SL_KEYDOWN, DIK_E);
    Run(cam, 0.5f, 1);
    EXPECT_NEAR(cam->yaw, 0.0f, 1e-5f);
    Send(cam, SL_KEYUP, DIK_E);

    Send(cam, SL_KEYDOWN, DIK_R);
    Run(cam, 0.25f, 1);
    // R for 0.25 s brings the distance from 40 to 25, 60 units a second; F then moves it back out
    // the same amount.
    EXPECT_NEAR(cam->distance, 25.0f, 1e-4f);
    Send(cam, SL_KEYUP, DIK_R);
    Send(cam, SL_KEYDOWN, DIK_F);
    Run(cam, 0.25f, 1);
    EXPECT_NEAR(cam->distance, 40.0f, 1e-4f);
    Send(cam, SL_KEYUP, DIK_F);

    Send(cam, SL_KEYDOWN, 45); // X: not a camera key
    // An out-of-range key code must be ignored like any key the camera does not use.
    Send(cam, SL_KEYDOWN, 0x7FFFFFFF);
    const VECTOR3 before = cam->targetPoint;
    Run(cam, 0.25f, 1);
    EXPECT_EQ(cam->targetPoint.x, before.x);
    EXPECT_EQ(cam->targetPoint.z, before.z);
}

TEST_F(CameraVantorTest, OppositeKeysCancelAndReleasingOneResumesTheOther) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    Send(cam, SL_KEYDOWN, DIK_A);
    // Each opposite pair is held together; their effects cancel, so neither x nor yaw moves.
    Send(cam, SL_KEYDOWN, DIK_D);
    Send(cam, SL_KEYDOWN, DIK_Q);
    Send(cam, SL_KEYDOWN, DIK_E);
    Run(cam, 0.25f, 1);
    EXPECT_EQ(cam->targetPoint.x, 512.0f);
    EXPECT_EQ(cam->yaw, 0.0f);
    Send(cam, SL_KEYUP, DIK_A);
    Run(cam, 0.25f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 517.0f, 1e-3f) << "D still held: the view moves right";
}

// ---- mouse ----

TEST_F(CameraVantorTest, RightDragPansAndMiddleOrBothButtonsRotate) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    // MOUSE1 is the right button; a right-button drag pans.
    Send(cam, SL_MOUSE1DOWN);
    Send(cam, SL_MOUSEMOVE, 10, 0);
    Run(cam, 0.016f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 513.0f, 1e-4f) << "10 counts at trackRate 0.1 is one unit";
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_PAN);
    EXPECT_EQ(host.locked, 1) << "a drag holds the cursor";
    Run(cam, 0.016f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 513.0f, 1e-4f) << "motion is consumed by the update";

    Send(cam, SL_MOUSE0DOWN); // right + left: rotate
    Send(cam, SL_MOUSEMOVE, 0, 10);
    Send(cam, SL_MOUSEMOVE, 0, 10); // replaces, does not add
    Run(cam, 0.016f, 1);
    // Ten counts raise the pitch by 0.1, which is 0.01 radians per count.
    EXPECT_NEAR(cam->pitch, kQuarterPi + 0.1f, 1e-5f);
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_ROTATE);
    EXPECT_NEAR(cam->targetPoint.x, 513.0f, 1e-4f) << "rotating must not pan";
    // A thousand counts would lift the pitch far past the top, so it stops at 1.4.
    Send(cam, SL_MOUSEMOVE, 0, 1000);
    Run(cam, 0.016f, 1);
    EXPECT_FLOAT_EQ(cam->pitch, 1.4f);
    Send(cam, SL_MOUSE0UP);
    Send(cam, SL_MOUSE1UP);

    Send(cam, SL_MOUSE2DOWN);
    Send(cam, SL_MOUSEMOVE, 50, -2000);
    Run(cam, 0.016f, 1);
    // With the middle button, 50 counts turn the yaw by 0.5, and −2000 counts of pitch stop at the
    // lower limit of 0.4.
    EXPECT_NEAR(cam->yaw, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(cam->pitch, 0.4f);
    Send(cam, SL_MOUSE2UP);
    Run(cam, 0.016f, 1);
    EXPECT_EQ(g_cursorFrameIndex, CURSOR_FRAME_POINTER);
    EXPECT_EQ(host.locked, 0) << "released buttons let the cursor go";
}

TEST_F(CameraVantorTest, EdgeZoneIsStrictAndTheWheelReplaces) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    // The zone is 1.5 % of 1024, starting 15.36 pixels from the right edge; a pointer exactly on
    // that line must not scroll.
    Cursor(cam, 1024.0f * (1.0f - 0.015f), 384.0f);
    Run(cam, 0.1f, 1);
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "on the boundary nothing scrolls";
    Cursor(cam, 1024.0f * (1.0f - 0.015f) + 1.0f, 384.0f);
    Run(cam, 0.1f, 1);
    // One pixel inside the zone moves the target 20 units in 0.1 s.
    EXPECT_NEAR(cam->targetPoint.x, 532.0f, 1e-3f);
    Cursor(cam, 512.0f, 0.0f); // top edge: forward
    Run(cam, 0.1f, 1);
    EXPECT_GT(cam->targetPoint.z, 512.0f);
    Cursor(cam, 512.0f, 384.0f);

    cam->distance = 40.0f;
    Send(cam, SL_MOUSEWHEEL, 120);
    Send(cam, SL_MOUSEWHEEL, 120);
    Run(cam, 0.016f, 1);
    // 120 × 0.03 = 3.6 units closer, from 40 to 36.4.
    EXPECT_NEAR(cam->distance, 36.4f, 1e-4f) << "one notch of 120 at zoomRate 0.03; a second "
                                                "event replaces the first";
    // The wheel is consumed by the update, so a second frame adds nothing.
    Run(cam, 0.016f, 1);
    EXPECT_NEAR(cam->distance, 36.4f, 1e-4f);
}

TEST_F(CameraVantorTest, PadMovesTurnsAndZoomsAndItsNumbersAreChecked) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->distance = 40.0f;
    SlPad* pad = SlPadGetState(0);
    pad->lx = 1.0f;
    // In 0.1 s the full left stick moves x by 7 and the full left trigger pushes the distance out
    // by 8; the small right-stick y leaves the pitch alone.
    pad->ry = 0.1f; // inside the dead zone
    pad->button[SL_PAD_LTRIGGER] = 1.0f;
    Run(cam, 0.1f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 519.0f, 1e-3f);
    EXPECT_NEAR(cam->distance, 48.0f, 1e-4f);
    EXPECT_FLOAT_EQ(cam->pitch, kQuarterPi);
    // NaN and infinite axes must be treated as centred, so neither x nor yaw changes.
    pad->lx = std::numeric_limits<float>::quiet_NaN();
    pad->rx = std::numeric_limits<float>::infinity();
    pad->button[SL_PAD_LTRIGGER] = 0.0f;
    Run(cam, 0.1f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 519.0f, 1e-3f) << "a broken axis counts as centred";
    EXPECT_EQ(cam->yaw, 0.0f);
    for (float v : {cam->pos.x, cam->pos.y, cam->pos.z})
        EXPECT_TRUE(std::isfinite(v));
}

// ---- fly-to and view ----

TEST_F(CameraVantorTest, FlyToMovesTheTargetAndResetsTheViewOnlyFromYawAboveMinusOne) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->yaw = 2.0f;
    cam->distance = 70.0f;
    const VECTOR3 spot = {450.0f, 3.0f, 600.0f};
    // A yaw of −1 or less moves only the target; the yaw of 2 and distance of 70 stay.
    for (float yaw : {-1.0f, -2.0f}) {
        CameraVantorFlyTo(cam, &spot, yaw, 0.5f, 10.0f);
        EXPECT_EQ(cam->targetPoint.z, 600.0f);
        EXPECT_EQ(cam->yaw, 2.0f) << "yaw " << yaw << " asks for the target only";
        EXPECT_EQ(cam->distance, 70.0f);
    }
    CameraVantorFlyTo(nullptr, &spot, 0.0f, 0.5f, 10.0f); // no camera: nothing to do

    const VECTOR3 far = {9000.0f, 7.0f, -50.0f};
    auto* thing = Make<Ent3dBase>("Probe", world, "Thing");
    thing->pos = far;
    // Focusing on an entity resets the view to yaw 0, pitch π/4 and distance 40 at once.
    CameraVantorFocusEnt(root, thing);
    EXPECT_EQ(cam->yaw, 0.0f);
    EXPECT_FLOAT_EQ(cam->pitch, kQuarterPi);
    EXPECT_EQ(cam->distance, 40.0f);
    Run(cam, 0.016f, 1);
    // x 9000 is pulled back to maxX 640 and z −50 up to minZ 384 on the next update, while y keeps
    // the entity's 7.
    EXPECT_EQ(cam->targetPoint.x, 640.0f) << "a target outside the grid is pulled back";
    EXPECT_EQ(cam->targetPoint.z, 384.0f);
    EXPECT_EQ(cam->targetPoint.y, 7.0f) << "height is never clamped";

    const VECTOR3 nan = {std::nanf(""), 0.0f, 0.0f};
    // A NaN target is refused and the clamped target from before stays.
    CameraVantorFlyTo(cam, &nan, 0.0f, 0.5f, 10.0f);
    EXPECT_EQ(cam->targetPoint.x, 640.0f) << "a target that is not a number is refused";
}

TEST_F(CameraVantorTest, FocusDoesNothingWithoutACameraOrOnceTheClassIsShutDown) {
    CameraVantor1* cam = AddCamera();
    auto* thing = Make<Ent3dBase>("Probe", world, "Thing");
    thing->pos = VECTOR3{500.0f, 0.0f, 500.0f};
    EntDestroyTree(cam);
    CameraVantorFocusEnt(root, thing); // no camera in the tree: must not crash

    // Shutting the system down and registering the classes again gives a tree in which the
    // camera's own class is gone.
    EntDestroyTree(root);
    EntSystemShutdown(); // the camera's class shuts down and takes its hook back
    RegisterWorldTestClasses();
    // The same entity type made through another class procedure: a hook left behind would still
    // write into it.
    ASSERT_EQ(EntCreateClass(StandInProc, 0, 0), 0);
    root = Make("EntNull", nullptr, "Root");
    world = Make("EntNull", root, "World");
    auto* standIn = Make<CameraVantor1>("StandInVantor", world, "Camera2");
    ASSERT_NE(standIn, nullptr);
    thing = Make<Ent3dBase>("Probe", world, "Thing");
    thing->pos = VECTOR3{500.0f, 0.0f, 500.0f};
    CameraVantorFocusEnt(root, thing);
    // A target x still at 0 shows the hook did not reach the entity made under StandInVantor.
    EXPECT_EQ(standIn->targetPoint.x, 0.0f) << "focusing used the hook of a class shut down";
}

TEST_F(CameraVantorTest, GetCameraGivesTheFixedFovTheInverseAndAPickRayThroughTheTarget) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    // The table's fov of 0.3 is set to show that the view ignores it.
    cam->fov = 0.3f;
    Send(cam, SL_MOUSE2DOWN);
    // A middle-button drag over 100 frames turns the view off the axes, so the inverse check
    // covers a general rotation.
    Send(cam, SL_MOUSEMOVE, 70, 20);
    Run(cam, 0.016f, 100);
    CameraDesc desc{};
    ASSERT_EQ(cam->GetCamera(&desc), 1);
    EXPECT_EQ(desc.valid, 1);
    EXPECT_FLOAT_EQ(desc.fov, 1.04718f) << "the view's fov is fixed whatever the table holds";
    EXPECT_EQ(desc.eye.x, cam->pos.x);
    Mat4 product;
    Mat4Mul(&cam->cameraMatrix, &desc.view, &product);
    // The camera matrix times the view must give the identity; indices 0, 5, 10 and 15 are its
    // diagonal.
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-4f) << "element " << i;

    VECTOR3 origin{}, dir{};
    ASSERT_EQ(PickRay(0.0f, 0.0f, &origin, &dir), 1);
    // The smoothed target lies on the ray through the centre of the screen.
    const VECTOR3& t = cam->targetSmooth.value;
    // The target's offset from the ray origin, less its part along the ray, leaves its
    // perpendicular distance from the ray.
    const VECTOR3 to = {t.x - origin.x, t.y - origin.y, t.z - origin.z};
    const float along = to.x * dir.x + to.y * dir.y + to.z * dir.z;
    const VECTOR3 off = {to.x - dir.x * along, to.y - dir.y * along, to.z - dir.z * along};
    EXPECT_LT(std::sqrt(off.x * off.x + off.y * off.y + off.z * off.z), 1e-3f);
}

TEST_F(CameraVantorTest, TheEyeNeverSinksIntoTheGround) {
    ASSERT_EQ(EntCreateClass(FlatProc, 0, 0), 0);
    Make("FlatTerrain", world, "Terrain"); // the ground at 5 everywhere
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->minZoom = 2.0f;
    cam->minPitch = 0.1f;
    const VECTOR3 low = {512.0f, 0.0f, 512.0f}; // a fly-to's height is never clamped
    CameraVantorFlyTo(cam, &low, 0.0f, 0.1f, 2.0f);
    Run(cam, 0.016f, 60);
    // The ground is at 5 everywhere and the eye is expected at 7, 2 above it, even though the
    // target sits at height 0.
    EXPECT_FLOAT_EQ(cam->pos.y, 7.0f) << "the eye went under the ground or was lifted too far";
    EXPECT_FLOAT_EQ(cam->cameraMatrix.m[13], 7.0f) << "the view does not look from the eye";
}

TEST_F(CameraVantorTest, TheEyeStaysAboveAModelItWouldStandIn) {
    ASSERT_EQ(EntCreateClass(TowerProc, 0, 0), 0);
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->distance = 40.0f;
    Run(cam, 0.016f, 60); // the eye at (512, 28.3, 483.7)
    auto* tower = Make<Tower>("Tower", world, "Tower");
    // The box runs x 500 to 520, y 0 to 40 and z 470 to 500, which holds the eye at (512, 28.3,
    // 483.7).
    const float box[6] = {500.0f, 0.0f, 470.0f, 520.0f, 40.0f, 500.0f};
    std::memcpy(tower->worldBox, box, sizeof box);
    Run(cam, 0.016f, 1);
    // 42 is 2 above the box's top of 40.
    EXPECT_FLOAT_EQ(cam->pos.y, 42.0f) << "the eye stood inside the model";
    // With the box moved to x 600 to 620 the eye drops back to 40 × sin(π/4) ≈ 28.28.
    tower->worldBox[0] = 600.0f; // out from under the eye
    tower->worldBox[3] = 620.0f;
    Run(cam, 0.016f, 1);
    EXPECT_NEAR(cam->pos.y, 28.28f, 0.01f);
}

// ---- time ----

TEST_F(CameraVantorTest, RealTimeDrivesItAndAStoppedTimerHoldsIt) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    Send(cam, SL_KEYDOWN, DIK_D);
    AppTimer(APPTIMER_STOP);
    Run(cam, 0.1f, 10);
    // Ten frames of 0.1 s with D held leave the target in place while the timer is stopped.
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "a paused game must hold the view";
    AppTimer(APPTIMER_START);
    Run(cam, 0.1f, 1);
    // One 0.1 s frame at 20 units a second gives 514; reading the game's 0.5 step would give 522.
    EXPECT_NEAR(cam->targetPoint.x, 514.0f, 1e-3f) << "the game's step (0.5) was read instead";

    Send(cam, SL_KEYUP, DIK_D);
    Send(cam, SL_KEYDOWN, DIK_W);
    // A 60 s frame with W held must clamp the target at maxZ 640, and the smoothing must stay
    // finite while reaching it.
    Run(cam, 60.0f, 1); // a long stall
    EXPECT_EQ(cam->targetPoint.z, 640.0f);
    for (float v : {cam->pos.x, cam->pos.y, cam->pos.z, cam->targetSmooth.velocity.z})
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_NEAR(cam->targetSmooth.value.z, 640.0f, 1e-2f);
}

// ---- held input that never hears its release ----

TEST_F(CameraVantorTest, NoInputLeavesTheViewAndAPointerOutsideDoesNotScroll) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    // 300 frames with no input must leave the target exactly at the grid's centre.
    Run(cam, 0.016f, 300);
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "the view drifted with no input at all";
    EXPECT_EQ(cam->targetPoint.z, 512.0f);

    host.inside = false;
    Cursor(cam, 0.0f, 0.0f); // the last position as the pointer left at the corner
    Run(cam, 0.1f, 5);
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "the view scrolled while the user works elsewhere";
    host.inside = true;
    Run(cam, 0.1f, 1);
    // With the pointer inside again at the corner, the left edge zone scrolls the target toward
    // smaller x.
    EXPECT_LT(cam->targetPoint.x, 512.0f);
}

TEST_F(CameraVantorTest, HeldKeysAndButtonsAreLetGoWhenTheCameraStopsHearingInput) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    Send(cam, SL_KEYDOWN, DIK_W);
    Send(cam, SL_MOUSE1DOWN);
    Run(cam, 0.1f, 1);
    EXPECT_EQ(host.locked, 1);
    // Once the host reports the camera no longer hears input, the next update must drop the held W
    // and the drag and release the cursor.
    host.hears = false; // another keyboard entity, or the window lost the focus
    Run(cam, 0.1f, 1);
    const float z = cam->targetPoint.z;
    Run(cam, 0.1f, 3);
    EXPECT_EQ(cam->targetPoint.z, z) << "W's release went elsewhere and the view kept moving";
    EXPECT_EQ(host.locked, 0) << "the cursor stayed locked in a drag nobody can end";
}

TEST_F(CameraVantorTest, ACameraDestroyedInADragLetsTheCursorGo) {
    CameraVantor1* cam = AddCamera();
    Send(cam, SL_MOUSE2DOWN);
    Run(cam, 0.016f, 1);
    ASSERT_EQ(host.locked, 1);
    // Destroying the camera alone must release the cursor lock, since no release event will come.
    EntDestroyTree(cam); // leaving the game clears the scene mid-drag
    EXPECT_EQ(host.locked, 0) << "no camera is left to release the held cursor";
}

// ---- bad values ----

TEST_F(CameraVantorTest, CrossedLimitsEndAtTheUpperBoundAndAnOverlappingZoneIsClamped) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    cam->minPitch = 1.2f;
    cam->maxPitch = 0.6f;
    cam->minZoom = 50.0f;
    cam->maxZoom = 10.0f;
    for (int i = 0; i < 3; ++i) {
        Run(cam, 0.016f, 1);
        // With the limits crossed, pitch settles at maxPitch 0.6 and distance at maxZoom 10 on
        // every frame.
        EXPECT_EQ(cam->pitch, 0.6f);
        EXPECT_EQ(cam->distance, 10.0f);
    }

    cam->scrollZonePct = 0.0f;
    Cursor(cam, 0.0f, 384.0f);
    Run(cam, 0.1f, 1);
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "zone 0 has no edge";

    LogCapture log;
    // Zones of 0.7 from each edge overlap over the centre; cut back to 0.49 they leave 501.76 to
    // 522.24 free, so 512 does not scroll.
    cam->scrollZonePct = 0.7f;
    Cursor(cam, 512.0f, 384.0f); // the centre: inside both overlapping zones
    Run(cam, 0.1f, 3);
    EXPECT_NE(log.Text().find("scrollZonePct"), std::string::npos);
    EXPECT_EQ(cam->targetPoint.x, 512.0f) << "the zones were not cut back to 0.49";

    // Just under half, the zones still leave a gap between them: the value is kept as it is.
    LogCapture kept;
    cam->scrollZonePct = 0.495f;
    // At 0.495 the right zone starts at 517.12, so 520 scrolls 20 units; cut back to 0.49 it would
    // start at 522.24 and not scroll.
    Cursor(cam, 520.0f, 384.0f); // beyond 1024 x 0.505, short of 1024 x 0.51
    Run(cam, 0.1f, 1);
    EXPECT_NEAR(cam->targetPoint.x, 532.0f, 1e-3f) << "a zone that overlaps nothing was cut back";
    EXPECT_EQ(kept.Text().find("scrollZonePct"), std::string::npos);
}

TEST_F(CameraVantorTest, RatesThatAreNotNumbersNeverReachTheView) {
    AddGrid(VECTOR3{384.0f, 0.0f, 384.0f});
    CameraVantor1* cam = AddCamera();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every rate and the zone share are NaN; pan, rotate, wheel and edge scroll are each tried
    // once below.
    cam->trackRate = cam->yawRate = cam->tiltRate = cam->zoomRate = nan;
    cam->scrollZonePct = nan;
    LogCapture log;
    Send(cam, SL_MOUSE1DOWN);
    Send(cam, SL_MOUSEMOVE, 5, 5);
    Send(cam, SL_MOUSEWHEEL, 120);
    Run(cam, 0.016f, 1);
    Send(cam, SL_MOUSE1UP);
    Send(cam, SL_MOUSE2DOWN);
    Send(cam, SL_MOUSEMOVE, 5, 5);
    Run(cam, 0.016f, 1);
    Send(cam, SL_MOUSE2UP);
    Cursor(cam, 0.0f, 0.0f);
    Run(cam, 0.016f, 3);
    EXPECT_EQ(cam->targetPoint.x, 512.0f);
    for (float v : {cam->pos.x, cam->pos.y, cam->pos.z, cam->yaw, cam->pitch, cam->distance})
        EXPECT_TRUE(std::isfinite(v)) << "a NaN reached the view";
    // A NaN zone share must not write the scrollZonePct log line that an overlapping share does.
    EXPECT_EQ(log.Text().find("scrollZonePct"), std::string::npos) << "no line every frame";
}

TEST_F(CameraVantorTest, AGridWithoutColumnsHoldsTheTargetOnItsEdge) {
    GameGrid* grid = Make<GameGrid>("GameGrid", world, "GameGrid");
    grid->pos = VECTOR3{100.0f, 0.0f, 200.0f};
    // With no columns the grid has zero width, so minX equals maxX and D can only hold the target
    // on that edge.
    grid->gridCols = 0;
    grid->Start();
    CameraVantor1* cam = AddCamera();
    EXPECT_EQ(cam->minX, cam->maxX);
    Send(cam, SL_KEYDOWN, DIK_D);
    Run(cam, 0.1f, 5);
    EXPECT_EQ(cam->targetPoint.x, cam->minX);
}

} // namespace
