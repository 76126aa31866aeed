// The engine's test board end to end on OpenGL (llvmpipe, offscreen): a script registers the
// published classes and loads the test-board world from the tests' data; then 20 simulated
// seconds run with an SDL virtual pad driving the avatar. The block completes a cycle and loses
// a layer, two tiles are marked with a marker each, and the chase camera keeps up.
#include "I3d/StateCache.h"
#include "I3d/Textures.h"
#include "engine/Script/ScriptLibs.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/WorldStep/WorldStep.h"
#include "tests/engine/Input/SlFixture.h"
#include "tests/world/CamerasFixture.h"
#include "tests/world/WorldScriptHost.h"
#include "world/Avatar1.h"
#include "world/Cube1.h"
#include "world/EntClear.h"
#include "world/EntViewport.h"
#include "world/Marker1.h"
#include "world/WptFollower.h"

#include <GL/gl.h>
#include <lua.hpp>

#include <cmath>
#include <string>

namespace {

// The offscreen target is kSide by kSide pixels, 96 by 96.
constexpr int kSide = 96;
// A fixed step of one thirtieth of a second: the 600 frames of the test make 20 simulated seconds.
constexpr float kStep = 1.0f / 30.0f;

class TestBoardEndToEnd : public CamerasTest {
  protected:
    // SDL's event and game-controller subsystems come up before anything else, as the virtual pad
    // is an SDL controller; the classes are published only after StartScripts, once the script
    // manager's state has the entity and game libraries.
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER), 0)
            << SDL_GetError();
        SlStart(20, 1);
        KernelTest::SetUp(); // the script registers the classes itself
        StartGl();
        CreateOffscreen(kSide, kSide);
        ASSERT_EQ(I3dTexTableAlloc(64), 0);
        CreateCurrentPair();
        D3dSetAmbient(1, 1, 1);
        RegisterWorldTestClasses();
        host.dataFolder = FAIRLARK_SOURCE_DIR "/tests/data/world/";
        host.StartScripts();
        root = host.root;
        world = host.world;
        LuaPublishClassProc(EcViewportProc, "EcViewport");
        LuaPublishClassProc(EcPlayfield1Proc, "EcPlayfield1");
        LuaPublishClassProc(EcCameraAvatar1Proc, "EcCameraAvatar1");
        LuaPublishClassProc(EcCameraWaypointProc, "EcCameraWaypoint");
        LuaPublishClassProc(EcCube1Proc, "EcCube1");
        LuaPublishClassProc(EcAvatar1Proc, "EcAvatar1");
        LuaPublishClassProc(EcMarker1Proc, "EcMarker1");
        LuaPublishClassProc(EcClearProc, "EcClear");
        LuaPublishClassProc(EcWptFollowerProc, "EcWptFollower");
    }
    // The GL error is read while the context still exists; the rest undoes SetUp in reverse, with
    // the scripts gone before the cameras fixture tears down.
    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the drawing left a GL error";
        ScriptMgrDestroy();
        CamerasTest::TearDown();
        I3dTexTableFree();
        SlStop();
        SDL_Quit();
    }
    // One frame as the game runs it: the world's step with the pads read between the scripts and
    // the timers, and (every few frames, to keep llvmpipe's share small) the draw.
    void Frame(int n) {
        WorldStep(root, kStep, [](void*) { SlPadPoll(); });
        // Only frames 0, 10, …, 590 draw: 60 draws over the 600 steps.
        if (n % 10 != 0) return;
        ASSERT_EQ(D3dBeginScene(), 0);
        EntTreeDrawPre(host.viewports);
        D3dEndScene();
    }

    // Owns the root tree (Root > Viewport, World); SetUp copies its root and world into the
    // fixture's own fields.
    WorldHost host;
};

TEST_F(TestBoardEndToEnd, TwentySecondsOfPlayWithAVirtualPad) {
    // The script creates every published class, loads TestBoard.ini, points the chase camera at
    // Player1 and Cube, and makes the viewport 'Main' draw the world through the chase camera. The
    // log text is shown on failure.
    ASSERT_EQ(WorldExec("for _, c in ipairs({EcViewport, EcPlayfield1, EcCameraAvatar1, "
                        "EcCameraWaypoint, EcCube1, EcAvatar1, EcMarker1, EcClear, EcWptFollower}) "
                        "do Entity.CreateClass(c, nil, 0) end\n"
                        "Game.LoadEntitiesIni('TestBoard.ini')\n"
                        "local world = Game.GetWorldEntity()\n"
                        "local v = Entity.FindName(Game.GetViewportEntity(), 'Main')\n"
                        "local chase = Entity.FindName(world, 'Chase')\n"
                        "Entity.SetVoid(chase, 'entPlayer', Entity.FindName(world, 'Player1'))\n"
                        "Entity.SetVoid(chase, 'entCube', Entity.FindName(world, 'Cube'))\n"
                        "Entity.SetVoid(v, 'entDrawRoot', world)\n"
                        "Entity.SetVoid(v, 'entCamera', chase)\n"),
              "")
        << LogText();
    // The casts go by name alone; the null check follows at the next assertion.
    auto* cube = static_cast<Cube1*>(EntTreeFindName(world, "Cube"));
    auto* avatar = static_cast<Avatar1*>(EntTreeFindName(world, "Player1"));
    auto* chase = static_cast<CameraAvatar1*>(EntTreeFindName(world, "Chase"));
    auto* flyer = static_cast<WptFollower*>(EntTreeFindName(world, "Flyer"));
    auto* field = static_cast<Playfield1*>(EntTreeFindName(world, "Playfield"));
    ENTBASE* markers = EntTreeFindName(world, "Markers");
    ASSERT_TRUE(cube && avatar && chase && flyer && field && markers) << LogText();
    ASSERT_NE(cube->cells, nullptr);
    // The sum of the block's extents: a 3×3×3 block gives 9, and losing one layer on any axis
    // gives 8, which is what the check after the loop looks for.
    const int layers = cube->cells->extX + cube->cells->extY + cube->cells->extZ;
    EXPECT_EQ(avatar->face, 2) << "the avatar starts east of the block";

    VirtualPad pad = VirtualPad::Controller();
    // Unbound the avatar holds -1; binding gamepad 0 from the script must set it to 0.
    EXPECT_EQ(avatar->pad, -1);
    ASSERT_EQ(WorldExec("Entity.BindGamepad(Entity.FindName(Game.GetWorldEntity(), 'Player1'), 0)"),
              "");
    EXPECT_EQ(avatar->pad, 0) << "the script's pad binding must reach the avatar";
    // lastState starts at the block's current state, so frame 0 counts no transition.
    int cycles = 0, lastState = cube->state;
    float worstLag = 0.0f;
    for (int n = 0; n < 600; ++n) {
        const float t = (float)n * kStep;
        // A is held for single frames, 30 (1 s) and 100 (about 3.3 s). The stick is pushed full
        // right for frames 60 to 65 (0.2 s) in between, so the two presses are expected to mark
        // two different tiles.
        pad.Button(SDL_CONTROLLER_BUTTON_A, (n == 30 || n == 100));
        pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, (n >= 60 && n < 66) ? 32767 : 0);
        Frame(n);
        // One cycle is counted each time the block goes from sinking back to waiting.
        if (lastState == CUBE1_SINKING && cube->state == CUBE1_WAITING) ++cycles;
        lastState = cube->state;
        // Frames up to 2 s are left out. After that, the worst straight-line distance between the
        // smoothed eye and its goal is kept.
        if (t > 2.0f) {
            const VECTOR3 e = chase->eyeSmooth.value, g = chase->eyeGoal;
            worstLag =
                std::max(worstLag, std::sqrt((e.x - g.x) * (e.x - g.x) + (e.y - g.y) * (e.y - g.y) +
                                             (e.z - g.z) * (e.z - g.z)));
        }
    }
    EXPECT_GE(cycles, 1) << "the block waits, appears, rolls and sinks within 20 seconds";
    EXPECT_LT(cube->cells->extX + cube->cells->extY + cube->cells->extZ, layers);
    int marked = 0;
    // Bit 0 of each of the dimX × dimY cells is the tile's mark.
    for (int i = 0; i < field->dimX * field->dimY; ++i)
        marked += field->cells[i] & 1;
    EXPECT_EQ(marked, 2) << "A pressed on two tiles";
    ENTBASE* found[4];
    // There is room for 4, so a third marker would still be counted and fail the check.
    EXPECT_EQ(EntFindAllOfType(markers, "Marker1", found, 4), 2);
    EXPECT_LT(worstLag, 10.0f) << "the chase camera's eye fell behind its goal";
    EXPECT_EQ(flyer->valid, 1);
    EXPECT_TRUE(std::isfinite(flyer->pos.x));
}

} // namespace
