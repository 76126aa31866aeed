// The button base: pointer, mouse button and select key input, checks and the flash.
#include "ui/Ctl3ButtonBase.h"

#include "engine/FrameClock.h"
#include "engine/Input/SlInput.h"

#include <cmath>

namespace {
constexpr float kFlashSeconds = 0.25f;
constexpr float kFourPi = 12.566368f;
} // namespace

int Ctl3ButtonBase::Create(EntNode* n) {
    Ctl3Base::Create(n);
    colour = 0xFFFFFFFFu;
    return 1;
}

int Ctl3ButtonBase::Update(float seconds) {
    if (flashTimer >= 0.0f) flashTimer -= g_frameSeconds;
    return Ctl3Base::Update(seconds);
}

int Ctl3ButtonBase::OnMessage(const SlEvent* event) {
    if (Ctl3Base::OnMessage(event) == 0) return 0;
    if (!enabled || !event) return 1;
    switch (event->type) {
        case SL_MOUSEPOS:
            hovered = Ctl3HoverAtMove(this, SlUnpackFloat(event->a), SlUnpackFloat(event->b));
            break;
        case SL_MOUSE0DOWN: {
            // Not only after a move: a button made under a still pointer takes the click too.
            // A mouse press is aimed at a point: a button that only holds the keyboard focus,
            // or was hovered when its menu last heard the pointer, is not pressed by a click
            // elsewhere (a panel shown by that very press would close itself on its release).
            float x = 0.0f, y = 0.0f;
            if (state != CTL3_PRESSED && Ctl3HoverAtPress(this))
                hovered = 1;
            else if (Ctl3PointerAt(&x, &y) && !Ctl3HitTest(this, x, y))
                hovered = 0;
            if (state == CTL3_FOCUSED && hovered) Press();
            break;
        }
        default: Ctl3PressInput(this, hovered, event); break;
    }
    // Several buttons may see the same event.
    return 1;
}

void Ctl3ButtonBase::GainFocus() {
    Ctl3Base::GainFocus();
    Flash();
}

void Ctl3ButtonBase::Release() {
    if (state == CTL3_PRESSED) {
        if (radioMode) {
            if (radioGroup >= 0) Ctl3ClearRadioGroup(this);
            checked = 1;
        } else {
            if (!checked && radioGroup >= 0) Ctl3ClearRadioGroup(this);
            checked = !checked;
        }
    }
    Ctl3Base::Release();
}

void Ctl3ButtonBase::Flash() {
    flashTimer = kFlashSeconds;
}

void Ctl3ButtonBase::SetRadioMode(bool on) {
    radioMode = on ? 1 : 0;
}

float Ctl3ButtonBase::FlashSwell() const {
    if (!(flashTimer >= 0.0f)) return 0.0f;
    return std::sin(flashTimer * kFourPi) * flashAmplitude;
}
