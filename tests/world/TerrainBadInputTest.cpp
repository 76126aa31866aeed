// The terrain against bad values and bad maps: cell sizes that would make the inverse infinite,
// grid sides out of range, odd height scales, maps of the wrong shape or depth, and points that
// are not numbers.
#include "tests/world/TerrainFixture.h"
#include "world/TerrainDraw.h"

#include <cmath>

namespace {

using TerrainBadInputTest = TerrainFixture;

TEST_F(TerrainBadInputTest, RefusedScaleKeepsThePreviousOne) {
    Terrain2* t = Load("tileWidth=32\ntileHeight=32\n");
    for (float bad : {0.0f, -2.0f, std::nanf(""), INFINITY}) {
        SCOPED_TRACE(bad);
        t->scale = 2.0f;
        t->VarsChanged();
        t->scale = bad;
        t->VarsChanged();
        // The flat ground reads 28 at scale 1 (see the fresh terrain below), so 56 shows the
        // heights still follow the kept scale 2.
        EXPECT_EQ(t->terrain->cellWidth, 2.0f) << "the scale in use must stay";
        EXPECT_EQ(t->scale, 2.0f);
        EXPECT_FLOAT_EQ(HeightAt(t, 10.0f, 10.0f), 56.0f);
        EXPECT_TRUE(std::isfinite(t->terrain->invCellWidth));
    }
    // One log line for each of the four refused values, none for the good scale 2.
    EXPECT_EQ(LogCount("Terrain2: scale"), 4);

    // At the first VarsChanged the previous scale is 1.0.
    Terrain2* fresh = Make<Terrain2>("Terrain2", root, "Other");
    fresh->tileWidth = fresh->tileHeight = 32;
    fresh->scale = 0.0f;
    fresh->Start();
    EXPECT_EQ(fresh->scale, 1.0f);
    EXPECT_FLOAT_EQ(HeightAt(fresh, 10.0f, 10.0f), 28.0f);
}

TEST_F(TerrainBadInputTest, GridSidesOutOfRangeBecome512) {
    for (const char* bad : {"0", "-5", "5000"}) {
        SCOPED_TRACE(bad);
        // Each of 0, -5 and 5000 falls outside 1..4096; the side written back to tileWidth is 512
        // too.
        Terrain2* t = Load(std::string("tileWidth=") + bad + "\ntileHeight=" + bad + "\n");
        ASSERT_NE(t->terrain, nullptr);
        EXPECT_EQ(t->terrain->cellsX, 512);
        EXPECT_EQ(t->terrain->cellsZ, 512);
        EXPECT_EQ(t->tileWidth, 512);
        EXPECT_EQ(
            LogCount(std::string("Terrain2: tileWidth ") + bad + " is outside 1..4096, 512 used"),
            1);
        EntDestroyTree(t);
    }
}

TEST_F(TerrainBadInputTest, ASideNotAMultipleOf32IsUsedWhole) {
    // 101 x 33 samples give 100 x 32 cells, one more sample than cells each way; each sample's
    // height is its column.
    const std::string map = WriteMap("Hundred", 101, 33, [](int x, int) { return x; });
    Terrain2* t = Load("mapName=" + map + "\ntileWidth=100\ntileHeight=32\n");
    EXPECT_EQ(t->terrain->cellsX, 100);
    // 100 / 32 leaves 3 whole patches of 32, covering cells 0..95; cells 96..99 lie past them.
    EXPECT_EQ(t->terrain->patchesX, 3);
    EXPECT_EQ(LogCount("Terrain2: tileWidth 100 is not a multiple of 32"), 1);
    // Halfway between samples x and x + 1 the height is x + 0.5, so every cell, including the last
    // four, is interpolated.
    for (int x = 0; x < 100; ++x)
        EXPECT_FLOAT_EQ(HeightAt(t, x + 0.5f, 3.0f), x + 0.5f) << "cell " << x;
    EXPECT_EQ(HeightAt(t, 100.0f, 3.0f), 0.0f);
    // The cells past the last whole patch are not drawn, but rays still meet them.
    const VECTOR3 o = {98.5f, 99.9f, 3.0f}, down = {0.01f, -1.0f, 0.0f};
    VECTOR3 hit;
    ASSERT_EQ(TerrainRayTest(t->terrain, &o, &down, &hit), 1);
    EXPECT_GT(hit.x, 96.0f);
    EXPECT_NEAR(hit.y, HeightAt(t, hit.x, hit.z), 1e-3f);
}

TEST_F(TerrainBadInputTest, HeightScaleNotANumberCountsAsOne) {
    const std::string map = WriteMap("Ground", 33, 33, [](int x, int) { return x % 2 ? 40 : 0; });
    for (float bad : {std::nanf(""), INFINITY, -INFINITY}) {
        SCOPED_TRACE(bad);
        // The values are set on the entity before Start instead of through Load, so Start itself
        // must refuse the scale.
        auto* t = Make<Terrain2>("Terrain2", root, "Terrain");
        t->SetString("mapName", map.c_str());
        t->SetInt("tileWidth", 32);
        t->SetInt("tileHeight", 32);
        t->SetFloat("elvScale", bad);
        t->Start();
        EXPECT_EQ(t->elvScale, 1.0f);
        EXPECT_FLOAT_EQ(HeightAt(t, 1.0f, 3.0f), 40.0f);
        EXPECT_FLOAT_EQ(HeightAt(t, 2.0f, 3.0f), 0.0f) << "grey 0 times the scale is not 0";
        EntDestroyTree(t);
    }
    // Each refused value is named in its own line; LogText shows the whole log if the count fails.
    EXPECT_EQ(LogCount("Terrain2: elvScale nan refused, 1.0 used"), 1) << LogText();
    EXPECT_EQ(LogCount("Terrain2: elvScale inf refused, 1.0 used"), 1);
    EXPECT_EQ(LogCount("Terrain2: elvScale -inf refused, 1.0 used"), 1);
}

// Every map here is the wrong shape or cut short: the ground stays flat and nothing is read
// past the file's buffer (AddressSanitizer watches).
TEST_F(TerrainBadInputTest, BrokenMapsLeaveTheGroundFlat) {
    // A 1 x 1 map and a 33 x 32 map, one row short of the 33 x 33 samples that 32 x 32 cells need.
    WriteMap("One", 1, 1, [](int, int) { return 9; });
    WriteMap("Short", 33, 32, [](int, int) { return 9; });
    WriteMap("Whole", 33, 33, [](int, int) { return 9; });
    const std::string whole = ReadTextFile(dir / "Whole elevation.tga");
    WriteTextFile(dir / "Cut elevation.tga", whole.substr(0, whole.size() - 1));
    // 17 bytes, one short of a TGA's 18-byte header, so not even the header is whole.
    WriteTextFile(dir / "Header elevation.tga", whole.substr(0, 17));
    for (const char* stem : {"One", "Short", "Cut", "Header"}) {
        SCOPED_TRACE(stem);
        // The map is named by its stem; the files written above carry " elevation.tga" after it.
        Terrain2* t = Load("mapName=" + (dir / stem) + "\ntileWidth=32\ntileHeight=32\n");
        EXPECT_FLOAT_EQ(HeightAt(t, 7.0f, 9.0f), 28.0f);
        EntDestroyTree(t);
    }
}

TEST_F(TerrainBadInputTest, ColourMapsUseTheFirstByteOfEachPixel) {
    for (int format : {IMG_R8G8B8, IMG_A8R8G8B8}) {
        SCOPED_TRACE(format);
        I3dImage* img = ImgAlloc(33, 33, format);
        for (int r = 0; r < 33; ++r)
            for (int x = 0; x < 33; ++x) {
                // Rows are pitch bytes apart and pixels bytesPerPixel apart, so the same loop
                // fills both the 3-byte and the 4-byte format.
                uint8_t* p = img->pixels + r * img->pitch + x * img->bytesPerPixel;
                p[0] = uint8_t(x);
                for (int b = 1; b < img->bytesPerPixel; ++b)
                    p[b] = 200;
            }
        ASSERT_EQ(ImgSaveTga(img, (dir / "Colour elevation.tga").c_str(), nullptr), 0);
        ImgFree(img);
        Terrain2* t = Load("mapName=" + (dir / "Colour") + "\ntileWidth=32\ntileHeight=32\n");
        // Only byte 0 holds x while the others hold 200, so heights equal to x show the other
        // bytes are ignored.
        EXPECT_FLOAT_EQ(HeightAt(t, 5.0f, 5.0f), 5.0f);
        EXPECT_FLOAT_EQ(HeightAt(t, 20.0f, 31.0f), 20.0f);
        EntDestroyTree(t);
    }
}

TEST_F(TerrainBadInputTest, PointsThatAreNotNumbersGiveZero) {
    Terrain2* t = Load("tileWidth=32\ntileHeight=32\n");
    const float nan = std::nanf("");
    for (auto [x, z] : {std::pair{nan, 1.0f},
                        {1.0f, nan},
                        {INFINITY, 1.0f},
                        {1.0f, INFINITY},
                        {-INFINITY, 1.0f},
                        {1e30f, 1.0f},
                        {1.0f, -1e30f}}) {
        EXPECT_EQ(HeightAt(t, x, z), 0.0f) << x << ", " << z;
        EntGroundRecord r = {};
        r.want = ENT_GROUND_POINT | ENT_GROUND_NORMAL;
        const VECTOR3 p = {x, 0.0f, z};
        // The point and the record travel as integers holding their addresses; the reply is
        // written into r.
        t->Dispatch(ENT_MSG_GROUND_RECORD, 0, reinterpret_cast<intptr_t>(&p),
                    reinterpret_cast<intptr_t>(&r));
        // With no ground under the point the normal still comes back pointing straight up.
        EXPECT_EQ(r.normal.y, 1.0f);
    }
}

} // namespace
