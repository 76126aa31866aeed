// The application wires every hook and host the libraries below reach it through at start-up, and
// removes every one at shutdown: none is left to a class registration or pointing at a gone app.
#include "tests/harness/GameAppFixture.h"

#include "I3d/KernelHost.h"
#include "engine/EntTree.h"
#include "gi/Render/DynBuf.h"

TEST_F(GameAppTest, EveryHookIsSetAfterStartAndClearedAfterShutdown) {
    g_makeEditor = []() -> Editor* { return new EditorDouble; };
    WriteStartup("");
    Start();
    for (const GameWire& wire : g_gameWiring)
        EXPECT_TRUE(wire.installed()) << wire.setter << " is not set after start";
    // The kernel's selection makes the model library forget its bindings through this one call.
    ASSERT_NE(I3dGetHost(), nullptr);
    EXPECT_EQ(I3dGetHost()->forgetLibraryBindings, DynBufResetBindings);
    app.AppShutdown();
    for (const GameWire& wire : g_gameWiring)
        EXPECT_FALSE(wire.installed()) << wire.setter << " is still set after shutdown";
}

// Registering a class makes its shared resources and nothing more: the libraries reach the
// program only through what the application wires.
TEST(GameWiring, RegisteringEveryClassWithoutTheApplicationInstallsNoHook) {
    for (const GameClassProc& c : g_gameClassProcs)
        EntCreateClass(c.proc, 0, 0);
    for (const GameWire& wire : g_gameWiring)
        EXPECT_FALSE(wire.installed()) << wire.setter << " was set by a class registration";
    EntSystemShutdown();
}
