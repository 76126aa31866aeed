// The reports' row walk, row tests and the power list's drawing.
#include "ui/Menus/MenuReportRows.h"

#include "I3d/Font.h"
#include "I3d/StatBar.h"
#include "engine/EntBase.h"
#include "engine/EntTree.h"
#include "engine/MathConst.h"
#include "engine/WideFormat.h"
#include "game/AttrInfo.h"
#include "game/Ents/AttrBase.h"
#include "game/Ents/Carny.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

// ---- the walk ----

int ReportCollect(ENTBASE* root, ReportMatch match, EntRef* out, int max) {
    // Any null argument, or a max of zero or less, gives a count of 0 without writing to out.
    if (!root || !root->node || !match || !out || max <= 0) return 0;
    int count = 0;
    // An explicit stack: a deep tree costs memory, not the call stack.
    std::vector<EntNode*> stack;
    stack.push_back(root->node);
    // Once max rows are held the walk stops, and the rest of the tree is not visited.
    while (!stack.empty() && count < max) {
        EntNode* n = stack.back();
        stack.pop_back();
        // A node marked for deletion is dropped before its children are pushed, so its whole
        // subtree is skipped too.
        if (!n || n->deleteCount || !n->object) continue;
        if (match(n->object)) out[count++] = EntRef(n->object);
        // Children go on in reverse, so the first child comes off first.
        const size_t mark = stack.size();
        for (EntNode* c = n->firstChild; c; c = c->next)
            stack.push_back(c);
        // With children A, B and C pushed above mark, the stack ends A B C. Reversed to C B A, A
        // is popped next, and A's own children go above B and C, which gives pre-order.
        std::reverse(stack.begin() + std::ptrdiff_t(mark), stack.end());
    }
    return count;
}

void ReportForgetRow(EntRef* rows, int count, ENTBASE* gone) {
    // Null rows or a null gone change nothing. Every row holding gone is emptied, not removed, so
    // row indices stay as they were.
    if (!rows || !gone) return;
    for (int i = 0; i < count; ++i)
        if (rows[i].Address() == gone) rows[i] = EntRef();
}

// ---- the tests ----

AttrBase* ReportAttr(ENTBASE* entity) {
    // The type name must be exactly AttrBase before the cast, and the attraction must also have
    // its info record.
    if (!entity || std::strcmp(entity->GetTypeName(), "AttrBase") != 0) return nullptr;
    auto* attr = dynamic_cast<AttrBase*>(entity);
    return attr && attr->info ? attr : nullptr;
}

const AttrInfo* ReportAttrInfo(ENTBASE* entity) {
    AttrBase* attr = ReportAttr(entity);
    return attr ? attr->info : nullptr;
}

Carny* ReportCarny(ENTBASE* entity) {
    // Null also comes back when the type name matches but the cast fails.
    if (!entity || !EntIsType(entity, "Carny")) return nullptr;
    return dynamic_cast<Carny*>(entity);
}

bool ReportIsCarny(ENTBASE* entity) {
    return ReportCarny(entity) != nullptr;
}

bool ReportIsRide(ENTBASE* entity) {
    const AttrInfo* info = ReportAttrInfo(entity);
    // The attraction's type has to order below ATTR_TYPE_UNPICKABLE.
    return info && info->attrType < ATTR_TYPE_UNPICKABLE;
}

bool ReportIsPowered(ENTBASE* entity) {
    const AttrInfo* info = ReportAttrInfo(entity);
    // Any nonzero figure counts, a negative one too. The cells and sums only use positive figures,
    // so such a row reads "-" in every power column.
    return info && (info->conAtIdlePower != 0.0f || info->conAtPeakPower != 0.0f ||
                    info->maxPowerGen != 0.0f);
}

ReportPowerTotals ReportSumPower(const EntRef* rows, int count) {
    // The sums of the figures the rows show, whole numbers as they are printed, and nothing for
    // a cell that shows "-": summed unrounded, rows of 3.4 read 3 + 3 + 3 over a total of 10.
    double idle = 0.0, peak = 0.0, generated = 0.0;
    for (int i = 0; i < count; ++i) {
        const AttrInfo* info = ReportAttrInfo(rows[i].Get());
        if (!info) continue;
        // Peak is counted only when idle is positive, because ReportPowerCells prints both as "-"
        // otherwise.
        if (info->conAtIdlePower > 0.0f) {
            idle += ReportWhole(info->conAtIdlePower);
            peak += ReportWhole(info->conAtPeakPower);
        }
        if (info->maxPowerGen > 0.0f) generated += ReportWhole(info->maxPowerGen);
    }
    return {float(idle), float(peak), float(generated)};
}

// ---- drawing ----

uint32_t ReportBarColour(float phase) {
    // Phase is in seconds, so sin(phase * kTwoPi) makes one full swing a second. At phase 0.25 the
    // swing is 0.45 and the alpha is 114, which gives 0x72FFFFFF. Alpha goes in the top byte.
    const float swing = (std::sin(phase * kTwoPi) + 1.0f) * 0.5f * 0.1f + 0.35f;
    return (uint32_t(int(swing * 255.0f)) << 24) + 0xFFFFFFu;
}

int ReportWhole(float value) {
    // 2147483520 is the largest float below 2^31. The negated test also sends NaN to 0, since NaN
    // compares false. 3.9 gives 3, and -3.9 gives -3.
    if (!(std::fabs(value) < 2147483520.0f)) return 0;
    return int(value);
}

void ReportText(Font* font, float x, float y, uint32_t colour, const char16_t* text,
                float clipWidth) {
    if (!font || !text) return;
    // Every setting is made on each call because the font is shared with other drawing. A
    // clipWidth of 0 leaves the text unclipped.
    FontSetScale(font, 1.0f, 1.0f);
    FontSetGlyphOffsetX(font, 0.0f);
    font->hAlign = 0;
    font->vAlign = 0;
    font->clipWidth = clipWidth;
    font->colour = colour;
    FontDraw(font, x, y, text);
}

void ReportSink::TextF(float x, float y, uint32_t colour, const char16_t* format, ...) {
    char16_t text[256];
    va_list args;
    va_start(args, format);
    // The buffer holds 255 characters and the ending 0. A negative result from WideFormatV draws
    // nothing.
    const int n = WideFormatV(text, 256, format, args);
    va_end(args);
    if (n >= 0) Text(x, y, colour, text);
}

void ReportDrawSink::Text(float x, float y, uint32_t colour, const char16_t* text) {
    ReportText(font, x, y, colour, text);
}

void ReportDrawSink::TextUpTo(float x, float right, float y, uint32_t colour,
                              const char16_t* text) {
    if (!font || !text) return;
    // A column with no room left draws nothing rather than a text without a limit.
    const float room = right - x;
    // The negated test also refuses a NaN room.
    if (!(room > 0.0f)) return;
    ReportText(font, x, y, colour, text, room);
    // The font is shared: the next text of any screen is drawn whole again.
    font->clipWidth = 0.0f;
}

void ReportDrawSink::Bar(const StatBar3Style& style) {
    StatBar3Draw(&style);
}

void ReportPowerCells(ReportSink& sink, const ReportPowerLayout& layout, const EntRef* rows,
                      int count, int first, int last, const ReportPowerTotals& totals) {
    const float* x = layout.columnX;
    // Colours are 0xAARRGGBB: opaque white for the headers and totals, and opaque yellow for the
    // rows.
    constexpr uint32_t kWhite = 0xFFFFFFFFu, kYellow = 0xFFFFFF00u;
    sink.Text(x[0], layout.headerY, kWhite, u"Ride / Attraction");
    sink.Text(x[1], layout.headerY, kWhite, u"At Idle");
    sink.Text(x[2], layout.headerY, kWhite, u"At Max");
    sink.Text(x[3], layout.headerY, kWhite, u"Generation");
    // Row numbers are shown one-based: first 0, last 10 and count 23 read "Viewing 1-10 of 23".
    // The headers and this line are drawn even when there are no rows.
    sink.TextF(x[0], layout.viewingY, kWhite, u"Viewing %i-%i of %i", first + 1, last, count);
    sink.TextF(x[1], layout.viewingY, kWhite, u"%i", ReportWhole(totals.idle));
    sink.TextF(x[2], layout.viewingY, kWhite, u"%i", ReportWhole(totals.peak));
    sink.TextF(x[3], layout.viewingY, kWhite, u"%i", ReportWhole(totals.generated));
    // The loop also stops at count, so a last beyond count reads no row past the list.
    for (int i = first; i < last && i < count; ++i) {
        const AttrInfo* info = ReportAttrInfo(rows[i].Get());
        if (!info) continue;
        // Rows are placed from the first shown row, not from row 0.
        const float y = layout.listTop + float(i - first) * layout.rowHeight;
        sink.Text(x[0], y, kYellow, info->name);
        if (info->conAtIdlePower > 0.0f) {
            sink.TextF(x[1], y, kYellow, u"%i", ReportWhole(info->conAtIdlePower));
            sink.TextF(x[2], y, kYellow, u"%i", ReportWhole(info->conAtPeakPower));
        } else {
            sink.Text(x[1], y, kYellow, u"-");
            sink.Text(x[2], y, kYellow, u"-");
        }
        if (info->maxPowerGen > 0.0f)
            sink.TextF(x[3], y, kYellow, u"%i", ReportWhole(info->maxPowerGen));
        else
            sink.Text(x[3], y, kYellow, u"-");
    }
}
