// The info-icon pictures: plain shapes in the cell's own 32 x 32 units, bold enough to read when
// the icon stands fifty pixels wide over a patron.
#include "datagen/Interface/InfoIconArt.h"

#include "game/RubeRules.h"

#include <cmath>
#include <initializer_list>

namespace {

constexpr uint32_t kClear = 0x00000000u, kInk = 0xFF141414u, kLight = 0xFFF8F8F8u;
// The halves of the cells without a picture of their own, by column.
constexpr uint32_t kHues[kInfoIconColumns] = {0xFFE02020, 0xFFF08020, 0xFFF0E020, 0xFF30C030,
                                              0xFF20C0E0, 0xFF3050F0, 0xFFA040E0, 0xFFF060B0};
constexpr float kMid = kInfoIconCell / 2.0f;

struct Pt {
    float x, y;
};

bool Box(Pt p, float l, float t, float r, float b) {
    return p.x >= l && p.x < r && p.y >= t && p.y < b;
}
bool Oval(Pt p, float cx, float cy, float rx, float ry) {
    const float dx = (p.x - cx) / rx, dy = (p.y - cy) / ry;
    return dx * dx + dy * dy <= 1.0f;
}
// Distance from the segment a-b.
float Segment(Pt p, float ax, float ay, float bx, float by) {
    const float vx = bx - ax, vy = by - ay, wx = p.x - ax, wy = p.y - ay;
    float t = (wx * vx + wy * vy) / (vx * vx + vy * vy);
    t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
    const float dx = wx - t * vx, dy = wy - t * vy;
    return std::sqrt(dx * dx + dy * dy);
}
float Radius(Pt p, float cx, float cy) {
    return std::sqrt((p.x - cx) * (p.x - cx) + (p.y - cy) * (p.y - cy));
}

// Food: a burger, bun over lettuce over patty over bun.
uint32_t Burger(Pt p) {
    if (p.y < 15.0f && Oval(p, 16, 15, 9, 7)) return 0xFFF2B24Cu;
    if (Box(p, 6, 15, 26, 17)) return 0xFF5CD040u;
    if (Box(p, 7, 17, 25, 20.5f)) return 0xFF6A3214u;
    if (Box(p, 8, 20.5f, 24, 24) || Oval(p, 8, 22.25f, 1.5f, 1.75f) ||
        Oval(p, 24, 22.25f, 1.5f, 1.75f))
        return 0xFFF2B24Cu;
    return kClear;
}
// A drink: a cup narrowing downwards under its lid, a straw out of the top.
uint32_t Cup(Pt p) {
    if (Segment(p, 17, 10, 21, 4.5f) < 1.1f) return 0xFFE83030u;
    if (Box(p, 9, 9, 23, 11)) return kLight;
    const float half = 6.5f - (p.y - 11.0f) * (2.0f / 15.0f);
    if (p.y >= 11.0f && p.y < 26.0f && std::fabs(p.x - kMid) < half)
        return p.y >= 15.0f && p.y < 18.0f ? 0xFFE83030u : kLight;
    return kClear;
}
// A game: a target, rings of red and white.
uint32_t Target(Pt p) {
    const float r = Radius(p, kMid, kMid);
    if (r > 10.0f) return kClear;
    return (int(r / 2.5f) % 2) == 0 ? 0xFFE02828u : kLight;
}
// A ride: a big wheel with its spokes and seats, on two legs and a foot.
uint32_t Wheel(Pt p) {
    constexpr float cx = 16.0f, cy = 13.5f;
    const float r = Radius(p, cx, cy);
    if (r > 6.0f && r < 7.8f) return kLight;
    if (r < 1.8f) return kLight;
    if (r < 7.0f &&
        (Segment(p, cx - 7, cy, cx + 7, cy) < 0.6f || Segment(p, cx, cy - 7, cx, cy + 7) < 0.6f))
        return kLight;
    if (r >= 7.8f && (Segment(p, cx, cy, 11, 25) < 0.9f || Segment(p, cx, cy, 21, 25) < 0.9f))
        return kLight;
    if (Box(p, 9, 24.5f, 23, 26.5f)) return kLight;
    return kClear;
}
// A rest: a park bench seen from the front, back plank above the seat, on legs.
uint32_t Bench(Pt p) {
    constexpr uint32_t wood = 0xFFB8783Cu;
    if (Box(p, 6, 9, 26, 12) || Box(p, 6, 13.5f, 26, 15.5f)) return wood;
    if (Box(p, 5, 17, 27, 19.5f)) return wood;
    if (Box(p, 8, 9, 10, 25) || Box(p, 22, 9, 24, 25)) return 0xFF5A3414u;
    return kClear;
}
// Trash: a lidded can with ribs down its sides.
uint32_t Can(Pt p) {
    constexpr uint32_t metal = 0xFFD8D8D8u;
    if (Box(p, 13.5f, 6.5f, 18.5f, 8.5f)) return metal;
    if (Box(p, 8, 8.5f, 24, 11)) return metal;
    const float half = 7.0f - (p.y - 12.0f) * (1.5f / 14.0f);
    if (p.y >= 12.0f && p.y < 26.0f && std::fabs(p.x - kMid) < half) {
        for (const float rib : {12.0f, 16.0f, 20.0f})
            if (std::fabs(p.x - rib) < 0.75f && p.y > 14.0f && p.y < 24.0f) return 0xFF606060u;
        return metal;
    }
    return kClear;
}
// A restroom: a toilet from the side, tank behind the bowl.
uint32_t Toilet(Pt p) {
    if (Box(p, 7, 7, 12, 16)) return kLight;
    if (Box(p, 7, 15, 25, 17.5f)) return kLight;
    if (p.y >= 17.5f && Oval(p, 15.5f, 17.5f, 8.5f, 6.0f)) return kLight;
    if (Box(p, 12.5f, 22, 18.5f, 26)) return kLight;
    return kClear;
}
// Tickets: a stub with notched ends and a torn-off line.
uint32_t Ticket(Pt p) {
    if (!Box(p, 5, 10, 27, 22)) return kClear;
    if (Radius(p, 5, 16) < 3.0f || Radius(p, 27, 16) < 3.0f) return kClear;
    if (std::fabs(p.x - 20.5f) < 0.6f && int(p.y) % 3 != 0) return 0xFF9A5A10u;
    if (Box(p, 8.5f, 13.5f, 17, 15) || Box(p, 8.5f, 17, 15, 18.5f)) return 0xFF9A5A10u;
    return 0xFFFFF0A8u;
}
// A rating: a face whose mouth bends from a grin (0) to a frown (4).
uint32_t Face(int rating, Pt p) {
    if (Oval(p, 12, 12.5f, 1.6f, 2.2f) || Oval(p, 20, 12.5f, 1.6f, 2.2f)) return kInk;
    const float bend = 1.0f - float(rating) / 2.0f; // 1 grin .. -1 frown
    const float u = (p.x - kMid) / 7.0f;
    if (std::fabs(u) > 1.0f) return kClear;
    const float mouth = 20.0f + bend * 3.5f * (1.0f - u * u) - bend * 1.5f;
    return std::fabs(p.y - mouth) < 1.3f ? kInk : kClear;
}

// The picture of a cell that has one (kClear elsewhere and where its background shows).
uint32_t Picture(int cell, Pt p) {
    switch (cell) {
        case RUBE_ICON_EAT: return Burger(p);
        case RUBE_ICON_DRINK: return Cup(p);
        case RUBE_ICON_GAME: return Target(p);
        case RUBE_ICON_RIDE: return Wheel(p);
        case RUBE_ICON_REST: return Bench(p);
        case RUBE_ICON_POTTY: return Toilet(p);
        case RUBE_ICON_TICKET: return Ticket(p);
        case RUBE_ICON_TRASH: return Can(p);
        default:
            if (cell >= RUBE_ICON_RATED_GREAT && cell <= RUBE_ICON_RATED_AWFUL)
                return Face(cell - RUBE_ICON_RATED_GREAT, p);
            return kClear;
    }
}

// The background behind a picture, one colour per cell; 0 for cells without a picture.
uint32_t Backdrop(int cell) {
    switch (cell) {
        case RUBE_ICON_EAT: return 0xFFC8302Au;
        case RUBE_ICON_DRINK: return 0xFF2A64D0u;
        case RUBE_ICON_GAME: return 0xFFE8BC1Cu;
        case RUBE_ICON_RIDE: return 0xFF8036C0u;
        case RUBE_ICON_REST: return 0xFF2E8E46u;
        case RUBE_ICON_POTTY: return 0xFFD8509Au;
        case RUBE_ICON_TICKET: return 0xFFE07818u;
        case RUBE_ICON_TRASH: return 0xFF5C666Eu;
        // Green for the best visit through yellow to red for the worst.
        case RUBE_ICON_RATED_GREAT: return 0xFF30C040u;
        case RUBE_ICON_RATED_GOOD: return 0xFF9CD030u;
        case RUBE_ICON_RATED_FAIR: return 0xFFF0D828u;
        case RUBE_ICON_RATED_POOR: return 0xFFF08828u;
        case RUBE_ICON_RATED_AWFUL: return 0xFFE03020u;
        default: return 0;
    }
}

} // namespace

uint32_t InfoIconArtTexel(int cell, int x, int y) {
    if (cell < 0 || cell >= kInfoIconColumns * kInfoIconRows || x < 0 || x >= kInfoIconCell ||
        y < 0 || y >= kInfoIconCell)
        return kClear;
    const Pt p{float(x) + 0.5f, float(y) + 0.5f};
    const float r = Radius(p, kMid, kMid);
    if (r > 15.0f) return kClear; // transparent round the badge
    if (r > 13.0f) return kInk;   // dark ring
    if (r > 11.5f) return kLight; // light ring
    const uint32_t backdrop = Backdrop(cell);
    if (!backdrop) {
        // The bottom's hue is another column's, a different one for every row.
        const int column = cell / kInfoIconRows, row = cell % kInfoIconRows;
        return y < kInfoIconCell / 2 ? kHues[column] : kHues[(column + 1 + row) % kInfoIconColumns];
    }
    if (const uint32_t c = Picture(cell, p)) return c;
    // A dark edge round the picture keeps its light parts off a light backdrop.
    for (const Pt d : {Pt{-1, 0}, Pt{1, 0}, Pt{0, -1}, Pt{0, 1}})
        if (Picture(cell, Pt{p.x + d.x, p.y + d.y})) return kInk;
    return backdrop;
}
