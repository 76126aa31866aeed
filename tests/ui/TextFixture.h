// What the text controls' tests share: the interface harness with a generated font (the test's
// SetUp acquires it; TearDown releases it) and text controls made with it under the test menu.
#pragma once

#include "I3d/Font.h"
#include "tests/harness/UiHarness.h"

class TextFixture : public UiTest {
  protected:
    void TearDown() override {
        if (font) SharedObjRelease(font);
        UiTest::TearDown();
    }
    // A started control of class `cls` showing `text` in the font at (x, y).
    template <class T>
    T* MakeTextControl(const char* cls, const char16_t* text, float x, float y) {
        T* t = Make<T>(cls);
        if (!t) return nullptr;
        t->SetFont(font);
        t->SetTextW(text);
        t->SetPos2D(x, y);
        t->Start();
        return t;
    }
    Font* font = nullptr;
};
