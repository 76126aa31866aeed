// The pictures of the info-icon sheet, one texel at a time, so that the sheet and the help page
// that explains it are painted by one hand and cannot drift apart. A cell is a 32 x 32 round
// badge, ringed dark then light so that it reads on any background. A patron's wants (cells 10
// to 17) each carry a picture of their own on a background colour of their own: the shape tells
// them apart at a distance and to a player who cannot tell the colours apart. The visit's ratings
// (18 to 22) are faces, grin to frown. Every other cell's top and bottom halves have different
// colours (the pair differs from cell to cell), so a picture drawn upside down or from the wrong
// cell shows.
#pragma once

#include <cstdint>

inline constexpr int kInfoIconCell = 32, kInfoIconColumns = 8, kInfoIconRows = 4;

// The ARGB texel (x, y) of cell `cell` (0..31), both 0..31 from the cell's top left; fully
// transparent round the badge and outside the sheet.
uint32_t InfoIconArtTexel(int cell, int x, int y);
