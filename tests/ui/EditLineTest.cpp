// The edit line in the running game: editing driven by SDL key and text events through the input
// layer, the mouse, the capture, the blink of the caret and text handed in from outside.
#include "tests/harness/UiHarness.h"

#include "I3d/Font.h"
#include "engine/Input/SlInput.h"
#include "ui/EditLine.h"
#include "ui/GraphicButton.h"
#include "ui/MenuKit.h"

#include <cstdio>
#include <string>

namespace {
using Events = std::vector<std::pair<intptr_t, intptr_t>>;

// Each test gets a focused field and a font; the font is released at teardown only if one was
// acquired.
class EditLineTest : public UiTest {
  protected:
    void TearDown() override {
        if (font) SharedObjRelease(font);
        UiTest::TearDown();
    }

    // A field "New Player" at (100, 100), id 7, focused, in Georgia_20.
    void StartField(bool backdrop = false) {
        StartUi();
        if (backdrop) {
            ASSERT_TRUE(MenuKitBackground(nullptr, menu)); // white, under the field
        }
        font = UiAcquireFont("Georgia_20");
        ASSERT_TRUE(font);
        field = Make<EditLine>("EditLine");
        ASSERT_TRUE(field);
        field->id = 7;
        field->SetFont(font);
        field->SetPos2D(100, 100);
        field->SetText("New Player");
        field->Start();
        Ctl3SetFocus(field);
        Step();
        Forget();
    }

    void TypeStep(const char* utf8) {
        TypeText(utf8);
        Step();
    }
    void Edit() {
        Tap(SDL_SCANCODE_RETURN);
        // Enter on the focused field starts editing; the tests that follow depend on this.
        ASSERT_TRUE(field->Editing()) << "Enter on the focused field starts editing";
    }
    // Makes a started 96 by 56 image button at (x, y), or returns null when the class makes
    // nothing.
    GraphicButton* MakeButton(int32_t id, float x, float y) {
        auto* b = Make<GraphicButton>("GraphicButton");
        if (!b) return nullptr;
        b->id = id;
        std::snprintf(b->image.textureName, sizeof b->image.textureName, "%s",
                      "Menu\\Common\\ZobButtonOk.dds");
        b->image.left = 0, b->image.top = 0, b->image.right = 96, b->image.bottom = 56;
        b->SetPos2D(x, y);
        b->Start();
        return b;
    }

    Font* font = nullptr;
    EditLine* field = nullptr;
};
} // namespace

// ---- editing ----

TEST_F(EditLineTest, AFieldEditedToEmptyGetsItsTextBackOnEnter) {
    StartField();
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_TRUE(field->Editing());
    EXPECT_EQ(Ctl3GetCapture(), field) << "editing holds the capture";
    // Only the press is posted: the release of Enter goes to the edit, which now holds the
    // capture.
    EXPECT_EQ(ControlEvents(), (Events{{7, CTL3_PRESS}}))
        << "Enter pressed the field; its release belongs to the edit";
    // Ten backspaces clear the ten characters of "New Player".
    for (int i = 0; i < 10; ++i)
        Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_STREQ(field->Text(), "");
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_FALSE(field->Editing());
    EXPECT_EQ(Ctl3GetCapture(), nullptr);
    EXPECT_STREQ(field->Text(), "New Player") << "an empty field shows the text it was given";
    // Ending the edit on an empty field restores "New Player" and places the caret after its 10
    // characters.
    EXPECT_EQ(field->caret, 10);
}

TEST_F(EditLineTest, AFullFieldTakesNothingButReportsEveryCharacter) {
    StartField();
    // The field is made too wide for width to refuse a character, so only the length limit refuses
    // "bc".
    field->width = 1.0e6f;
    field->SetMaxLength(255);
    const std::string full(254, 'a');
    field->SetText(full.c_str());
    Edit();
    Forget();
    TypeStep("bc");
    // A limit of 255 holds at most 254 characters, so the field is already full and each character
    // is refused.
    EXPECT_EQ(field->Text(), full) << "254 characters fill a field of limit 255";
    // Every refused character still posts one CTL3_CLICK.
    EXPECT_EQ(ControlEvents(), (Events{{7, CTL3_CLICK}, {7, CTL3_CLICK}}));
}

TEST_F(EditLineTest, ABlankAtTheStartIsRefusedUnlessAllowed) {
    StartField();
    field->SetText("");
    Edit();
    Forget();
    // A leading blank is refused but still reported; once a letter is in place, a blank after it
    // is taken.
    TypeStep(" ");
    EXPECT_STREQ(field->Text(), "");
    EXPECT_EQ(ControlEvents(), (Events{{7, CTL3_CLICK}})) << "the refused blank is still reported";
    TypeStep("a b");
    EXPECT_STREQ(field->Text(), "a b") << "a blank inside the text is taken";
    Tap(SDL_SCANCODE_HOME);
    field->allowLeadingBlank = 1;
    TypeStep(" ");
    EXPECT_STREQ(field->Text(), " a b");
}

TEST_F(EditLineTest, TheCaretKeysWorkWithBothKeySetsAndInsertTogglesOverwrite) {
    StartField();
    field->SetText("abc");
    Edit();
    // Trace: Home then 1 gives "1abc", End then 2 gives "1abc2", Left then 3 gives "1abc32", and
    // two Lefts and a Right put the 4 at index 4.
    Tap(SDL_SCANCODE_HOME);
    TypeStep("1");
    Tap(SDL_SCANCODE_END);
    TypeStep("2");
    Tap(SDL_SCANCODE_LEFT);
    TypeStep("3");
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_RIGHT);
    TypeStep("4");
    EXPECT_STREQ(field->Text(), "1abc432");
    // The keypad's codes.
    Tap(SDL_SCANCODE_KP_7);
    TypeStep("5");
    Tap(SDL_SCANCODE_KP_1);
    TypeStep("6");
    Tap(SDL_SCANCODE_KP_4);
    TypeStep("7");
    Tap(SDL_SCANCODE_KP_7);
    Tap(SDL_SCANCODE_KP_6);
    TypeStep("8");
    EXPECT_STREQ(field->Text(), "581abc43276");
    // Overwrite replaces the character at the caret, and appends at the end.
    Tap(SDL_SCANCODE_HOME);
    // In overwrite mode, X and Y replace 5 and 8, while Z at the end is appended.
    Tap(SDL_SCANCODE_INSERT);
    EXPECT_EQ(field->overwrite, 1);
    TypeStep("XY");
    EXPECT_STREQ(field->Text(), "XY1abc43276");
    Tap(SDL_SCANCODE_END);
    TypeStep("Z");
    EXPECT_STREQ(field->Text(), "XY1abc43276Z");
    Tap(SDL_SCANCODE_KP_0); // the keypad's Insert
    EXPECT_EQ(field->overwrite, 0);
    Tap(SDL_SCANCODE_HOME);
    Tap(SDL_SCANCODE_DELETE);
    // Keypad period deletes like Delete: the two take X and then Y from the start.
    Tap(SDL_SCANCODE_KP_PERIOD);
    EXPECT_STREQ(field->Text(), "1abc43276Z");
    Tap(SDL_SCANCODE_END);
    Tap(SDL_SCANCODE_DELETE);
    EXPECT_STREQ(field->Text(), "1abc43276Z") << "Delete at the end deletes nothing";
}

TEST_F(EditLineTest, TextAsWideAsTheBoxLessAWTakesNoMore) {
    StartField();
    const float textWidth = FontTextWidth(font, "New Player");
    ASSERT_GT(field->rightMargin, 0.0f) << "the margin is the width of W";
    // The box is as wide as the text plus the margin, so the text exactly fills the allowed width.
    field->width = textWidth + field->rightMargin;
    Edit();
    TypeStep("a");
    // The text fits exactly, so a is taken; after that the text is wider than the box less a W, so
    // b is refused.
    EXPECT_STREQ(field->Text(), "New Playera") << "exactly as wide as allowed: one more fits";
    TypeStep("b");
    EXPECT_STREQ(field->Text(), "New Playera") << "wider than the box less a W: refused";
}

// A letter typed into the highlighted field starts editing at its end and is kept; the field
// taking the capture it holds goes on editing; a field at rest still shows its (darker) box.
TEST_F(EditLineTest, TypingIntoTheFocusedFieldEditsAtItsEndAndAnIdleFieldShowsItsBox) {
    // The white background gives the field's box something to differ from when the field is
    // hidden.
    StartField(true);
    ASSERT_FALSE(field->Editing());
    TypeStep("s");
    EXPECT_TRUE(field->Editing()) << "typing did not start editing";
    EXPECT_STREQ(field->Text(), "New Players") << "the first letter was lost";
    Ctl3SetCapture(field);
    EXPECT_TRUE(field->Editing()) << "taking the capture again ended the edit";
    Tap(SDL_SCANCODE_ESCAPE);
    GraphicButton* other = MakeButton(3, 600, 400);
    ASSERT_TRUE(other);
    Ctl3SetFocus(other);
    Step();
    // Sampled 2 pixels inside the box's top left corner, first with the field idle and then with
    // it hidden.
    const int x = int(field->box.left) + 2, y = int(field->box.top) + 2;
    const uint32_t idle = PixelAt(ReadPixels(), x, y);
    field->visible = 0;
    Step();
    EXPECT_NE(idle, PixelAt(ReadPixels(), x, y)) << "an idle field shows no box";
}

TEST_F(EditLineTest, EscapeEndsEditingAndWhileEditingTheArrowsMoveNoFocus) {
    StartField();
    GraphicButton* next = MakeButton(3, 600, 400);
    ASSERT_TRUE(next);
    // Every link points at next, so any arrow would move the focus if the capture did not block
    // it.
    field->SetNavLinks(next, next, next, next);
    Edit();
    for (SDL_Scancode key :
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_DOWN, SDL_SCANCODE_UP, SDL_SCANCODE_LEFT})
        Tap(key);
    EXPECT_EQ(Ctl3GetFocus(), field) << "the capture blocks navigation";
    Tap(SDL_SCANCODE_ESCAPE);
    EXPECT_FALSE(field->Editing());
    // Escape ends the edit and leaves the text as it was given, "New Player".
    EXPECT_STREQ(field->Text(), "New Player");
    Tap(SDL_SCANCODE_RIGHT);
    EXPECT_EQ(Ctl3GetFocus(), next) << "once editing ends the links work again";
}

// The fonts hold Latin-1: its letters are taken (the text is UTF-8), any other letter is refused
// with the field's note, and a control character is not even reported.
TEST_F(EditLineTest, LatinLettersAreTakenAndOthersRefusedWithANote) {
    StartField();
    Edit();
    // A two-byte UTF-8 letter that is in Latin-1 is taken without a note.
    TypeStep("\xC3\xA9"); // é
    EXPECT_STREQ(field->Text(), "New Player\xC3\xA9");
    EXPECT_EQ(field->RefusedNote(), nullptr);
    Forget();
    // A tab is dropped silently: it sets no note and posts no event.
    TypeStep("\t");
    EXPECT_EQ(field->RefusedNote(), nullptr) << "a control character is no letter";
    // A code above the BMP and a C1 control are both refused, with no event but with a note.
    TypeStep("\xF0\x9F\x98\x80"); // above the BMP
    TypeStep("\xC2\x85");         // a C1 control
    EXPECT_STREQ(field->Text(), "New Player\xC3\xA9");
    EXPECT_EQ(ControlEvents(), Events{}) << "nothing is reported for a refused code";
    ASSERT_NE(field->RefusedNote(), nullptr) << "the refusal is not silent";
}

TEST_F(EditLineTest, ABurstOfCharactersKeepsWhatTheQueueHeld) {
    StartField();
    field->width = 1.0e6f;
    field->SetText("");
    Edit();
    // Forty characters are queued before one frame runs.
    TypeText("abcdefghijklmnopqrst");
    TypeText("ABCDEFGHIJKLMNOPQRST");
    Step();
    const std::string text = field->Text();
    // The frame's pad states share the queue with the characters.
    EXPECT_GE(text.size(), size_t(int(SL_QUEUE_SIZE) - int(SL_PAD_COUNT) - 1))
        << "the queue keeps the newest events";
    EXPECT_LE(text.size(), size_t(40));
    EXPECT_EQ(text.back(), 'T') << "the newest character arrived";
}

TEST_F(EditLineTest, LongTextFromOutsideIsCutToTheBuffers) {
    StartField();
    const std::string huge(1000, 'q');
    field->SetText(huge.c_str());
    // Without a length limit, both the text and its backup keep 255 of the 1000 characters, with
    // the caret at the end.
    EXPECT_EQ(std::string(field->Text()), std::string(255, 'q'));
    EXPECT_EQ(std::string(field->backup), std::string(255, 'q'));
    EXPECT_EQ(field->length, 255);
    EXPECT_EQ(field->caret, 255);
    // With the limit set to 255, the same text is cut to 254 characters, and wide text is cut the
    // same way.
    field->SetMaxLength(255);
    field->SetText(huge.c_str());
    EXPECT_EQ(field->length, 254);
    std::u16string wide(1000, u'w');
    field->SetTextW(wide.c_str());
    EXPECT_EQ(std::string(field->Text()), std::string(254, 'w'));
    Step(); // drawn with the cut text
}

// ---- the mouse and the capture ----

TEST_F(EditLineTest, TheMouseFocusesAndEditsAndAPressElsewhereEndsTheEdit) {
    StartField();
    GraphicButton* other = MakeButton(3, 600, 400);
    ASSERT_TRUE(other);
    // The focus starts on the other button and the pointer away from both, so the focus the field
    // gains comes from the pointer alone.
    Ctl3SetFocus(other);
    MouseMove(0, 0);
    Step();
    Forget();
    // 20 pixels right of and 5 below the box's top left corner, inside the field.
    MouseMove(field->box.left + 20, field->box.top + 5);
    Step();
    EXPECT_EQ(Ctl3GetFocus(), field) << "the pointer on the field focuses it";
    MouseButton(true);
    Step();
    EXPECT_TRUE(field->Editing()) << "a press starts editing";
    MouseButton(false);
    Step();
    EXPECT_TRUE(field->Editing()) << "the release belongs to the edit";
    for (int i = 0; i < 10; ++i)
        Tap(SDL_SCANCODE_BACKSPACE);
    EXPECT_STREQ(field->Text(), "");
    // (620, 420) lies on the other button at (600, 400): a press there takes the capture, ends the
    // edit, and restores the emptied text.
    MouseMove(620, 420);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_FALSE(field->Editing()) << "a press on another control takes the capture away";
    EXPECT_EQ(Ctl3GetCapture(), nullptr);
    EXPECT_STREQ(field->Text(), "New Player") << "the field left empty shows its backup";
}

TEST_F(EditLineTest, AMenuDestroyedWhileItsFieldEditsLeavesNoCapture) {
    StartField();
    auto* holder = dynamic_cast<MenuDouble*>(EntCreateChild("TestMenu", app.GetMenus()));
    ASSERT_TRUE(holder);
    auto* inner = dynamic_cast<EditLine*>(EntCreateChild("EditLine", holder));
    ASSERT_TRUE(inner);
    inner->SetFont(font);
    inner->SetPos2D(100, 300);
    inner->SetText("Gone");
    inner->Start();
    // Press starts the inner field's edit, and with it the capture, without any input events.
    inner->Press();
    ASSERT_EQ(Ctl3GetCapture(), inner);
    // Destroying the menu that holds the field must also clear the capture.
    EntDestroyTree(holder);
    Step();
    EXPECT_EQ(Ctl3GetCapture(), nullptr) << "a destroyed field may not keep the capture";
    GraphicButton* other = MakeButton(3, 600, 400);
    ASSERT_TRUE(other);
    // A press on another control is what would reach the capture holder, so it runs after the
    // destruction.
    MouseMove(620, 420);
    Step();
    MouseButton(true); // the press would call the freed field (AddressSanitizer)
    Step();
    MouseButton(false);
    Step();
}

// ---- the caret ----

TEST_F(EditLineTest, TheCaretBlinksOnBitNineOfItsClockAndOnlyWhileEditing) {
    StartField();
    MouseMove(0, 0);
    Step();
    // Steps frames until the blink bit matches bitSet, giving up after 100 frames so a clock that
    // never changes cannot hang the test.
    auto stepUntil = [&](bool bitSet) {
        for (int i = 0; i < 100 && ((field->blinkMs & kEditLineBlinkBit) != 0) != bitSet; ++i)
            Step();
    };
    // Not editing: no caret in either half of the blink.
    stepUntil(true);
    EXPECT_FALSE(field->CaretShown());
    const std::vector<uint32_t> idleOn = ReadPixels();
    stepUntil(false);
    EXPECT_EQ(ReadPixels(), idleOn) << "no caret is drawn while the field is not edited";

    Edit();
    stepUntil(false);
    EXPECT_FALSE(field->CaretShown());
    const std::vector<uint32_t> off = ReadPixels();
    stepUntil(true);
    EXPECT_TRUE(field->CaretShown());
    const std::vector<uint32_t> on = ReadPixels();
    ASSERT_EQ(on.size(), off.size());
    ASSERT_FALSE(on.empty());
    // The only change is the caret's bar after the text.
    const float caretLeft = field->box.left + field->caretX + kEditLineInset;
    int changed = 0, outside = 0;
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; ++x) {
            if (PixelAt(on, x, y) == PixelAt(off, x, y)) continue;
            ++changed;
            // The bar's allowance runs 1 pixel left to 3 pixels right of the caret's left edge,
            // and 1 pixel above to 1 pixel below the box.
            const bool inBar = x >= int(caretLeft) - 1 && x <= int(caretLeft) + 3 &&
                               y >= int(field->box.top) - 1 && y <= int(field->box.bottom) + 1;
            if (!inBar) ++outside;
        }
    EXPECT_GT(changed, 0) << "the caret was not drawn in the lit half of the blink";
    EXPECT_EQ(outside, 0) << "the blink changed pixels away from the caret";
}
