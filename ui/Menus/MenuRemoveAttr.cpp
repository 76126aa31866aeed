// The removal question.
#include "ui/Menus/MenuRemoveAttr.h"

#include "engine/WideFormat.h"
#include "engine/WorldClass.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Money.h"
#include "ui/MenuKit.h"
#include "ui/Menus/HudPlacement.h"
#include "ui/StaticTextBox.h"

namespace {
// Asks whether to remove an attraction, shows how much of its deposit comes back, and on a yes
// hands the attraction to the HUD for removal. Open passes only a live AttrBase as the subject.
// Create builds the question with an empty message box, Start fills the box from the subject's
// value and deposit, and Answer performs the removal.
const WorldClassDef kClass = {"MenuRemoveAttr", nullptr, WorldMake<MenuRemoveAttr>, nullptr};
} // namespace

// Writes nothing for a null buffer or a size below 1; both amounts go through MoneyWholeDollars
// before formatting.
void MenuRemoveAttrMessage(int32_t value, int32_t deposit, char16_t* out, int size) {
    if (!out || size < 1) return;
    WideFormat(out, size_t(size),
               u"Are you sure you want to remove this attraction?\n\nYou will get back $%i of "
               u"your $%i deposit.",
               MoneyWholeDollars(value), MoneyWholeDollars(deposit));
}

int MenuRemoveAttr::Create(EntNode* node) {
    CreateQuestion(node, u"DELETE");
    message = MenuKitTextBox20(MENU_REMOVE_MESSAGE, u"", 512.0f, 330.0f, 912.0f, 400.0f, this);
    FinishQuestion("MenuRemoveAttr");
    return 1;
}

int MenuRemoveAttr::Start() {
    const auto* attr = dynamic_cast<const AttrBase*>(Subject());
    // Without a message box or an AttrBase subject the text stays empty; a subject with no info
    // counts its deposit as 0.
    if (message && attr) {
        char16_t text[192];
        MenuRemoveAttrMessage(AttrBaseValue(attr), attr->info ? attr->info->deposit : 0, text,
                              int(sizeof text / sizeof text[0]));
        message->SetText(text);
        message->Flip();
    }
    return Menu3Base::Start();
}

void MenuRemoveAttr::Answer(MenuGameRunning* hud, ENTBASE* attraction) {
    HudRemoveAttraction(hud, attraction);
}

Menu3Base* MenuRemoveAttrOpen(ENTBASE* parent, ENTBASE* attraction, ENTBASE* hud,
                              ENTBASE* inspector) {
    // Anything but an attraction is nothing to ask about: OK would destroy it with no refund and
    // no cells freed. Its kind is read only while it lives.
    ENTBASE* subject = EntIsLive(attraction) ? dynamic_cast<AttrBase*>(attraction) : nullptr;
    return MenuPlayQuestionOpen("MenuRemoveAttr", parent, subject, hud, inspector);
}

intptr_t EcMenuRemoveAttrProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
