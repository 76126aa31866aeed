// The placement grid's cell arithmetic: conversions, footprints, marks, the pick and routes.
#include "game/GameGridCore.h"

#include "PathFind/PathFinder.h"
#include "engine/DebugLog.h"
#include "engine/EntBase.h"
#include "engine/Memory.h"
#include "game/WaypointPath.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {
// A cell index from a world offset, or -1 when the quotient is not a number or beyond int.
int CellOf(float offset, float tile) {
    // The quotient is taken in float, then widened; a tile of 2 and an offset of -1.5 give -0.75,
    // which truncates to 0, so the strip one tile wide before the low edge falls in cell 0.
    const double d = (double)(offset / tile);
    // The range is tested before the cast because converting a double beyond int's range to int is
    // undefined behaviour.
    if (!std::isfinite(d) || d <= -2147483648.0 || d >= 2147483648.0) return -1;
    return (int)d; // truncation toward zero
}

// Upper bounds are exclusive: with cols 10, cx 0..9 is inside.
bool Inside(const GameGridCore* grid, int cx, int cz) {
    return cx >= 0 && cz >= 0 && cx < grid->cols && cz < grid->rows;
}
} // namespace

GameGridCore* GameGridFrom(ENTBASE* entity) {
    return dynamic_cast<GameGridCore*>(entity);
}

// ---- life ----

bool GameGridCoreInit(GameGridCore* grid) {
    // A finder is made only when there is none, so a repeated Init keeps one that a resize has
    // enlarged.
    if (!grid->finder) grid->finder = PathFindCreate(kGridNodes, kGridPathPoints, kGridOpenStart);
    return grid->finder != nullptr;
}

void GameGridCoreFree(GameGridCore* grid) {
    // Both pointers are cleared so a following Init builds a fresh finder and the cell reads see
    // no array.
    PathFindDestroy(grid->finder);
    grid->finder = nullptr;
    MemFree(grid->cells);
    grid->cells = nullptr;
}

bool GameGridResize(GameGridCore* grid, int cols, int rows, float tileWidth, float tileHeight,
                    const char* who) {
    // The product is 64-bit so a huge grid cannot wrap before the kGridMaxCells test: 70000 x
    // 70000 is 4.9e9 cells and is refused.
    const int64_t count = (int64_t)cols * rows;
    const char* why = nullptr;
    // Only the first failing test's reason is kept; the negated comparisons also reject NaN tile
    // sizes.
    if (cols < 1 || rows < 1)
        why = "cols and rows must be at least 1";
    else if (count > kGridMaxCells)
        why = "more cells than a grid may hold";
    else if (!(tileWidth > 0.0f) || !(tileHeight > 0.0f) || !std::isfinite(tileWidth) ||
             !std::isfinite(tileHeight))
        why = "the tile size must be a positive number";
    float* cells = nullptr;
    if (!why) {
        cells = static_cast<float*>(MemAlloc(sizeof(float) * (size_t)count));
        if (!cells) why = "no memory for the cells";
    }
    // The old finder is destroyed only once the new one exists; a 200 x 200 grid (40000 cells)
    // gets a 40000-node finder, a smaller one never drops below kGridNodes.
    if (!why && (!grid->finder || grid->finder->nodeCapacity < count)) {
        // The finder's nodes cover the whole map; a bigger grid gets a finder of its size.
        PathFinder* bigger = PathFindCreate((int)std::max<int64_t>(count, kGridNodes),
                                            kGridPathPoints, kGridOpenStart);
        if (bigger) {
            PathFindDestroy(grid->finder);
            grid->finder = bigger;
        } else {
            why = "no memory for the pathfinder";
        }
    }
    // On refusal only the new array is released; cells, sizes and origin stay as they were.
    if (why) {
        MemFree(cells);
        DbgPrintf(DBG_GENERAL,
                  "GameGrid %s: %i x %i cells of %g x %g refused (%s); kept as it was\n",
                  who ? who : "", cols, rows, (double)tileWidth, (double)tileHeight, why);
        return false;
    }
    // Every cell starts at 1.0: neither blocked nor taken.
    std::fill(cells, cells + count, 1.0f);
    MemFree(grid->cells);
    grid->cells = cells;
    grid->cols = cols;
    grid->rows = rows;
    grid->tileWidth = tileWidth;
    grid->tileHeight = tileHeight;
    PathFindMapChanged(grid->finder);
    return true;
}

// ---- conversions ----

bool GameGridWorldToCell(const GameGridCore* grid, float x, float z, int* cx, int* cz) {
    // The origin is subtracted first so indices count from the low edge; the outputs are written
    // even for a cell outside the grid.
    const int outX = CellOf(x - grid->originX, grid->tileWidth);
    const int outZ = CellOf(z - grid->originZ, grid->tileHeight);
    if (cx) *cx = outX;
    if (cz) *cz = outZ;
    return Inside(grid, outX, outZ);
}

void GameGridCellToWorld(const GameGridCore* grid, int cx, int cz, float* x, float* z) {
    // The low corner, not the centre; GameGridRoute adds half a tile for centres.
    if (x) *x = (float)cx * grid->tileWidth + grid->originX;
    if (z) *z = (float)cz * grid->tileHeight + grid->originZ;
}

// ---- cells ----

bool GameGridCellBlocked(const GameGridCore* grid, int cx, int cz) {
    if (!grid || !grid->cells || !Inside(grid, cx, cz)) return false;
    // The negated test makes a NaN cell blocked; a cell of exactly 0 is blocked but not taken.
    return !(grid->cells[(size_t)cz * grid->cols + cx] > 0.0f);
}

bool GameGridCellTaken(const GameGridCore* grid, int64_t cx, int64_t cz) {
    // 64-bit coordinates let GameGridRectFit pass x0 + width sums without overflow.
    if (!grid || !grid->cells || cx < 0 || cz < 0 || cx >= grid->cols || cz >= grid->rows)
        return false;
    return grid->cells[cz * grid->cols + cx] < 0.0f;
}

GameGridFit GameGridRectFit(const GameGridCore* grid, int64_t x0, int64_t z0, int64_t width,
                            int64_t depth) {
    // With a width or depth of 0 the loops run no times, so only the bounds decide.
    if (x0 < 0 || z0 < 0 || x0 + width > grid->cols || z0 + depth > grid->rows) return GRID_OUTSIDE;
    for (int64_t z = z0; z < z0 + depth; ++z)
        for (int64_t x = x0; x < x0 + width; ++x)
            if (GameGridCellTaken(grid, x, z)) return GRID_TAKEN;
    return GRID_FITS;
}

bool GameGridRectFree(const GameGridCore* grid) {
    return GameGridRectFit(grid, grid->cursorX, grid->cursorZ, grid->footWidth, grid->footHeight) ==
           GRID_FITS;
}

void GameGridMarkRect(GameGridCore* grid, int x0, int x1, int z0, int z1, float value) {
    if (!grid->cells) return;
    x0 = std::max(x0, 0);
    z0 = std::max(z0, 0);
    x1 = std::min(x1, grid->cols - 1);
    z1 = std::min(z1, grid->rows - 1);
    // E.g. x0 12 on a 10-column grid leaves x0 12 and x1 9: empty, and the finder is not told of a
    // change.
    if (x0 > x1 || z0 > z1) return;
    for (int z = z0; z <= z1; ++z)
        std::fill(grid->cells + (size_t)z * grid->cols + x0,
                  grid->cells + (size_t)z * grid->cols + x1 + 1, value);
    // The finder labels the map's regions again before its next route.
    PathFindMapChanged(grid->finder);
}

// Counts taken cells only; a cell of 0, blocked for GameGridCellBlocked, is not counted.
int GameGridBlockedCount(const GameGridCore* grid) {
    if (!grid->cells) return 0;
    const size_t count = (size_t)grid->cols * grid->rows;
    return (int)std::count_if(grid->cells, grid->cells + count, [](float v) { return v < 0.0f; });
}

// ---- setters ----

void GameGridSetCursor(GameGridCore* grid, int cx, int cz) {
    // No clamping here; GameGridRectFit reports a cursor outside the grid.
    grid->cursorX = cx;
    grid->cursorZ = cz;
}

void GameGridSetFootprint(GameGridCore* grid, int width, int height) {
    grid->footWidth = width;
    grid->footHeight = height;
}

void GameGridShowFootprint(GameGridCore* grid, bool shown) {
    grid->showFootprint = shown ? 1 : 0;
}

// ---- pick and routes ----

bool GameGridPick(GameGridCore* grid, const VECTOR3* origin, const VECTOR3* direction, int* cx,
                  int* cz) {
    // A ray parallel to the plane gets t -1, a miss; origin y 10, direction y -2 and grid height 0
    // give t 5.
    const float t = direction->y != 0.0f ? (grid->originY - origin->y) / direction->y : -1.0f;
    if (!std::isfinite(t) || t < 0.0f) {
        grid->picked = VECTOR3{0.0f, 0.0f, 0.0f};
        return false;
    }
    grid->picked =
        VECTOR3{origin->x + direction->x * t, grid->originY, origin->z + direction->z * t};
    if (!std::isfinite(grid->picked.x) || !std::isfinite(grid->picked.z)) {
        grid->picked = VECTOR3{0.0f, 0.0f, 0.0f}; // a ray that is not a number hits nothing
        return false;
    }
    // The cell is written whether or not it lies in the grid; its answer is not used.
    GameGridWorldToCell(grid, grid->picked.x, grid->picked.z, cx, cz);
    return true;
}

namespace {
// One counter for every grid.
int64_t s_routes = 0;
} // namespace

int64_t GameGridRouteCount() {
    return s_routes;
}

int GameGridRoute(GameGridCore* grid, WaypointPath* route, const VECTOR3* from, const VECTOR3* to) {
    // Counted before any check, so refused calls count too.
    ++s_routes;
    if (!route) return 0;
    // The route is emptied first so every early return leaves it empty; its current index is not
    // touched.
    route->count = 0;
    route->cut = false;
    int sx, sz, gx, gz;
    const bool startIn = GameGridWorldToCell(grid, from->x, from->z, &sx, &sz);
    const bool goalIn = GameGridWorldToCell(grid, to->x, to->z, &gx, &gz);
    if (!startIn || !goalIn || !grid->cells) return 0;

    int out[kGridPathPoints];
    int found = PathFindFind(grid->finder, grid->cells, grid->cols, grid->rows, sx, sz, gx, gz, out,
                             kGridPathPoints, true);
    // The finder's count is held to the size of out.
    if (found > kGridPathPoints) found = kGridPathPoints;
    // A negative count means the goal cannot be reached (-1); 0 means no path (0).
    if (found < 1) return found < 0 ? -1 : 0;
    route->goal = *to;
    // Cut when the whole path is longer than the points returned.
    route->cut = PathFindFullLength(grid->finder) > found;
    for (int i = 0; i < found; ++i) {
        // Node indices are row-major: with cols 10, index 37 is cell (7, 3), whose centre lies 7.5
        // tiles along x from the origin.
        const int cellX = out[i] % grid->cols;
        const int cellZ = out[i] / grid->cols;
        if (!WaypointPathAppend(
                route, (float)cellX * grid->tileWidth + grid->originX + grid->tileWidth * 0.5f,
                (float)cellZ * grid->tileHeight + grid->originZ + grid->tileHeight * 0.5f))
            break;
    }
    // A route too small for the path is cut as well.
    if (route->count < found) route->cut = true;
    // The count from the finder, which can exceed route->count when an append stopped early.
    return found;
}
