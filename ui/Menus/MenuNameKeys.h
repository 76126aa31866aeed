// The keys of a screen that asks for a name: Enter while the name is being typed ends the typing
// and presses the screen's OK, so that a name is typed and taken without leaving the keys; the
// back key while typing only ends the typing, and otherwise presses the screen's way back; Up and
// Down end the typing and move the focus.
#pragma once

#include <cstdint>

class EditLine;
class Menu3Base;
struct SlEvent;

class MenuNameKeys {
  public:
    // True when the event was taken here, its walk result in `result`; false lets the screen
    // handle it as usual.
    bool Filter(Menu3Base* menu, EditLine* field, const SlEvent* event, int32_t okId,
                int32_t backId, int* result);

  private:
    // Escape went down while the name was being typed: it ends the typing, not the screen.
    bool m_escapeEndsEditing = false;
    // Enter went down while the name was being typed: its release belongs to no control.
    bool m_selectEndedEditing = false;
};
