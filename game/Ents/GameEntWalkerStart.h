// The start the patrons and the carnies share: both walk the grid, book through the game object
// and show a desire icon, so both find the same two class-wide entities and draw the icon's first
// wait the same way. Kept here so that the two classes cannot drift apart.
#pragma once

class Ent3dBase;
class EntRef;

// The base's start, the position set on the ground (the entity's VarsChanged), then `grid` and
// `game` looked up in the entity's tree ("GameGrid", "MtGame") where they hold nothing. Returns
// the icon's first wait, drawn up to the game's desire delay (0 without a game object).
float GameEntWalkerStart(Ent3dBase* e, EntRef* grid, EntRef* game);
