// The configuration dialog driven by clicks and keys on the ImGui harness.
#include "tests/tools/HwConfigFixture.h"
#include "tools/HwConfigBanner.h"
#include "tools/HwConfigData.h"

#include <SDL.h>

#include <cstdlib>

namespace {
const std::vector<D3DDISPLAYMODE> kTwoModes = {Mode(800, 600, 60), Mode(800, 600, 75),
                                               Mode(1024, 768, 60)};

// The tick of a check box: pixels of the style's check-mark colour inside its square, which is
// as wide as the item is high, at its left.
int TickPixels(const ImGuiHarness& ui, const std::string& id) {
    const ImGuiItemRect r = ui.Item(id);
    const ImVec4 mark = ImGui::GetStyle().Colors[ImGuiCol_CheckMark];
    int n = 0;
    // Only the square at the item's left is scanned: an item 20 pixels high gives x0 to x0 + 20
    // across its 20 rows.
    for (int y = (int)r.y0; y < (int)r.y1; ++y)
        for (int x = (int)r.x0; x < (int)(r.x0 + (r.y1 - r.y0)); ++x) {
            const uint32_t p = ui.Pixel(x, y);
            // A pixel counts when its red, green and blue bytes (bits 16-23, 8-15 and 0-7) each
            // lie within 15 of the check-mark colour scaled to 0-255; the comparison's 0 or 1 is
            // added to n, and alpha is ignored.
            n += std::abs((int)((p >> 16) & 0xFF) - (int)(mark.x * 255.0f)) < 16 &&
                 std::abs((int)((p >> 8) & 0xFF) - (int)(mark.y * 255.0f)) < 16 &&
                 std::abs((int)(p & 0xFF) - (int)(mark.z * 255.0f)) < 16;
        }
    return n;
}
} // namespace

// A new player's first start, no settings file: the dialog shows what the game itself does
// without one, a window, and Play Game writes that.
TEST_F(HwConfigDialogTest, AFreshStartShowsTheDefaultsAndEnterPlaysWithTheSelectedMode) {
    const std::string path = dir / "Config.ini";
    // No file exists at this path, so the data keeps the defaults the fixture set.
    HwConfigLoad(&state.data, path.c_str());
    state.adapters.push_back(TestAdapter(kTwoModes));
    ShowTab("Video##2114");
    ASSERT_EQ(state.page, HW_PAGE_VIDEO);
    // More than 4 matching pixels is taken as a drawn tick, which a few stray pixels of that
    // colour elsewhere in the square cannot reach.
    EXPECT_GT(TickPixels(ui, "Run Windowed##21013"), 4) << "\"Run Windowed\" shows unticked";
    EXPECT_EQ(TickPixels(ui, "Lock to Vsync##21016"), 0);
    ASSERT_EQ(state.modes.size(), 2u);
    EXPECT_EQ(HwConfigModeLine(state.modes[0]), "800 x 600  32bit");
    // The default 1024 x 768 with format 22 is the second folded line, so its index is 1.
    EXPECT_EQ(state.selectedMode, 1) << "1024 x 768 is the default mode";
    // The adapter accepts all six depth formats, and D32 comes first in the depth order, so the
    // text names it.
    EXPECT_EQ(state.info, "- Hardware T&L:Yes\n- Texture:16384x16384\n- Blending Stages:8\n"
                          "- Simul Textures:8\n- Best Depth:D32");
    Key(ImGuiKey_Enter);
    EXPECT_EQ(state.result, 1) << "Enter is Play Game";
    // Ending the dialog writes the selected line's width, height and format into the data.
    HwConfigDialogEnd(&state);
    EXPECT_EQ(std::make_tuple(state.data.hRes, state.data.vRes, state.data.format),
              std::make_tuple(1024, 768, 22));
    ASSERT_TRUE(HwConfigSave(&state.data, path.c_str()));
    // The trailing newline in the search keeps a longer key or value from matching.
    EXPECT_NE(ReadTextFile(path).find("windowed=1\n"), std::string::npos) << ReadTextFile(path);
}

TEST_F(HwConfigDialogTest, EscapeAndExitAnswerZero) {
    // A frame is drawn first so the key reaches a dialog that has already laid out its items.
    Frame();
    Key(ImGuiKey_Escape);
    EXPECT_EQ(state.result, 0);
    // Resetting to -1 keeps the Exit check from passing on the 0 that Escape left.
    state.result = -1;
    Frame();
    Click("Exit##2");
    EXPECT_EQ(state.result, 0);
}

TEST_F(HwConfigDialogTest, LeavingTheVideoPageWritesTheSelectedLineAndAnEmptyListKeepsTheMode) {
    state.data.hRes = 640, state.data.vRes = 480;
    state.adapters.push_back(TestAdapter(kTwoModes));
    ShowTab("Video##2114");
    EXPECT_EQ(state.selectedMode, 0) << "640 x 480 is not listed";
    ShowTab("General##2111");
    EXPECT_EQ(std::make_tuple(state.data.hRes, state.data.vRes), std::make_tuple(800, 600));

    HwConfigDialogState empty;
    HwConfigDefaults(&empty.data);
    empty.data.hRes = 1600, empty.data.format = 23;
    empty.adapters.push_back(TestAdapter({}));
    // The whole fixture state is replaced, so this adapter has no modes and the selection is -1.
    state = empty;
    ShowTab("Video##2114");
    ShowTab("General##2111");
    // With nothing selected, the loaded 1600 width and format 23 survive leaving the page.
    EXPECT_EQ(std::make_tuple(state.data.hRes, state.data.format), std::make_tuple(1600, 23));
}

// The game would ask the display for whatever is written: a mode the adapter lacks is written as
// the line the list would select, the video page opened or not.
TEST_F(HwConfigDialogTest, PlayingWithoutTheVideoPageWritesAModeTheAdapterLists) {
    state.adapters.push_back(TestAdapter({Mode(1280, 1024, 60)}));
    Frame();
    Key(ImGuiKey_Enter);
    ASSERT_EQ(state.result, 1);
    // The default 1024 x 768 is not among this adapter's modes, so ending writes its only line,
    // 1280 x 1024 with format 22.
    HwConfigDialogEnd(&state);
    EXPECT_EQ(std::make_tuple(state.data.hRes, state.data.vRes, state.data.format),
              std::make_tuple(1280, 1024, 22));

    state = HwConfigDialogState{};
    HwConfigDefaults(&state.data);
    state.adapters.push_back(TestAdapter(kTwoModes));
    Frame();
    // No key is pressed here; ending alone applies the selection.
    HwConfigDialogEnd(&state);
    EXPECT_EQ(std::make_tuple(state.data.hRes, state.data.vRes), std::make_tuple(1024, 768))
        << "a listed mode stays";
}

TEST_F(HwConfigDialogTest, RunWindowedDisablesTheModeListAndVsync) {
    state.data.windowed = 0;
    state.adapters.push_back(TestAdapter(kTwoModes));
    ShowTab("Video##2114");
    Click("Run Windowed##21013");
    EXPECT_EQ(state.data.windowed, 1);
    // This frame draws the list in its disabled state before its rectangle is read.
    Frame();
    const ImGuiItemRect list = ui.Item("##21010");
    ui.Click(list.CentreX(), list.y0 + 4, [this] { HwConfigDialogFrame(&state); });
    EXPECT_EQ(state.selectedMode, 1) << "a click on the disabled list changed the mode";
    Click("Lock to Vsync##21016");
    EXPECT_EQ(state.data.lockVsync, 0) << "vsync is disabled while windowed";
    Click("Run Windowed##21013");
    ui.Click(list.CentreX(), list.y0 + 4, [this] { HwConfigDialogFrame(&state); });
    EXPECT_EQ(state.selectedMode, 0) << "the enabled list takes the click";
}

// The rule holds for an adapter that cannot draw in a window: windowed in the file, the game
// starts in a window, so its full-screen mode and sync take no click.
TEST_F(HwConfigDialogTest, AnAdapterThatCannotDrawInAWindowKeepsTheFullScreenChoicesGreyed) {
    HwConfigAdapter fullScreenOnly = TestAdapter(kTwoModes);
    // Clearing Caps2 drops the can-render-windowed bit, which the Run Windowed box depends on.
    fullScreenOnly.caps.Caps2 = 0;
    state.adapters.push_back(fullScreenOnly);
    state.data.windowed = 1;
    ShowTab("Video##2114");
    Click("Run Windowed##21013");
    // The greyed box takes no click, so the file's windowed value stays and with it the disabled
    // list and vsync.
    EXPECT_EQ(state.data.windowed, 1) << "the box is greyed for this adapter";
    const ImGuiItemRect list = ui.Item("##21010");
    ui.Click(list.CentreX(), list.y0 + 4, [this] { HwConfigDialogFrame(&state); });
    EXPECT_EQ(state.selectedMode, 1) << "the list took a click the game would not use";
    Click("Lock to Vsync##21016");
    EXPECT_EQ(state.data.lockVsync, 0);
}

// The sound page sets its keys; the controls the game cannot honour (detail, software T&L, the
// debug page's drawing, status and quick start) take no click and keep the file's values.
TEST_F(HwConfigDialogTest, SoundControlsSetTheirKeysAndUnhonouredOnesKeepTheFilesValues) {
    ShowTab("Sound##2107");
    Click("MP3 Music##21012");
    // One click turns the default on to off, as does the next for the sound system.
    EXPECT_EQ(state.data.enableMP3Music, 0);
    Click("Enable Sound System##21011");
    EXPECT_EQ(state.data.digDriverEnabled, 0);
    Click("Enable 3d Sound##21018");
    // Sound is off now, so the 3D box is disabled and keeps its value.
    EXPECT_EQ(state.data.dig3dEnabled, 1) << "3D sound is disabled without the sound system";

    state.data.defaultDetail = 0;
    ShowTab("General##2111");
    Click("HIGH: 2.5 GHz PC with cutting-edge 3D video card.##21031");
    // Neither the detail level nor the override moves.
    EXPECT_EQ(std::make_tuple(state.data.defaultDetail, state.data.detailOverride),
              std::make_tuple(0, 0));
    state.adapters.push_back(TestAdapter(kTwoModes));
    ShowTab("Video##2114");
    Click("Force Software TL##21008");
    EXPECT_EQ(state.data.forceSoftwareVP, 0);

    // By default the developer switch is off and the debug tab is not drawn.
    EXPECT_FALSE(ui.Has("Debug / Developer##2113")) << "the debug page needs \"developer\"";
    state.data.developer = 1;
    ShowTab("Debug / Developer##2113");
    EXPECT_EQ(state.page, HW_PAGE_DEBUG);
    Click("Enable Debug Output##21006");
    EXPECT_EQ(state.data.debug, 1) << "the log is honoured";
    Click("Verbose##21025");
    Click("Draw Grass##21022");
    Click("Quick Startup##21028");
    // After the Verbose click the display is still the simple one, and grass and quick start keep
    // their values too.
    EXPECT_EQ(std::make_tuple(state.data.displayNone, state.data.displaySimple,
                              state.data.displayVerbose, state.data.drawGrass,
                              state.data.quickStart),
              std::make_tuple(0, 1, 0, 1, 0));
    // The switch is set directly; the click's frames draw the box with it.
    state.data.windowed = 0;
    Click("Run While Inactive##21034");
    EXPECT_EQ(state.data.runWhileInactive, 0) << "read only in a window";
    state.data.windowed = 1;
    Click("Run While Inactive##21034");
    EXPECT_EQ(state.data.runWhileInactive, 1);
}

TEST_F(HwConfigDialogTest, TheBannerShowsTheBitmapsPixelsAndAMissingOneLeavesTheBackground) {
    // The surface matches the banner's area: the dialog's width and the banner's height, in 24-bit
    // RGB.
    SDL_Surface* bmp = SDL_CreateRGBSurfaceWithFormat(0, kHwConfigWidth, kHwConfigBannerHeight, 24,
                                                      SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(bmp, nullptr);
    SDL_FillRect(bmp, nullptr, SDL_MapRGB(bmp->format, 200, 40, 90));
    const std::string path = dir / "Banner.bmp";
    ASSERT_EQ(SDL_SaveBMP(bmp, path.c_str()), 0);
    SDL_FreeSurface(bmp);

    state.bannerTexture = HwConfigLoadBanner(path.c_str(), &state.bannerWidth, &state.bannerHeight);
    ASSERT_NE(state.bannerTexture, 0u);
    Frame();
    // 200, 40, 90 is 0xC8285A; an exact match shows the texture was drawn unfiltered.
    EXPECT_EQ(ui.Pixel(100, 40) & 0xFFFFFF, 0xC8285Au) << "the banner's own colour, unfiltered";
    HwConfigFreeBanner(state.bannerTexture);

    ::testing::internal::CaptureStderr();
    // Null width and height pointers are accepted, and the failed load returns texture 0.
    state.bannerTexture = HwConfigLoadBanner((dir / "Missing.bmp").c_str(), nullptr, nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(state.bannerTexture, 0u);
    EXPECT_NE(err.find("Missing.bmp"), std::string::npos) << "one line names the file";
    WriteTextFile(dir / "NotABmp.bmp", "text");
    // A file with a .bmp name but no bitmap inside is refused the same way.
    EXPECT_EQ(HwConfigLoadBanner((dir / "NotABmp.bmp").c_str(), nullptr, nullptr), 0u);
    // The state holds texture 0 from the failed load, so this frame draws no banner.
    Frame();
    const ImVec4 bg = ImGui::GetStyle().Colors[ImGuiCol_WindowBg];
    const uint32_t pixel = ui.Pixel(100, 40);
    // The expected red is the background's red scaled by its alpha, within 2.
    EXPECT_NEAR((int)((pixel >> 16) & 0xFF), (int)(bg.x * bg.w * 255.0f + 0.5f), 2)
        << "the area shows the window background";
}
