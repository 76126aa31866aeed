// The music turned off and cancelled, as a player does it: the slider dragged to its left end
// (silence, not a faint 0.01), the other tab, Escape; the music is back, and the page opens
// again on the value that plays.
#include "tests/ui/Menus/OptionsMenuDoubles.h"
#include "tests/ui/Menus/OptionsTestFixture.h"

TEST_F(OptionsTest, MusicDraggedToSilenceAndCancelledComesBack) {
    StartOptions();
    MtGame* game = Game();
    ASSERT_TRUE(game);
    game->prefs.volMusic = 0.5f;
    game->prefs.patronVisDist = 0.5f;
    MtGameApplyPrefs(game);
    MenuOptionsPage* page = OpenFromMain();
    ASSERT_TRUE(page);
    ClickCtl(page->FindCtl(OPTIONS_VIDEO_TAB_AUDIO));
    page = Find<MenuOptionsAudio>();
    ASSERT_TRUE(page);
    Slider* music = page->SliderAt(1);
    ASSERT_TRUE(music);

    // A drag from a fifth of the way left in steps of 4 units, past the track's end.
    PressSliderAt(music, 0.2f);
    for (float x = music->trackLeft + 38.0f; x > music->trackLeft - 12.0f; x -= 4.0f) {
        MouseMove(x, music->rect.top + 4);
        Step();
    }
    MouseButton(false);
    Step();
    EXPECT_EQ(game->prefs.volMusic, 0.0f) << "the left end is not silence";
    EXPECT_EQ(StreamGain(), 0.0f);

    // The other tab's change is undone too.
    ClickCtl(page->FindCtl(OPTIONS_AUDIO_TAB_VIDEO));
    page = Find<MenuOptionsVideo>();
    ASSERT_TRUE(page);
    SetSliderAt(page->SliderAt(0), 0.9f);
    EXPECT_NEAR(game->prefs.patronVisDist, 0.9f, 0.01f);
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(Page(), nullptr);
    EXPECT_EQ(game->prefs.volMusic, 0.5f) << "Cancel kept the music off";
    EXPECT_EQ(game->prefs.patronVisDist, 0.5f);
    EXPECT_EQ(StreamGain(), 0.5f) << "the music plays on silent";

    EntDestroyTree(Find<OptionsMainDouble>());
    page = MenuOptionsAudioOpen(app.GetMenus(), "MenuMain", 1, nullptr);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->SliderAt(1)->GetValue(), 0.5f) << "the slider reopens where it was left";
}
