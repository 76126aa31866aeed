// The environment and the light on the recording layer: what the first walk sends and in which
// order, the underwater switch, the class bit, the seeded wind, the cube map's life, and the
// light's kernel record, its direction, camera and refusals.
#include "world/Environment.h"
#include "I3d/Camera.h"
#include "I3d/Lights.h"
#include "I3d/Materials.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Textures.h"
#include "datagen/Images/ImageWriters.h"
#include "engine/EntTree.h"
#include "engine/PropDb.h"
#include "engine/Random.h"
#include "tests/I3d/KernelFixture.h"
#include "tests/world/WorldTestClasses.h"
#include "world/EntLight.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the float's bit pattern into an integer, widened to 64 bits so it compares directly with
// the logged call arguments; for example, a fog start of 300.0f is matched by its bits, not by the
// value 300.
uint64_t Bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Each test gets a recording device, a 64-slot texture table and a tree of a root with one
// Environment under it. The log is cleared last, so calls made while creating the tree never
// count.
class EnvironmentTest : public KernelTest {
  protected:
    void SetUp() override {
        KernelTest::SetUp();
        StartRecordingDevice();
        ASSERT_EQ(I3dTexTableAlloc(64), 0);
        RegisterWorldTestClasses();
        root = Make("EntNull", nullptr, "Root");
        env = Make<Environment>("Environment", root, "Environment");
        ASSERT_NE(env, nullptr);
        Log().Clear();
    }
    // Resets the class flags first so a test that calls SetClassFlags cannot leak them into the
    // next test. The tree goes before the entity system shuts down, and the texture table is freed
    // after, because the tree can hold a cube map slot.
    void TearDown() override {
        WorldClassFlags<Environment>::Reset();
        EntDestroyTree(root);
        EntSystemShutdown();
        I3dTexTableFree();
        KernelTest::TearDown();
    }
    // Only the height matters to the environment, which compares it against the underwater
    // elevation.
    void Eye(float y) {
        const VECTOR3 eye = {0.0f, y, 0.0f};
        I3dSetEyePos(&eye);
    }
    // The render states of the log, as "state=value".
    std::vector<std::pair<uint64_t, uint64_t>> States() {
        std::vector<std::pair<uint64_t, uint64_t>> out;
        for (const D3dCall& c : Log().Named("SetRenderState"))
            out.emplace_back(c.args[0], c.args[1]);
        return out;
    }
    // Gives the log position of a matching call. A non-negative result means it was sent, and
    // comparing positions checks the order of sends.
    int RenderState(uint64_t state, uint64_t value) {
        return Log().Find("SetRenderState", {state, value});
    }

    ENTBASE* root = nullptr;
    Environment* env = nullptr;
};

// Headings such as "General:" are rows of the class table too, joined here by single spaces.
TEST_F(EnvironmentTest, TableRowsAreTheFileAndScriptInterfaceInOrder) {
    std::string rows;
    for (PropField* f = env->classDb->first; f; f = f->next)
        rows += std::string(rows.empty() ? "" : " ") + f->name;
    EXPECT_EQ(rows, "General: name environTexName ambient Fog: fogEnable fogStart fogEnd fogClr "
                    "Underwater Fog: uwFogEnable uwFogStart uwFogEnd uwFogClr uwFogElv Wind: "
                    "windMag windDir wind");
    // These are the values Create leaves: a fog span of 4 to 5, no cube map, and a passable
    // entity.
    EXPECT_EQ(env->fogStart, 4.0f);
    EXPECT_EQ(env->fogEnd, 5.0f);
    EXPECT_EQ(env->cubeMap, -1);
    EXPECT_TRUE(env->TestFlag(ENT_FLAG_PASSABLE));
}

// Ambient 0.5, 0.25, 0 becomes 0xFF7F3F00, because each channel is scaled by 255 and truncated
// (127.5 to 0x7F, 63.75 to 0x3F). The red fog colour becomes 0xFFFF0000.
TEST_F(EnvironmentTest, FirstWalkSendsAmbientThenLinearFogInOrderWithTheEndCut) {
    env->ambient[0] = 0.5f;
    env->ambient[1] = 0.25f;
    env->ambient[2] = 0.0f;
    env->fogStart = 300.0f;
    env->fogEnd = 1e9f; // beyond the far distance
    env->fogClr[0] = 1.0f;
    env->fogClr[1] = 0.0f;
    env->fogClr[2] = 0.0f;
    Eye(50.0f);
    EXPECT_EQ(env->DrawPre(), 1);
    const int ambient = RenderState(D3DRS_AMBIENT, 0xFF7F3F00u);
    const int mode = RenderState(D3DRS_FOGTABLEMODE, D3DFOG_LINEAR);
    const int enable = RenderState(D3DRS_FOGENABLE, 1);
    const int start = RenderState(D3DRS_FOGSTART, Bits(300.0f));
    const int end = RenderState(D3DRS_FOGEND, Bits(200000.0f));
    const int colour = RenderState(D3DRS_FOGCOLOR, 0xFFFF0000u);
    // Only the first position is asserted: a missing later call gives a negative position and
    // fails the less-than chain anyway.
    ASSERT_GE(ambient, 0);
    EXPECT_LT(ambient, mode);
    EXPECT_LT(mode, enable);
    EXPECT_LT(enable, start);
    EXPECT_LT(start, end) << "the end is cut to the kernel's far distance";
    EXPECT_LT(end, colour);
}

// At 9.99, below the elevation of 10, the underwater values are sent as they stand: a negative
// start of -7, and fog disabled because uwFogEnable is 0. At exactly 10, the surface start and
// enable come back.
TEST_F(EnvironmentTest, UnderwaterSetOnlyStrictlyBelowTheHeight) {
    env->uwFogElv = 10.0f;
    env->fogStart = 100.0f;
    env->uwFogStart = -7.0f;
    env->uwFogEnable = 0;
    Eye(9.99f);
    env->DrawPre();
    EXPECT_GE(RenderState(D3DRS_FOGSTART, Bits(-7.0f)), 0);
    EXPECT_GE(RenderState(D3DRS_FOGENABLE, 0), 0);
    Log().Clear();
    Eye(10.0f);
    env->DrawPre();
    EXPECT_GE(RenderState(D3DRS_FOGSTART, Bits(100.0f)), 0) << "exactly equal is above water";
    EXPECT_GE(RenderState(D3DRS_FOGENABLE, 1), 0);
}

TEST_F(EnvironmentTest, ClassBitClearSendsNothingAndTheWalkGoesOn) {
    // 0x1F with bit 0x2 cleared is 0x1D, so only that one class bit is off.
    env->SetClassFlags(0x1F & ~0x2u);
    // DrawPre still returns 1, so the draw walk goes on to the children even though no state is
    // sent.
    EXPECT_EQ(env->DrawPre(), 1);
    EXPECT_EQ(Log().Count("SetRenderState"), 0);
    EXPECT_EQ(env->Update(0.1f), 0) << "the update walk does not descend";
}

TEST_F(EnvironmentTest, BadFogValuesReachTheDeviceClampedNeverAsNan) {
    // A start of 500 past an end of -20 is not reordered. A NaN red fog channel gives a 00 byte,
    // as a NaN green ambient channel does.
    env->fogStart = 500.0f;
    env->fogEnd = -20.0f; // start beyond end: sent as given
    env->fogClr[0] = std::nanf("");
    env->ambient[1] = std::nanf("");
    Eye(100.0f);
    env->DrawPre();
    EXPECT_GE(RenderState(D3DRS_FOGEND, Bits(-20.0f)), 0);
    EXPECT_GE(RenderState(D3DRS_FOGCOLOR, 0xFF00FFFFu), 0) << "a NaN channel counts as 0";
    EXPECT_GE(RenderState(D3DRS_AMBIENT, 0xFFFF00FFu), 0);
}

TEST_F(EnvironmentTest, WindSettlesAndTurnsSlowlyWhenStrongWidelyWhenFaint) {
    // A fixed seed makes the wind's random sequence repeat from run to run.
    CrtSrand(1234);
    EXPECT_EQ(env->windMag, 10.0f);
    env->WindStep();
    // The first step brings the created magnitude of 10 down to 1.
    EXPECT_EQ(env->windMag, 1.0f);
    for (int i = 0; i < 200; ++i) {
        const float before = env->windDir;
        env->WindStep();
        // Each turn is bounded by 0.0087 divided by the magnitude: at magnitude 1 that is under
        // 0.0087 radians a step, and it grows as the wind weakens.
        EXPECT_LT(std::fabs(env->windDir - before), 0.0087f / env->windMag + 1e-6f);
        // The magnitude stays between the float epsilon and 1.
        EXPECT_GE(env->windMag, 1.1920929e-7f);
        EXPECT_LE(env->windMag, 1.0f);
    }
    float widest = 0.0f;
    for (int i = 0; i < 200; ++i) {
        // Forcing the magnitude to the float epsilon before each Update gives the widest turn.
        // Only steps that ended still at that floor count toward widest.
        env->windMag = 1.1920929e-7f;
        const float before = env->windDir;
        env->Update(0.016f);
        const float step = std::fabs(env->windDir - before);
        EXPECT_LE(step, 3.141593f);
        if (env->windMag <= 1.1920929e-7f) widest = std::max(widest, step);
        EXPECT_GE(env->windMag, 1.1920929e-7f);
    }
    EXPECT_GT(widest, 1.0f) << "a calm wind wanders up to half a turn a step";
    // A NaN magnitude is raised to the floor instead of passing through.
    env->windMag = std::nanf("");
    env->WindStep();
    EXPECT_GE(env->windMag, 1.1920929e-7f) << "a NaN from a file counts as calm";
}

// A cube (or, with `flat`, a 2-D texture) written into the scratch folder; its whole path.
std::string WriteCube(const TempDir& dir, bool flat) {
    // Fills an 8 by 8 face with one colour and builds its mip chain. The cube form repeats that
    // same chain on all six faces.
    GenImage face(8, 8);
    for (uint32_t y = 0; y < 8; ++y)
        for (uint32_t x = 0; x < 8; ++x)
            face.Set(x, y, 0xFF3060A0u);
    const GenChain chain = GenMipChain(face);
    const std::string path = dir / (flat ? "flat.dds" : "cube.dds");
    const std::array<GenChain, 6> faces = {chain, chain, chain, chain, chain, chain};
    // EXPECT rather than ASSERT, because the function returns a value and ASSERT cannot return
    // from it.
    EXPECT_TRUE(GenWriteFile(path, flat ? GenDdsBytes(GenDds::Argb32, chain)
                                        : GenDdsCubeBytes(GenDds::Argb32, faces)));
    return path;
}

TEST_F(EnvironmentTest, MissingFlatOrFolderCubeMapMeansNone) {
    TempDir dir;
    // Tries three names in turn: a file that does not exist, a flat 2-D DDS, and the folder
    // itself, whose path ends in a separator.
    for (const std::string& name :
         {std::string("no such cube.dds"), WriteCube(dir, true), std::string(dir / "")}) {
        std::snprintf(env->environTexName, sizeof env->environTexName, "%s", name.c_str());
        // Start returns 0 in every case, and neither the entity nor the kernel is left holding an
        // environment texture.
        EXPECT_EQ(env->Start(), 0);
        EXPECT_EQ(env->cubeMap, -1) << name;
        EXPECT_EQ(I3dGetEnvMapTexture(), -1) << name;
    }
}

TEST_F(EnvironmentTest, CubeMapIsTheKernelsUntilDestroyTakesItBack) {
    TempDir dir;
    std::snprintf(env->environTexName, sizeof env->environTexName, "%s",
                  WriteCube(dir, false).c_str());
    // Loads the cube and registers its slot as the kernel's environment map.
    env->Start();
    ASSERT_GE(env->cubeMap, 0);
    EXPECT_EQ(I3dGetEnvMapTexture(), env->cubeMap);
    const int slot = env->cubeMap;
    // A second Start keeps the slot it already has instead of loading again.
    env->Start();
    EXPECT_EQ(env->cubeMap, slot) << "loaded once";
    EntDestroyTree(root);
    // A new root is made so that TearDown still has a tree to destroy.
    root = Make("EntNull", nullptr, "Root");
    EXPECT_EQ(I3dGetEnvMapTexture(), -1) << "materials would bind a freed slot";
}

// ---- the light ----

class LightTest : public EnvironmentTest {
  protected:
    // The type is set before Start, so Start sees it when deciding whether to take a kernel light.
    EntLight* NewLight(int type) {
        auto* l = Make<EntLight>("Light", root, "Lamp");
        l->type = type;
        l->Start();
        return l;
    }
    // Searches the log newest-first for the last SetLight sent to this index. If none was sent, it
    // gives a zeroed record.
    D3DLIGHT8 Sent(int index) {
        const std::vector<D3dCall> calls = Log().Named("SetLight");
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->args[0] == uint64_t(index)) return it->DataAs<D3DLIGHT8>();
        return D3DLIGHT8{};
    }
};

TEST_F(LightTest, TableAndCreateValues) {
    auto* l = Make<EntLight>("Light", root, "Lamp");
    std::string rows;
    for (PropField* f = l->classDb->first; f; f = f->next)
        rows += std::string(rows.empty() ? "" : " ") + f->name;
    EXPECT_EQ(rows, "name pos type color pitch yaw theta range");
    // Create sets a point light with a range of 1000 and a 4-unit box, but holds no light record
    // until Start.
    EXPECT_EQ(l->type, I3D_LIGHT_POINT);
    EXPECT_EQ(l->range, 1000.0f);
    EXPECT_EQ(l->light, -1) << "Create takes no kernel light";
    EXPECT_EQ(l->localBox[0], -2.0f);
    EXPECT_EQ(l->localBox[5], 2.0f);
}

TEST_F(LightTest, TypeZeroHoldsNoneAndASpotTakesOneWithItsCone) {
    // Type 0 at Start takes no record and sends nothing. Changing to a spot and calling
    // VarsChanged takes one and sends the cone.
    EntLight* l = NewLight(0);
    EXPECT_EQ(l->light, -1);
    EXPECT_EQ(Log().Count("SetLight"), 0);
    l->type = I3D_LIGHT_SPOT;
    l->theta = 0.4f;
    l->VarsChanged();
    ASSERT_GE(l->light, 0);
    const D3DLIGHT8 sent = Sent(l->light);
    EXPECT_EQ(sent.Type, D3DLIGHT_SPOT);
    EXPECT_FLOAT_EQ(sent.Theta, 0.4f);
    EXPECT_FLOAT_EQ(sent.Phi, 0.6f);
    const int held = l->light;
    l->type = 0;
    l->VarsChanged();
    EXPECT_EQ(l->light, -1);
    // The old index is checked through the kernel record, since the entity itself now holds -1.
    EXPECT_EQ(I3dLightGet(held)->inUse, 0) << "a light turned off gives its record back";
}

TEST_F(LightTest, PointLightEndsWithConstantAttenuation) {
    EntLight* l = NewLight(I3D_LIGHT_POINT);
    ASSERT_GE(l->light, 0);
    const D3DLIGHT8 sent = Sent(l->light);
    // The point light ends with constant attenuation 1 and quadratic 0, and the kernel record's
    // mode is left at 0.
    EXPECT_EQ(sent.Attenuation0, 1.0f);
    EXPECT_EQ(sent.Attenuation2, 0.0f) << "mode 1 then mode 0";
    EXPECT_EQ(I3dLightGet(l->light)->attenuationMode, 0);
    l->type = 7; // a point light on the device, without the modes
    l->VarsChanged();
    // Type 7 sends a quadratic term of 10 over range squared: 10 / (1000 × 1000) = 1e-5.
    EXPECT_FLOAT_EQ(Sent(l->light).Attenuation2, 10.0f / (1000.0f * 1000.0f));
}

TEST_F(LightTest, DirectionIsTheThirdRowOfYawThenPitch) {
    EntLight* l = NewLight(I3D_LIGHT_DIRECTIONAL);
    l->yaw = 0.7f;
    l->pitch = -0.3f;
    l->pos = {5.0f, 6.0f, 7.0f};
    l->VarsChanged();
    // Builds the expected orientation as identity, then yaw about Y, then pitch about X. Elements
    // 8 to 10 are its third row.
    Mat4 m;
    Mat4Identity(&m);
    Mat4RotateY(&m, 0.7f);
    Mat4RotateX(&m, -0.3f);
    const D3DLIGHT8 sent = Sent(l->light);
    EXPECT_FLOAT_EQ(sent.Direction.x, m.m[8]);
    EXPECT_FLOAT_EQ(sent.Direction.y, m.m[9]);
    EXPECT_FLOAT_EQ(sent.Direction.z, m.m[10]);
    // The x centre of the world box is the average of its first and fourth entries, and it follows
    // pos.x of 5.
    EXPECT_NEAR((l->worldBox[0] + l->worldBox[3]) * 0.5f, 5.0f, 1e-4f) << "bounds follow the light";

    CameraDesc cam{};
    EXPECT_EQ(l->GetCamera(&cam), 1);
    EXPECT_FLOAT_EQ(cam.fov, 1.57077f);
    EXPECT_EQ(cam.valid, 1);
    EXPECT_EQ(cam.eye.y, 6.0f);
    Mat4 back;
    // The light's matrix times the camera's view should give the identity. Index i % 5 == 0 picks
    // the diagonal elements 0, 5, 10 and 15.
    Mat4Mul(&l->matrix, &cam.view, &back);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(back.m[i], (i % 5 == 0) ? 1.0f : 0.0f, 1e-5f) << i;
}

TEST_F(LightTest, NoFreeRecordMeansNothingSentAndALaterApplyTakesOne) {
    std::vector<int> taken;
    // Allocates until the kernel returns a negative index, leaving no free light record.
    for (int i; (i = I3dLightAlloc()) >= 0;)
        taken.push_back(i);
    ASSERT_FALSE(taken.empty());
    Log().Clear();
    EntLight* l = NewLight(I3D_LIGHT_POINT);
    EXPECT_EQ(l->light, -1);
    EXPECT_EQ(Log().Count("SetLight"), 0);
    // Freeing the last index makes it the only free record, so the next VarsChanged must take
    // exactly that one. The rest are freed afterwards; the light still holds this one.
    I3dLightFree(taken.back());
    l->VarsChanged();
    EXPECT_EQ(l->light, taken.back());
    for (size_t i = 0; i + 1 < taken.size(); ++i)
        I3dLightFree(taken[i]);
}

TEST_F(LightTest, RangeOfZeroOrLessKeepsThePreviousOne) {
    EntLight* l = NewLight(I3D_LIGHT_POINT);
    // A range of 0 or less is refused and the previous range kept: the created 1000 first, then
    // the 250 set in between. The refusal is logged, and the attenuation sent stays finite.
    l->range = 0.0f;
    l->VarsChanged();
    EXPECT_EQ(l->range, 1000.0f);
    l->range = 250.0f;
    l->VarsChanged();
    l->range = -5.0f;
    l->VarsChanged();
    EXPECT_EQ(l->range, 250.0f);
    EXPECT_NE(LogText().find("Light: range -5 refused"), std::string::npos);
    EXPECT_TRUE(std::isfinite(Sent(l->light).Attenuation2));
}

} // namespace
