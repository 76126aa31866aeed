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
        // The key is the field's and OK's alone: the field ends the typing on it, and OK's click
        // comes after, from the queue, and reads the finished name. No other control hears it,
        // nor its release: a button the pointer rests on (Cancel) would be pressed by it too.
        field->OnMessage(event);
        SlPostEvent(CTL3_EVENT, okId, CTL3_CLICK);
        m_selectEndedEditing = true;
        *result = 0;
        return true;
    }
    if (event->type == SL_MENUSELECT) {
        // A fresh press owns its own release: the release of the press that ended the typing may
        // have gone to a box opened in between (a failed save), and must not swallow this one's.
        m_selectEndedEditing = false;
        return false;
    }
    if ((event->type == SL_MENUUP || event->type == SL_MENUDOWN) && editing) {
        // Up and Down mean nothing inside one line: they end the typing and then move the focus
        // as they would had nothing been typed (Left and Right stay the caret's).
        field->FinishTyping();
        return false;
    }
    if (event->type == SL_MENUSELECT + 1 && m_selectEndedEditing) {
        m_selectEndedEditing = false;
        *result = 0;
        return true;
    }
    return false;
}
