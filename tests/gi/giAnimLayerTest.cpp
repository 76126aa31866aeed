// Animation layers on a hand-built two-bone skeleton under a hand-moved clock: first weights,
// fades, wraps and clamps with their events, blending, the hold flag, speed changes, per-mesh
// trigger state, damaged clips and the saved layer state.
#include "gi/giSkinnedMesh.h"
#include "gi/giXmlValue.h"

#include "engine/DebugLog.h"
#include "tests/gi/SkinTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Each test gets a two-bone skeleton, bone 0 "Root" at identity and bone 1 "Child" bound at (1, 0,
// 0), and a mesh posed on it. skel is declared before mesh, so it is destroyed after the mesh that
// points at it.
class AnimLayers : public ::testing::Test {
  protected:
    void SetUp() override {
        AddSkelBone(rec, "Root", "", giMat44::Identity());
        AddSkelBone(rec, "Child", "root", BindAt(1, 0, 0));
        // An ASSERT in SetUp ends SetUp on failure, so the mesh is then never given the skeleton.
        ASSERT_TRUE(skel.BuildFrom(rec, model));
        mesh.SetSkeleton(&skel);
    }

    // Takes ownership so the clip lives for the whole test. A null clip fails the test through
    // EXPECT_TRUE but is still stored and returned.
    giAnimation* Keep(std::unique_ptr<giAnimation> a) {
        EXPECT_TRUE(a);
        clips.push_back(std::move(a));
        return clips.back().get();
    }
    // The root moves along x by one unit a second, so its x reads the layer time.
    giAnimation* Ramp(const std::string& name, int32_t lengthMs, bool add = true) {
        // Key times are in milliseconds and positions in seconds of layer time. With lengthMs
        // 2000, end is 2.0, so at 0.5 s the root's x is 0.5. Track 1, the child, stays at the
        // origin.
        const float end = (float)lengthMs / 1000;
        giAnimation* a =
            Keep(WriteClip(dir, name,
                           {{{0, {0, 0, 0}, {0, 0, 0, 1}}, {lengthMs, {end, 0, 0}, {0, 0, 0, 1}}},
                            {{0, {0, 0, 0}, {0, 0, 0, 1}}, {lengthMs, {0, 0, 0}, {0, 0, 0, 1}}}},
                           lengthMs));
        // Pass add = false to write a clip the mesh does not yet know by name.
        if (add) mesh.AddAnimation(a);
        return a;
    }
    // One pose held for a second.
    giAnimation* Hold(const std::string& name, const giVec3& at, const giQuat& turn) {
        giAnimation* a =
            Keep(WriteClip(dir, name,
                           {{{0, at, turn}, {1000, at, turn}},
                            {{0, {0, 0, 0}, {0, 0, 0, 1}}, {1000, {0, 0, 0}, {0, 0, 0, 1}}}},
                           1000));
        mesh.AddAnimation(a);
        return a;
    }
    // The trigger goes on the clip record, which every mesh playing the clip shares. Its time is
    // in seconds.
    static void Trigger(giAnimation* a, const char* name, float time) {
        auto t = std::make_unique<giAnimTrigger>();
        t->name = name;
        t->time = time;
        a->AddTrigger(std::move(t));
    }
    // There is no bounds check: the group and the layer must already exist.
    giAnimLayer* Layer(int group, size_t i) { return mesh.GetGroup(group)->layers[i].get(); }
    // Reads the root bone's x as left by the last Animate.
    float X() const { return mesh.bonePos[0].x; }

    TempDir dir;
    SkinClock clock;
    GM_Skeleton rec;
    giGmModel model;
    giSkeleton skel;
    giSkinnedMesh mesh;
    EventLog log;
    std::vector<std::unique_ptr<giAnimation>> clips;
};

// How often a text was logged so far.
int Count(const LogCapture& log, const std::string& text) {
    const std::string all = log.Text();
    int n = 0;
    // Each search restarts one character past the previous hit, so overlapping hits count: "aa" in
    // "aaa" counts 2.
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
        ++n;
    return n;
}
} // namespace

TEST_F(AnimLayers, FirstLayersStartAtFullOrTheGivenWeight) {
    Ramp("A", 2000);
    Ramp("B", 2000);
    mesh.AddLayer("A", true, 0.5f, 0.3f, 0);
    EXPECT_EQ(Layer(0, 0)->fadeCurrent, 1.0f) << "the first layer ever starts at full weight";
    EXPECT_EQ(Layer(0, 0)->fadeTime, 0.0f);
    // The first layer has no fade time, so one Animate sets fadeCurrent straight to the requested
    // 0.3.
    mesh.Animate(false);
    EXPECT_FLOAT_EQ(Layer(0, 0)->fadeCurrent, 0.3f) << "and takes its weight at once";
    mesh.AddLayer("B", true, 0.5f, 1.0f, 0);
    EXPECT_EQ(Layer(0, 1)->fadeCurrent, 0.0f) << "later layers fade in";
    EXPECT_EQ(Layer(0, 1)->fadeTime, 0.5f);

    giSkinnedMesh other;
    other.SetSkeleton(&skel);
    other.AddAnimation(clips[0].get());
    // A fresh mesh with no layers gets the same immediate weight through PlayExclusive.
    other.PlayExclusive("A", true, 0.5f, 0.4f, 0);
    EXPECT_FLOAT_EQ(other.GetGroup(0)->layers[0]->fadeCurrent, 0.4f)
        << "the first exclusive layer starts at its weight";
    EXPECT_EQ(other.GetGroup(0)->layers[0]->fadeTime, 0.0f);
}

TEST_F(AnimLayers, FadesRunOnTheLayerSpeed) {
    Ramp("A", 2000);
    Ramp("B", 2000);
    // Speed 2 with a 0.5 s fade means each 0.125 s of clock is 0.25 s of layer time. The fade is
    // half done after one step and full after two, and the third step checks that it stays clamped
    // at 1.
    mesh.SetSpeed(2);
    mesh.AddLayer("A", true, 0, 1, 0);
    mesh.AddLayer("B", true, 0.5f, 1, 0);
    clock.Advance(0.125);
    mesh.Animate(false);
    EXPECT_NEAR(Layer(0, 1)->fadeCurrent, 0.5f, 1e-5f);
    clock.Advance(0.125);
    mesh.Animate(false);
    EXPECT_EQ(Layer(0, 1)->fadeCurrent, 1.0f);
    clock.Advance(0.5);
    mesh.Animate(false);
    EXPECT_EQ(Layer(0, 1)->fadeCurrent, 1.0f);
}

TEST_F(AnimLayers, LoopsWrapWithEventsAndReArmedTriggers) {
    // A 2 s loop with a trigger at 0.25 s. Advancing 4.5 s in one Animate crosses 2 s and 4 s and
    // leaves the layer 0.5 s into its third pass, so x is 0.5.
    Trigger(Ramp("Loop", 2000), "Step", 0.25f);
    mesh.listener = &log;
    mesh.AddLayer("Loop", true, 0, 1, 0);
    clock.Advance(4.5);
    mesh.Animate(false);
    // Code 2 entries are the wraps and code 3 entries the trigger. There is one Step for each of
    // the three passes that reached 0.25 s, in the order the layer reports them.
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {2, ""}, {3, "Step"}, {2, ""}, {3, "Step"}, {3, "Step"}};
    EXPECT_EQ(log.events, expected) << "two wraps, each passing the trigger, then this pass's";
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
    EXPECT_NEAR(mesh.time, 0.5f, 1e-5f);
    EXPECT_TRUE(mesh.IsPlaying("Loop", 0));
    // 0.2 s more moves the kept phase from 0.5 to 0.7, and this pass's trigger at 0.25 is already
    // behind it.
    clock.Advance(0.2);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.7f, 1e-5f) << "the wrap moved the start, not the phase";
    EXPECT_EQ(log.events.size(), expected.size()) << "a trigger fires once per pass";
}

TEST_F(AnimLayers, OneShotsHoldTheirLastKeyAndFireOnce) {
    // A 1 s one-shot with its trigger at 0.5 s, so the first 0.6 s step passes the trigger once.
    Trigger(Ramp("Once", 1000), "Hit", 0.5f);
    mesh.listener = &log;
    mesh.AddLayer("Once", false, 0, 1, 0);
    clock.Advance(0.6);
    mesh.Animate(false);
    EXPECT_EQ(log.Count(3), 1);
    EXPECT_TRUE(mesh.IsPlaying("Once", 0));
    // Five steps of 0.3 s take the layer to 2.1 s, well past the 1 s end.
    for (int frame = 0; frame < 5; ++frame) {
        clock.Advance(0.3);
        mesh.Animate(false);
    }
    EXPECT_NEAR(X(), 1.0f, 1e-6f) << "the last key is held";
    EXPECT_FALSE(mesh.IsPlaying("Once", 0));
    EXPECT_EQ(log.Count(3), 1) << "an ended clip does not fire its triggers again every frame";
    EXPECT_EQ(log.Count(2), 0);

    // One not yet passed when the clip ends fires once at the end.
    giSkinnedMesh other;
    EventLog otherLog;
    other.SetSkeleton(&skel);
    other.listener = &otherLog;
    other.AddAnimation(clips[0].get());
    other.AddLayer("Once", false, 0, 1, 0);
    // The other mesh's layer starts at the present clock, so 3 s puts it 2 s past the end in its
    // first Animate. The second Animate checks that the end-of-clip firing is not repeated.
    clock.Advance(3);
    other.Animate(false);
    other.Animate(false);
    EXPECT_EQ(otherLog.Count(3), 1);
}

TEST_F(AnimLayers, LayersOfAGroupBlendByWeight) {
    // A holds the origin and B holds x 4 turned 90 degrees about y. With B at weight 0.25, the
    // blend is x = 4 × 0.25 = 1 and a turn of π/2 × 0.25 = π/8.
    Hold("A", {0, 0, 0}, {0, 0, 0, 1});
    Hold("B", {4, 0, 0}, AxisTurn({0, 1, 0}, (float)M_PI / 2));
    mesh.AddLayer("A", true, 0, 1, 0);
    mesh.AddLayer("B", true, 0, 0.25f, 0);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 1.0f, 1e-6f) << "a quarter of the way to the second layer's pose";
    EXPECT_TRUE(SameTurn(mesh.boneRot[0], AxisTurn({0, 1, 0}, (float)M_PI / 8), 1e-6f));
    // Across groups the later layer blends over the earlier the same way.
    Hold("C", {0, 8, 0}, {0, 0, 0, 1});
    // Group 1 at weight 0.5 blends over group 0's result: y goes from 0 to 8 × 0.5 = 4, and x
    // halves from 1 to 0.5.
    mesh.AddLayer("C", true, 0, 0.5f, 1);
    mesh.Animate(false);
    EXPECT_NEAR(mesh.bonePos[0].y, 4.0f, 1e-5f);
    EXPECT_NEAR(X(), 0.5f, 1e-5f);
}

TEST_F(AnimLayers, FadedOutLayersRetireWithTheirEvents) {
    Hold("A", {0, 0, 0}, {0, 0, 0, 1});
    // B's trigger at 0.9 s is not reached before B is faded out.
    Trigger(Hold("B", {4, 0, 0}, {0, 0, 0, 1}), "Late", 0.9f);
    mesh.listener = &log;
    mesh.AddLayer("A", true, 0, 1, 0);
    mesh.AddLayer("B", true, 0, 1, 0);
    mesh.Animate(false);
    // With zero fade time, the next Animate drops B's weight to 0 without events, and the Animate
    // after that removes the layer.
    mesh.FadeOutLayer("B", 0, 0);
    mesh.Animate(false);
    EXPECT_EQ(Layer(0, 1)->fadeCurrent, 0.0f);
    EXPECT_TRUE(log.events.empty());
    mesh.Animate(false);
    ASSERT_EQ(mesh.GetGroup(0)->layers.size(), 1u);
    // The code 3 entry is the flushed trigger, and code 1 is the layer's removal.
    const std::vector<std::pair<int32_t, std::string>> expected = {{3, "Late"}, {1, ""}};
    EXPECT_EQ(log.events, expected) << "unfired triggers are flushed, then the layer goes";
    EXPECT_FALSE(mesh.IsPlaying("B", 0));
}

TEST_F(AnimLayers, TheHoldFlagFreezesUnlessForced) {
    Ramp("A", 2000);
    mesh.AddLayer("A", true, 0, 1, 0);
    clock.Advance(0.5);
    // Holds the process-wide application timer, so a normal Animate does not play the 0.5 s
    // already advanced.
    AppTimerHold(APPTIMER_HOLD_SET);
    mesh.Animate(false);
    EXPECT_EQ(X(), 0.0f) << "nothing moves while the clock is held";
    // Animate(true) evaluates despite the hold and catches up the whole 0.5 s.
    mesh.Animate(true);
    EXPECT_NEAR(X(), 0.5f, 1e-6f);
}

TEST_F(AnimLayers, SpeedChangesDoNotJump) {
    Ramp("A", 1000);
    mesh.AddLayer("A", true, 0, 1, 0);
    clock.Advance(0.3);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.3f, 1e-5f);
    mesh.SetSpeed(2);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.3f, 1e-5f) << "a speed change keeps the present time";
    // 0.1 s of clock at speed 2 is 0.2 s of layer time, which moves x from 0.3 to 0.5.
    clock.Advance(0.1);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.5f, 1e-5f) << "and then runs twice as fast";
    // Speed 0 and NaN are both rejected, so the speed stays 2.
    mesh.SetSpeed(0);
    mesh.SetSpeed(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(mesh.speed, 2.0f) << "0 and NaN are ignored";
    // 0.3 s at speed 2 is 0.6 s of layer time: 0.5 + 0.6 = 1.1, which wraps on the 1 s clip to
    // 0.1.
    clock.Advance(0.3);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.1f, 1e-5f) << "wrapped";
    clock.Advance(0.1);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.3f, 1e-5f) << "a wrap at speed 2 keeps the pace";

    // At speed -1, 2 s of clock takes the layer time below zero, and the pose clamps to the first
    // key.
    mesh.SetSpeed(-1);
    clock.Advance(2);
    mesh.Animate(false);
    EXPECT_EQ(X(), 0.0f) << "time running backwards holds key 0";
}

TEST_F(AnimLayers, UnknownNamesAndClipsTheCacheStillOwns) {
    Ramp("A", 2000);
    // A null clip and a second add of the same clip are both ignored, so one animation is listed.
    mesh.AddAnimation(nullptr);
    mesh.AddAnimation(clips[0].get());
    EXPECT_EQ(mesh.animations.size(), 1u);
    EXPECT_EQ(mesh.FindAnimation("Nope"), nullptr);
    EXPECT_EQ(mesh.FindAnimation("A"), clips[0].get());
    mesh.AddLayer("Nope", true, 0, 1, 0);
    EXPECT_TRUE(mesh.GetGroup(0)->layers.empty());
    // Fading an unknown name, or a known one in group 7 that was never made, changes nothing and
    // creates no group.
    mesh.FadeOutLayer("Nope", 1, 0);
    mesh.FadeOutLayer("A", 1, 7);
    EXPECT_FALSE(mesh.IsPlaying("Nope", 0));
    EXPECT_FALSE(mesh.IsPlaying("A", 7));
    EXPECT_EQ(mesh.groups.size(), 1u) << "questions make no groups";

    mesh.AddLayer("A", true, 0, 1, 0);
    // Removal only drops the clip from the mesh's list. clips still owns it, so the playing
    // layer's pointer stays valid.
    mesh.RemoveAnimation("A");
    EXPECT_EQ(mesh.FindAnimation("A"), nullptr);
    clock.Advance(0.4);
    mesh.Animate(false);
    EXPECT_NEAR(X(), 0.4f, 1e-5f) << "a removed clip keeps playing in its layer";

    // bare has no skeleton, so Animate(true) must cope and leave zero bones.
    giSkinnedMesh bare;
    bare.AddAnimation(clips[0].get());
    bare.AddLayer("A", true, 0, 1, 0);
    bare.Animate(true); // no skeleton: nothing to pose
    EXPECT_EQ(bare.BoneCount(), 0);
}

TEST_F(AnimLayers, ClipsForALargerRigAreCutToTheSkeleton) {
    LogCapture captured;
    // Three tracks on a two-bone skeleton, with zero length. Track 0 holds the root at x 1.
    giAnimation* big = Keep(WriteClip(dir, "Big",
                                      {{{0, {1, 0, 0}, {0, 0, 0, 1}}},
                                       {{0, {0, 0, 0}, {0, 0, 0, 1}}},
                                       {{0, {0, 0, 0}, {0, 0, 0, 1}}}},
                                      0));
    mesh.AddAnimation(big);
    // The track mismatch is logged once, when the clip is added, not again on each Animate.
    EXPECT_EQ(Count(captured, "giSkinnedMesh::AddAnimation: Big has 3 tracks"), 1);
    mesh.AddLayer("Big", true, 0, 1, 0);
    mesh.Animate(false); // the address checker watches the third track
    EXPECT_EQ(X(), 1.0f);
    EXPECT_EQ(Count(captured, "giSkinnedMesh::AddAnimation"), 1) << "logged once";
}

TEST_F(AnimLayers, ALoopingOnePoseClipReturns) {
    // A looping clip of length 0. After 5 s the pose is its only key, the time stays 0 and no
    // wraps are sent.
    Keep(WriteClip(dir, "Still", {{{0, {3, 0, 0}, {0, 0, 0, 1}}}, {{0, {0, 0, 0}, {0, 0, 0, 1}}}},
                   0));
    mesh.AddAnimation(clips.back().get());
    mesh.listener = &log;
    mesh.AddLayer("Still", true, 0, 1, 0);
    clock.Advance(5);
    mesh.Animate(false);
    EXPECT_EQ(X(), 3.0f);
    EXPECT_EQ(mesh.time, 0.0f);
    EXPECT_EQ(log.Count(2), 0) << "a clip without length has no passes to wrap";
}

TEST_F(AnimLayers, AShortLoopFarBehindTheClockReturns) {
    // A loop only 10 ms long.
    Ramp("Blink", 10);
    mesh.listener = &log;
    mesh.AddLayer("Blink", true, 0, 1, 0);
    // A float time this far past the length no longer shrinks by one length at a time.
    clock.Advance(100000);
    mesh.Animate(false);
    // After 100000 s the layer time must land inside a single 10 ms pass.
    EXPECT_GE(mesh.time, 0.0f);
    EXPECT_LE(mesh.time, 0.01f);
    EXPECT_LE(log.Count(2), 1000) << "the wraps sent in one evaluation are bounded";
    // A further 4 ms must still wrap back into the clip's range.
    clock.Advance(0.004);
    mesh.Animate(false);
    EXPECT_LE(mesh.time, 0.01f);
}

TEST_F(AnimLayers, KeysAtEqualTimesOrBeforeTheEndGiveFinitePoses) {
    const giQuat id{0, 0, 0, 1};
    // Twin has two keys at 700 ms with different poses, so the segment between them has zero
    // length. Its length of 1000 leaves 700 to 1000 ms past the last key.
    giAnimation* twin = Keep(WriteClip(
        dir, "Twin",
        {{{0, {0, 0, 0}, id},
          {500, {1, 0, 0}, id},
          {700, {2, 0, 0}, id},
          {700, {3, 0, 0}, AxisTurn({0, 0, 1}, 1)}},
         {{0, {0, 0, 0}, id}, {500, {0, 0, 0}, id}, {700, {0, 0, 0}, id}, {700, {0, 0, 0}, id}}},
        1000));
    // Early's keys end at 500 ms, but its length is 1000 ms.
    giAnimation* early = Keep(WriteClip(
        dir, "Early", {{{0, {0, 0, 0}, id}, {500, {1, 0, 0}, id}}, {{0, {}, id}, {500, {}, id}}},
        1000));
    mesh.AddAnimation(twin);
    mesh.AddAnimation(early);
    mesh.AddLayer("Twin", false, 0, 1, 0);
    for (double t : {0.5, 0.6, 0.9}) {
        // Advances the clock by the gap from the layer's present time, so the three Animates land
        // at 0.5, 0.6 and 0.9 s.
        clock.Advance(t - (double)mesh.time);
        mesh.Animate(false);
        // Checks all 16 entries of both bone matrices for NaN or infinity.
        for (int b = 0; b < 2; ++b)
            for (int i = 0; i < 16; ++i)
                ASSERT_TRUE(std::isfinite(mesh.BoneMatrix(b)->m[i / 4][i % 4]))
                    << "past two keys at one time, t " << t;
    }
    // At 0.9 s, past both 700 ms keys, x reads 2.
    EXPECT_NEAR(X(), 2.0f, 1e-6f);

    giSkinnedMesh other;
    other.SetSkeleton(&skel);
    other.AddAnimation(early);
    other.AddLayer("Early", false, 0, 1, 0);
    // The other mesh's layer starts now, so 0.8 s puts it 0.3 s past Early's last key.
    clock.Advance(0.8);
    other.Animate(false);
    EXPECT_EQ(other.bonePos[0].x, 1.0f) << "past the last key the pose holds it, not extrapolates";
}

TEST_F(AnimLayers, EachMeshFiresSharedTriggersItself) {
    // A 1 s loop with a trigger at 0.45 s, played by two meshes that share the clip.
    Trigger(Ramp("Walk", 1000), "Foot", 0.45f);
    giSkinnedMesh other;
    EventLog otherLog;
    other.SetSkeleton(&skel);
    other.AddAnimation(clips[0].get());
    mesh.listener = &log;
    other.listener = &otherLog;
    mesh.AddLayer("Walk", true, 0, 1, 0);
    other.AddLayer("Walk", true, 0, 1, 0);
    // 17 steps of 0.1 s reach 1.7 s, passing 0.45 in the first pass and 1.45 in the second.
    for (int frame = 0; frame < 17; ++frame) {
        clock.Advance(0.1);
        mesh.Animate(false);
        other.Animate(false);
    }
    EXPECT_EQ(log.Count(3), 2) << "two passes, one event each";
    EXPECT_EQ(otherLog.Count(3), 2) << "the other mesh's passes are its own";
    EXPECT_FALSE(clips[0]->GetTrigger(0)->fired) << "the shared record is not the state";

    // A trigger added while a layer plays is new to it.
    Trigger(clips[0].get(), "Hand", 0.75f);
    // The 0.75 s trigger is reached when this step takes the layer from 0.7 to 0.8.
    clock.Advance(0.1);
    mesh.Animate(false);
    EXPECT_EQ(log.Count(3), 3);
    EXPECT_EQ(log.events.back().second, "Hand");
}

TEST_F(AnimLayers, ExclusivePlayFadesTheRestAndSilencesThem) {
    // A's trigger at 0.1 s lies inside the 0.5 s advanced below.
    Trigger(Ramp("A", 2000), "Never", 0.1f);
    Ramp("B", 2000);
    mesh.listener = &log;
    mesh.AddLayer("A", true, 0, 1, 0);
    // Zero fade time, so A's weight drops to 0 on the next Animate.
    mesh.PlayExclusive("Nope", true, 0, 1, 0);
    EXPECT_EQ(Layer(0, 0)->fadeFinal, 0.0f) << "an unknown name still fades the group out";
    clock.Advance(0.5);
    // The first Animate fades A to 0 and the second removes it. "Never" is passed but does not
    // fire, and a single code 1 removal is logged.
    mesh.Animate(false);
    mesh.Animate(false);
    EXPECT_TRUE(mesh.GetGroup(0)->layers.empty());
    EXPECT_EQ(log.Count(3), 0) << "a layer faded out by an exclusive play fires nothing";
    EXPECT_EQ(log.Count(1), 1);
}

TEST_F(AnimLayers, SavedStateResumesLater) {
    Ramp("A", 2000);
    // The clock reads 20 s when the layer is written, so startTime 17 and fadeStartTime 19 lie 3 s
    // and 1 s in the past.
    clock.Advance(20);
    giAnimLayer layer;
    layer.fadeStart = 0.2f;
    layer.fadeFinal = 0.8f;
    layer.fadeCurrent = 0.5f;
    layer.fadeTime = 1.5f;
    layer.startTime = 17;
    layer.fadeStartTime = 19;
    TiXmlElement saved("layer");
    ASSERT_TRUE(layer.Write(&saved));
    EXPECT_EQ(giXmlGetText(saved.FirstChildElement("looping")), "1");
    // Reading at 30 s keeps those gaps, giving 27 and 29.
    clock.Advance(10);
    giAnimLayer back;
    // Cleared first, so the read itself has to restore the written "1".
    back.looping = false;
    ASSERT_TRUE(back.Read(&saved));
    EXPECT_FALSE(back.Read(nullptr));
    EXPECT_EQ(back.fadeStart, 0.2f);
    EXPECT_EQ(back.fadeFinal, 0.8f);
    EXPECT_EQ(back.fadeCurrent, 0.5f);
    EXPECT_EQ(back.fadeTime, 1.5f);
    EXPECT_TRUE(back.looping);
    EXPECT_NEAR(back.startTime, 27.0f, 1e-4f) << "the elapsed time is kept, not the clock's";
    EXPECT_NEAR(back.fadeStartTime, 29.0f, 1e-4f);
}
