// The menu framework's test screens.
#include "tests/ui/MenuTestMenus.h"

#include "engine/Input/SlInput.h"
#include "tests/harness/UiHarness.h"
#include "ui/GraphicButton.h"
#include "ui/MenuKit.h"
#include "ui/TextButton.h"

// These are non-const, so they can be reassigned before a screen is created. Create and OnMessage
// read them each time they run.
std::string g_menuTestScript = "Menu\\Test\\MenuTestA.lua";
std::string g_menuTestNext = "MenuTestB";
std::string g_menuTestFolder = "Menu\\Test\\";

namespace {
// A null event is simply not a click, so callers may pass one without checking it first.
bool IsClick(const SlEvent* e) {
    return e && e->type == CTL3_EVENT && e->b == CTL3_CLICK;
}
} // namespace

// ---- A ----

int MenuTestA::Create(EntNode* n) {
    static const char* const kNames[] = {"C_A", "C_B", "C_C"};
    MenuCreateConcrete(this, n, MenuNames{kNames, 3, true}, g_menuTestScript.c_str());
    MenuKitButtonNext(kTestNextId, 800.0f, 660.0f, this);
    MenuFinishConcrete(this, "MenuTestA");
    return 1;
}

int MenuTestA::OnMessage(const SlEvent* e) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    // Anything but a click on Next is answered with 1.
    if (!IsClick(e) || e->a != kTestNextId) return 1;
    SetNextClass(g_menuTestNext.c_str());
    // This gives 0 when the next class was spawned and 1 when it was not.
    return SpawnChildClass() ? 0 : 1;
}

// ---- B ----

int MenuTestB::Create(EntNode* n) {
    static const char* const kNames[] = {"C_ASK", "C_BACK"};
    MenuCreateConcrete(this, n, MenuNames{kNames, 2, true},
                       (g_menuTestFolder + "Plain.lua").c_str());
    MenuKitTextButton(kTestAskId, u"Ask", 300.0f, 300.0f, this);
    MenuKitButtonBack(kTestBackId, 100.0f, 660.0f, this);
    // The two controls lead to each other in all four directions.
    LinkCtlNav(kTestAskId, kTestBackId, kTestBackId, kTestBackId, kTestBackId);
    LinkCtlNav(kTestBackId, kTestAskId, kTestAskId, kTestAskId, kTestAskId);
    MenuFinishConcrete(this, "MenuTestB");
    return 1;
}

int MenuTestB::OnMessage(const SlEvent* e) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    // SL_MENUBACK and the type just after it are both forwarded to the Back control, so they act
    // as a click on it.
    if (e && (e->type == SL_MENUBACK || e->type == SL_MENUBACK + 1))
        return ForwardToCtl(e, kTestBackId) ? 0 : 1;
    if (!IsClick(e)) return 1;
    if (e->a == kTestAskId) {
        MenuOpenArgs args;
        args.returnMenu = this;
        // C keeps this pointer and sets the byte it points to, the answer member of this B screen,
        // to 1 on OK.
        args.out[0] = &answer;
        if (!MenuOpen("MenuTestC", EntGetParent(this), &args)) return 1;
        // B is made inactive only after C opened; if MenuOpen fails, B stays active and answers 1.
        ClearActive();
        return 0;
    }
    if (e->a == kTestBackId) {
        SetNextClass("MenuTestA");
        return SpawnChildClass() ? 0 : 1;
    }
    return 1;
}

// ---- C ----

int MenuTestC::Create(EntNode* n) {
    static const char* const kNames[] = {"C_OK"};
    MenuCreateConcrete(this, n, MenuNames{kNames, 1, false},
                       (g_menuTestFolder + "Plain.lua").c_str());
    MenuKitButtonOk(kTestOkId, 600.0f, 400.0f, this);
    MenuFinishConcrete(this, "MenuTestC");
    return 1;
}

void MenuTestC::SetOpenArgs(const MenuOpenArgs& args) {
    caller = args.returnMenu;
    // The caller's serial is kept so OnMessage can tell whether the caller is still alive before
    // touching it.
    callerSerial = EntSerialOf(caller);
    answer = static_cast<uint8_t*>(args.out[0]);
}

int MenuTestC::OnMessage(const SlEvent* e) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!IsClick(e) || e->a != kTestOkId) return 1;
    // This dialog is gone after EntDestroyTree: what the answer needs is read first.
    ENTBASE* back = EntIsLiveSerial(caller, callerSerial) ? caller : nullptr;
    // The answer lives in the caller, so it is written only when the caller is still alive.
    uint8_t* flag = back ? answer : nullptr;
    EntDestroyTree(this);
    if (flag) *flag = 1;
    if (back) back->SetActive();
    return 0;
}

// Each proc hands the class name and its TestClassNew factory to TestClassProc with the message
// unchanged.
intptr_t MenuTestAProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc("MenuTestA", TestClassNew<MenuTestA>, node, message, a, b, c);
}
intptr_t MenuTestBProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc("MenuTestB", TestClassNew<MenuTestB>, node, message, a, b, c);
}
intptr_t MenuTestCProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return TestClassProc("MenuTestC", TestClassNew<MenuTestC>, node, message, a, b, c);
}
