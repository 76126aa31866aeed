// The career screens' stand-ins and fixture.
#include "tests/ui/Menus/CareerMenuDoubles.h"

#include "I3d/Primitives.h"
#include "engine/EntTree.h"
#include "engine/Input/SlInput.h"
#include "engine/WorldClass.h"
#include "game/MtGame.h"
#include "ui/Ctl3Draw.h"
#include "ui/StaticText.h"

#include <cstdio>
#include <sys/stat.h>

namespace {
// Every CareerStandIn adds an entry here when it starts. The fixture clears the list in SetUp and
// TearDown, so Opened() only shows what the current test opened.
std::vector<CareerOpened> s_opened;

// The position of each class name is the template argument of MakeStandIn and StandInProc. The six
// procs in kStandInProcs must therefore follow this same order.
const char* const kStandIns[] = {"MenuMain",    "MenuLoadCareer",  "MenuMidwaySelector",
                                 "MenuSandbox", "MenuGameRunning", "MenuVenueSetup"};

template <int I>
ENTBASE* MakeStandIn() {
    return new CareerStandIn(kStandIns[I]);
}

template <int I>
intptr_t StandInProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    // Built on the first call and kept after that; WorldClassProc creates and dispatches through
    // it, using MakeStandIn<I> as the factory.
    static const WorldClassDef def = {kStandIns[I], nullptr, MakeStandIn<I>, nullptr};
    return WorldClassProc(def, node, message, a, b, c);
}

const EntClassProc kStandInProcs[] = {StandInProc<0>, StandInProc<1>, StandInProc<2>,
                                      StandInProc<3>, StandInProc<4>, StandInProc<5>};
} // namespace

int CareerStandIn::Create(EntNode* node) {
    Menu3Base::Create(node);
    SetName(m_class);
    return 1;
}

int CareerStandIn::Start() {
    // Stores which class started and the return class that SetOpenArgs saved, so tests can check
    // the chain of menus.
    s_opened.push_back({m_class, returnClass});
    return 1;
}

int CareerStandIn::DrawPre() {
    if (std::string(m_class) == "MenuGameRunning") {
        Ctl3Set2DStates(-1, kCareerWorldGreen);
        I3dDrawQuad(0, 0, 1024, 768, 0);
    }
    return shown;
}

int CareerStandIn::OnMessage(const SlEvent* event) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    // Back on the midway selector reopens the class that opened it, and only when one was given.
    // The handler returns 0 once a child spawns and 1 otherwise.
    if (event && event->type == SL_MENUBACK && std::string(m_class) == "MenuMidwaySelector" &&
        !returnClass.empty()) {
        SetNextClass(returnClass.c_str());
        return SpawnChildClass() ? 0 : 1;
    }
    return 1;
}

void CareerStandIn::SetActive() {
    // Copies the watched flag at the moment this menu becomes active, so a test can see the value
    // it had when this screen took over.
    if (watched) flagWhenActive = *watched;
    Menu3Base::SetActive();
}

void CareerStandIn::SetOpenArgs(const MenuOpenArgs& args) {
    // A null return class is stored as an empty string, which turns off the Back handling in
    // OnMessage.
    returnClass = args.returnClass ? args.returnClass : "";
}

// ---- the fixture ----

std::vector<CareerOpened>& CareerMenuTest::Opened() {
    return s_opened;
}

void CareerMenuTest::SetUp() {
    UiTest::SetUp();
    s_opened.clear();
}

void CareerMenuTest::TearDown() {
    UiTest::TearDown();
    s_opened.clear();
}

void CareerMenuTest::StartCareerUi(const std::string& body) {
    registerFirst = [] {
        EntCreateClass(EcMtGameProc, 0, 0);
        for (EntClassProc proc : kStandInProcs)
            EntCreateClass(proc, 0, 0);
    };
    StartUi(body);
    // The result of mkdir is not checked, so a saves folder that already exists does not stop the
    // test.
    mkdir(Saves().c_str(), 0755);
}

Menu3Base* CareerMenuTest::Open(const char* className) {
    // Opens the menu with no parent menu argument, then takes one step so it can start before the
    // caller looks at it.
    Menu3Base* made = MenuOpen(className, app.GetMenus(), nullptr);
    Step();
    Forget();
    return made;
}

Menu3Base* CareerMenuTest::Shown(const char* name) {
    return ShownMenu(name);
}

MtGame* CareerMenuTest::Game() {
    return dynamic_cast<MtGame*>(EntTreeFindType(app.GetRoot(), "MtGame"));
}

std::vector<std::u16string> CareerMenuTest::Texts(ENTBASE* menu) {
    std::vector<std::u16string> out;
    // A null menu, or one with no node, gives an empty list. Only direct children that are
    // StaticText are collected, in child order.
    if (!menu || !menu->node) return out;
    for (EntNode* n = menu->node->firstChild; n; n = n->next)
        if (auto* t = dynamic_cast<StaticText*>(n->object)) out.emplace_back(t->label);
    return out;
}
