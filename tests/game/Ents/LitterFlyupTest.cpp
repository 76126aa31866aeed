// Litter where it lands, its model or its stand-in box and its removal notice; fly-ups' lifetimes
// headless, and what they and the grid's overlay draw on the recording device.
#include "I3d/Font.h"
#include "engine/DebugLog.h"
#include "engine/EntTree.h"
#include "engine/Random.h"
#include "engine/SharedObj.h"
#include "engine/WorldClass.h"
#include "game/Ents/GameGrid.h"
#include "game/Ents/IconFlyup.h"
#include "game/Ents/Litter.h"
#include "gi/Render/Mdl3Ex.h"
#include "tests/I3d/KernelFixture.h"
#include "tests/game/Ents/AttrTestSupport.h"

#include <cmath>
#include <vector>

namespace {
// Test entity that records every entity it is told has been removed and answers 1, so a test can
// check that destroying a piece of litter sends its removal notice to other entities.
class Listener : public ENTBASE {
  public:
    int OnEntityRemoved(ENTBASE* gone) override {
        heard.push_back(gone);
        return 1;
    }
    // The pointers are kept only to compare identities; each one already points at a destroyed
    // entity.
    std::vector<ENTBASE*> heard;
};
// Ties the name "LitterListener", which EntCreateChild uses below, to building a Listener.
const WorldClassDef kListener = {"LitterListener", nullptr, WorldMake<Listener>, nullptr};
// Class procedure given to EntCreateClass; it passes every message and its three arguments on to
// WorldClassProc with the listener's definition.
intptr_t ListenerProc(EntNode* n, int m, intptr_t a, intptr_t b, intptr_t c) {
    return WorldClassProc(kListener, n, m, a, b, c);
}

// Registers the litter, fly-up and listener classes and adds an entity named "First" under the
// world, so each test can create those classes by name and LitterDrop has its usual parent.
class LitterTest : public AttrTest {
  protected:
    void SetUp() override {
        AttrTest::SetUp();
        // This runs after AttrTest::SetUp, because the world and root that the registrations and
        // "First" use come from that setup.
        EntCreateClass(EcLitterProc, 0, 0);
        EntCreateClass(EcIconFlyupProc, 0, 0);
        EntCreateClass(ListenerProc, 0, 0);
        // One test destroys this entity to show that litter then falls back to the root.
        first = EntCreateChild("TestNull", world);
        first->SetName("First");
    }
    ENTBASE* first = nullptr;
};

// The endpoints and speed are set before Start, because the tests read timeLeft and pos straight
// after Start as values derived from them.
IconFlyup* MakeFlyup(ENTBASE* parent, VECTOR3 from, VECTOR3 to, float speed) {
    auto* f = static_cast<IconFlyup*>(EntCreateChild("IconFlyup", parent));
    f->start = from;
    f->end = to;
    f->speed = speed;
    f->Start();
    return f;
}

// Updates until the fly-up is gone; the number of updates it lived through.
int Lifetime(IconFlyup* f, float dt, int limit = 1000) {
    // Counts only the updates after which the fly-up is still live, so the update that removes it
    // is not counted: a timeLeft of 1.0 at 0.25 a step gives 4. The limit bounds the loop for a
    // fly-up that never goes.
    int updates = 0;
    while (EntIsLive(f) && updates < limit) {
        f->Update(dt);
        if (EntIsLive(f)) ++updates;
    }
    return updates;
}
} // namespace

TEST_F(LitterTest, DroppedPiecesLieUnderFirstNearTheSpotTurnedAtRandom) {
    // A fixed seed keeps the random offsets and turns the same on every run, so the two not-equal
    // checks below give the same result each time.
    CrtSrand(13);
    Litter* a = LitterDrop(game, 10.0f, 20.0f);
    Litter* b = LitterDrop(game, 10.0f, 20.0f);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(EntGetParent(a), first);
    EXPECT_TRUE(a->flags & ENT_FLAG_PASSABLE) << "litter never blocks the grid";
    EXPECT_FLOAT_EQ(a->pos.y, 0.0f);
    for (Litter* l : {a, b}) {
        // Each offset lies within 0.2 of the drop point on x and z, and each turn lies in [0, 2π).
        EXPECT_LE(std::fabs(l->offsetX), 0.2f);
        EXPECT_LE(std::fabs(l->offsetZ), 0.2f);
        EXPECT_GE(l->turn, 0.0f);
        EXPECT_LT(l->turn, 6.2832f);
        // m[12] and m[14] are the x and z translation of the piece's matrix: the drop point plus
        // the offset, for example 10 + offsetX.
        EXPECT_FLOAT_EQ(l->matrix.m[12], 10.0f + l->offsetX);
        EXPECT_FLOAT_EQ(l->matrix.m[14], 20.0f + l->offsetZ);
    }
    EXPECT_NE(a->offsetX, b->offsetX) << "two pieces at one spot land apart";
    EXPECT_NE(a->turn, b->turn);

    // With "First" gone, the next drop shows where litter goes when its usual parent is missing.
    EntDestroyTree(first);
    Litter* stray = LitterDrop(game, 1.0f, 2.0f);
    ASSERT_NE(stray, nullptr) << "with no \"First\" the piece still drops, under the root";
    EXPECT_EQ(EntGetParent(stray), root);
}

TEST_F(LitterTest, WithoutItsModelAPieceWarnsAndTakesAUnitBox) {
    // Collects the log text, so the missing-model warning and the destroy message can be searched
    // for below.
    LogCapture log;
    auto* l = static_cast<Litter*>(EntCreateChild("Litter", first));
    std::snprintf(l->modelFile, sizeof l->modelFile, "%s", "Models\\Trash.md3");
    l->pos = VECTOR3{3.0f, 0.0f, 4.0f};
    l->Start();
    EXPECT_EQ(l->model, nullptr);
    // Said once, by the model's load, with the path it looked at.
    const std::string text = log.Text();
    const size_t at = text.find("** WARNING ** could not find ");
    ASSERT_NE(at, std::string::npos) << text;
    // The path is 16 characters long, so finding it 16 characters before the line's newline means
    // the path ends the warning line.
    EXPECT_EQ(text.find("Models\\Trash.md3\n", at), text.find('\n', at) - 16) << text;
    // "** WARNING ** " is 14 characters, so if the last "could not find " in the log is 14 past
    // `at`, the warning found first is the only one.
    EXPECT_EQ(at, text.rfind("could not find ") - 14) << "said twice: " << text;
    EXPECT_FLOAT_EQ(l->localBox[3] - l->localBox[0], 1.0f);
    EXPECT_FLOAT_EQ(l->localBox[4] - l->localBox[1], 1.0f);
    EXPECT_FLOAT_EQ(l->localBox[5] - l->localBox[2], 1.0f);

    // The listener sits under the root and not next to the litter, yet it still hears the removal.
    auto* listener = static_cast<Listener*>(EntCreateChild("LitterListener", root));
    l->SetName("Trash7");
    EntDestroyTree(l);
    EXPECT_NE(log.Text().find("Destroying: Trash7 (Litter)\n"), std::string::npos);
    ASSERT_EQ(listener->heard.size(), 1u) << "a carny on its way to sweep it must forget it";
    EXPECT_EQ(listener->heard[0], static_cast<ENTBASE*>(l));
}

TEST_F(LitterTest, TheShippedTrashModelGivesItsBoxWithoutADevice) {
    // Points the data folder at the built program's data, so the shipped trash model loads even
    // though this fixture starts no device.
    host.data = BuildProgramFolder() + "Data/";
    Litter* l = LitterDrop(game, 0.0f, 0.0f);
    ASSERT_NE(l->model, nullptr) << "run the data target first";
    ASSERT_NE(l->model->mdl, nullptr);
    // The piece's box is taken from the first node's bounds: index 0 is min x and index 4 is max
    // y.
    const MDL3NODE& node = l->model->mdl->nodes[0];
    EXPECT_EQ(l->localBox[0], node.boundsMin.x);
    EXPECT_EQ(l->localBox[4], node.boundsMax.y);
    EXPECT_NE(l->localBox[3] - l->localBox[0], 1.0f) << "the model's box, not the stand-in";
    EntDestroyTree(l);
}

TEST_F(LitterTest, FlyupsLiveTheirTimeAndGo) {
    // From start to end at 1.0 a second over 0.5 units: alive while time is left.
    IconFlyup* f = MakeFlyup(world, {0.0f, 0.0f, 0.5f}, {0.3f, 0.4f, 0.0f}, 1.0f);
    // Only x and y count in the distance: √(0.3² + 0.4²) = 0.5, and 0.5 over speed 1.0 gives a
    // timeLeft of 0.5.
    EXPECT_FLOAT_EQ(f->timeLeft, 0.5f);
    EXPECT_FLOAT_EQ(f->pos.z, 0.5f) << "z is kept: the direction has none";
    f->Update(0.25f);
    // After 0.25 s at speed 1 it has moved 0.25 along the unit direction (0.6, 0.8), so x is 0.15
    // and y is 0.2.
    EXPECT_FLOAT_EQ(f->pos.x, 0.15f);
    EXPECT_FLOAT_EQ(f->pos.y, 0.2f);
    EXPECT_EQ(Lifetime(f, 0.25f), 1) << "the rest of its time; the update past it ends it";

    IconFlyup* still = MakeFlyup(world, {0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}, 1.0f);
    // When start equals end the distance is zero, so timeLeft is exactly 0.
    EXPECT_EQ(still->timeLeft, 0.0f);
    EXPECT_TRUE(EntIsLive(still)) << "made with no time left, it is there until it is updated";
    EXPECT_EQ(Lifetime(still, 0.1f), 0) << "start equal to end: its first update ends it";

    // Speed 0 used to give an endless (or NaN) time and a fly-up that never went.
    for (float speed : {-2.0f, 0.0f}) {
        IconFlyup* g = MakeFlyup(world, {0.2f, 0.2f, 0.0f}, {0.2f, 0.2f, 0.0f}, speed);
        // A speed of zero or below gives a 1.0 s lifetime, whatever the distance: here 0 for g and
        // 1 for h.
        EXPECT_FLOAT_EQ(g->timeLeft, 1.0f) << speed;
        IconFlyup* h = MakeFlyup(world, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, speed);
        EXPECT_FLOAT_EQ(h->timeLeft, 1.0f) << speed;
        EXPECT_EQ(Lifetime(g, 0.25f), 4) << "1.0 s at 0.25 s an update, speed " << speed;
        EXPECT_EQ(Lifetime(h, 0.25f), 4);
    }
}

TEST_F(LitterTest, TheTicketFlyupFliesWithoutAFont) {
    // In this headless fixture the ticket fly-up is made under the given parent and has no font,
    // yet it still lives for some updates.
    IconFlyup* t = IconFlyupTicket(first);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(EntGetParent(t), first);
    EXPECT_EQ(t->font, nullptr) << "no kernel, no font";
    EXPECT_GT(Lifetime(t, 0.1f), 0);
    // A null parent gives no fly-up at all.
    EXPECT_EQ(IconFlyupTicket(nullptr), nullptr);
}

// ---- on the recording device ----

namespace {
// Joins the kernel fixture with an attraction world on the recording device, which logs every
// device call; the tests count draws in that log and read the render states it holds.
class FlyupDrawTest : public KernelTest, public AttrWorld {
  protected:
    void SetUp() override {
        KernelTest::SetUp();
        StartRecordingDevice();
        // Texture slots for the font and for the grid's generated texture; the allocation returns
        // 0 when it succeeds.
        ASSERT_EQ(I3dTexTableAlloc(64), 0);
        CreateCurrentPair();
        Build();
        host.data = BuildProgramFolder() + "Data/";
        EntCreateClass(EcIconFlyupProc, 0, 0);
        EntCreateClass(EcGameGridProc, 0, 0);
        // Clears the calls made during setup, so each test counts only the calls it causes.
        Log().Clear();
    }
    void TearDown() override {
        Teardown();
        KernelTest::TearDown();
    }
    // Counts both indexed and non-indexed draws.
    int Draws() { return Log().Count("DrawIndexedPrimitive") + Log().Count("DrawPrimitive"); }
    // The texture factors set, in order (the state cache skips a repeated value).
    std::vector<uint32_t> Factors() {
        // The colours are ARGB: an alpha of 0x80 is a see-through fill and 0xFF an opaque frame.
        std::vector<uint32_t> out;
        for (const D3dCall& c : Log().Named("SetRenderState"))
            if (c.args.size() == 2 && c.args[0] == D3DRS_TEXTUREFACTOR)
                out.push_back((uint32_t)c.args[1]);
        return out;
    }
};
} // namespace

TEST_F(FlyupDrawTest, TextIsPrintedGreenAtItsScreenPointOnlyOnScreen) {
    auto* f = static_cast<IconFlyup*>(EntCreateChild("IconFlyup", world));
    f->SetName("$");
    std::snprintf(f->fontName, sizeof f->fontName, "%s", "\\Fonts\\Georgia_14");
    // With start equal to end the fly-up does not move, so pos changes only when the test sets it.
    f->start = f->end = VECTOR3{0.5f, -0.5f, 0.2f};
    f->Start();
    ASSERT_NE(f->font, nullptr) << "run the data target first";
    int w = 0, h = 0;
    I3dGetScreenSize(&w, &h);

    // Each point lies outside the screen on one axis: x past 1, y below -1 or z below 0. None of
    // them should draw.
    const VECTOR3 off[] = {{1.2f, 0.0f, 0.0f}, {0.0f, -1.01f, 0.0f}, {0.0f, 0.0f, -0.1f}};
    for (const VECTOR3& p : off) {
        f->pos = p;
        Log().Clear();
        f->DrawPre();
        // Flushing forces out any queued text, so a print at an off-screen point would show up as
        // a draw.
        FontFlush(f->font);
        EXPECT_EQ(Draws(), 0) << p.x << "," << p.y << "," << p.z;
    }
    f->pos = VECTOR3{0.5f, -0.5f, 0.2f};
    Log().Clear();
    f->DrawPre();
    // 0xFF00FF00 is opaque green in ARGB.
    EXPECT_EQ(f->font->colour, 0xFF00FF00u);
    // pos maps to the screen as ((x + 1)·w/2, (1 − y)·h/2). For y = -0.5 that is 0.75·h: on a
    // 480-high screen, penY is 360.
    EXPECT_FLOAT_EQ(f->font->penY, std::floor((h + h * 0.5f) * 0.5f));
    // GE and not EQ, because the pen has moved past the printed text; x = 0.5 starts the text at
    // 0.75·w.
    EXPECT_GE(f->font->penX, std::floor((w * 0.5f + w) * 0.5f));
    EXPECT_GT(Draws(), 0);
    SharedObjRelease(f->font);
    f->font = nullptr;
}

// The player's switches (Show Grid, the footprint of a model being placed) draw whatever the
// class's debug bit says; each marked cell is a see-through fill under its frame; the editor's
// pass and the outline switch alone keep to the bit.
TEST_F(FlyupDrawTest, TheGridOverlayShowsThePlayersSwitchesInItsOwnColours) {
    // 8 by 8 gives 64 cells, which is the 64 line draws counted in the showAll case.
    auto* grid = static_cast<GameGrid*>(EntCreateChild("GameGrid", root));
    grid->gridCols = grid->gridRows = 8;
    grid->Start();
    // This mark makes the two blocked cells that appear in red in the showAll case.
    GameGridMarkRect(grid, 2, 3, 4, 4, -1.0f);
    GameGridSetCursor(grid, 6, 6);
    GameGridSetFootprint(grid, 3, 1); // two cells in, one past the edge

    // 0x1F with only ENT_CLASS_DRAW cleared.
    grid->SetClassFlags(0x1F & ~ENT_CLASS_DRAW);
    grid->showOutline = 1;
    Log().Clear();
    grid->DrawPre();
    grid->Draw();
    EXPECT_EQ(Draws(), 0) << "the outline and the editor's pass need the class's bit";
    grid->showOutline = 0;

    grid->showFootprint = 1;
    Log().Clear();
    grid->DrawPre();
    EXPECT_EQ(Factors(),
              (std::vector<uint32_t>{0x8000FF00u, 0xFF00FF00u, 0x8000FF00u, 0xFF00FF00u}))
        << "the two cells inside are free, each filled and framed";
    // Two free cells, each filled and framed, make 4 draws.
    EXPECT_EQ(Draws(), 4) << "without the class's bit";
    // The refusing cell comes in the viewport's second pass, over the models drawn in the first.
    Log().Clear();
    // EntTreeDraw runs the second pass, where the cell that refuses the footprint is drawn.
    EntTreeDraw(grid);
    EXPECT_EQ(Factors(), (std::vector<uint32_t>{0x80FF0000u, 0xFFFF0000u}))
        << "the one outside the grid red, filled and framed";
    EXPECT_EQ(Draws(), 2);

    grid->SetClassFlags(0x1F);
    grid->showFootprint = 0;
    Log().Clear();
    grid->DrawPre();
    EXPECT_EQ(Draws(), 0) << "no switch on: nothing in the viewport pass";

    grid->showAll = 1;
    Log().Clear();
    grid->DrawPre();
    EXPECT_EQ(Factors(),
              (std::vector<uint32_t>{0xAF00FF00u, 0xE0FFFFFFu, 0x80FF0000u, 0xFFFF0000u,
                                     0x80FF0000u, 0xFFFF0000u, 0x800000FFu, 0xFF0000FFu}))
        << "outline, the cells' lines, the two blocked cells, the cursor and the picked point";
    // 1 outline, 64 cell lines for the 8×8 grid, 2 blocked cells each filled and framed, the
    // cursor filled and framed, and 1 picked point: 72 draws in all.
    EXPECT_EQ(Draws(), 1 + 64 + 4 + 2 + 1);
    Log().Clear();
    grid->Draw();
    EXPECT_EQ(Factors(), (std::vector<uint32_t>{0xAF00FF00u, 0x80FF0000u, 0xFFFF0000u, 0x80FF0000u,
                                                0xFFFF0000u}));
    EXPECT_EQ(Draws(), 5) << "the editor pass: outline and blocked cells";
    // The grid class's white texture is a device slot named "autogen".
    ASSERT_GE(GameGridWhiteTexture(), 0) << "the class made its texture on the device";
    EXPECT_STREQ(I3dTexGetSlot(GameGridWhiteTexture())->name, "autogen");
}
