// The options tests' fixture.
#include "tests/ui/Menus/OptionsTestFixture.h"

#include "engine/EntTree.h"
#include "engine/Sound/SndStream.h"
#include "tests/ui/Menus/OptionsMenuDoubles.h"
#include "world/EntMusic.h"

#include <AL/al.h>

void OptionsTest::SetUp() {
    UiTest::SetUp();
    // The two full-screen flags are saved here and written back in TearDown, so a test that
    // changes them leaves the next test starting from the same values.
    m_audioFlag = g_menuOptionsAudioFullScreen;
    m_videoFlag = g_menuOptionsVideoFullScreen;
    // Zeroed so that values left by an earlier test do not carry over into this one.
    g_optionsMainMade = 0;
    g_optionsPauseMade = 0;
}

void OptionsTest::TearDown() {
    UiTest::TearDown();
    g_menuOptionsAudioFullScreen = m_audioFlag;
    g_menuOptionsVideoFullScreen = m_videoFlag;
}

void OptionsTest::StartOptions(bool realGame) {
    registerFirst = [realGame] {
        if (realGame) EntCreateClass(EcMtGameProc, 0, 0);
        EntCreateClass(OptionsMainDoubleProc, 0, 0);
        EntCreateClass(OptionsPauseDoubleProc, 0, 0);
    };
    StartUi();
    m_camera = EntCreateChild("CameraVantor1", app.GetWorld());
    // A failed ASSERT here only returns from StartOptions, so the caller has to check
    // HasFatalFailure before going on.
    ASSERT_TRUE(m_camera) << "the management camera's class is not registered";
    // The menu music, faded in to the player's volume, as the main menu starts it.
    if (MtGame* game = Game()) MusicSetVolume(app.GetRoot(), game->prefs.volMusic);
    MusicPlayByName(app.GetRoot(), MenuMusicPath().c_str());
    // Sixty frames let the start-up and the music's fade-in settle before a test reads either
    // gain.
    Step(60);
}

std::string MenuMusicPath() {
    // The folder is joined with no separator added, so the path is right only when the folder's
    // string already ends in one.
    return std::string(Ctl3DataFolder()) + "Music\\MenuLoop.ogg";
}

MtGame* OptionsTest::Game() {
    // dynamic_cast gives null when the entity found is not an MtGame, which a caller has to allow
    // for when the harness's double is in use.
    return dynamic_cast<MtGame*>(EntTreeFindType(app.GetRoot(), "MtGame"));
}

int OptionsTest::MenuCount() {
    int n = 0;
    for (EntNode* c = app.GetMenus()->node->firstChild; c; c = c->next)
        n += c->deleteCount == 0 && dynamic_cast<Menu3Base*>(c->object) != nullptr;
    return n;
}

void OptionsTest::ClickCtl(Ctl3Base* control) {
    ASSERT_TRUE(control);
    // Integer centre: left 100 and right 201 give x 150.
    ClickAt((control->rect.left + control->rect.right) / 2,
            (control->rect.top + control->rect.bottom) / 2);
}

void OptionsTest::PressSliderAt(Slider* slider, float value) {
    ASSERT_TRUE(slider);
    // The value is a fraction of the track: a track from 100 to 300 and a value of 0.25 give x
    // 150; the point sits 4 pixels under the slider's top.
    const float x = slider->trackLeft + value * (slider->trackRight - slider->trackLeft);
    MouseMove(x, slider->rect.top + 4);
    // A frame between the move and the press, so the pointer is already over the track when the
    // button goes down.
    Step();
    MouseButton(true);
    Step();
}

void OptionsTest::SetSliderAt(Slider* slider, float value) {
    PressSliderAt(slider, value);
    MouseButton(false);
    Step();
}

MenuOptionsPage* OptionsTest::OpenFromMain() {
    Menu3Base* main = MenuOpen("MenuMain", app.GetMenus(), nullptr);
    if (!main) return nullptr;
    Step();
    // The page is looked up by Page() after the click, so the result is null when the click opened
    // nothing.
    ClickCtl(main->FindCtl(2));
    return Page();
}

MenuOptionsPage* OptionsTest::OpenFromPause() {
    Menu3Base* pause = MenuOpen("MenuInGame", app.GetMenus(), nullptr);
    if (!pause) return nullptr;
    Step();
    ClickCtl(pause->FindCtl(3));
    return Page();
}

float OptionsTest::ListenerGain() {
    // Clears any error left by earlier calls, so the check after the read reflects only this read.
    alGetError();
    ALfloat gain = -1.0f;
    alGetListenerf(AL_GAIN, &gain);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    return gain;
}

float OptionsTest::StreamGain() {
    auto* music = dynamic_cast<EntMusic*>(EntTreeFindName(app.GetRoot(), "Music"));
    // -1 when there is no music entity, no current stream or no source.
    if (!music || !music->current || !music->current->source) return -1.0f;
    alGetError();
    ALfloat gain = -1.0f;
    alGetSourcef(music->current->source, AL_GAIN, &gain);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    return gain;
}
