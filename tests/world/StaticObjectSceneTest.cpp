// Static objects end to end on OpenGL (llvmpipe, offscreen): a script loads, through the real
// script libraries and entity loader, a world of a ground, a "TimeOfDay" and 300 trees made by
// the model tool, under a viewport with a test camera; 60 frames are drawn; the scene is cleared
// and loaded again five times, and the time of day is destroyed by script between frames.
#include "engine/EntIniLoader.h"
#include "engine/Script/ScriptLibs.h"
#include "engine/Script/ScriptMgr.h"
#include "engine/WorldStep/WorldStep.h"
#include "tests/support/TreeModelSource.h"
#include "tests/world/StaticObjectFixture.h"
#include "tests/world/WorldScriptHost.h"
#include "world/EntViewport.h"

#include <lua.hpp>

#include <GL/gl.h>

#include <string>

namespace {

constexpr int kW = 160, kH = 120;
constexpr int kTrees = 300;

class StaticObjectScene : public StaticObjectTest {
  protected:
    // SetUp brings up GL and the 160 x 120 offscreen target before allocating the texture table.
    // It registers every entity class before the scripts start, so the loaded world can name them.
    // CrtSrand(5) fixes the random sequence, so each run loads the same world.
    void SetUp() override {
        KernelTest::SetUp();
        StartGl();
        CreateOffscreen(kW, kH);
        ASSERT_EQ(I3dTexTableAlloc(32), 0);
        RegisterWorldTestClasses();
        const std::string from = m_files / "Startup.lua";
        // The StaticObject class gets the address of the Startup.lua path's characters as its
        // intptr_t creation argument.
        EntCreateClass(EcStaticObjectProc, reinterpret_cast<intptr_t>(from.c_str()), 0);
        EntCreateClass(DayClockProc, 0, 0);
        EntCreateClass(TestGroundProc, 0, 0);
        CrtSrand(5);
        host.dataFolder = m_files.Path();
        host.StartScripts();
        root = host.root;
        world = host.world;

        Model(kTreeModelSource);
        std::string ini = "[Entities]\nTerrain TestGround World\nClock DayClock World\n"
                          "Cam TestCamera World\nMain Viewport Viewport\n";
        std::string sections = "[Clock]\ntime=0.9\n";
        // The trees fill a grid of 20 columns by 15 rows. Tree0 stands at x -15, z 5, and Tree299
        // (column 19, row 14) at x 13.5, z 33 with yaw 29.9. No pos.y is written; agl=TRUE leaves
        // the height to the loader.
        for (int i = 0; i < kTrees; ++i) {
            const std::string name = "Tree" + std::to_string(i);
            ini += name + " StaticObject World\n";
            sections += "[" + name + "]\nmodelFile=Tree.md3\nagl=TRUE\npos.x=" +
                        std::to_string(-15 + (i % 20) * 1.5f) +
                        "\npos.z=" + std::to_string(5 + (i / 20) * 2.0f) +
                        "\nyaw=" + std::to_string(i * 0.1f) + "\n";
        }
        WriteTextFile(m_files / "World.ini", ini + sections);
    }
    // The GL error is checked first, while the context still exists. The texture table is freed
    // last, matching its allocation in SetUp.
    void TearDown() override {
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << "the drawing left a GL error";
        ScriptMgrDestroy();
        StaticObjectTest::TearDown();
        I3dTexTableFree();
    }
    // An empty string from WorldExec means the script ran without error. The camera can only be
    // placed after loading, since Cam exists only then. Its eye at (0, 8, -10) looks towards (0,
    // 0, 20), down along the rows of trees.
    void Load() {
        ASSERT_EQ(WorldExec("Game.LoadEntitiesIni('World.ini')\n"
                            "local world = Game.GetWorldEntity()\n"
                            "local v = Entity.FindName(Game.GetViewportEntity(), 'Main')\n"
                            "Entity.SetVoid(v, 'entDrawRoot', world)\n"
                            "Entity.SetVoid(v, 'entCamera', Entity.FindName(world, 'Cam'))\n"
                            "Entity.SetBool(v, 'clear', 1)\n"),
                  "");
        auto* cam = static_cast<TestCamera*>(EntTreeFindName(world, "Cam"));
        ASSERT_NE(cam, nullptr);
        const VECTOR3 eye = {0, 8, -10}, at = {0, 0, 20}, up = {0, 1, 0};
        Mat4LookAt(&cam->desc.view, &eye, &at, &up);
        cam->desc.fov = 1.0f;
        cam->desc.eye = eye;
        cam->desc.valid = 1;
    }
    void Frame() {
        ASSERT_EQ(D3dBeginScene(), 0);
        EntTreeDrawPre(host.viewports);
        D3dEndScene();
    }
    // What GameApp::ClearScene does to the world.
    void ClearScene() {
        // Viewports go first because the viewport's entDrawRoot and entCamera point at the world
        // and its camera.
        EntDestroyChildren(host.viewports);
        EntDestroyChildren(host.world);
        EntResetClasses();
    }

    WorldHost host;
};

// Each round loads, checks, draws and clears, so the five rounds test that clearing returns
// everything a load took. The y translation m[13] of 10 comes from the ground, not from the world
// file.
TEST_F(StaticObjectScene, ThreeHundredTreesLoadDrawAndGoFiveTimesOver) {
    for (int round = 0; round < 5; ++round) {
        Load();
        auto* first = static_cast<StaticObject*>(EntTreeFindName(world, "Tree0"));
        ASSERT_NE(first, nullptr) << LogText();
        ASSERT_NE(first->instance, nullptr) << LogText();
        EXPECT_EQ(first->instance->refCount, kTrees) << "one shared model for every tree";
        EXPECT_FLOAT_EQ(first->matrix.m[13], 10.0f) << "the trees stand on the ground";
        for (int frame = 0; frame < 60; ++frame) {
            WorldStep(host.root, 1.0f / 60.0f);
            Frame();
        }
        EXPECT_EQ(first->instance->lightsOn, 1) << "0.9 is night";
        // After clearing, the time of day, the tree's model list and the loaded MDL3 model must
        // all be gone, so the next round reloads from files.
        ClearScene();
        EXPECT_EQ(StaticObjectTimeOfDay(), nullptr);
        EXPECT_EQ(Mdl3ExList() ? *Mdl3ExList() : nullptr, nullptr)
            << "every tree gave its model back";
        EXPECT_EQ(Mdl3FindLoaded("Tree"), nullptr) << "and the model its MDL3 model";
    }
}

// The first frame is needed to turn the lights on from the clock's night time, so that the later
// frame can be seen turning them off.
TEST_F(StaticObjectScene, DestroyingTheTimeOfDayByScriptBetweenFramesIsSafe) {
    Load();
    Frame();
    auto* first = static_cast<StaticObject*>(EntTreeFindName(world, "Tree0"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->instance->lightsOn, 1);
    ASSERT_EQ(WorldExec("Entity.Destroy(Entity.FindName(Game.GetWorldEntity(), 'Clock'))"), "");
    EXPECT_EQ(EntTreeFindName(world, "Clock"), nullptr);
    Frame();
    EXPECT_EQ(first->instance->lightsOn, 0) << "no time of day: lights off";
    ClearScene();
}

} // namespace
