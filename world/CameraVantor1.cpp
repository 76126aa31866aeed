// The management camera: its table, input, springs and view.
// Sections: the class table, limits and helpers; the host; life; input; the frame and the view;
// events, the camera record and teardown; fly-to and the class procedure.
#include "world/CameraVantor1.h"

#include "I3d/Device.h"
#include "I3d/Math/Mat4Math.h"
#include "I3d/Math/Pick.h"
#include "engine/DebugLog.h"
#include "engine/EntCodes.h"
#include "engine/EntQueries.h"
#include "engine/EntTree.h"
#include "engine/FrameClock.h"
#include "engine/Input/SlInput.h"
#include "engine/Input/SlScanCodes.h"
#include "engine/PropDb.h"
#include "engine/Timers.h"
#include "world/CameraDesc.h"
#include "world/CursorFrame.h"

#include <algorithm>
#include <cmath>
#include <cstring>

int32_t g_cursorFrameIndex = CURSOR_FRAME_POINTER;

namespace {

// ---- the class table, limits and helpers ----

CameraVantorHost* s_host = nullptr;
// The last overlapping zone logged: the camera reads the value every frame.
float s_loggedZonePct = 0.0f;

constexpr float kFov = 1.04718f;
constexpr float kScreenW = 1024.0f, kScreenH = 768.0f;
// Zones from each side that meet or cross in the middle (half the screen each) would scroll both
// ways at once: they are cut back to a little less.
constexpr float kOverlappingZonePct = 0.5f, kMaxZonePct = 0.49f;
constexpr float kKeyMove = 80.0f, kKeyTurn = 1.5f, kKeyZoom = 60.0f;
// Over a placement grid the keys move the view ten of its cells a second, whatever the size of the
// venue's cells (without a grid, the 80 units above).
constexpr float kKeyCellsPerSecond = 10.0f;
// The pointer's travel, in mouse counts, after which a press is a drag.
constexpr float kDragStartCounts = 4.0f;
// The least height of the eye over the ground under it.
constexpr float kEyeClearance = 2.0f;
constexpr float kPadMove = 70.0f, kPadZoom = 80.0f, kPadTurn = 4.0f, kPadTiltDeadZone = 0.1f;

PropDb* Db() {
    static PropDb s_db;
    if (!s_db.first) {
        PropDb* db = &s_db;
        using C = CameraVantor1;
        PropDbSetName(db, "General:");
        PropDbAddString(db, "name", PROP_OFFSET(C, name), "!", 32);
        PropDbAddVector3Zero(db, "pos", PROP_OFFSET(C, pos));
        PropDbAddFloat(db, "minPitch", PROP_OFFSET(C, minPitch), 0.4f);
        PropDbAddFloat(db, "maxPitch", PROP_OFFSET(C, maxPitch), 1.4f);
        PropDbAddFloat(db, "minZoom", PROP_OFFSET(C, minZoom), 2.0f);
        PropDbAddFloat(db, "maxZoom", PROP_OFFSET(C, maxZoom), 100.0f);
        PropDbAddFloat(db, "fov", PROP_OFFSET(C, fov), kFov);
        PropDbAddBool(db, "mouseEnabled", PROP_OFFSET(C, mouseEnabled), 1);
        PropDbAddFloat(db, "trackRate", PROP_OFFSET(C, trackRate), 0.1f);
        PropDbAddFloat(db, "yawRate", PROP_OFFSET(C, yawRate), 0.01f);
        PropDbAddFloat(db, "tiltRate", PROP_OFFSET(C, tiltRate), 0.01f);
        PropDbAddFloat(db, "zoomRate", PROP_OFFSET(C, zoomRate), 0.03f);
        PropDbAddFloat(db, "minX", PROP_OFFSET(C, minX), 384.0f);
        PropDbAddFloat(db, "maxX", PROP_OFFSET(C, maxX), 640.0f);
        PropDbAddFloat(db, "minZ", PROP_OFFSET(C, minZ), 384.0f);
        PropDbAddFloat(db, "maxZ", PROP_OFFSET(C, maxZ), 640.0f);
        PropDbAddFloat(db, "scrollSpeedX", PROP_OFFSET(C, scrollSpeedX), 200.0f);
        PropDbAddFloat(db, "scrollSpeedZ", PROP_OFFSET(C, scrollSpeedZ), 200.0f);
        PropDbAddFloat(db, "scrollZonePct", PROP_OFFSET(C, scrollZonePct), 0.015f);
        PropDbAddBool(db, "edgeScrollEnable", PROP_OFFSET(C, edgeScrollEnable), 1);
    }
    return &s_db;
}

void ResetClass() {
    WorldClassFlags<CameraVantor1>::Reset();
    g_cursorFrameIndex = CURSOR_FRAME_POINTER;
}

// The application hands the fly-to over; the class takes it back when it shuts down, so that
// focusing never writes into a camera-shaped entity another class makes later.
void Unregistered() {
    CameraVantorSetFlyTo(nullptr);
}

const WorldClassDef kClass = {
    "CameraVantor1", Db, WorldMake<CameraVantor1>, ResetClass, nullptr, nullptr, Unregistered};

float Clamp(float v, float lo, float hi) {
    if (v < lo) v = lo;
    if (v > hi) v = hi;
    return v;
}

// A pad axis that is not a number counts as centred.
float Axis(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

VECTOR3 Row(const Mat4& m, int row) {
    return VECTOR3{m.m[row * 4 + 0], m.m[row * 4 + 1], m.m[row * 4 + 2]};
}

// The real frame time: the game's speed does not change how fast the player moves the view,
// and a paused game holds it still.
float RealSeconds() {
    if (AppTimerStopped()) return 0.0f;
    return std::isfinite(g_frameSeconds) && g_frameSeconds > 0.0f ? g_frameSeconds : 0.0f;
}

// The highest top of the boxes of the pickable entities (attractions, people) that stand under
// the point or around it, in the subtree of `entity`; `top` when there are none.
// This runs each frame over the whole tree, so the cheap box tests come first: only an entity
// whose box stands under the point and rises above the best top so far is pick-tested.
float HighestTopUnder(ENTBASE* entity, const VECTOR3& at, float top) {
    const auto* solid = dynamic_cast<const Ent3dBase*>(entity);
    if (solid && std::isfinite(solid->worldBox[4]) && solid->worldBox[4] > top &&
        at.x >= solid->worldBox[0] && at.x <= solid->worldBox[3] && at.z >= solid->worldBox[2] &&
        at.z <= solid->worldBox[5]) {
        PickQuery down = {at, VECTOR3{0.0f, -1.0f, 0.0f}, nullptr, 1000000.0f};
        if (entity->PickTest(&down) && down.best == entity) top = solid->worldBox[4];
    }
    for (EntNode* c = entity->node ? entity->node->firstChild : nullptr; c; c = c->next)
        if (c->deleteCount == 0 && c->object) top = HighestTopUnder(c->object, at, top);
    return top;
}

void SetLock(int on) {
    if (s_host) s_host->SetCursorLock(on);
}

} // namespace

// ---- the host ----

void CameraVantorSetHost(CameraVantorHost* host) {
    s_host = host;
}

CameraVantorHost* CameraVantorGetHost() {
    return s_host;
}

// ---- life ----

int CameraVantor1::CopyClassName(char* buffer) {
    return WorldCopyClassName("CameraVantor1", buffer);
}

int CameraVantor1::Create(EntNode*) {
    pitch = 0.785398f;
    yaw = 0.0f;
    dragMode = CAMDRAG_NONE;
    leftHeld = middleHeld = rightHeld = 0;
    mouseDx = mouseDy = wheel = 0.0f;
    mouseX = kScreenW * 0.5f;
    mouseY = kScreenH * 0.5f;
    cursorKnown = false;
    distance = 40.0f;
    keyMove = kKeyMove;
    for (uint8_t& k : keys)
        k = 0;
    Mat4Identity(&cameraMatrix);
    return 1;
}

int CameraVantor1::Start() {
    Ent3dBase::Start();
    EntGridExtent ground;
    ENTBASE* grid = EntTreeFindType(EntGetRoot(this), "GameGrid");
    if (grid &&
        grid->Dispatch(ENT_MSG_GRID_EXTENT, 0, reinterpret_cast<intptr_t>(&ground), 0) == 1) {
        const float x0 = ground.x0, y0 = ground.y0, z0 = ground.z0, x1 = ground.x1, z1 = ground.z1;
        if (std::isfinite(x0) && std::isfinite(y0) && std::isfinite(z0) && std::isfinite(x1) &&
            std::isfinite(z1)) {
            minX = x0;
            minZ = z0;
            maxX = x1;
            maxZ = z1;
            targetPoint = VECTOR3{minX + (maxX - minX) * 0.5f, y0, minZ + (maxZ - minZ) * 0.5f};
            // The first view is the widest: a venue opens on its whole grounds, which its data
            // makes the widest zoom show.
            if (std::isfinite(maxZoom)) distance = maxZoom;
            const float cell = ground.cellWidth;
            if (std::isfinite(cell) && cell > 0.0f) keyMove = kKeyCellsPerSecond * cell;
        }
    }
    yawSmooth.SetImmediate(yaw);
    pitchSmooth.SetImmediate(pitch);
    targetSmooth.SetImmediate(targetPoint);
    yawSmooth.time = pitchSmooth.time = targetSmooth.time = 0.1f;
    BuildView();
    return 1;
}

// The frame's motion comes before its buttons: what was heard before a press that starts a drag
// is the hand arriving at the press point, not the drag, and would pan or turn the view on a
// click that never moved. The press starts counting the travel that makes it a drag.
void CameraVantor1::ForgetPressMotion() {
    mouseDx = mouseDy = 0.0f;
    dragHeldX = dragHeldY = 0.0f;
    dragStarted = false;
}

void CameraVantor1::ClearHeld() {
    for (uint8_t& k : keys)
        k = 0;
    leftHeld = middleHeld = rightHeld = 0;
}

// ---- input ----

namespace {

// A drag with the right button moves the target, with the middle one (or both) turns and tilts
// the view; without a drag the pointer at a screen edge scrolls it.
void DragOrScroll(CameraVantor1& cam, const VECTOR3& right, const VECTOR3& forward, float dt) {
    cam.dragMode = CAMDRAG_NONE;
    if (cam.rightHeld && !cam.leftHeld) cam.dragMode = CAMDRAG_PAN;
    if (cam.middleHeld || (cam.rightHeld && cam.leftHeld)) cam.dragMode = CAMDRAG_ROTATE;

    // A press becomes a drag only once the pointer has travelled a few counts: a click made by a
    // trembling hand moves nothing, and a drag keeps every count it made.
    if (cam.dragMode != CAMDRAG_NONE && !cam.dragStarted) {
        cam.dragHeldX += cam.mouseDx;
        cam.dragHeldY += cam.mouseDy;
        const bool started =
            std::fabs(cam.dragHeldX) + std::fabs(cam.dragHeldY) >= kDragStartCounts;
        cam.mouseDx = started ? cam.dragHeldX : 0.0f;
        cam.mouseDy = started ? cam.dragHeldY : 0.0f;
        cam.dragStarted = started;
    }

    if (cam.dragMode == CAMDRAG_ROTATE) {
        cam.yaw += cam.mouseDx * cam.yawRate;
        cam.pitch = Clamp(cam.pitch + cam.mouseDy * cam.tiltRate, cam.minPitch, cam.maxPitch);
        SetLock(1);
        g_cursorFrameIndex = CURSOR_FRAME_ROTATE;
    } else if (cam.dragMode == CAMDRAG_PAN) {
        const float a = cam.mouseDx * cam.trackRate, b = cam.mouseDy * cam.trackRate;
        cam.targetPoint.x += a * right.x - b * forward.x;
        cam.targetPoint.z += a * right.z - b * forward.z;
        SetLock(1);
        g_cursorFrameIndex = CURSOR_FRAME_PAN;
    } else {
        const bool inside = !s_host || s_host->PointerInside();
        if (cam.edgeScrollEnable && cam.cursorKnown && inside) {
            // A zone that is not a number fails every comparison below: no edge.
            float p = cam.scrollZonePct;
            if (p >= kOverlappingZonePct) {
                if (s_loggedZonePct != p) {
                    DbgPrintf(DBG_ENTITY, "CameraVantor1: scrollZonePct %g is taken as %g\n",
                              (double)p, (double)kMaxZonePct);
                    s_loggedZonePct = p;
                }
                p = kMaxZonePct;
            }
            float sx = 0.0f, sz = 0.0f;
            if (cam.mouseX > kScreenW * (1.0f - p))
                sx = cam.scrollSpeedX;
            else if (cam.mouseX < kScreenW * p)
                sx = -cam.scrollSpeedX;
            if (cam.mouseY > kScreenH * (1.0f - p))
                sz = cam.scrollSpeedZ;
            else if (cam.mouseY < kScreenH * p)
                sz = -cam.scrollSpeedZ;
            cam.targetPoint.x += sx * dt * right.x - sz * dt * forward.x;
            cam.targetPoint.z += sx * dt * right.z - sz * dt * forward.z;
        }
        SetLock(0);
        g_cursorFrameIndex = CURSOR_FRAME_POINTER;
    }
}

// The first pad's sticks move and turn the view, its triggers zoom.
void PadInput(CameraVantor1& cam, const VECTOR3& right, const VECTOR3& forward, float dt) {
    const SlPad* pad = SlPadGetState(0);
    if (!pad) return;
    const float lx = Axis(pad->lx), ly = Axis(pad->ly);
    const float rx = Axis(pad->rx), ry = Axis(pad->ry);
    const float lt = Axis(pad->button[SL_PAD_LTRIGGER]);
    const float rt = Axis(pad->button[SL_PAD_RTRIGGER]);
    cam.targetPoint.x += kPadMove * dt * (lx * right.x + ly * forward.x);
    cam.targetPoint.z += kPadMove * dt * (lx * right.z + ly * forward.z);
    cam.distance += (lt - rt) * kPadZoom * dt;
    cam.yaw += rx * kPadTurn * dt;
    if (std::fabs(ry) > kPadTiltDeadZone) cam.pitch += ry * dt;
}

// The held keys move, turn and zoom the view.
void KeyInput(CameraVantor1& cam, const VECTOR3& right, const VECTOR3& forward, float dt) {
    // Each pair: one key alone moves, both together cancel.
    auto pair = [&cam](int plus, int minus) {
        return (cam.keys[plus] && !cam.keys[minus])   ? 1.0f
               : (cam.keys[minus] && !cam.keys[plus]) ? -1.0f
                                                      : 0.0f;
    };
    const float fwd = pair(CAMKEY_FORWARD, CAMKEY_BACK) * cam.keyMove * dt;
    const float side = pair(CAMKEY_RIGHT, CAMKEY_LEFT) * cam.keyMove * dt;
    cam.targetPoint.x += fwd * forward.x + side * right.x;
    cam.targetPoint.z += fwd * forward.z + side * right.z;
    cam.yaw += pair(CAMKEY_TURN_RIGHT, CAMKEY_TURN_LEFT) * kKeyTurn * dt;
    cam.distance += pair(CAMKEY_ZOOM_OUT, CAMKEY_ZOOM_IN) * kKeyZoom * dt;
}

void KeepInLimits(CameraVantor1& cam) {
    cam.pitch = Clamp(cam.pitch, cam.minPitch, cam.maxPitch);
    cam.distance = Clamp(cam.distance, cam.minZoom, cam.maxZoom);
    cam.targetPoint.x = Clamp(cam.targetPoint.x, cam.minX, cam.maxX);
    cam.targetPoint.z = Clamp(cam.targetPoint.z, cam.minZ, cam.maxZ);
}

} // namespace

// ---- the frame and the view ----

int CameraVantor1::Update(float) {
    const float dt = RealSeconds();
    // A rate or limit that is not a number, set by a script or an ini, must not leave the view
    // lost for good: the goals of such a frame are dropped.
    const VECTOR3 keptTarget = targetPoint;
    const float keptYaw = yaw, keptPitch = pitch, keptDistance = distance;
    // A release that went to a menu, to another keyboard entity or to another window never
    // reaches us: without this the view would keep moving, or stay locked in a drag.
    if (s_host && !s_host->HearsInput(this)) ClearHeld();

    const VECTOR3 right = Row(cameraMatrix, 0);
    const VECTOR3 forward = Row(cameraMatrix, 2);
    DragOrScroll(*this, right, forward, dt);
    distance -= zoomRate * wheel;
    PadInput(*this, right, forward, dt);
    KeyInput(*this, right, forward, dt);
    KeepInLimits(*this);

    if (!std::isfinite(targetPoint.x) || !std::isfinite(targetPoint.z)) targetPoint = keptTarget;
    if (!std::isfinite(yaw)) yaw = keptYaw;
    if (!std::isfinite(pitch)) pitch = keptPitch;
    if (!std::isfinite(distance)) distance = keptDistance;

    targetSmooth.target = targetPoint;
    yawSmooth.target = yaw;
    pitchSmooth.target = pitch;
    targetSmooth.Update(dt);
    yawSmooth.Update(dt);
    pitchSmooth.Update(dt);
    BuildView();

    mouseDx = mouseDy = wheel = 0.0f;
    return 1;
}

void CameraVantor1::BuildView() {
    Mat4Identity(&cameraMatrix);
    Mat4RotateX(&cameraMatrix, pitchSmooth.value);
    Mat4RotateY(&cameraMatrix, yawSmooth.value);
    const VECTOR3 forward = Row(cameraMatrix, 2);
    const VECTOR3& t = targetSmooth.value;
    pos =
        VECTOR3{t.x - forward.x * distance, t.y - forward.y * distance, t.z - forward.z * distance};
    // Zoomed in over rising ground, or backed over the hills, the eye would look from inside the
    // ground: it is lifted clear of it, looking the same way.
    if (ENTBASE* terrain = Ent3dGetTerrain(this)) {
        float ground = NAN;
        terrain->Dispatch(ENT_MSG_GROUND_HEIGHT, 0, reinterpret_cast<intptr_t>(&pos),
                          reinterpret_cast<intptr_t>(&ground));
        if (std::isfinite(ground) && pos.y < ground + kEyeClearance) pos.y = ground + kEyeClearance;
    }
    // Nor from inside a model: over an attraction (or anyone) the eye keeps clear of its top.
    if (ENTBASE* root = EntGetRoot(this)) {
        const float top = HighestTopUnder(root, pos, -INFINITY);
        if (pos.y < top + kEyeClearance) pos.y = top + kEyeClearance;
    }
    cameraMatrix.m[12] = pos.x;
    cameraMatrix.m[13] = pos.y;
    cameraMatrix.m[14] = pos.z;
}

// ---- events, the camera record and teardown ----

int CameraVantor1::OnMessage(const SlEvent* event) {
    if (!event) return 0;
    switch (event->type) {
        case SL_KEYDOWN:
        case SL_KEYUP: {
            const uint8_t down = event->type == SL_KEYDOWN;
            switch (event->a) {
                case DIK_W: keys[CAMKEY_FORWARD] = down; break;
                case DIK_S: keys[CAMKEY_BACK] = down; break;
                case DIK_A: keys[CAMKEY_LEFT] = down; break;
                case DIK_D: keys[CAMKEY_RIGHT] = down; break;
                case DIK_E: keys[CAMKEY_TURN_RIGHT] = down; break;
                case DIK_Q: keys[CAMKEY_TURN_LEFT] = down; break;
                case DIK_R: keys[CAMKEY_ZOOM_IN] = down; break;
                case DIK_F: keys[CAMKEY_ZOOM_OUT] = down; break;
                default: break;
            }
            break;
        }
        case SL_MOUSE0DOWN: leftHeld = 1; break;
        case SL_MOUSE0UP: leftHeld = 0; break;
        case SL_MOUSE1DOWN:
            rightHeld = 1;
            ForgetPressMotion();
            break;
        case SL_MOUSE1UP: rightHeld = 0; break;
        case SL_MOUSE2DOWN:
            middleHeld = 1;
            ForgetPressMotion();
            break;
        case SL_MOUSE2UP: middleHeld = 0; break;
        case SL_MOUSEMOVE:
            mouseDx = (float)(int32_t)event->a;
            mouseDy = (float)(int32_t)event->b;
            break;
        case SL_MOUSEWHEEL: wheel = (float)(int32_t)event->a; break;
        case SL_MOUSEPOS: {
            const float x = SlUnpackFloat(event->a), y = SlUnpackFloat(event->b);
            if (std::isfinite(x) && std::isfinite(y)) {
                mouseX = x;
                mouseY = y;
                cursorKnown = true;
            }
            break;
        }
        default: break;
    }
    return 0;
}

int CameraVantor1::GetCamera(CameraDesc* out) {
    if (!out) return 1;
    out->fov = kFov;
    Mat4InverseRigid(&cameraMatrix, &out->view);
    out->eye = pos;
    out->valid = 1;
    PickSetCamera(&out->view);
    PickSetFov(kFov);
    int width = 0, height = 0;
    I3dGetScreenSize(&width, &height);
    PickSetAspect((float)width, (float)height);
    return 1;
}

int CameraVantor1::Destroy() {
    // Destroyed in the middle of a drag, nothing else would ever let the cursor go.
    if (dragMode != CAMDRAG_NONE) SetLock(0);
    return ENTBASE::Destroy();
}

// ---- fly-to and the class procedure ----

void CameraVantorFlyTo(ENTBASE* camera, const VECTOR3* target, float yaw, float pitch,
                       float distance) {
    if (!camera || !target || std::strcmp(camera->GetTypeName(), "CameraVantor1") != 0) return;
    if (!std::isfinite(target->x) || !std::isfinite(target->y) || !std::isfinite(target->z)) return;
    auto* cam = static_cast<CameraVantor1*>(camera);
    cam->targetPoint = *target;
    if (yaw > -1.0f && std::isfinite(yaw) && std::isfinite(pitch) && std::isfinite(distance)) {
        cam->yaw = yaw;
        cam->pitch = pitch;
        cam->distance = distance;
    }
}

intptr_t EcCameraVantor1Proc(EntNode* node, int message, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kClass, node, message, a, b, c);
}
