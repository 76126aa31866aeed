// The pick lists' row pieces and highlight.
#include "ui/Menus/PickListRow.h"

#include "I3d/Math/SmoothFloat.h"
#include "engine/MathConst.h"
#include "ui/MenuKitMake.h"
#include "ui/StaticGraphic.h"
#include "ui/StaticText.h"

#include <cmath>
#include <cstdio>

// horizAlign 1 centres the picture on x. The texture name is copied with snprintf, so a long name
// is cut to the buffer and never runs past it. All fields are set before Start is called.
StaticGraphic* PickRowPicture(const char* name, int32_t id, float x, float y, float w, float h,
                              uint32_t colour, const char* texture, ENTBASE* menu) {
    auto* g = MenuKitMake<StaticGraphic>("StaticGraphic", menu, id, x, y, nullptr, name);
    if (!g) return nullptr;
    g->horizAlign = 1;
    g->width = w;
    g->height = h;
    g->colour = colour;
    std::snprintf(g->textureName, sizeof g->textureName, "%s", texture ? texture : "");
    g->Start();
    return g;
}

StaticText* PickRowText(int32_t id, float x, float y, ENTBASE* menu) {
    auto* t = MenuKitMake<StaticText>("StaticText", menu, id, x, y, u"");
    if (!t) return nullptr;
    t->SetFont(MenuKitFont("Georgia_16"));
    t->Start();
    return t;
}

// A null highlight still advances the phase and the glide, so the pulse and position carry on when
// a highlight appears later.
void PickRowHighlightStep(StaticGraphic* highlight, SmoothFloat* y, float* phase, float dt) {
    // A frame time that is negative, zero, NaN or infinite becomes zero, which leaves both the
    // phase and the glide where they were.
    if (!(std::isfinite(dt) && dt > 0.0f)) dt = 0.0f;
    // Only the phase within the second matters; kept small so that it never loses precision.
    *phase = std::fmod(*phase + dt, 1.0f);
    // The alpha runs from 0.35 to 0.45 of 255. At phase 0 it is 0.40 × 255 = 102, at 0.25 it is
    // 114.75, cut to 114, and at 0.75 it is 89.25, cut to 89.
    const float a = ((std::sin(2.0f * kPi * *phase) + 1.0f) / 2.0f * 0.1f + 0.35f) * 255.0f;
    y->Update(dt);
    if (highlight) {
        highlight->SetPos2D(kPickRowHighlightX, y->GetValue());
        // The alpha goes in the top byte over pure white. 102 gives 0x66FFFFFF.
        highlight->colour = (uint32_t(a) << 24) | 0x00FFFFFFu;
    }
}
