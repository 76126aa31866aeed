// The end-of-day summary.
#include "ui/Menus/MenuEndOfDay.h"

#include "engine/DebugLog.h"
#include "engine/Input/SlInput.h"
#include "engine/PropDb.h"
#include "engine/WideFormat.h"
#include "engine/WorldClass.h"
#include "game/Money.h"
#include "game/MtGame.h"
#include "game/MtGameSave.h"
#include "ui/MenuKit.h"
#include "ui/Menus/MenuClearScene.h"
#include "ui/Menus/MenuSharedGame.h"
#include "ui/Menus/MenuYesNo.h"

#include <cstdint>

namespace {
enum : int32_t { kNextDay = 0, kSaveExit = 1, kExitNoSave = 2 };
const char* const kNames[] = {"C_NEXTDAY", "C_SAVEEXIT"};
constexpr const char* kScript = "Menu\\EquipResource\\EquipResource.lua";
enum { kLineMax = 96 };
constexpr float kLineStep = 24.0f;

void Line(const char16_t* format, int64_t cents, float y, ENTBASE* menu) {
    char16_t text[kLineMax];
    WideFormat(text, kLineMax, format, MoneyWholeDollars(cents));
    MenuKitText(text, 400.0f, y, menu);
}

// The save failure box over `caller` (made active again when the box closes).
bool SaveFailed(ENTBASE* parent, const char* name, ENTBASE* caller) {
    return MenuYesNoFileFailed(parent, u"SAVE FAILED", name, u"The file could not be written.",
                               caller, MtGameSaveError());
}
} // namespace

int MenuEndOfDay::Create(EntNode* n) {
    MenuCreateConcrete(this, n, MenuNames{kNames, 2, false}, kScript);
    alpha = 1.0f;
    MtGame* g = MenuSharedGame(this);
    MenuKitDimBackground(this);
    MenuKitLargePanelHeader(512.0f, 428.0f, u"End Of Day Summary", this);
    if (g) {
        // The lines read as they are labelled: Ending - Starting - the equipment's worth when
        // the day began (- what was placed without the money to pay for it) + the deposit
        // returns (its worth at the close, what Save and Exit pays back) = PROFIT. The deposits
        // paid during the day have already left the ending cash.
        const int64_t start = g->career.cash;
        const int64_t end = g->cash;
        const int64_t opening = g->day.startValue;
        const int64_t unpaid = g->day.unpaid;
        const int64_t deposits = MtGameDayDeposits(g);
        const int64_t returns = MtGameDayReturns(g);
        const int64_t profit = MtGameDayProfit(g);
        // Each line is cut to whole dollars apart: the profit is shown as the lines shown add
        // up, so a player's sum of them is the figure printed.
        const int64_t shown = MoneyWholeDollars(end) - MoneyWholeDollars(start) -
                              MoneyWholeDollars(opening) - MoneyWholeDollars(unpaid) +
                              MoneyWholeDollars(returns);
        // Equipment bought on credit has a line of its own, under the worth the day began with;
        // the lines after it move down one.
        const float below = unpaid != 0 ? kLineStep : 0.0f;
        // A career's Save and Exit takes the carnival down and pays the deposits back: said
        // before the click, not found out the next time. Made before the figures, which stay
        // the screen's last texts.
        if (g->mode == MTGAME_CAREER)
            MenuKitTextCentred(u"A layout not saved is lost with Save and Exit.", 512,
                               436 + below * 2 / 3, this);
        Line(u"Starting Cash: $%i", start, 300.0f, this);
        Line(u"Ending Cash: $%i", end, 324.0f, this);
        Line(u" - equipment at the day's start: $%i", opening, 348.0f, this);
        if (unpaid != 0) Line(u" - equipment not paid for: $%i", unpaid, 372.0f, this);
        Line(u" + deposit returns: $%i", returns, 372.0f + below, this);
        Line(shown > 0 ? u" PROFIT: $%i" : u" LOSS: $%i", shown * 100, 396.0f + below, this);
        DbgPrintf(DBG_GENERAL, "MenuEndOfDay: start %i end %i deposits %lld returns %i\n",
                  static_cast<int>(start), static_cast<int>(end), (long long)deposits,
                  static_cast<int>(returns));
        const MtGameDayAccount& day = g->day;
        DbgPrintf(DBG_GENERAL,
                  "MenuEndOfDay: sales %lld costs %lld deposits paid %lld unpaid %lld refunds "
                  "%lld value at the start %i profit %lld\n",
                  (long long)day.sales, (long long)day.costs, (long long)day.deposits,
                  (long long)day.unpaid, (long long)day.refunds, static_cast<int>(day.startValue),
                  (long long)profit);
    } else {
        DbgPrintf(DBG_GENERAL, "MenuEndOfDay: no game object\n");
    }
    MenuKitTextButtonLarge(kNextDay, u"Run Another Day", 512, 480, this);
    MenuKitTextButtonLarge(kSaveExit, u"Save and Exit", 512, 528, this);
    MenuKitTextButtonLarge(kExitNoSave, u"Exit Without Saving", 512, 576, this);
    // Up and Down go round the three choices: each can be reached without the mouse.
    LinkCtlNav(kNextDay, kExitNoSave, kSaveExit, kNextDay, kNextDay);
    LinkCtlNav(kSaveExit, kNextDay, kExitNoSave, kSaveExit, kSaveExit);
    LinkCtlNav(kExitNoSave, kSaveExit, kNextDay, kExitNoSave, kExitNoSave);
    MenuFinishConcrete(this, "MenuEndOfDay");
    return 1;
}

void MenuEndOfDay::SetOpenArgs(const MenuOpenArgs& args) {
    opener = EntRef(args.returnMenu);
}

int MenuEndOfDay::OnMessage(const SlEvent* event) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!event || event->type != CTL3_EVENT || event->b != CTL3_CLICK) return 1;
    switch (event->a) {
        case kNextDay: return RunAnotherDay();
        case kSaveExit: return SaveAndExit();
        case kExitNoSave: return ExitWithoutSaving();
        default: return 1;
    }
}

int MenuEndOfDay::RunAnotherDay() {
    MtGame* g = MenuSharedGame(this);
    if (!g) return 1;
    if (!MtGameSaveDay(g, MTGAME_DAY_GOES_ON)) return NotSaved(g);
    if (ENTBASE* back = opener.Get()) back->SetActive();
    EntRef self(this);
    MtGameStartDay(g);
    if (ENTBASE* me = self.Get()) EntDestroyTree(me);
    return 0;
}

int MenuEndOfDay::SaveAndExit() {
    MtGame* g = MenuSharedGame(this);
    if (!g) return 1;
    ENTBASE* parent = EntGetParent(this);
    if (g->mode != MTGAME_CAREER) {
        MenuOpenArgs args;
        args.returnMenu = opener.Get();
        args.returnClass = kMenuEndOfDayClass;
        // Without the dialog the screen stays: nothing else would be left to go on from.
        if (!MenuOpen("MenuSandboxSave", parent, &args)) return 1;
        EntDestroyTree(this);
        return 0;
    }
    if (!MtGameSaveDay(g, MTGAME_DAY_PACKS_UP)) return NotSaved(g);
    MtGameEndOfDay(g);
    MenuClearScene();
    // Every menu under the parent goes, this one included: only the local is used from here.
    EntDestroyChildren(parent);
    MenuOpen("MenuCareerSummary", parent, nullptr);
    return 0;
}

int MenuEndOfDay::NotSaved(MtGame* g) {
    // The game changed nothing: the summary stays, under the box, to try again or to leave
    // without saving. Going on would start the next day from the unsaved career's cash.
    DbgPrintf(DBG_GENERAL, "MenuEndOfDay: the career \"%s\" was not saved\n", g->career.name);
    if (SaveFailed(EntGetParent(this), g->career.name, this)) ClearActive();
    return 0;
}

int MenuEndOfDay::ExitWithoutSaving() {
    MenuOpenArgs args;
    args.returnClass = "MenuInGame";
    args.returnMenu = this;
    if (!MenuOpen("MenuInGameConfirm", EntGetParent(this), &args)) return 1;
    ClearActive();
    return 0;
}

MenuEndOfDay* MenuEndOfDayOpen(ENTBASE* parent, ENTBASE* opener) {
    MenuOpenArgs args;
    args.returnMenu = opener;
    return dynamic_cast<MenuEndOfDay*>(MenuOpen(kMenuEndOfDayClass, parent, &args));
}

namespace {
PropDb* Db() {
    static PropDb s_db;
    if (!s_db.first) {
        PropDbSetName(&s_db, "MenuEndOfDay");
        PropDbAddStringBlank(&s_db, "name", PROP_OFFSET(MenuEndOfDay, name), 32);
    }
    return &s_db;
}

const WorldClassDef kClass = {"MenuEndOfDay", Db, WorldMake<MenuEndOfDay>, nullptr};
} // namespace

intptr_t EcMenuEndOfDayProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
