// The carnival summary.
#include "ui/Menus/MenuReportSummary.h"

#include "engine/DebugLog.h"
#include "engine/WideFormat.h"
#include "game/Money.h"
#include "game/MtGame.h"
#include "ui/MenuKit.h"
#include "ui/Menus/MenuReportBase.h"
#include "ui/UiClass.h"

namespace {
// The size of every formatted line's buffer, in characters.
constexpr int kLine = 256;

// Each line is centred on x 512, the same centre as the panel header.
void Line(const char16_t* text, float y, ENTBASE* menu) {
    MenuKitTextCentred(text, 512.0f, y, menu);
}
} // namespace

int MenuReportSummary::Create(EntNode* n) {
    // No control names are registered, and the screen runs the equipment resource script.
    MenuCreateConcrete(this, n, MenuNames{nullptr, 0, false},
                       "Menu\\EquipResource\\EquipResource.lua");
    // When game is not an MtGame this is null, and the panel shows labels without figures.
    mtGame = dynamic_cast<MtGame*>(game);
    MenuKitDimBackground(this);
    MenuKitLargePanelHeader(512.0f, 428.0f, u"Carnival Summary", this);
    MenuKitButtonOk(REPORT_OK, 466.0f, 663.0f, this);

    char16_t text[kLine];
    if (mtGame) {
        // The career name is converted to at most 128 characters plus its ending 0, well within
        // the 256 of text.
        WideFromNarrow(mtGame->career.name, text, 129);
        Line(text, 300.0f, this);
        // The career's cash is read once and serves both the first cash line and the rank below.
        const int32_t startCash = mtGame->career.cash;
        WideFormat(text, kLine, u"Cash Before Today: $%i", MoneyWholeDollars(startCash));
        Line(text, 340.0f, this);
        WideFormat(text, kLine, u"Current Cash: $%i", MoneyWholeDollars(mtGame->cash));
        Line(text, 380.0f, this);
        // What the equipment standing would give back, as the end-of-day summary's deposit
        // returns name it: the deposits placed, less what wear has taken.
        WideFormat(text, kLine, u"On Deposit: $%i", MoneyWholeDollars(MtGameDayReturns(mtGame)));
        Line(text, 420.0f, this);
        // The rank is the one the day started with: what the player earns today counts tomorrow.
        const char16_t* rank = u"";
        int next = 0;
        mtGame->gameVals.GetTier(startCash, &rank, &next);
        WideFormat(text, kLine, u"Current Rank: %s", rank ? rank : u"");
        Line(text, 480.0f, this);
        // A next of 1 or more is the cash for the next rank. Anything less means there is no next
        // rank.
        if (next >= 1)
            WideFormat(text, kLine, u"Next rank at: $%i", MoneyWholeDollars(next));
        else
            WideFormat(text, kLine, u"You are a Master of the Midway!");
        Line(text, 520.0f, this);
        // The game is paused only here, when there is a game. OK restores the clock speed.
        MtGamePause(mtGame);
    } else {
        DbgPrintf(DBG_GENERAL, "MenuReportSummary: no game object; no figures shown\n");
        // Without a game, neither a name line nor a next-rank line is drawn.
        Line(u"Cash Before Today: $", 340.0f, this);
        Line(u"Current Cash: $", 380.0f, this);
        Line(u"On Deposit: $", 420.0f, this);
        Line(u"Current Rank: ", 480.0f, this);
    }

    FocusCtl(REPORT_OK);
    // OK is the only control, so every direction leads back to it.
    LinkCtlNav(REPORT_OK, REPORT_OK, REPORT_OK, REPORT_OK, REPORT_OK);
    SetName("MenuReportSummary");
    DbgPrintf(DBG_GENERAL, "Menu: %s (MenuReportSummary)\n", GetName());
    return 1;
}

void MenuReportSummary::SetOpenArgs(const MenuOpenArgs& args) {
    // The opener is held as an EntRef, so an opener removed in the meantime reads as null when OK
    // is pressed.
    opener = EntRef(args.returnMenu);
}

int MenuReportSummary::OnEntityRemoved(ENTBASE* gone) {
    // Both pointers are cleared so that OnMessage never calls into a removed game.
    if (gone == mtGame) mtGame = nullptr, game = nullptr;
    return 1;
}

int MenuReportSummary::OnMessage(const SlEvent* e) {
    if (!active) return 0;
    if (ForwardToCtl(e, REPORT_OK)) return 0; // the back key presses OK
    // Anything but a click on OK is taken and left without effect.
    if (!e || e->type != CTL3_EVENT || e->b != CTL3_CLICK || e->a != REPORT_OK) return 1;
    // The clock speed is restored and the opener made active before this menu's tree is destroyed.
    // Nothing of this menu is used after EntDestroyTree.
    if (mtGame) mtGame->RestoreClockSpeed();
    if (ENTBASE* back = opener.Get()) back->SetActive();
    EntDestroyTree(this);
    return 0;
}

namespace {
const WorldClassDef kClass = {"MenuReportSummary", nullptr, WorldMake<MenuReportSummary>, nullptr};
} // namespace

intptr_t EcMenuReportSummaryProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

Menu3Base* MenuReportSummaryOpen(ENTBASE* parent, ENTBASE* opener) {
    MenuOpenArgs args;
    args.returnMenu = opener;
    // Only the return menu is passed, because the summary takes no viewed entity.
    return MenuOpen("MenuReportSummary", parent, &args);
}
