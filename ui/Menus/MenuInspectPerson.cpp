// The person panels' common part.
#include "ui/Menus/MenuInspectPerson.h"

#include "I3d/Font.h"
#include "engine/DebugLog.h"
#include "engine/Input/SlInput.h"
#include "engine/WideFormat.h"
#include "ui/Menus/MenuGameRunning.h"
#include "ui/StaticText.h"

namespace {
constexpr const char* kScript = "Menu\\MenuGameRunning.lua";
constexpr const char* kLineFont = "Georgia_14";
} // namespace

// Places a line at the inner area's left edge, `down` units below its top. Returns null when the
// text control cannot be made.
StaticText* MenuInspectPerson::AddLine(float down, int32_t id) {
    auto* line =
        dynamic_cast<StaticText*>(MenuAddText(int(inner.left), int(inner.top + down), -1, this));
    if (!line) return nullptr;
    line->id = id;
    line->SetFont(FontFind(kLineFont));
    return line;
}

// Squeezes the text horizontally to fit between its x position and the inner area's right edge.
// For example, with 200 units of room and a 250-unit width, the scale is 0.8. A width that fits,
// or room of zero or less, leaves the scale at 1.
void MenuInspectPerson::SetFitted(StaticText* text, const char16_t* value) {
    if (!text) return;
    text->SetTextW(value);
    text->horizScale = 1.0f;
    if (!text->font) return;
    // The font is shared: measured unscaled, its scale is set again by whatever draws next.
    FontSetScale(text->font, 1.0f, 1.0f);
    const float room = inner.right - text->pos.x;
    const float width = FontTextWidth(text->font, text->label);
    if (width > room && room > 0.0f) text->horizScale = room / width;
}

// `inner` is only set by MenuAddBackground, so this must run before AddLine. The close and view
// ids are kept for OnMessage.
void MenuInspectPerson::CreatePanel(EntNode* node, float height, int32_t closeId, int32_t viewId) {
    MenuCreateConcrete(this, node, MenuNames{nullptr, 0, true}, kScript);
    m_closeId = closeId;
    m_viewId = viewId;
    MenuAddBackground(320.0f, height, INSPECT_TITLE, closeId, viewId, this, &inner);
    title = dynamic_cast<StaticText*>(FindCtl(INSPECT_TITLE));
}

// Leaves the panel hidden and inactive until Show is called.
void MenuInspectPerson::FinishPanel(const char* className) {
    SetName(className);
    DbgPrintf(DBG_GENERAL, "Menu: %s (%s)\n", GetName(), className);
    ClearActive();
    Hide();
}

// Hud() casts this reference and gives null when the return menu is not a MenuGameRunning.
void MenuInspectPerson::SetOpenArgs(const MenuOpenArgs& args) {
    m_hud = EntRef(args.returnMenu);
}

MenuGameRunning* MenuInspectPerson::Hud() const {
    return dynamic_cast<MenuGameRunning*>(m_hud.Get());
}

// An entity the subclass refuses is treated as null, which closes the panel. The name is cut to
// fit the 40-unit buffer.
void MenuInspectPerson::Show(ENTBASE* entity) {
    if (entity && !Accepts(entity)) {
        DbgPrintf(DBG_GENERAL, "%s: cannot show %s\n", GetName(), entity->GetTypeName());
        entity = nullptr;
    }
    m_person = EntRef(entity);
    if (!entity) {
        ClearActive();
        Hide();
        return;
    }
    if (title) {
        char16_t name[40];
        WideFromNarrow(entity->GetName(), name, sizeof name / sizeof name[0]);
        title->SetTextW(name);
    }
    Refresh(entity);
    SetActive();
    Menu3Base::Show();
}

// Refreshes the lines every frame while the person still exists.
int MenuInspectPerson::Update(float seconds) {
    Menu3Base::Update(seconds);
    if (ENTBASE* person = Person()) Refresh(person);
    return 1;
}

// Clears the panel when its own person leaves, so no stale reference is refreshed.
int MenuInspectPerson::OnEntityRemoved(ENTBASE* gone) {
    if (gone && gone == m_person.Address()) Show(nullptr);
    return 1;
}

int MenuInspectPerson::OnMessage(const SlEvent* event) {
    if (!active) return ENT_RESULT_SKIP_CHILDREN;
    if (!event || event->type != CTL3_EVENT || event->b != CTL3_CLICK) return 1;
    if (event->a == m_closeId) {
        ClearActive();
        Hide();
        Ctl3SetFocus(nullptr);
        return 0;
    }
    ENTBASE* person = Person();
    if (event->a == m_viewId) {
        MenuAimMainCamera(EntGetRoot(this), person);
        return 1;
    }
    // Other controls reach the subclass only while a person is shown.
    return person ? OnControl(int32_t(event->a), person) : 1;
}

// The default ignores every other control.
int MenuInspectPerson::OnControl(int32_t, ENTBASE*) {
    return 1;
}
