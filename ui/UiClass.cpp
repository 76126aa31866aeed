// Property fields shared by the control classes.
#include "ui/UiClass.h"

#include "engine/PropDb.h"
#include "ui/Ctl3Base.h"
#include "ui/Ctl3Strip.h"

#include <cstddef>

// Offsets are taken in Ctl3Base, so every class that calls this keeps "name" (32 characters, blank
// by default) and "pos" (zero by default) in the base's own fields.
void Ctl3AddNamePos(PropDb* db) {
    PropDbAddStringBlank(db, "name", PROP_OFFSET(Ctl3Base, name), 32);
    PropDbAddVector3Zero(db, "pos", PROP_OFFSET(Ctl3Base, pos));
}

void Ctl3AddTextLayout(PropDb* db) {
    PropDbAddFloat(db, "height", PROP_OFFSET(Ctl3Base, height), 0.1f);
    PropDbAddFloat(db, "horizScale", PROP_OFFSET(Ctl3Base, horizScale), 1.0f);
    PropDbAddFloat(db, "italic", PROP_OFFSET(Ctl3Base, italic), 0.0f);
    PropDbAddInt(db, "horizAlign", PROP_OFFSET(Ctl3Base, horizAlign), 0);
    PropDbAddInt(db, "vertAlign", PROP_OFFSET(Ctl3Base, vertAlign), 0);
}

// Matches Ctl3AddTextLayout but adds "vertScale", also 1 by default, between "horizScale" and
// "italic".
void Ctl3AddScaledTextLayout(PropDb* db) {
    PropDbAddFloat(db, "height", PROP_OFFSET(Ctl3Base, height), 0.1f);
    PropDbAddFloat(db, "horizScale", PROP_OFFSET(Ctl3Base, horizScale), 1.0f);
    PropDbAddFloat(db, "vertScale", PROP_OFFSET(Ctl3Base, vertScale), 1.0f);
    PropDbAddFloat(db, "italic", PROP_OFFSET(Ctl3Base, italic), 0.0f);
    PropDbAddInt(db, "horizAlign", PROP_OFFSET(Ctl3Base, horizAlign), 0);
    PropDbAddInt(db, "vertAlign", PROP_OFFSET(Ctl3Base, vertAlign), 0);
}

// Height and width sit in Ctl3Base, but the texture name and the uv rectangle are offsets the
// caller passes in; each edge's offset is the rectangle's plus that edge's offset inside Ctl3Rect,
// and the defaults 0, 0, 1, 1 span the whole texture.
void Ctl3AddPicture(PropDb* db, intptr_t textureName, intptr_t uv) {
    PropDbAddFloat(db, "height", PROP_OFFSET(Ctl3Base, height), 0.1f);
    PropDbAddFloat(db, "width", PROP_OFFSET(Ctl3Base, width), 0.1f);
    PropDbAddStringBlank(db, "textureName", textureName, CTL3_TEXTURE_NAME_MAX);
    PropDbAddFloat(db, "uv.left", uv + intptr_t(offsetof(Ctl3Rect, left)), 0.0f);
    PropDbAddFloat(db, "uv.top", uv + intptr_t(offsetof(Ctl3Rect, top)), 0.0f);
    PropDbAddFloat(db, "uv.right", uv + intptr_t(offsetof(Ctl3Rect, right)), 1.0f);
    PropDbAddFloat(db, "uv.bottom", uv + intptr_t(offsetof(Ctl3Rect, bottom)), 1.0f);
}

// Each edge is stored as an int at the strip's offset plus that edge's offset in Ctl3Strip, with
// left and right 0 and top and bottom 1 by default.
void Ctl3AddStripCell(PropDb* db, intptr_t strip) {
    PropDbAddInt(db, "left", strip + intptr_t(offsetof(Ctl3Strip, left)), 0);
    PropDbAddInt(db, "right", strip + intptr_t(offsetof(Ctl3Strip, right)), 0);
    PropDbAddInt(db, "top", strip + intptr_t(offsetof(Ctl3Strip, top)), 1);
    PropDbAddInt(db, "bottom", strip + intptr_t(offsetof(Ctl3Strip, bottom)), 1);
}
