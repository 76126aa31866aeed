// The venue intro.
#include "ui/Menus/MenuVenueIntro.h"

#include "engine/DebugLog.h"
#include "engine/Input/SlInput.h"
#include "engine/WideFormat.h"
#include "engine/WorldClass.h"
#include "game/MtGame.h"
#include "ui/Ctl3TextStyle.h"
#include "ui/MenuKit.h"
#include "ui/Menus/MenuFrontEnd.h"
#include "ui/StaticTextBox.h"

#include <algorithm>

namespace {
// The id of the only control, the OK button; "C_OK" in Create is the name at index 0.
constexpr int32_t kOkId = 0;

constexpr const char16_t* kCareerText =
    u"Use your money wisely to build a profitable carnival at this location.  You'll need to pay "
    u"a deposit and rental for each item you add.  Keep your carnival in good repair to avoid "
    u"loosing your deposit.  You can save your layout at any time, but any profit or loss for "
    u"the day can only be saved when the carnival closes at night.";
constexpr const char16_t* kSandboxText =
    u"You start with $10,000 and have unlimited time to build the best carnival you can at this "
    u"venue.  When your cash runs out you can go on building, but what you could not pay for is "
    u"not counted as profit.  You can save your layout at any time, but any profit or loss for "
    u"the day can only be saved when the carnival closes at night.";
constexpr const char16_t* kTips =
    u"- Start setting up your carnival at any time\n- When ready, press START to open the "
    u"carnival\n- Daily venue rental and promotions will be deducted from your total.\n\n- Be "
    u"sure to add a ticket booth!\n- Watch your power meter - add a generator if necessary!\n- "
    u"Hire carnys to repair rides and clean up the park.\n- Don't forget the bathrooms!\n";

// The class record; this menu has no property table.
const WorldClassDef kClass = {"MenuVenueIntro", nullptr, WorldMake<MenuVenueIntro>, nullptr};
} // namespace

int MenuVenueIntro::Create(EntNode* node) {
    static const char* const kNames[] = {"C_OK"};
    MenuCreateConcrete(this, node, MenuNames{kNames, 1, false},
                       "Menu\\EquipResource\\EquipResource.lua");
    // The game may be null. Then the mode counts as sandbox and there is no venue.
    MtGame* game = MenuFrontEndGame(this, "MenuVenueIntro", "the venue and mode");
    const bool career = game && game->mode == MTGAME_CAREER;
    const VenueInfo* venue = game ? MtGameVenue(game) : nullptr;
    // Without a venue the screen still opens, naming it "?", so that OK can start the day.
    if (game && !venue) DbgPrintf(DBG_GENERAL, "MenuVenueIntro: no venue %i\n", game->venueId);
    // Builds a line such as "Name - Sandbox Mode", cut to VENUE_INTRO_LINE_MAX (128) characters.
    WideFormat(venueLine, VENUE_INTRO_LINE_MAX, u"%s%s", venue ? venue->name : u"?",
               career ? u" - Career Mode" : u" - Sandbox Mode");

    MenuKitDimBackground(this);
    MenuKitLargePanelHeader(512.0f, 428.0f, u"Welcome to Your Carnival!", this);
    MenuKitText(venueLine, 200.0f, 240.0f, this);
    StaticTextBox* paragraph = MenuKitTextBox(-1, career ? kCareerText : kSandboxText, 200.0f,
                                              285.0f, 800.0f, 405.0f, this);
    // The tips start a line below the paragraph's last line: at their fixed 400 the career's
    // longer paragraph ran into them.
    float tipsY = 400.0f;
    // Without a font the line height cannot be measured, so the tips stay at 400. With paragraph
    // at y 285, 6 lines and a 20-pixel line: 285 + 7 × 20 = 425, which is more than 400, so the
    // tips start at 425.
    if (paragraph && paragraph->font) {
        const float line = Ctl3LineHeight(paragraph);
        tipsY = std::max(tipsY, paragraph->pos.y + float(paragraph->Shown().lineCount + 1) * line);
    }
    MenuKitTextBox(-1, kTips, 260.0f, tipsY, 800.0f, 700.0f, this);
    MenuKitButtonOk(kOkId, 464.0f, 610.0f, this);
    // Finishes the menu with OK as the control to focus.
    MenuFrontEndFinish(this, kOkId, "MenuVenueIntro", "MenuVenueIntro");
    return 1;
}

void MenuVenueIntro::SetOpenArgs(const MenuOpenArgs& args) {
    // The opener is held as an EntRef and read back through ReturnMenu, which may give null.
    m_return = EntRef(args.returnMenu);
}

int MenuVenueIntro::OnMessage(const SlEvent* event) {
    if (!active) return 0;
    if (ForwardToCtl(event, kOkId)) return 0; // the back key closes it as OK does
    if (!event || event->type != CTL3_EVENT || event->a != kOkId || event->b != CTL3_CLICK)
        return 1;
    // The menu to return to is made active before this one is destroyed; with none, it is only
    // destroyed.
    if (ENTBASE* back = ReturnMenu()) back->SetActive();
    EntDestroyTree(this);
    return 0;
}

// Everything in args except returnMenu is left at its default.
Menu3Base* MenuVenueIntroOpen(ENTBASE* parent, ENTBASE* returnMenu) {
    MenuOpenArgs args;
    args.returnMenu = returnMenu;
    return MenuOpen("MenuVenueIntro", parent, &args);
}

intptr_t EcMenuVenueIntroProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
