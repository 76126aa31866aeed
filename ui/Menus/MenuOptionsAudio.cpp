// The audio options page: its controls, names and class.
#include "ui/Menus/MenuOptionsAudio.h"

#include "engine/WorldClass.h"
#include "game/Prefs.h"
#include "ui/Menus/MenuOptionsVideo.h"

// Starts at 1, so a page created with no opener setting it is built with the background and logo.
// MenuOptionsPageOpen and SetOpenArgs overwrite it before Create reads it.
uint8_t g_menuOptionsAudioFullScreen = 1;

namespace {
// The nulls hold their slots: the count below comes from the array's size, which is 7 here, nulls
// included.
const char* const kNames[] = {"C_AUDIO", "C_VIDEO", nullptr,   "C_MUSIC",
                              nullptr,   "C_OK",    "C_CANCEL"};

// Master Volume falls back to 1.0 and Music Volume to 0.5 when there is no game object or the
// value is NaN.
const OptionsPageDef kPage = {
    "MenuOptionsAudio",
    "MenuOptionsVideo",
    "OptionsMenuAudio",
    "Menu\\Options\\MenuAudio.lua",
    kNames,
    int(sizeof kNames / sizeof kNames[0]),
    &g_menuOptionsAudioFullScreen,
    &g_menuOptionsVideoFullScreen,
    OPTIONS_AUDIO_TAB_VIDEO,
    {"Video", kOptionsVideoTabX, kOptionsTabY, "Menu\\Options\\button_video.dds",
     kOptionsTabCellRight, kOptionsTabCellBottom, 0, 0, 0, 0},
    {"Audio", kOptionsAudioTabX, kOptionsTabY, "Menu\\Options\\button_audio.dds", 0, 0,
     kOptionsTabW, kOptionsTabH, kOptionsTabUvRight, kOptionsTabUvBottom},
    {{OPTIONS_AUDIO_MASTER, u"Master Volume", 700, 400, &Prefs::volMaster, 1.0f},
     {OPTIONS_AUDIO_MUSIC, u"Music Volume", 700, 440, &Prefs::volMusic, 0.5f}},
    OPTIONS_AUDIO_OK,
    OPTIONS_AUDIO_CANCEL,
};

const WorldClassDef kClass = {"MenuOptionsAudio", nullptr, WorldMake<MenuOptionsAudio>, nullptr};
} // namespace

// The page keeps kPage by reference; kPage is a namespace-scope constant that outlives the page.
MenuOptionsAudio::MenuOptionsAudio() : MenuOptionsPage(kPage) {}

MenuOptionsPage* MenuOptionsAudioOpen(ENTBASE* parent, const char* returnTo, int fullScreen,
                                      ENTBASE* caller) {
    // Passes this page's own byte, so it is set before Create reads it.
    return MenuOptionsPageOpen("MenuOptionsAudio", &g_menuOptionsAudioFullScreen, parent, returnTo,
                               fullScreen, caller);
}

intptr_t EcMenuOptionsAudioProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
