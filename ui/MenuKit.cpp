// The control kit's check boxes, text buttons, texts, backgrounds, panels, animations, text
// boxes and sliders.
#include "ui/MenuKit.h"

#include "ui/AnimGraphic.h"
#include "ui/Ctl3TextStyle.h"
#include "ui/MenuKitMake.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"
#include "ui/StaticTextBox.h"
#include "ui/TextButton.h"
#include "ui/TextCheckBox.h"

#include <cstdio>

namespace {
constexpr const char* kCheckBoxImage = "Menu\\Common\\ChkBx.dds";
constexpr const char* kLargePanelImage = "Menu\\Common\\ZobPanelGenericLarge.dds";
constexpr const char* kLargeHeaderImage = "Menu\\Common\\ZobPanelGenericLargeHeader.dds";
constexpr const char* kPanelImage = "Menu\\Common\\ZobPanelGeneric.dds";
constexpr const char* kMidwayImage = "Menu\\MidwaySelector\\ZobPanelMidwaySelector.dds";
constexpr const char* kNewCareerImage = "Menu\\Common\\ZobPanelNewCareer.dds";
constexpr const char* kLogoImage = "Menu\\Common\\ZOBLogoAnimSmall.dds";
constexpr const char* kInGameImage = "Menu\\InGame\\InGamePanel.dds";

enum { kLeft = 0, kCentred = 1, kRight = 2 };

StaticText* Text(const char16_t* label, float x, float y, const char* font, int32_t align,
                 ENTBASE* menu) {
    // Id kMenuKitStaticId (-1) marks a text the menu does not look up; null when the class cannot
    // be made, and then no font or alignment is set.
    auto* t = MenuKitMake<StaticText>("StaticText", menu, kMenuKitStaticId, x, y, label);
    if (!t) return nullptr;
    // MenuKitFont looks the font up by name; an unloaded font leaves the text without one.
    t->SetFont(MenuKitFont(font));
    t->horizAlign = align;
    t->Start();
    return t;
}

// A static picture centred on (x, y) showing the uv rectangle (0, 0) to (right, bottom).
StaticGraphic* Picture(const char* name, float x, float y, float w, float h, float uvRight,
                       float uvBottom, const char* texture, ENTBASE* menu) {
    // Created with no label; the name string goes to MenuKitMake alongside the shared static id.
    auto* g =
        MenuKitMake<StaticGraphic>("StaticGraphic", menu, kMenuKitStaticId, x, y, nullptr, name);
    if (!g) return nullptr;
    // Centred alignment is what puts (x, y) at the picture's middle rather than its left edge.
    g->horizAlign = kCentred;
    g->width = w;
    g->height = h;
    g->uv = {0.0f, 0.0f, uvRight, uvBottom};
    // A null texture is stored as an empty name; snprintf also cuts a name longer than the field.
    std::snprintf(g->textureName, sizeof g->textureName, "%s", texture ? texture : "");
    g->Start();
    return g;
}

AnimGraphic* Flipbook(const char* name, float x, float y, const char* texture, int32_t top,
                      int32_t right, int32_t bottom, int32_t frames, float rate, ENTBASE* menu) {
    // Not given an alignment here, unlike Picture, so (x, y) is not moved to the middle.
    auto* a = MenuKitMake<AnimGraphic>("AnimGraphic", menu, kMenuKitStaticId, x, y, nullptr, name);
    if (!a) return nullptr;
    // The frame strip always starts at column 0; top, right and bottom come from the caller.
    a->image.left = 0;
    a->image.top = top;
    a->image.right = right;
    a->image.bottom = bottom;
    std::snprintf(a->image.textureName, sizeof a->image.textureName, "%s", texture);
    a->frames = frames;
    a->rate = rate;
    a->Start();
    return a;
}

StaticTextBox* TextBox(int32_t id, const char16_t* text, float x, float y, float right,
                       float bottom, const char* font, int32_t align, ENTBASE* menu) {
    auto* box = MenuKitMake<StaticTextBox>("StaticTextBox", menu, id, x, y, nullptr);
    if (!box) return nullptr;
    box->SetFont(MenuKitFont(font));
    box->horizAlign = align;
    // The rectangle runs from (x, y) to (right, bottom), and the wrap width is its span: x 100 and
    // right 400 give a width of 300.
    box->rect = {x, y, right, bottom};
    box->width = right - x;
    box->Start();
    // Shown at once: no fade from an empty box.
    box->SetText(text ? text : u"");
    box->Flip();
    return box;
}
} // namespace

// ---- check boxes and text buttons ----

GraphicCheckBox* MenuKitCheckBox(int32_t id, const char16_t* label, float x, float y, int checked,
                                 int32_t group, ENTBASE* menu) {
    auto* box = MenuKitMake<GraphicCheckBox>("GraphicCheckBox", menu, id, x, y, label);
    if (!box) return nullptr;
    box->SetFont(MenuKitFont("Georgia_14"));
    box->horizAlign = kLeft;
    box->textAlign = 2;
    box->box.left = 0;
    box->box.top = 0;
    // The check mark cell is 21 by 19, read from the top-left corner of the check box image.
    box->box.right = 21;
    box->box.bottom = 19;
    std::snprintf(box->box.textureName, sizeof box->box.textureName, "%s", kCheckBoxImage);
    // The group first: a new box has none, and checking clears the group it is in.
    box->radioGroup = group;
    Ctl3SetChecked(box, checked != 0);
    // A negative group makes a plain toggle; 0 or more makes the box one of a radio set.
    box->SetRadioMode(group >= 0);
    box->Start();
    return box;
}

TextCheckBox* MenuKitTextCheckBox(int32_t id, const char16_t* label, float x, float y, int,
                                  int32_t group, ENTBASE* menu) {
    auto* box = MenuKitMake<TextCheckBox>("TextCheckBox", menu, id, x, y, label);
    if (!box) return nullptr;
    box->SetFont(MenuKitFont("CourierNew9o"));
    // Unlike MenuKitCheckBox, no check state is applied, so the box keeps the one it was created
    // with.
    box->radioGroup = group;
    box->SetRadioMode(group >= 0);
    box->Start();
    return box;
}

// Left-aligned by default; the centred variant builds on this one.
TextButton* MenuKitTextButton(int32_t id, const char16_t* label, float x, float y, ENTBASE* menu) {
    auto* b = MenuKitMake<TextButton>("TextButton", menu, id, x, y, label);
    if (!b) return nullptr;
    b->SetFont(MenuKitFont("CourierNew9o"));
    b->Start();
    return b;
}

TextButton* MenuKitTextButtonCentred(int32_t id, const char16_t* label, float x, float y,
                                     ENTBASE* menu) {
    // This button is already started, with its default alignment, when it comes back.
    TextButton* b = MenuKitTextButton(id, label, x, y, menu);
    if (!b) return nullptr;
    // Changing the alignment after Start leaves the hit area at the old place, hence the Layout
    // call below.
    b->horizAlign = kCentred;
    b->Layout(); // the hit area before the first frame draws it
    return b;
}

TextButton* MenuKitTextButtonLarge(int32_t id, const char16_t* label, int x, int y, ENTBASE* menu) {
    auto* b = MenuKitMake<TextButton>("TextButton", menu, id, float(x), float(y), label);
    if (!b) return nullptr;
    b->SetFont(MenuKitFont("Georgia_26"));
    // Alignment is set before Start here, so no extra Layout call follows.
    b->horizAlign = kCentred;
    b->Start();
    return b;
}

// ---- texts ----

StaticText* MenuKitText(const char16_t* label, float x, float y, ENTBASE* menu) {
    return Text(label, x, y, "Georgia_14", kLeft, menu);
}

StaticText* MenuKitTextCentred(const char16_t* label, float x, float y, ENTBASE* menu) {
    return Text(label, x, y, "Georgia_14", kCentred, menu);
}

StaticText* MenuKitTitle(const char16_t* label, ENTBASE* menu) {
    // x 512 is the middle of the 1024-wide background that MenuKitBackground draws centred on
    // (512, 384).
    return Text(label, 512.0f, 160.0f, "Georgia_20", kCentred, menu);
}

StaticText* MenuKitHeading(const char16_t* label, int x, int y, ENTBASE* menu) {
    return Text(label, float(x), float(y), "Georgia_26", kCentred, menu);
}

// ---- backgrounds, panels and animations ----

StaticGraphic* MenuKitBackground(const char* texture, ENTBASE* menu) {
    // The uv bottom 0.75 is 768 / 1024, the same ratio as the picture's height over its width, so
    // the image is not stretched.
    return Picture("Background", 512.0f, 384.0f, 1024.0f, 768.0f, 1.0f, 0.75f, texture, menu);
}

StaticGraphic* MenuKitDimBackground(ENTBASE* menu) {
    // No texture, so the quad is a flat colour, which kMenuKitDim then replaces.
    StaticGraphic* g =
        Picture("Background", 512.0f, 384.0f, 1024.0f, 768.0f, 1.0f, 0.75f, nullptr, menu);
    if (g) g->colour = kMenuKitDim;
    return g;
}

StaticGraphic* MenuKitLargePanel(int x, int y, ENTBASE* menu) {
    // Each panel's uv right is its width over 1024: 913 / 1024 = 0.8916015625, and 567 / 1024 =
    // 0.5537109375 below.
    return Picture("LargePanel", float(x), float(y), 913.0f, 567.0f, 0.8916015625f, 0.5537109375f,
                   kLargePanelImage, menu);
}

StaticGraphic* MenuKitLargePanelHeader(float x, float y, const char16_t* title, ENTBASE* menu) {
    StaticGraphic* panel = Picture("LargePanel", x, y, 913.0f, 586.0f, 0.8916015625f, 0.572265625f,
                                   kLargeHeaderImage, menu);
    if (!panel) return nullptr;
    // The panel is 586 high, so its top edge is 293 above y; the title 250 above y lands 43 units
    // inside it. The text is not returned or checked.
    Text(title, x, y - 250.0f, "Georgia_26", kCentred, menu);
    return panel;
}

StaticGraphic* MenuKitPanel(float x, float y, ENTBASE* menu) {
    // Same size and uv as MenuKitNewCareerPanel; only the texture differs.
    return Picture("LargePanel", x, y, 574.0f, 426.0f, 0.560546875f, 0.83203125f, kPanelImage,
                   menu);
}

StaticGraphic* MenuKitMidwayPanel(float x, float y, ENTBASE* menu) {
    // Uv pairs follow the same rule: 905 / 1024 and 572 / 1024.
    return Picture("MidwayPanel", x, y, 905.0f, 572.0f, 0.8837890625f, 0.55859375f, kMidwayImage,
                   menu);
}

StaticGraphic* MenuKitNewCareerPanel(float x, float y, ENTBASE* menu) {
    return Picture("MidwayPanel", x, y, 574.0f, 426.0f, 0.560546875f, 0.83203125f, kNewCareerImage,
                   menu);
}

AnimGraphic* MenuKitAnimLogo(ENTBASE* menu) {
    // Two frames cut from a 256 by 143 strip, at rate 10.
    return Flipbook("AnimLogo", 384.0f, 10.0f, kLogoImage, 0, 256, 143, 2, 10.0f, menu);
}

StaticGraphic* MenuKitInGamePanel(float x, float y, ENTBASE* menu) {
    // Uv right is 376 / 512; the picture is 376 by 418.
    StaticGraphic* panel =
        Picture("Background", x, y, 376.0f, 418.0f, 0.734375f, 0.408203125f, kInGameImage, menu);
    if (!panel) return nullptr;
    // The offsets are about half the panel's size (188 and 209), which puts the lights near its
    // top-left corner; they are cut from rows 419 to 520 of the panel's own texture, three frames
    // at rate 15. Their result is not checked.
    Flipbook("FlashingLights", x - 189.0f, y - 207.0f, kInGameImage, 419, 376, 520, 3, 15.0f, menu);
    return panel;
}

// ---- text boxes ----

StaticTextBox* MenuKitTextBoxCentred(int32_t id, const char16_t* text, float x, float y,
                                     float right, float bottom, ENTBASE* menu) {
    // The four text box variants differ only in font and alignment; all pass the caller's id, so
    // they can be found again.
    return TextBox(id, text, x, y, right, bottom, "Arial_12b", kCentred, menu);
}

StaticTextBox* MenuKitTextBox(int32_t id, const char16_t* text, float x, float y, float right,
                              float bottom, ENTBASE* menu) {
    return TextBox(id, text, x, y, right, bottom, "Arial_12b", kLeft, menu);
}

StaticTextBox* MenuKitTextBox16(int32_t id, const char16_t* text, float x, float y, float right,
                                float bottom, ENTBASE* menu) {
    return TextBox(id, text, x, y, right, bottom, "Georgia_16", kCentred, menu);
}

StaticTextBox* MenuKitTextBox20(int32_t id, const char16_t* text, float x, float y, float right,
                                float bottom, ENTBASE* menu) {
    return TextBox(id, text, x, y, right, bottom, "Georgia_20", kCentred, menu);
}

// ---- sliders ----

Slider* MenuKitSlider(int32_t id, const char16_t* label, int x, int y, float trackLength,
                      float value, ENTBASE* menu) {
    auto* s = MenuKitMake<Slider>("Slider", menu, id, float(x), float(y), label);
    if (!s) return nullptr;
    s->SetFont(MenuKitFont("Georgia_14"));
    // Right alignment makes x the slider's far end, as the header says.
    s->horizAlign = kRight;
    s->SetTrackLength(trackLength);
    // Without a font there is no line height or space width to measure, so the knob height and
    // label gap keep the slider's own defaults.
    if (s->font) {
        // The knob is one line of the font high.
        s->SetKnobHeight(Ctl3LineHeight(s));
        s->SetLabelGap(FontTextWidth(s->font, u" "));
    }
    // The value is set after the track length and sizes, just before Start.
    s->SetValue(value);
    s->Start();
    return s;
}
