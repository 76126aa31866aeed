// The front-end screens' shared steps.
#include "ui/Menus/MenuFrontEnd.h"

#include "engine/DebugLog.h"
#include "engine/Script/ScriptGameHost.h"
#include "game/MtGame.h"
#include "ui/MenuKitMake.h"
#include "ui/Menus/MenuHost.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"
#include "world/EntMusic.h"

#include <cstdio>

bool MenuSetQuitFlag() {
    const MenuHost* host = MenuGetHost();
    if (!host || !host->app) {
        DbgPrintf(DBG_GENERAL, "Menu: no application to quit\n");
        return false;
    }
    host->app->Quit();
    return true;
}

ENTBASE* MenuFrontEndSwitch(Menu3Base* menu, const char* from, const char* className,
                            bool* reported) {
    // A null menu returns null at once: nothing is logged and *reported is left as it is.
    if (!menu) return nullptr;
    const char* name = className ? className : "";
    // A null or empty class name counts as a failure, and no attempt is made to create it.
    ENTBASE* made = name[0] ? EntCreateChild(name, EntGetParent(menu)) : nullptr;
    if (!made) {
        // With a null reported the failure is logged every time; otherwise it is logged only while
        // *reported is false, and *reported is then set.
        if (!reported || !*reported)
            DbgPrintf(DBG_GENERAL, "%s: cannot open %s\n", from ? from : "", name);
        if (reported) *reported = true;
        return nullptr;
    }
    made->Start();
    // The new screen is started before the menu is destroyed; the caller must not use menu after a
    // non-null return.
    EntDestroyTree(menu);
    return made;
}

void MenuFrontEndFinish(Menu3Base* menu, int32_t focusId, const char* entityName,
                        const char* className) {
    if (!menu) return;
    menu->FocusCtl(focusId);
    // A null entity name becomes the empty name.
    menu->SetName(entityName ? entityName : "");
    DbgPrintf(DBG_GENERAL, "Menu: %s (%s)\n", menu->GetName(), className ? className : "");
}

MtGame* MenuFrontEndGame(Menu3Base* menu, const char* className, const char* skipped) {
    // The result is null when the menu's game is not live or is not an MtGame; a null menu gives
    // null without a log line.
    auto* game = menu && EntIsLive(menu->game) ? dynamic_cast<MtGame*>(menu->game) : nullptr;
    if (!game && menu)
        DbgPrintf(DBG_GENERAL, "%s: no game object: %s skipped\n", className ? className : "",
                  skipped ? skipped : "");
    return game;
}

void MenuFrontEndMusic(Menu3Base* menu, const char* className, bool setVolume) {
    if (!menu) return;
    ENTBASE* root = EntGetRoot(menu);
    if (setVolume) {
        // The volume is skipped, with a log line, when no game is found; the menu music is started
        // either way.
        if (MtGame* game = MenuFrontEndGame(menu, className, "the music volume"))
            MusicSetVolume(root, game->prefs.volMusic);
    }
    MusicPlayByName(root, kMenuMusic);
}

StaticText* MenuFrontEndText(const char16_t* text, float x, float y, const char* font,
                             uint32_t colour, int32_t align, ENTBASE* menu) {
    // A null text is shown as empty.
    auto* t = MenuKitMake<StaticText>("StaticText", menu, -1, x, y, text ? text : u"");
    if (!t) return nullptr;
    t->SetFont(MenuKitFont(font));
    t->colour = colour;
    t->horizAlign = align;
    t->Start();
    return t;
}

StaticGraphic* MenuFrontEndPicture(const char* name, float x, float y, float w, float h,
                                   float uvRight, float uvBottom, const char* texture,
                                   uint32_t colour, ENTBASE* menu) {
    auto* g = MenuKitMake<StaticGraphic>("StaticGraphic", menu, -1, x, y, nullptr, name);
    if (!g) return nullptr;
    g->horizAlign = 1;
    g->width = w;
    g->height = h;
    g->uv = {0.0f, 0.0f, uvRight, uvBottom};
    // A null texture becomes an empty name; any other name is cut to fit textureName.
    std::snprintf(g->textureName, sizeof g->textureName, "%s", texture ? texture : "");
    g->colour = colour;
    g->Start();
    return g;
}
