// The pieces both three-row pick lists (the venue selector and the build catalogue) make their
// rows and their pulsing highlight from, kept in one place so that the two lists look and move
// alike and a change to one reaches the other.
#pragma once

#include <cstdint>

class ENTBASE;
class SmoothFloat;
class StaticGraphic;
class StaticText;

// The right end of a row's texts: the description's, and the lock and rank column's.
inline constexpr float kPickRowRight = 840.0f;
// The translucent white of the row boxes and the highlight's starting colour.
inline constexpr uint32_t kPickRowBoxColour = 0x4FFFFFFFu;
inline constexpr uint32_t kPickRowLockColour = 0xFFD60000u;
// Where the highlight is centred across the screen.
inline constexpr float kPickRowHighlightX = 516.0f;

// A started picture centred on (x, y), of that size, colour and texture (none when null); null
// when it cannot be made.
StaticGraphic* PickRowPicture(const char* name, int32_t id, float x, float y, float w, float h,
                              uint32_t colour, const char* texture, ENTBASE* menu);
// An empty started text in the rows' font; null when it cannot be made.
StaticText* PickRowText(int32_t id, float x, float y, ENTBASE* menu);
// One frame of the highlight: it glides to its row's y and its alpha pulses between 0.35 and
// 0.45 once a second. `phase` keeps the pulse's place; a frame time that is not a finite
// positive number counts as none.
void PickRowHighlightStep(StaticGraphic* highlight, SmoothFloat* y, float* phase, float dt);
