// The class registry, the walks with their gates, deletion during walks, and lookups.
#include "engine/EntTree.h"
#include "engine/DebugLog.h"
#include "engine/EntBase.h"
#include "engine/Memory.h"
#include "tests/engine/EntTestClasses.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Records MemLiveBlocks before each test and compares after destroy and shutdown, so any leaked
// node or class record fails the test that leaked it.
class EntTree : public ::testing::Test {
  protected:
    void SetUp() override {
        blocks = MemLiveBlocks();
        RegisterTestClasses();
        root = MakeEnt("Rider", nullptr, "Root");
    }
    void TearDown() override {
        EntDestroyTree(root);
        EntSystemShutdown();
        DbgSetLevelMask(0);
        DbgSetOutputMask(0);
        // Counts nodes marked for deletion but not yet swept. Once no walk is running it must be
        // zero.
        EXPECT_EQ(g_entPendingDeletes, 0) << "marked nodes were left after the sweep";
        EXPECT_EQ(MemLiveBlocks(), blocks) << "nodes or class records leaked";
    }
    // Children of parent named by the letters of names ("abc" -> a, b, c).
    void Kids(ENTBASE* parent, const char* names) {
        for (const char* n = names; *n; ++n) {
            // A one-letter name plus its terminator.
            char name[2] = {*n, 0};
            MakeEnt("Rider", parent, name);
        }
    }
    TestEnt* Get(const char* name) { return static_cast<TestEnt*>(EntTreeFindName(root, name)); }

    int64_t blocks = 0;
    TestEnt* root = nullptr;
};

// Names "Foo" and "FOO" for the registry tests.
intptr_t FooProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    // FooProc and FooLowerProc differ only in case, so the second registration is a duplicate.
    if (message == ENT_CLASS_MSG_CLASS_NAME) std::snprintf(reinterpret_cast<char*>(b), 64, "FOO");
    return 0;
}
intptr_t FooLowerProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    if (message == ENT_CLASS_MSG_CLASS_NAME) std::snprintf(reinterpret_cast<char*>(b), 64, "Foo");
    return 0;
}
// Writes no name at all, which the registry refuses.
intptr_t EmptyProc(EntNode*, int, intptr_t, intptr_t, intptr_t) {
    return 0;
}
intptr_t LongProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    if (message == ENT_CLASS_MSG_CLASS_NAME)
        std::snprintf(reinterpret_cast<char*>(b), 256, "%s", std::string(70, 'L').c_str());
    return 0;
}
// Collects one letter per RESET message, showing the order classes are reset in.
std::string s_resets;
intptr_t ResetAProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    if (message == ENT_CLASS_MSG_CLASS_NAME)
        std::snprintf(reinterpret_cast<char*>(b), 64, "ResetA");
    if (message == ENT_CLASS_MSG_RESET) s_resets += "A";
    return 0;
}
intptr_t ResetBProc(EntNode*, int message, intptr_t, intptr_t b, intptr_t) {
    if (message == ENT_CLASS_MSG_CLASS_NAME)
        std::snprintf(reinterpret_cast<char*>(b), 64, "ResetB");
    if (message == ENT_CLASS_MSG_RESET) s_resets += "B";
    return 0;
}

} // namespace

TEST_F(EntTree, RegistryFindsNamesWithoutCaseAndTheNewestFirst) {
    // Starts from an empty registry so only this test's classes are present.
    EntDestroyTree(root);
    EntSystemShutdown();
    EntSystemInit();
    TempDir dir;
    DbgSetLogFile((dir / "log.txt").c_str());
    DbgSetOutputMask(DBG_OUT_FILE);
    DbgSetLevelMask(DBG_ENTITY);
    EXPECT_EQ(EntCreateClass(FooProc, 0, 0), 0);
    EXPECT_EQ(EntCreateClass(FooLowerProc, 0, 0), -1) << "class names compare without case";
    EXPECT_EQ(EntClassFind("foo")->proc, FooProc);
    EXPECT_EQ(EntCreateClass(EmptyProc, 0, 0), -1);
    EXPECT_EQ(EntCreateClass(LongProc, 0, 0), -1) << "a 70-character class string is refused";
    // The log holds exactly one line, so each refused registration wrote nothing at DBG_ENTITY.
    EXPECT_EQ(ReadTextFile(dir / "log.txt"), "EntCreateClass(FOO)... ok.\n");

    s_resets.clear();
    EntCreateClass(ResetAProc, 0, 0);
    EntCreateClass(ResetBProc, 0, 0);
    EntResetClasses();
    // Only the first two letters are checked: the newest class, B, comes before A.
    EXPECT_EQ(s_resets.substr(0, 2), "BA") << "the class registered last is reset first";

    // The registration's b reaches message 0 (BUILD_DB). Rider keeps the path up to and including
    // the last backslash: "Data\\Rides\\Ferris.ini" gives "Data\\Rides\\".
    EntCreateClass(RiderProc, (intptr_t) "Data\\Rides\\Ferris.ini", 0);
    EXPECT_EQ(RiderDataDir().path, "Data\\Rides\\") << "message 0 got the registration's b";
    // Rebuilds the fixture's state (registry and root) so TearDown finds what it expects.
    EntSystemShutdown();
    RegisterTestClasses();
    root = MakeEnt("Rider", nullptr, "Root");
}

TEST_F(EntTree, UpdateAndDrawWalksFollowTheirGates) {
    Kids(root, "ab");
    Kids(Get("a"), "xy");
    Kids(Get("b"), "z");
    // a answers 0 to Update, so x and y below it are frozen, while a itself and its sibling b
    // still update.
    Get("a")->updateAnswer = 0;
    g_journal.clear();
    EntTreeUpdate(root, 0.1f);
    EXPECT_EQ(Journal(), "Update:Root Update:a Update:b Update:z")
        << "an Update answering 0 freezes its subtree only";

    // a's DrawPre answer of 0 keeps x and y out of the DrawPre walk only. The Draw walk still
    // visits them.
    Get("a")->drawPreAnswer = 0;
    g_journal.clear();
    EntTreeDrawPre(root);
    EntTreeDraw(root);
    EXPECT_EQ(Journal(), "DrawPre:Root DrawPre:a DrawPre:b DrawPre:z "
                         "Draw:Root Draw:a Draw:x Draw:y Draw:b Draw:z");

    Get("x")->SetFlag(ENT_FLAG_DRAWPOST);
    Get("b")->SetFlag(ENT_FLAG_DRAWPOST);
    g_journal.clear();
    EntTreeDrawPost(root);
    // DrawPost visits only entities carrying 0x8, and reaches x even though its parent a is
    // unflagged.
    EXPECT_EQ(Journal(), "Draw:x Draw:b") << "only 0x8 entities, below unflagged ones too";
}

// A class's look-ahead hears of the next sibling once the one before has updated, never of one
// marked meanwhile, and only for its own class.
TEST_F(EntTree, TheUpdateWalkAsksAheadOnlyForTheLiveNextSiblingOfAHookedClass) {
    MakeEnt("Booth", root, "a");
    MakeEnt("Booth", root, "b");
    MakeEnt("Booth", root, "c");
    MakeEnt("Rider", root, "r");
    MakeEnt("Booth", root, "d");
    // After each update the walk asks ahead for the next sibling if that sibling is a live Booth.
    // a gives Ahead:b, r gives Ahead:d, and after b nothing is asked because c was marked during
    // b's update.
    ASSERT_EQ(EntClassSetUpdateAhead("Booth",
                                     [](const ENTBASE* e) {
                                         g_journal.push_back(std::string("Ahead:") +
                                                             const_cast<ENTBASE*>(e)->GetName());
                                     }),
              0);
    // An unknown class name is refused with -1.
    EXPECT_EQ(EntClassSetUpdateAhead("NoSuchClass", nullptr), -1);
    Get("b")->onUpdate = [&](TestEnt*) { EntDestroyTree(Get("c")); };
    g_journal.clear();
    EntTreeUpdate(root, 0.1f);
    EXPECT_EQ(Journal(), "Update:Root Update:a Ahead:b Update:b Destroy:c Update:r Ahead:d "
                         "Update:d")
        << "a look-ahead out of turn, on a marked entity or on another class";
}

TEST_F(EntTree, EventAndMessageWalksStopWhereAnswered) {
    Kids(root, "ab");
    Kids(Get("a"), "xy");
    Kids(Get("b"), "z");
    // a answers 0, so x and y never hear the event. The value returned is the answer of z, the
    // last child visited.
    Get("a")->eventAnswer = 0;
    g_journal.clear();
    EXPECT_EQ(root->GameEventPre(27, 0), 0) << "the last child's answer: z, which has none";
    EXPECT_EQ(Journal(), "Event:Root Event:a Event:b Event:z");

    // SKIP_CHILDREN from a keeps x and y out, but the walk goes on to b and z, and root's result
    // stays 1.
    Get("a")->messageAnswer = ENT_RESULT_SKIP_CHILDREN;
    g_journal.clear();
    EXPECT_EQ(EntTreeSendMessage(root, nullptr), 1);
    EXPECT_EQ(Journal(), "Message:Root Message:a Message:b Message:z")
        << "an answer other than 1 keeps the message from the children";
    // Started at a, the walk returns a's own answer.
    EXPECT_EQ(EntTreeSendMessage(Get("a"), nullptr), ENT_RESULT_SKIP_CHILDREN);

    // A 0 from a ends the whole walk: b and z never hear the message, and the result is 0.
    Get("a")->messageAnswer = 0;
    g_journal.clear();
    EXPECT_EQ(EntTreeSendMessage(root, nullptr), 0);
    EXPECT_EQ(Journal(), "Message:Root Message:a") << "a child's 0 ends the whole walk";
}

TEST_F(EntTree, GatedSendSkipsMarkedNodes) {
    Kids(root, "ab");
    EntNode* bNode = Get("b")->node;
    {
        // While the guard lives, marked nodes stay linked and sweeping waits.
        EntWalkGuard walking; // keeps the marked node in the tree while we look
        Get("b")->Destroy();
        EXPECT_EQ(bNode->deleteCount, 1);
        g_journal.clear();
        // The gated send skips b's marked node and reports 1 from the rest. Sent straight to the
        // marked node, it returns 0.
        EXPECT_EQ(EntTreeSendGated(root->node, ENT_MSG_START, 0, 0, 0), 1);
        EXPECT_EQ(Journal(), "Start:Root Start:a");
        EXPECT_EQ(EntTreeSendGated(bNode, ENT_MSG_START, 0, 0, 0), 0);
        EXPECT_EQ(EntTreeFindName(root, "b"), nullptr);
        EXPECT_EQ(g_entPendingDeletes, 1);
    }
    // Leaving the guard's scope runs the sweep, which unlinks b and leaves a as root's only child.
    EXPECT_EQ(g_entPendingDeletes, 0);
    EXPECT_EQ(root->node->firstChild->next, nullptr) << "the sweep unlinked the node";
}

// A refused creation leaves no node: every sibling stays reachable wherever it stood.
TEST_F(EntTree, RefusedCreationLeavesNothingBehind) {
    // A refused creation, and one for an unknown class, must each return nullptr before, between
    // and after real siblings.
    EXPECT_EQ(EntCreateChild("Refuser", root), nullptr);
    Kids(root, "a");
    EXPECT_EQ(EntCreateChild("Refuser", root), nullptr);
    Kids(root, "b");
    EXPECT_EQ(EntCreateChild("Refuser", root), nullptr);
    EXPECT_EQ(EntCreateChild("NoSuchClass", root), nullptr);
    g_journal.clear();
    EntTreeUpdate(root, 0.1f);
    EXPECT_EQ(Journal(), "Update:Root Update:a Update:b");
    EXPECT_EQ(EntTreeCount(root), 3);
    EXPECT_EQ(root->node->firstChild->object, Get("a"));
}

TEST_F(EntTree, EntitiesMayDestroyThemselvesTheirSiblingOrParentInAWalk) {
    Kids(root, "pq");
    Kids(Get("p"), "abc");
    Kids(Get("b"), "x");
    // a destroys itself during its own Update, and the walk carries on to b. b destroys its
    // sibling c, so c never updates. That leaves 5: Root, p, q, b, x.
    Get("a")->onUpdate = [](TestEnt* e) { e->Destroy(); };
    Get("b")->onUpdate = [&](TestEnt*) { EntDestroyTree(Get("c")); };
    g_journal.clear();
    EntTreeUpdate(root, 0.1f);
    EXPECT_EQ(Journal(), "Update:Root Update:p Update:a Destroy:a Update:b Destroy:c Update:x "
                         "Update:q");
    EXPECT_EQ(EntTreeCount(root), 5);

    // b destroys its own parent p. x and b go first, then p, and the walk resumes at q, leaving
    // Root and q.
    Get("b")->onUpdate = [&](TestEnt*) { EntDestroyTree(Get("p")); };
    g_journal.clear();
    EntTreeUpdate(root, 0.1f);
    EXPECT_EQ(Journal(), "Update:Root Update:p Update:b Destroy:x Destroy:b Destroy:p Update:q")
        << "destroying the parent mid-walk: children first, and the walk goes on";
    EXPECT_EQ(EntTreeCount(root), 2);

    Kids(Get("q"), "mn");
    // m destroys q, its parent, during the message walk. n never hears the message, and the root's
    // result is still 1.
    Get("m")->onMessage = [&](TestEnt*) { EntDestroyTree(Get("q")); };
    g_journal.clear();
    EXPECT_EQ(EntTreeSendMessage(root, nullptr), 1);
    EXPECT_EQ(Journal(), "Message:Root Message:q Message:m Destroy:m Destroy:n Destroy:q");
    EXPECT_EQ(EntTreeCount(root), 1);
}

TEST_F(EntTree, DestroyingAParentDestroysChildrenFirstInOrder) {
    Kids(root, "p");
    Kids(Get("p"), "abc");
    Kids(Get("a"), "x");
    g_journal.clear();
    EntDestroyChildren(root);
    // Post-order: x before its parent a, siblings in list order, and p last.
    EXPECT_EQ(Journal(), "Destroy:x Destroy:a Destroy:b Destroy:c Destroy:p");
    EXPECT_EQ(root->node->firstChild, nullptr);

    // A parent's own Destroy alone leaves its children to the sweep, which destroys them.
    Kids(root, "p");
    Kids(Get("p"), "ab");
    g_journal.clear();
    // p is destroyed first, and the sweep then destroys its children a and b.
    Get("p")->Destroy();
    EXPECT_EQ(Journal(), "Destroy:p Destroy:a Destroy:b");
    EXPECT_EQ(EntTreeCount(root), 1);
}

// A class whose Destroy makes something under itself (debris, say) needs more passes of the
// sweep than any fixed number; nothing it made may stay alive in a subtree whose nodes are freed.
TEST_F(EntTree, TheSweepGoesOnWhileDestroyKeepsMakingEntities) {
    Kids(root, "p");
    // 150 debris, more than 100 sweep passes; every piece must still end up dead.
    int budget = 150;
    std::vector<TestEnt*> made;
    TestEnt::onAnyDestroy = [&](TestEnt* e) {
        if (budget > 0) {
            --budget;
            made.push_back(MakeEnt("Rider", e, "debris"));
        }
    };
    LogCapture log(DBG_ENTITY);
    Get("p")->Destroy();
    TestEnt::onAnyDestroy = nullptr;
    EXPECT_EQ(budget, 0);
    int stillLive = 0;
    for (TestEnt* e : made)
        stillLive += EntIsLive(e) ? 1 : 0;
    EXPECT_EQ(stillLive, 0) << "entities were left alive below freed nodes";
    EXPECT_EQ(EntTreeCount(root), 1);
    // The log must mention 100 passes, and the stillLive check above shows the sweep went on past
    // them.
    EXPECT_NE(log.Text().find("after 100 passes"), std::string::npos) << log.Text();
}

TEST_F(EntTree, LinkingMovesAndRefusesCycles) {
    Kids(root, "abc");
    Kids(Get("a"), "x");
    // b moves under x, a's child. Root's list closes up to a, c.
    EXPECT_EQ(EntLinkUnder(Get("b"), Get("x")), 0);
    EXPECT_EQ(EntGetParent(Get("b")), Get("x"));
    EXPECT_EQ(root->node->firstChild->next->object, Get("c")) << "the old list closed its gap";
    EXPECT_EQ(Get("c")->node->prev->object, Get("a"));
    // b now lies under x under a, so linking a under b would put a below itself.
    EXPECT_EQ(EntLinkUnder(Get("a"), Get("b")), -1) << "an entity below itself";
    EXPECT_EQ(EntLinkUnder(Get("a"), Get("a")), -1);
    EXPECT_EQ(EntGetRoot(Get("b")), root);
    EXPECT_EQ(EntGetParent(root), nullptr);
    EXPECT_EQ(EntGetRoot(root), root);
    // 5 = Root, a, x, b, c: a move neither adds nor loses entities.
    EXPECT_EQ(EntTreeCount(root), 5);
}

TEST_F(EntTree, LookupsSearchPreOrderAndSkipDestroyed) {
    Kids(root, "ab");
    Kids(Get("a"), "x");
    TestEnt* lamp1 = MakeEnt("Lamp", Get("a"), "lamp1");
    TestEnt* lamp2 = MakeEnt("Lamp", root, "lamp2");
    // Names and EntTreeFindType compare with case, while EntIsType and EntTreeFindByClass ignore
    // it.
    EXPECT_EQ(EntTreeFindName(root, "root"), nullptr) << "names compare with case";
    EXPECT_EQ(EntTreeFindName(nullptr, "Root"), nullptr);
    EXPECT_EQ(EntTreeFindName(root, nullptr), nullptr);
    EXPECT_EQ(EntTreeFindType(root, "Lamp"), lamp1);
    EXPECT_EQ(EntTreeFindType(root, "lamp"), nullptr);
    EXPECT_TRUE(EntIsType(lamp1, "lamp"));
    ENTBASE base;
    EXPECT_TRUE(EntIsType(&base, "entbase"));
    EXPECT_FALSE(EntIsType(nullptr, "Lamp"));
    ENTBASE* found[4];
    // The last argument caps how many are returned, in pre-order.
    EXPECT_EQ(EntFindAllOfType(root, "Lamp", found, 1), 1);
    EXPECT_EQ(found[0], lamp1) << "max 1 gives the first in pre-order";
    EXPECT_EQ(EntFindAllOfType(root, "Lamp", found, 4), 2);
    EXPECT_EQ(EntTreeFindByClass(root->node, "lamp")->object, lamp1);
    {
        EntWalkGuard walking;
        lamp1->Destroy();
        EXPECT_EQ(EntTreeFindType(root, "Lamp"), lamp2);
        EXPECT_EQ(EntTreeFindByClass(root->node, "LAMP")->object, lamp2);
        EXPECT_EQ(EntTreeFindName(root, "lamp1"), nullptr);
        // 5 = Root, a, b, x, lamp2: the marked lamp1 is no longer counted or found.
        EXPECT_EQ(EntTreeCount(root), 5);
    }
}

TEST_F(EntTree, RemovalNoticesReachEveryoneWhoHearsTheKindInPreOrder) {
    // Lamps are of kind 0x2 and hear only kind 0x1; booths are of kind 0x4 and hear nothing;
    // riders are of the default kind and hear everything.
    ASSERT_EQ(EntClassSetRemoval("Lamp", 0x2, ENT_REMOVAL_KIND_DEFAULT), 0);
    // Booths have a listening mask of 0, so they hear no removals.
    ASSERT_EQ(EntClassSetRemoval("Booth", 0x4, 0), 0);
    EXPECT_EQ(EntClassSetRemoval("NoSuchClass", 0x2, 0), -1);
    TestEnt* a = MakeEnt("Rider", root, "a");
    TestEnt* l1 = MakeEnt("Lamp", a, "l1");
    MakeEnt("Rider", l1, "x");
    MakeEnt("Lamp", a, "l2");
    TestEnt* b = MakeEnt("Booth", root, "b");
    MakeEnt("Rider", b, "y");
    MakeEnt("Booth", b, "q");
    // Runs one notice from Root and returns the order in which it was heard.
    auto heard = [&](ENTBASE* gone) {
        g_journal.clear();
        EntTreeNotifyRemoved(root, gone);
        return Journal();
    };
    // l2 is of kind 0x2. Riders hear it; l1 (which hears only 0x1) and the Booths b and q do not;
    // y, below b, still does.
    EXPECT_EQ(heard(Get("l2")), "Heard:Root Heard:a Heard:x Heard:y")
        << "below an entity deaf to the kind, its children still hear it";
    // The removed entity hears its own notice. Both Lamps hear a Rider's.
    EXPECT_EQ(heard(Get("x")), "Heard:Root Heard:a Heard:l1 Heard:x Heard:l2 Heard:y");
    EXPECT_EQ(heard(Get("q")), "Heard:Root Heard:a Heard:x Heard:y");
    // A null entity reaches the same listeners as a removed Rider.
    EXPECT_EQ(heard(nullptr), "Heard:Root Heard:a Heard:l1 Heard:x Heard:l2 Heard:y");

    // Moves and removals keep the counts of who hears what true.
    ASSERT_EQ(EntLinkUnder(Get("y"), l1), 0);
    // After the move, y under l1 still hears l2.
    EXPECT_EQ(heard(Get("l2")), "Heard:Root Heard:a Heard:x Heard:y");
    EntDestroyTree(Get("x"));
    EntDestroyTree(Get("y"));
    // With x and y destroyed, only Root and a are left to hear a Lamp.
    EXPECT_EQ(heard(Get("l2")), "Heard:Root Heard:a");
    ASSERT_EQ(EntLinkUnder(l1, b), 0);
    MakeEnt("Rider", b, "z");
    EXPECT_EQ(heard(Get("q")), "Heard:Root Heard:a Heard:z");
    // l1 was linked under b before z was made, so pre-order under b runs l1, then z. The Booth q
    // is deaf.
    EXPECT_EQ(heard(Get("z")), "Heard:Root Heard:a Heard:l2 Heard:l1 Heard:z");
}

TEST_F(EntTree, LinkingLastAfterTheLastChildWasRemovedOrMoved) {
    Kids(root, "abc");
    EntDestroyTree(Get("c"));
    Kids(root, "d");
    EntDestroyTree(Get("a"));
    Kids(root, "e");
    ASSERT_EQ(EntLinkUnder(Get("b"), root), 0);
    ASSERT_EQ(EntLinkUnder(Get("e"), Get("d")), 0);
    Kids(root, "f");
    g_journal.clear();
    EntTreeDraw(root);
    // After c and a are destroyed, d and e are appended, b is relinked last, e moves under d, and
    // f goes after b. Pre-order is therefore Root, d, e, b, f.
    EXPECT_EQ(Journal(), "Draw:Root Draw:d Draw:e Draw:b Draw:f");
}
