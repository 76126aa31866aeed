// Buttons in the running game, made by class name as the control kit makes them and driven only
// by SDL events and the game's frames.
#include "tests/harness/UiHarness.h"

#include "I3d/Font.h"
#include "ui/GraphicButton.h"
#include "ui/IncDecArt.h"
#include "ui/IncDecButton.h"
#include "ui/TextCheckBox.h"

#include <cstdio>

namespace {
using Events = std::vector<std::pair<intptr_t, intptr_t>>;
}

// Three controls are made by class name, driven by arrow keys, Enter and the mouse, and then the
// check box's drawing and the class registrations in the log are checked.
TEST_F(UiTest, ButtonsWorkEndToEnd) {
    // The log is kept so that LogText can read the class registrations at the end.
    keepLog = true;
    StartUi();
    Font* font = UiAcquireFont("Georgia_14");
    ASSERT_TRUE(font);

    auto* ok = dynamic_cast<GraphicButton*>(EntCreateChild("GraphicButton", menu));
    auto* box = dynamic_cast<TextCheckBox*>(EntCreateChild("TextCheckBox", menu));
    auto* value = dynamic_cast<IncDecButton*>(EntCreateChild("IncDecButton", menu));
    // A failed creation, or a class other than the one cast to, leaves a null pointer here.
    ASSERT_TRUE(ok && box && value);
    ok->id = 0;
    ok->SetText("OK");
    std::snprintf(ok->image.textureName, sizeof ok->image.textureName, "%s",
                  "Menu\\Common\\ZobButtonOk.dds");
    ok->image.left = 0, ok->image.top = 0, ok->image.right = 96, ok->image.bottom = 56;
    ok->SetPos2D(100, 100);
    box->id = 1;
    box->radioGroup = 2;
    box->SetRadioMode(true);
    box->SetFont(font);
    box->SetText("Music");
    box->SetPos2D(300, 120);
    value->id = 2;
    value->minimum = 1, value->maximum = 9, value->value = 4;
    std::snprintf(value->body.textureName, sizeof value->body.textureName, "%s", kIncDecBodyImage);
    std::snprintf(value->up.textureName, sizeof value->up.textureName, "%s", kIncDecUpImage);
    std::snprintf(value->down.textureName, sizeof value->down.textureName, "%s", kIncDecDownImage);
    value->SetPos2D(500, 300);
    // Start runs only after every field is set; the value box's slots, checked next, must each
    // hold a valid index afterwards.
    for (Ctl3Base* c :
         {static_cast<Ctl3Base*>(ok), static_cast<Ctl3Base*>(box), static_cast<Ctl3Base*>(value)})
        c->Start();
    EXPECT_GE(value->body.slot, 0);
    EXPECT_GE(value->up.slot, 0);
    EXPECT_GE(value->down.slot, 0);
    // The fourth link is the one Right follows and the third the one Left follows, as the Tap of
    // Right below shows.
    ok->SetNavLinks(nullptr, nullptr, nullptr, box);
    box->SetNavLinks(nullptr, nullptr, ok, nullptr);
    Ctl3SetFocus(ok);
    Step();
    // Events from the setup are dropped, so ControlEvents holds only what the keys below cause.
    Forget();

    // Right moves the focus to the box (id 1), and Enter presses, releases and clicks it, checking
    // the radio box.
    Tap(SDL_SCANCODE_RIGHT);
    Tap(SDL_SCANCODE_RETURN);
    EXPECT_EQ(ControlEvents(),
              (Events{{1, CTL3_FOCUS}, {1, CTL3_PRESS}, {1, CTL3_RELEASE}, {1, CTL3_CLICK}}));
    EXPECT_EQ(box->checked, 1);

    // The value box stands at (500, 300), so (520, 305) is on its upper half: one step takes the
    // value from 4 to 5.
    MouseMove(520, 305);
    Step();
    MouseButton(true);
    Step();
    MouseButton(false);
    Step();
    EXPECT_EQ(value->value, 5) << "a click on the upper half raises the value by one";

    // The box drawn against the same text drawn by the font: its "X " prefix is there.
    MouseMove(0, 0);
    Step();
    const std::vector<uint32_t> drawn = ReadPixels();
    // The box is hidden and a probe draws the plain text "X Music" at the box's position, giving a
    // reference picture.
    box->visible = 0;
    auto* probe = dynamic_cast<DrawProbe*>(EntCreateChild("DrawProbe", menu));
    ASSERT_TRUE(probe);
    const uint32_t colour = 0xFFEFEFEFu; // the pointer left it: normal state
    ASSERT_EQ(box->state, CTL3_NORMAL);
    probe->draw = [font, colour] { DrawPlainText(font, 300, 120, u"X Music", colour); };
    Step();
    const std::vector<uint32_t> reference = ReadPixels();
    FontSetScale(font, 1, 1);
    // The area compared runs from 2 pixels left of the text to the end of "X " plus one pixel,
    // over rows 115 to 144.
    const int prefix = int(FontTextWidth(font, u"X ")) + 1;
    int differ = 0, lit = 0;
    for (int y = 115; y < 145; ++y)
        for (int x = 298; x < 300 + prefix; ++x) {
            differ += PixelAt(drawn, x, y) != PixelAt(reference, x, y);
            // Pixels that differ from the background at (5, 5) count as lit, proving that the
            // reference really drew its prefix.
            lit += PixelAt(reference, x, y) != PixelAt(reference, 5, 5);
        }
    EXPECT_GT(lit, 10) << "the reference prefix drew nothing";
    EXPECT_EQ(differ, 0) << "the box does not show \"X \"";

    // Each control class writes its registration to the log, and every class listed must have
    // registered.
    const std::string log = LogText();
    for (const char* cls : {"TextButton", "TextButton2", "GraphicButton", "GraphicCheckBox",
                            "TextCheckBox", "IncDecButton"})
        EXPECT_NE(log.find(std::string("EntCreateClass(") + cls + ")... ok."), std::string::npos)
            << cls;
    // The font acquired above is released here.
    SharedObjRelease(font);
}
