// The class procedures of the interface's entity classes: the world classes' shared procedure,
// and the property fields every control class declares.
#pragma once

#include "engine/WorldClass.h"

#include <cstdint>

class PropDb;

// "name" then "pos".
void Ctl3AddNamePos(PropDb* db);
// "height", "horizScale", "italic", "horizAlign", "vertAlign": the text buttons' layout.
void Ctl3AddTextLayout(PropDb* db);
// "height", "horizScale", "vertScale", "italic", "horizAlign", "vertAlign": the static texts'.
void Ctl3AddScaledTextLayout(PropDb* db);
// "height", "width", "textureName" at `textureName`, and the four edges of the uv rectangle at
// `uv` ("uv.left" ... "uv.bottom", the whole texture unless told otherwise): the fields every
// picture control (static graphic, slide show) declares, so that they are named alike.
void Ctl3AddPicture(PropDb* db, intptr_t textureName, intptr_t uv);
// "left", "right", "top" and "bottom" of the strip at `strip`: its first frame's cell, in texture
// pixels (the strip controls: graphic buttons, animated graphics).
void Ctl3AddStripCell(PropDb* db, intptr_t strip);
