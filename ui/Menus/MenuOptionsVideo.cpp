// The video options page: its controls, names and class.
#include "ui/Menus/MenuOptionsVideo.h"

#include "engine/WorldClass.h"
#include "game/Prefs.h"
#include "ui/Menus/MenuOptionsAudio.h"

// Like the audio page's flag, it starts at 1 and is overwritten by the openers and by SetOpenArgs.
uint8_t g_menuOptionsVideoFullScreen = 1;

namespace {
// Nine slots, nulls included, make nameCount 9.
const char* const kNames[] = {"C_AUDIO", "C_VIDEO", "C_VIDEOMODE1", "C_VIDEOMODE2", "C_VIDEOMODE3",
                              nullptr,   nullptr,   "C_OK",         "C_CANCEL"};

// The mirror of the audio page's definition. The other class and byte are the audio page's, and
// the button shows the audio tab while the picture shows the video tab, both placed as on that
// page. Both sliders fall back to 0.5.
const OptionsPageDef kPage = {
    "MenuOptionsVideo",
    "MenuOptionsAudio",
    "OptionsMenuVideo",
    "Menu\\Options\\MenuVideo.lua",
    kNames,
    int(sizeof kNames / sizeof kNames[0]),
    &g_menuOptionsVideoFullScreen,
    &g_menuOptionsAudioFullScreen,
    OPTIONS_VIDEO_TAB_AUDIO,
    {"Audio", kOptionsAudioTabX, kOptionsTabY, "Menu\\Options\\button_audio.dds",
     kOptionsTabCellRight, kOptionsTabCellBottom, 0, 0, 0, 0},
    {"Video", kOptionsVideoTabX, kOptionsTabY, "Menu\\Options\\button_video.dds", 0, 0,
     kOptionsTabW, kOptionsTabH, kOptionsTabUvRight, kOptionsTabUvBottom},
    {{OPTIONS_VIDEO_PATRONS, u"Patron Visibility", 700, 440, &Prefs::patronVisDist, 0.5f},
     {OPTIONS_VIDEO_SCROLL, u"Mouse Scroll Speed", 700, 480, &Prefs::edgeScrollSpeed, 0.5f}},
    OPTIONS_VIDEO_OK,
    OPTIONS_VIDEO_CANCEL,
};

const WorldClassDef kClass = {"MenuOptionsVideo", nullptr, WorldMake<MenuOptionsVideo>, nullptr};
} // namespace

// Binds the shared page to kPage, which it keeps by reference.
MenuOptionsVideo::MenuOptionsVideo() : MenuOptionsPage(kPage) {}

MenuOptionsPage* MenuOptionsVideoOpen(ENTBASE* parent, const char* returnTo, int fullScreen,
                                      ENTBASE* caller) {
    // Sets this page's own byte, which Create reads while the class is made.
    return MenuOptionsPageOpen("MenuOptionsVideo", &g_menuOptionsVideoFullScreen, parent, returnTo,
                               fullScreen, caller);
}

intptr_t EcMenuOptionsVideoProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
