// The test board: its cells, the conversions between positions and tiles, marks and cursor, and
// its drawing.
#include "world/Playfield1.h"

#include "I3d/Camera.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/MeshBuf.h"
#include "I3d/Shader.h"
#include "I3d/StateCache.h"
#include "engine/DebugLog.h"
#include "engine/VarTable.h"
#include "world/PlayfieldResources.h"

#include <cmath>
#include <cstring>
#include <new>

namespace {

// No property database here: instances take their defaults from the resources' value table in
// Create, the resources are made on registration and freed by PlayfieldFreeResources.
const WorldClassDef kClass = {"Playfield1",
                              nullptr,
                              WorldMake<Playfield1>,
                              WorldRegistered<Playfield1, PlayfieldMakeResources>,
                              nullptr,
                              nullptr,
                              PlayfieldFreeResources};

// A side read from a file or a script, held to 0..PLAYFIELD_MAX_DIM.
int32_t HeldDim(const char* who, const char* key, int32_t v) {
    // Example: 300 becomes 256 and -5 becomes 0, each with a log line; values already in range
    // pass silently.
    const int32_t held = v < 0 ? 0 : v > PLAYFIELD_MAX_DIM ? PLAYFIELD_MAX_DIM : v;
    if (held != v)
        DbgPrintf(DBG_GENERAL, "Playfield1 %s: %s %d is taken as %d\n", who, key, (int)v,
                  (int)held);
    return held;
}

// A tile coordinate as an int without overflow: far points stay far off the board.
int TileIndex(double d) {
    // NaN maps to -1, which never names a cell of the array.
    if (std::isnan(d)) return -1;
    if (d < -1.0e9) d = -1.0e9;
    if (d > 1.0e9) d = 1.0e9;
    // The clamp to plus or minus 1e9 keeps the cast inside int range; truncation turns -0.5 into
    // 0, which is why PlayfieldWorldToCell judges on-board from the double and not from this
    // index.
    return (int)d; // toward zero
}

// Scale (sx, 1, sz) with the translation t.
Mat4 Placed(float sx, float sz, float tx, float ty, float tz) {
    Mat4 m;
    Mat4Identity(&m);
    m.m[0] = sx;
    m.m[10] = sz;
    m.m[12] = tx;
    m.m[13] = ty;
    m.m[14] = tz;
    return m;
}

// Every pass of the shader draws the same quad under one world matrix, and EndPass follows the
// last pass.
void DrawQuad(Shader* shader, MeshBuf* quad, const Mat4& world) {
    I3dSetWorld(&world);
    for (int i = 0; i < shader->NumPasses(); ++i) {
        shader->CallPass(i);
        quad->Draw();
    }
    shader->EndPass();
}

} // namespace

// ---- class ----

VarTable* PlayfieldVars() {
    return PlayfieldRes().vars;
}

int PlayfieldTextureSlot(int which) {
    // Values of `which` outside the enum answer -1, the same as a texture that was never made.
    return which >= 0 && which < PFTEX_COUNT ? PlayfieldRes().textures[which] : -1;
}

int PlayfieldShaderCount() {
    const PlayfieldResources& r = PlayfieldRes();
    // Counts the four shaders PlayfieldMakeResources builds, 0 to 4; the sphere and the quads are
    // not counted.
    return (r.board != nullptr) + (r.tileOverlay != nullptr) + (r.flatOverlay != nullptr) +
           (r.solid != nullptr);
}

intptr_t EcPlayfield1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int Playfield1::CopyClassName(char* buffer) {
    return WorldCopyClassName("Playfield1", buffer);
}

// ---- life ----

int Playfield1::Create(EntNode*) {
    VarTable* vars = PlayfieldRes().vars;
    // Without a table the fields keep their in-class defaults, and the lines below set them
    // anyway.
    if (vars) VarTableInitObject(vars, this);
    instanceVars = vars;
    textureNormal[0] = textureMarked[0] = '\0';
    // The board has no cells and is unusable until Start runs VarsChanged.
    dimX = dimY = 0;
    cells = nullptr;
    tileSize = 1.0f;
    pos = VECTOR3{0.0f, 0.0f, 0.0f};
    cursor = VECTOR3{0.0f, 0.0f, 0.0f};
    Mat4Identity(&boardMatrix);
    return 1;
}

int Playfield1::Start() {
    VarsChanged();
    return 0;
}

int Playfield1::Destroy() {
    // Nulling matters because the destructor deletes cells again.
    delete[] cells;
    cells = nullptr;
    return ENTBASE::Destroy();
}

int Playfield1::VarsChanged() {
    dimX = HeldDim(name, "dim.x", dimX);
    dimY = HeldDim(name, "dim.y", dimY);
    // Any change of values drops every mark: the cells are reallocated and zeroed even when the
    // size stays the same.
    delete[] cells;
    cells = nullptr;
    if (dimX > 0 && dimY > 0) {
        // The size is computed in size_t, and the trailing () zeroes every word; on failure cells
        // stays null and Usable answers false, so nothing touches the array.
        cells = new (std::nothrow) uint32_t[(size_t)dimX * (size_t)dimY]();
        if (!cells) DbgPrintf(DBG_GENERAL, "Playfield1 %s: no memory for its cells\n", name);
    }
    // Scales the quad to the board's extent in x and z and moves it to pos; pos.y lifts the whole
    // board, and the marks and cursor follow it in DrawPre.
    boardMatrix = Placed((float)dimX * tileSize, (float)dimY * tileSize, pos.x, pos.y, pos.z);
    return 1;
}

bool Playfield1::Usable() const {
    // A zero, negative, infinite or NaN tile size would make the division in PlayfieldWorldToCell
    // meaningless, so such a board counts as unusable.
    return cells && tileSize > 0.0f && std::isfinite(tileSize);
}

// ---- tiles ----

int PlayfieldWorldToCell(const Playfield1* field, float x, float z, int* i, int* j) {
    *i = *j = -1;
    if (!field || !field->Usable()) return 0;
    const double ts = field->tileSize;
    // Shifts by half the board so its corner lands at 0, then divides by the tile size. Example:
    // pos.x 0, dimX 4, tile size 2 and x = -3 gives (-3 + 4) / 2 = 0.5, cell 0.
    const double di = ((double)x - field->pos.x + field->dimX * ts * 0.5) / ts;
    const double dj = ((double)z - field->pos.z + field->dimY * ts * 0.5) / ts;
    *i = TileIndex(di);
    *j = TileIndex(dj);
    // Tested on the unrounded values: in that example x = -4.5 gives -0.25, index 0 after
    // truncation, yet the answer is 0 because the point lies off the board.
    return di >= 0.0 && di < field->dimX && dj >= 0.0 && dj < field->dimY;
}

void PlayfieldCellCentre(const Playfield1* field, float* x, float* z, int i, int j) {
    const float ts = field->tileSize;
    *x = (float)i * ts + field->pos.x - (float)field->dimX * ts * 0.5f + ts * 0.5f;
    *z = (float)j * ts + field->pos.z - (float)field->dimY * ts * 0.5f + ts * 0.5f;
}

int PlayfieldToggleMarkAt(Playfield1* field, float x, float z) {
    int i, j;
    if (!PlayfieldWorldToCell(field, x, z, &i, &j)) return 0;
    // Rows of dimX words indexed by j; only reached for on-board points, so the index lies inside
    // the array.
    uint32_t& cell = field->cells[(size_t)j * field->dimX + i];
    cell ^= 1u;
    return (int)(cell & 1u);
}

void PlayfieldSetCursorAt(Playfield1* field, float x, float z) {
    int i, j;
    if (!PlayfieldWorldToCell(field, x, z, &i, &j)) return;
    // The cursor keeps a corner, not a centre. Example: dimX 4, tile size 2, pos.x 0 and i = 1
    // give (1 - 2) * 2 = -2, the lower edge of the cell spanning -2 to 0; DrawPre adds half a tile
    // to centre the frame.
    field->cursor.x = (float)(i - field->dimX / 2) * field->tileSize + field->pos.x;
    field->cursor.z = (float)(j - field->dimY / 2) * field->tileSize + field->pos.z;
    field->cursor.y = 0.0f;
}

// ---- drawing ----

int Playfield1::DrawPre() {
    const PlayfieldResources& r = PlayfieldRes();
    if (!Usable() || !r.board || !r.tileOverlay || !r.boardQuad || !r.tileQuad) return 1;
    const float ts = tileSize;

    ShaderParams.words[0] = 0xFFFFFFFFu;
    // Word 8 is the texture slot CommonStates binds; word 0 is the texture factor, here opaque
    // white.
    ShaderParams.words[8] = (uint32_t)r.textures[PFTEX_BOARD];
    // One repeat of the tile texture per tile.
    ShaderParams.matrices[0] = Placed((float)dimX, 1.0f, 0.0f, 0.0f, 0.0f);
    ShaderParams.matrices[0].m[5] = (float)dimY;
    ShaderParams.matrices[0].m[10] = 1.0f;
    DrawQuad(r.board, r.boardQuad, boardMatrix);

    // The marks stand 0.1 and the cursor 0.2 above the board wherever the board stands: at the
    // world heights 0.1 and 0.2 a raised board would hide them and a lowered one leave them afloat.
    ShaderParams.words[8] = (uint32_t)r.textures[PFTEX_MARKED];
    // One draw per marked cell: a full 256 by 256 board means 65536 draws.
    for (int x = 0; x < dimX; ++x)
        for (int y = 0; y < dimY; ++y) {
            if (!(cells[(size_t)y * dimX + x] & 1u)) continue;
            float cx, cz;
            PlayfieldCellCentre(this, &cx, &cz, x, y);
            DrawQuad(r.tileOverlay, r.tileQuad, Placed(ts, ts, cx, pos.y + 0.1f, cz));
        }

    ShaderParams.words[8] = (uint32_t)r.textures[PFTEX_CURSOR];
    DrawQuad(r.tileOverlay, r.tileQuad,
             Placed(ts, ts, cursor.x + ts * 0.5f, pos.y + 0.2f, cursor.z + ts * 0.5f));
    // Later draws that set no bias of their own must not be pulled toward the eye.
    D3dSetZBias(0);
    return 1;
}
