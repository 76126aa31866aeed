// Camera path points: their value table, links, view, path length and marker.
#include "world/CameraWaypoint.h"

#include "I3d/Buffers.h"
#include "I3d/Camera.h"
#include "I3d/Math/Geometry.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Math/Vec3.h"
#include "I3d/Primitives.h"
#include "I3d/StateCache.h"
#include "engine/DebugLog.h"
#include "engine/EntDrawWalk.h"
#include "engine/PropDb.h"
#include "engine/System.h"
#include "engine/VarTable.h"
#include "world/CameraDesc.h"
#include "world/CameraMarker.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace {

// The ribbon to the next point is drawn as this many triangles, one per step of t = 0.05, so Draw
// locks three vertices for each: 60 in all.
constexpr int kRibbonTriangles = 20;

// The class-wide value table. Registration builds it with AddVars and shut-down frees it. Create
// copies its defaults into each new waypoint, and CameraWaypointVars hands it out.
VarTable* s_vars = nullptr;

// The editor's "Calculate transTime" row calls this with the edited waypoint passed as an untyped
// object.
void CalcCommand(void* object) {
    CameraWaypointCalcTransTime(static_cast<CameraWaypoint*>(object));
}

// Each entry ties an editor name to a field's offset, with a default, a lowest and a highest
// value. The separators group the rows in this order. The links are kept as names here and only
// become references in Start.
void AddVars(VarTable* t) {
    using C = CameraWaypoint;
    VarTableAddString(t, "name", PROP_OFFSET(C, name), 32, "!");
    VarTableAddSeparator(t, "Position:");
    VarTableAddFloat(t, "x", PROP_OFFSET(C, pos.x), 0.0f, 0.0f, 5120.0f);
    VarTableAddFloat(t, "y", PROP_OFFSET(C, pos.y), 0.0f, -200.0f, 3000.0f);
    VarTableAddFloat(t, "z", PROP_OFFSET(C, pos.z), 0.0f, 0.0f, 5120.0f);
    VarTableAddSeparator(t, "Target:");
    VarTableAddFloat(t, "fov", PROP_OFFSET(C, fov), 0.0f, 0.1f, 3.14159f);
    VarTableAddFloat(t, "pitch", PROP_OFFSET(C, pitch), 0.0f, -3.14159f, 3.14159f);
    VarTableAddFloat(t, "yaw", PROP_OFFSET(C, yaw), 0.0f, 0.0f, 6.28319f);
    VarTableAddFloat(t, "targetDist", PROP_OFFSET(C, targetDist), 0.0f, 1.0f, 100.0f);
    VarTableAddSeparator(t, "Rate:");
    VarTableAddFloat(t, "speed", PROP_OFFSET(C, speed), 0.0f, 0.1f, 100.0f);
    VarTableAddFloat(t, "transTime", PROP_OFFSET(C, transTime), 0.0f, 1.0f, 100.0f);
    VarTableAddCommand(t, "Calculate transTime", CalcCommand);
    VarTableAddSeparator(t, "Links:");
    VarTableAddString(t, "next", PROP_OFFSET(C, nextName), 32, "!");
    VarTableAddString(t, "prev", PROP_OFFSET(C, prevName), 32, "!");
}

// The class definition: WorldMake builds instances, registration builds the value table and the
// last entry frees it.
const WorldClassDef kClass = {"CameraWaypoint",
                              nullptr,
                              WorldMake<CameraWaypoint>,
                              WorldRegistered<CameraWaypoint, WorldVarsBuild<&s_vars, AddVars>>,
                              nullptr,
                              nullptr,
                              WorldVarsDestroy<&s_vars>};

// The waypoint of that exact name in the tree of `from`, or null (also for an entity of another
// type, which has no path to give). The table's default "!" names nothing: every entity made
// without a name carries it.
CameraWaypoint* FindPoint(ENTBASE* from, const char* name) {
    // An empty name also names nothing, so no tree search runs for it.
    if (!name[0] || std::strcmp(name, "!") == 0) return nullptr;
    // The search starts at the root, so a link can name a point anywhere in the tree, not only
    // among its siblings.
    ENTBASE* found = EntTreeFindName(EntGetRoot(from), name);
    if (!found || std::strcmp(found->GetTypeName(), "CameraWaypoint") != 0) return nullptr;
    return static_cast<CameraWaypoint*>(found);
}

float Distance(const VECTOR3& a, const VECTOR3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

VarTable* CameraWaypointVars() {
    return s_vars;
}

int CameraWaypoint::CopyClassName(char* buffer) {
    return WorldCopyClassName("CameraWaypoint", buffer);
}

// The table's defaults come first, and these assignments then overwrite fov, targetDist and
// transTime. A new point links to nothing until Start resolves its names.
int CameraWaypoint::Create(EntNode*) {
    if (s_vars) VarTableInitObject(s_vars, this);
    instanceVars = s_vars;
    fov = 1.04718f;
    targetDist = 40.0f;
    transTime = 4.0f;
    m_next = m_prev = EntRef();
    BoxCube(localBox, 1.0f);
    return 1;
}

int CameraWaypoint::Start() {
    // The links are looked up only here. A later edit of nextName or prevName is not resolved
    // again by VarsChanged.
    m_next = EntRef(FindPoint(this, nextName));
    m_prev = EntRef(FindPoint(this, prevName));
    // Only an exact 0 is replaced; any other value is kept as it stands.
    if (transTime == 0.0f) transTime = 1.0f;
    // Builds the matrix, the target and the world box from the loaded values before the first
    // draw.
    VarsChanged();
    return 0;
}

CameraWaypoint* CameraWaypoint::Next() {
    return static_cast<CameraWaypoint*>(m_next.Get());
}

CameraWaypoint* CameraWaypoint::Prev() {
    return static_cast<CameraWaypoint*>(m_prev.Get());
}

// Null when either this point's next link or that point's own next link is missing.
CameraWaypoint* CameraWaypoint::NextNext() {
    CameraWaypoint* next = Next();
    return next ? next->Next() : nullptr;
}

int CameraWaypoint::VarsChanged() {
    CameraCheckFov(&fov, name);
    CameraWorldMatrix(&matrix, pos, pitch, yaw);
    // The target lies targetDist along the matrix's third row. For example, with that row (0, 0,
    // 1) and targetDist 40, a point at (100, 10, 100) targets (100, 10, 140).
    target = VECTOR3{pos.x + matrix.m[8] * targetDist, pos.y + matrix.m[9] * targetDist,
                     pos.z + matrix.m[10] * targetDist};
    BoxXform(localBox, &matrix, worldBox);
    return 0;
}

// Each setter goes through VarsChanged, so the target and the world box follow the new angle at
// once.
void CameraWaypoint::SetYaw(float value) {
    yaw = value;
    VarsChanged();
}

void CameraWaypoint::SetPitch(float value) {
    pitch = value;
    VarsChanged();
}

// A whole view, not the valid flag alone: a viewport made to look through a path point would
// otherwise take an empty description and draw from the origin with no field of view.
int CameraWaypoint::GetCamera(CameraDesc* out) {
    // A null description still returns 1, with nothing written.
    if (!out) return 1;
    out->fov = fov;
    // The view is the inverse of the point's world matrix, and the eye is its position.
    Mat4InverseRigid(&matrix, &out->view);
    out->eye = pos;
    out->valid = 1;
    return 1;
}

// Catmull-Rom passes through the middle two points: t = 0 gives this point's pos and t = 1 the
// next point's. Prev and NextNext only bend the curve.
VECTOR3 CameraWaypointPathPoint(CameraWaypoint* point, float t) {
    VECTOR3 out;
    Vec3CatmullRom(&out, &point->Prev()->pos, &point->pos, &point->Next()->pos,
                   &point->NextNext()->pos, t);
    return out;
}

int CameraWaypointCalcTransTime(CameraWaypoint* point) {
    if (!point) return -1;
    // The negated comparison also rejects zero, negative and NaN speeds.
    if (!(point->speed >= FLT_MIN)) return -1;
    if (!point->Prev() || !point->Next() || !point->NextNext()) return 0;
    float length = 0.0f;
    VECTOR3 last = point->pos;
    // t in single precision, as the editor always summed it: the last chord may fall short.
    for (float t = 0.01f; t <= 1.0f; t += 0.01f) {
        // Sums straight chords between successive samples, about a hundred of them, to estimate
        // the arc length.
        const VECTOR3 p = CameraWaypointPathPoint(point, t);
        length += Distance(p, last);
        last = p;
    }
    // Coincident points give 0, and a NaN or infinite position gives a non-finite sum; either way
    // nothing is changed.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        DbgPrintf(DBG_GENERAL, "CameraWaypoint %s: the path to the next point has no length\n",
                  point->name);
        return -1;
    }
    // For example, a length of 120 at speed 30 gives a transTime of 4.
    point->transTime = length / point->speed;
    SysBeep(440, 10);
    point->SetFlag(ENT_FLAG_CHANGED);
    return 0;
}

int CameraWaypoint::Draw() {
    if (!EntDebugDrawAllowed()) return 1; // the editor's pass only, not the game's every frame
    // The debug-draw flag is class-wide, so it turns the markers on or off for every waypoint at
    // once.
    if (GetClassFlags() & ENT_CLASS_DEBUG_DRAW) {
        CameraMarkerStates();
        // The arrows are never shorter than 5, so a point with a small targetDist still shows its
        // direction.
        CameraMarkerArrows(pos, pitch, yaw, targetDist < 5.0f ? 5.0f : targetDist);
        Mat4 at;
        Mat4Identity(&at);
        at.m[12] = target.x;
        at.m[13] = target.y;
        at.m[14] = target.z;
        I3dSetWorld(&at);
        I3dDrawPrimSphere();
        // The ribbon needs all four path points; if the vertex buffer cannot be locked, it is
        // skipped.
        if (Prev() && Next() && NextNext() && I3dVbLockCurrent(kRibbonTriangles * 3) == 0) {
            VECTOR3 last = pos;
            for (int i = 1; i <= kRibbonTriangles; ++i) {
                // For i = 1 to 20, t runs from 0.05 to 1.0, so the last sample lands on the next
                // point.
                const VECTOR3 p = CameraWaypointPathPoint(this, 0.05f * (float)i);
                // Each step forms a triangle from the new sample, the previous sample, and the
                // previous sample raised one unit, making a thin vertical fin along the path.
                const VECTOR3 raised = {last.x, last.y + 1.0f, last.z};
                const VECTOR3 corners[3] = {p, last, raised};
                for (const VECTOR3& v : corners) {
                    I3dVbPosV(&v);
                    I3dVbNormal(0.0f, 1.0f, 0.0f);
                    I3dVbColor(0xFFFFFFFF);
                    I3dVbNext();
                }
                last = p;
            }
            I3dVbUnlockCurrent();
            // The vertices are already in world coordinates, so the world transform goes back to
            // identity before drawing.
            Mat4Identity(&at);
            I3dSetWorld(&at);
            // With culling off, the fin shows from both sides whatever its winding.
            D3dSetCullMode(D3DCULL_NONE);
            if (I3dVbSelectCurrent() == 0) I3dVbDraw(D3DPT_TRIANGLELIST, kRibbonTriangles);
        }
    }
    // The base draws its name tag whether or not the markers were drawn.
    return Ent3dBase::Draw();
}

intptr_t EcCameraWaypointProc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
