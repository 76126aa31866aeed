// Enter and Escape around a name field.
#include "ui/Menus/MenuNameKeys.h"

#include "engine/Input/SlInput.h"
#include "engine/Input/SlScanCodes.h"
#include "ui/EditLine.h"
#include "ui/Menu3Base.h"

bool MenuNameKeys::Filter(Menu3Base* menu, EditLine* field, const SlEvent* event, int32_t okId,
                          int32_t backId, int* result) {
    if (!menu || !event) return false;
    const bool editing = field && field->Editing();
    // The raw key comes before the back command it makes.
    if (event->type == SL_KEYDOWN && event->a == DIK_ESCAPE) {
        m_escapeEndsEditing = editing;
        return false;
    }
    if (event->type == SL_MENUBACK || event->type == SL_MENUBACK + 1) {
        if (m_escapeEndsEditing) {
            if (event->type == SL_MENUBACK + 1) m_escapeEndsEditing = false;
            *result = 1;
            return true;
        }
        *result = menu->ForwardToCtl(event, backId) ? 0 : 1;
        return true;
    }
    if (event->type == SL_MENUSELECT && editing) {
        // The field ends the typing on this same key (the walk goes on to it); OK's click comes
        // after, from the queue, and reads the finished name.
        SlPostEvent(CTL3_EVENT, okId, CTL3_CLICK);
        *result = 1;
        return true;
    }
    return false;
}
