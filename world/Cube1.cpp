// The test board's block: its cycle of waiting, appearing, rolling and sinking, the side queries
// the avatar asks, and its drawing.
#include "world/Cube1.h"

#include "I3d/Camera.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Math/XformAnim.h"
#include "I3d/MeshBuf.h"
#include "I3d/Shader.h"
#include "engine/DebugLog.h"
#include "engine/EntTree.h"
#include "engine/Random.h"
#include "engine/VarTable.h"
#include "world/CubeResources.h"

#include <cmath>
#include <new>

namespace {

// Registration builds the cube resources that all instances share; CubeFreeResources gives them
// back at shut-down.
const WorldClassDef kClass = {"Cube1",
                              nullptr,
                              WorldMake<Cube1>,
                              WorldRegistered<Cube1, CubeMakeResources>,
                              &CubeRes().dataDir,
                              nullptr,
                              CubeFreeResources};

// The offset goes into m[12], m[13] and m[14], the translation row.
Mat4 Translation(float x, float y, float z) {
    Mat4 m;
    Mat4Identity(&m);
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// m = m x T(x, y, z): each row gains its w times the offset.
void Translate(Mat4* m, float x, float y, float z) {
    const Mat4 t = Translation(x, y, z);
    Mat4Mul(m, &t, m);
}

// The frame as it will stand after a quarter turn toward d.
Mat4 Turned(const Mat4& frame, int d) {
    // Works on a copy, so a caller can ask which face will be up after a roll without turning the
    // block yet.
    Mat4 f = frame;
    switch (d) {
        case CUBE1_POS_Z: Mat4RotateX(&f, CUBE1_QUARTER_TURN); break;
        case CUBE1_NEG_Z: Mat4RotateX(&f, -CUBE1_QUARTER_TURN); break;
        case CUBE1_POS_X: Mat4RotateZ(&f, -CUBE1_QUARTER_TURN); break;
        case CUBE1_NEG_X: Mat4RotateZ(&f, CUBE1_QUARTER_TURN); break;
        default: break;
    }
    return f;
}

// A dimension read from a file or a script, held to 0..8 (0: no cells).
int32_t HeldDim(const char* who, const char* key, int32_t v) {
    // For example, -3 becomes 0 and 12 becomes 8, each with a log line naming the key.
    const int32_t held = v < 0 ? 0 : v > CUBE1_MAX_DIM ? CUBE1_MAX_DIM : v;
    if (held != v)
        DbgPrintf(DBG_GENERAL, "Cube1 %s: %s %d is taken as %d\n", who, key, (int)v, (int)held);
    return held;
}

// h is the extent along the axis that is up now, and w the extent along the axis that will be up
// after the quarter turn. Positive rolls shift the frame back by w and then turn, moving pos
// forward by w. Negative rolls turn and then shift by h, moving pos back by h.
void FinishRoll(Cube1* c) {
    const float h = Cube1LayerExtent(c, Cube1UpFace(&c->frame));
    const Mat4 after = Turned(c->frame, c->rollDir);
    const float w = Cube1LayerExtent(c, Cube1UpFace(&after));
    // With axis and pivot cleared, DrawPre applies no roll while the block sinks.
    c->rollAxis = VECTOR3{0.0f, 0.0f, 0.0f};
    c->pivot = VECTOR3{0.0f, 0.0f, 0.0f};
    Mat4* f = &c->frame;
    switch (c->rollDir) {
        case CUBE1_POS_Z:
            Translate(f, 0.0f, 0.0f, -w);
            Mat4RotateX(f, CUBE1_QUARTER_TURN);
            c->pos.z += w;
            break;
        case CUBE1_NEG_Z:
            Mat4RotateX(f, -CUBE1_QUARTER_TURN);
            Translate(f, 0.0f, 0.0f, h);
            c->pos.z -= h;
            break;
        case CUBE1_POS_X:
            Translate(f, -w, 0.0f, 0.0f);
            Mat4RotateZ(f, -CUBE1_QUARTER_TURN);
            c->pos.x += w;
            break;
        case CUBE1_NEG_X:
            Mat4RotateZ(f, CUBE1_QUARTER_TURN);
            Translate(f, h, 0.0f, 0.0f);
            c->pos.x -= h;
            break;
        default: break;
    }
    // Every finished roll goes straight to sinking, and leaving that state drops a layer.
    Cube1SetState(c, CUBE1_SINKING);
}

void DrawSphere(MeshBuf* sphere, Shader* solid, uint32_t colour, const VECTOR3& at) {
    // The colour goes into shader word 0 before the pass is set, and the sphere is drawn at `at`
    // with no scale.
    ShaderParams.words[0] = colour;
    solid->CallPass(0);
    const Mat4 world = Translation(at.x, at.y, at.z);
    I3dSetWorld(&world);
    sphere->Draw();
}

} // namespace

// ---- class ----

VarTable* Cube1Vars() {
    return CubeRes().vars;
}

intptr_t EcCube1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}

int Cube1::CopyClassName(char* buffer) {
    return WorldCopyClassName("Cube1", buffer);
}

// ---- life ----

Cube1::~Cube1() {
    // Destroy sets both pointers to null, so after it these deletes act on null.
    delete anim;
    if (cells) CellArray3Free(cells);
    delete cells;
}

int Cube1::Create(EntNode*) {
    VarTable* vars = CubeRes().vars;
    if (vars) VarTableInitObject(vars, this);
    instanceVars = vars;
    dims[0] = dims[1] = dims[2] = 0;
    size = 1.0f;
    pos = VECTOR3{0.0f, 0.0f, 0.0f};
    cells = nullptr;
    // With nothrow, anim may be null; every use of it checks first.
    anim = new (std::nothrow) XformAnimSeq();
    state = CUBE1_NONE;
    // The state is NONE first, so SetState does no leaving-state work: no angle reset and no layer
    // drop. It just starts the four-second wait.
    Cube1SetState(this, CUBE1_WAITING);
    rollAngle = 0.0f;
    rollTime = 1.0f;
    sink = 0.0f;
    pivot = rollAxis = VECTOR3{0.0f, 0.0f, 0.0f};
    Mat4Identity(&frame);
    return 0;
}

int Cube1::Start() {
    // Builds the cells first, all present, from the held dimensions.
    VarsChanged();
    if (!cells || !cells->cells) return 0;
    // Randomly toggles bits 2, 4 and 8 in each cell; bit 0, presence, is left alone.
    for (uint32_t i = 0; i < cells->count; ++i)
        for (uint32_t bit : {2u, 4u, 8u})
            if (RandInt(2)) cells->cells[i] ^= bit;
    // Holes are punched only where the cell exists. A 4 by 4 by 4 block loses all four cells, a 2
    // by 2 by 2 block only (0, 0, 0).
    static const int kHoles[4][3] = {{0, 0, 0}, {1, 1, 0}, {2, 1, 0}, {3, 3, 3}};
    for (const auto& h : kHoles)
        if (CellArray3Inside(cells, h[0], h[1], h[2])) CellArray3At(cells, h[0], h[1], h[2]) ^= 1u;
    // The bounds are taken after the holes, so ext counts only the present layers.
    CellArray3Bounds(cells);
    return 0;
}

int Cube1::Destroy() {
    delete anim;
    anim = nullptr;
    if (cells) CellArray3Free(cells);
    delete cells;
    cells = nullptr;
    return ENTBASE::Destroy();
}

int Cube1::VarsChanged() {
    for (int i = 0; i < 3; ++i)
        dims[i] = HeldDim(name, i == 0 ? "dim.x" : i == 1 ? "dim.y" : "dim.z", dims[i]);
    // Every change rebuilds the array with all cells present, which undoes any dropped layers,
    // random bits and holes.
    if (cells) CellArray3Free(cells);
    delete cells;
    cells = new (std::nothrow) CellArray3();
    // A failed new leaves cells null with no log line; a failed Init logs and then frees.
    if (cells && CellArray3Init(cells, dims[0], dims[1], dims[2]) != 1) {
        DbgPrintf(DBG_GENERAL, "Cube1 %s: no memory for its cells\n", name);
        delete cells;
        cells = nullptr;
    }
    return 1;
}

// ---- cycle ----

void Cube1SetState(Cube1* c, int s) {
    // Leaving-state work comes before the switch: ending a roll clears the angle, and ending a
    // sink drops a layer.
    if (c->state == CUBE1_ROLLING) c->rollAngle = 0.0f;
    if (c->state == CUBE1_SINKING) Cube1DropLayer(c);
    c->state = s;
    switch (s) {
        case CUBE1_WAITING: c->timer = 4.0f; break;
        case CUBE1_APPEARING:
            if (c->anim) c->anim->Reset();
            break;
        case CUBE1_ROLLING:
            c->rollAngle = 0.0f;
            // The roll lasts 1.1 seconds; rollTime is the divisor and timer counts down from the
            // same value.
            c->rollTime = 1.1f;
            c->timer = 1.1f;
            break;
        case CUBE1_SINKING:
            c->sink = 0.0f;
            // The sink lasts three seconds and lowers the block by up to one cell size.
            c->sinkTime = 3.0f;
            c->timer = 3.0f;
            break;
        default: break;
    }
}

int Cube1::Update(float dt) {
    switch (state) {
        case CUBE1_WAITING:
            timer -= dt;
            // The comparison is strict, so a timer of exactly 0 waits one more update.
            if (timer < 0.0f) Cube1SetState(this, CUBE1_APPEARING);
            break;
        case CUBE1_APPEARING:
            // The animation advances here and again below: twice per update while appearing.
            if (anim) anim->Update(dt);
            // Without an animation the roll starts at once.
            if (!anim || anim->IsDone()) Cube1StartRoll(this);
            break;
        case CUBE1_ROLLING:
            timer -= dt;
            // For example, with rollTime 1.1 and timer 0.55, the angle is half a quarter turn.
            rollAngle = (rollTime - timer) / rollTime * CUBE1_QUARTER_TURN;
            if (timer < 0.0f) FinishRoll(this);
            break;
        case CUBE1_SINKING:
            timer -= dt;
            // sink runs from 0 to 1. With sinkTime 3 and timer 1.5 it is 0.5, half a cell down in
            // DrawPre.
            sink = (sinkTime - timer) / sinkTime;
            if (timer < 0.0f) {
                // sink is cleared first. Entering WAITING from SINKING then drops the layer and
                // starts the next four-second wait.
                sink = 0.0f;
                Cube1SetState(this, CUBE1_WAITING);
            }
            break;
        default: break;
    }
    if (anim) anim->Update(dt);
    return 1;
}

// Reads the up component of each local axis. Only an exact plus or minus 1 matches: y up gives 8,
// y down 4, x up 2, x down 1, z up 32, z down 16, and anything else gives 1. These are the codes
// CellArray3Edit uses to pick the layer to drop.
int Cube1UpFace(const Mat4* m) {
    const float xy = m->m[1], yy = m->m[5], zy = m->m[9];
    if (yy == 1.0f) return 8;
    if (yy == -1.0f) return 4;
    if (xy == 1.0f) return 2;
    if (xy == -1.0f) return 1;
    if (zy == 1.0f) return 32;
    if (zy == -1.0f) return 16;
    return 1;
}

// Each pair of codes picks one axis. For example, with extY 3 and size 1, code 4 or 8 gives 3.
float Cube1LayerExtent(const Cube1* c, int code) {
    if (!c->cells) return 0.0f;
    switch (code) {
        case 1:
        case 2: return (float)c->cells->extX * c->size;
        case 4:
        case 8: return (float)c->cells->extY * c->size;
        case 16:
        case 32: return (float)c->cells->extZ * c->size;
        default: return 0.0f;
    }
}

// Uses the full dimensions, not the present bounds or the frame's turn. For example, pos (10, 0,
// 10), dims 4, 2, 4 and size 1 give (12, 1, 12).
void Cube1GetCentre(const Cube1* c, VECTOR3* out) {
    out->x = c->pos.x + (float)c->dims[0] * c->size * 0.5f;
    out->y = c->pos.y + (float)c->dims[1] * c->size * 0.5f;
    out->z = c->pos.z + (float)c->dims[2] * c->size * 0.5f;
}

int Cube1DirToPlayer(Cube1* c) {
    // The player is looked up by name from the root on every call.
    ENTBASE* player = EntTreeFindName(EntGetRoot(c), "Player1");
    const VECTOR3* at = player ? player->GetPos() : nullptr;
    if (!at) return CUBE1_NO_TARGET;
    VECTOR3 centre;
    Cube1GetCentre(c, &centre);
    const float dx = at->x - centre.x, dz = at->z - centre.z;
    // Truncated to whole units, so a near-diagonal player is rolled toward along z.
    if (std::trunc(std::fabs(dx)) > std::trunc(std::fabs(dz)))
        return dx > 0.0f ? CUBE1_POS_X : CUBE1_NEG_X;
    // For example, dx 3.7 and dz -3.2 both truncate to 3, the x test fails, and the result is
    // CUBE1_NEG_Z.
    return dz > 0.0f ? CUBE1_POS_Z : CUBE1_NEG_Z;
}

void Cube1StartRoll(Cube1* c) {
    const int d = Cube1DirToPlayer(c);
    if (d == CUBE1_NO_TARGET) {
        // The state stays APPEARING, so each later update tries again while the animation is done.
        c->rollDir = CUBE1_NO_TARGET;
        return;
    }
    const Mat4 after = Turned(c->frame, d);
    const float w = Cube1LayerExtent(c, Cube1UpFace(&after));
    // Indexed by d, so the table follows the order of the direction constants.
    static const VECTOR3 kAxes[4] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, 0, 1}};
    c->rollAxis = kAxes[d];
    // Positive directions pivot on the far edge, w along the roll axis; negative ones pivot on the
    // origin edge.
    c->pivot = d == CUBE1_POS_Z   ? VECTOR3{0.0f, 0.0f, w}
               : d == CUBE1_POS_X ? VECTOR3{w, 0.0f, 0.0f}
                                  : VECTOR3{0.0f, 0.0f, 0.0f};
    c->rollDir = d;
    Cube1SetState(c, CUBE1_ROLLING);
}

void Cube1DropLayer(Cube1* c) {
    c->sink = 0.0f;
    const int code = Cube1UpFace(&c->frame);
    if (!c->cells) return;
    // The face that is up chooses which layer CellArray3Edit drops.
    CellArray3Edit(c->cells, code);
    // The last layer along its axis went and nothing moved: lower the rest onto the ground.
    if (code == 1 || code == 4 || code == 16) Translate(&c->frame, 0.0f, -c->size, 0.0f);
}

int Cube1FaceAt(const Cube1* c, const VECTOR3* p) {
    VECTOR3 centre;
    Cube1GetCentre(c, &centre);
    const float dx = p->x - centre.x, dz = p->z - centre.z;
    // One offset must exceed the other by more than a fifth. For example, dx 5 and dz 4 give an x
    // side, while dx 5 and dz 4.5 fall through.
    if (std::fabs(dx) > 1.2f * std::fabs(dz)) return dx > 0.0f ? CUBE1_POS_X : CUBE1_NEG_X;
    if (std::fabs(dz) > 1.2f * std::fabs(dx)) return dz > 0.0f ? CUBE1_POS_Z : CUBE1_NEG_Z;
    // A near-diagonal point gets 4, which is none of the side codes tested above.
    return 4;
}

// ---- drawing ----

int Cube1::DrawPre() {
    const CubeResources& r = CubeRes();
    if (!r.solid || !r.box || !r.sphere) return 1;

    Mat4 view, eyeTurn;
    // The inverse view with its translation stripped is the eye's rotation alone, handed to the
    // shader as matrix 0.
    I3dGetViewMatrix(&view);
    Mat4InverseRigid(&view, &eyeTurn);
    eyeTurn.m[3] = eyeTurn.m[7] = eyeTurn.m[11] = 0.0f;
    eyeTurn.m[12] = eyeTurn.m[13] = eyeTurn.m[14] = 0.0f;
    eyeTurn.m[15] = 1.0f;
    ShaderParams.matrices[0] = eyeTurn;

    // Moves the pivot to the origin, turns by the current angle and moves back, so the block turns
    // about its edge. Only one of the axis components is non-zero, so only one rotation acts.
    Mat4 roll = Translation(-pivot.x, -pivot.y, -pivot.z);
    Mat4RotateX(&roll, rollAxis.x * rollAngle);
    Mat4RotateZ(&roll, rollAxis.z * rollAngle);
    Translate(&roll, pivot.x, pivot.y, pivot.z);
    // The part of the chain every sub-cube shares.
    Mat4 placed = frame;
    // Applies the frame, then the roll, then the move to pos, with sink lowering y by up to one
    // cell.
    Mat4Mul(&placed, &roll, &placed);
    Translate(&placed, pos.x, pos.y - sink * size, pos.z);

    ShaderParams.words[0] = 0xFFFFFFFFu;
    // The block's three textures go into shader words 8, 9 and 10 for its passes.
    ShaderParams.words[8] = (uint32_t)r.textures[CUBETEX_XYZ];
    ShaderParams.words[9] = (uint32_t)r.textures[CUBETEX_SPECMAP];
    ShaderParams.words[10] = (uint32_t)r.textures[CUBETEX_ENVIRO];

    Mat4 scaled;
    Mat4Identity(&scaled);
    if (anim) scaled = *anim->GetMatrix();
    Mat4 s;
    Mat4Identity(&s);
    // Each sub-cube is scaled to 0.95 of a cell, leaving thin gaps; size 2 gives 1.9.
    s.m[0] = s.m[5] = s.m[10] = 0.95f * size;
    Mat4Mul(&scaled, &s, &scaled);

    for (int i = 0; i < r.solid->NumPasses(); ++i) {
        r.solid->CallPass(i);
        // Every pass is still called even with no cells, so the pass sequence stays the same.
        if (!cells || !cells->cells) continue;
        for (int x = 0; x < cells->dimX; ++x)
            for (int y = 0; y < cells->dimY; ++y)
                for (int z = 0; z < cells->dimZ; ++z) {
                    // Bit 0 marks a present cell; the random bits do not affect drawing.
                    if (!(CellArray3At(cells, x, y, z) & 1u)) continue;
                    Mat4 world = scaled;
                    // Moves the scaled cube to its cell's centre, for example cell (1, 0, 2) with
                    // size 1 to (1.5, 0.5, 2.5), before the shared chain.
                    Translate(&world, ((float)x + 0.5f) * size, ((float)y + 0.5f) * size,
                              ((float)z + 0.5f) * size);
                    Mat4Mul(&world, &placed, &world);
                    I3dSetWorld(&world);
                    r.box->Draw();
                }
    }
    r.solid->EndPass();

    VECTOR3 centre;
    Cube1GetCentre(this, &centre);
    // Two markers, one at pos, the block's corner, and one at its centre, each in its own colour.
    DrawSphere(r.sphere, r.solid, 0xFF0000FFu, pos);
    DrawSphere(r.sphere, r.solid, 0xFFFF0000u, centre);
    // Ends the pass that DrawSphere started for the markers.
    r.solid->EndPass();
    return 1;
}
