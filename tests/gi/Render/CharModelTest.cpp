// Character models on the recording layer: loading the parts, base vertices and textures, the
// limits, what every character's draw asks of the device, animation on the application clock,
// and memory that stays flat however many characters come and go.
#include "I3d/MeshBuf.h"
#include "datagen/Characters/CharRig.h"
#include "tests/I3d/KernelFixture.h"
#include "tests/gi/Render/CharModelFixture.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/TestSupport.h"

namespace {

// What the character pass saw each time it ran.
std::vector<std::pair<uint32_t, uint32_t>> s_passWords;
// Keeps words 0 and 8 of the parameters the pass received, then runs the ordinary lit texture pass
// so drawing goes on as before.
void RecordingPass() {
    s_passWords.emplace_back(ShaderParams.words[0], ShaderParams.words[8]);
    ShaderLitTexturePass();
}

class CharModels : public KernelTest {
  protected:
    void SetUp() override {
        // Recording starts first so every device call lands in the log, and the log is cleared
        // last so each test sees only its own calls, not the setup's.
        KernelTest::SetUp();
        StartRecording();
        ASSERT_EQ(I3dTexTableAlloc(64), 0);
        CreateOffscreen();
        Log().Clear();
    }
    void TearDown() override {
        // The characters are freed first, while the texture table that their parts hold references
        // in still exists.
        chars.Free();
        I3dTexTableFree();
        KernelTest::TearDown();
    }
    // The character pass replaced by one that records the words it is given.
    void RecordPasses() {
        ASSERT_NE(CharModelShader(), nullptr);
        // Only pass 0 is replaced, and clearing the record makes its size the number of passes run
        // by the next draw.
        CharModelShader()->passes[0] = RecordingPass;
        s_passWords.clear();
    }

    CharKeeper chars;
    TempDir dir;
};

TEST_F(CharModels, TheAdultMaleLoadsElevenPartsOnOneSharedTexture) {
    // The adult male is eleven boxes of 24 vertices and 12 triangles each. That gives 264
    // vertices, base vertices 0, 24, ..., 240, and one texture referenced eleven times.
    CharModel* m = chars.Loaded("AdultMale");
    ASSERT_NE(m->templateMesh, nullptr);
    ASSERT_EQ(m->partCount, 11);
    EXPECT_EQ(m->vertexTotal, 264);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(m->partBaseVertices[i], (uint32_t)(24 * i));
        ASSERT_NE(m->partMeshes[i], nullptr);
        EXPECT_EQ(m->partMeshes[i]->vertexCount, 24u);
        EXPECT_EQ(m->partMeshes[i]->triangleCount, 12u);
        EXPECT_EQ(m->partTextures[i], m->partTextures[0]);
    }
    ASSERT_GE(m->partTextures[0], 0);
    EXPECT_EQ(I3dTexFind("adult.tga"), m->partTextures[0]);
    EXPECT_EQ(I3dTexGetSlot(m->partTextures[0])->count, 11);
    // Slot 11 lies past the last part and holds -1, and the accessors give null or -1 for part
    // index 11 and texture index -1.
    EXPECT_EQ(m->partTextures[11], -1);
    EXPECT_EQ(m->manager, giModelDefManager::Get());
    EXPECT_EQ(CharModelMeshCount(m), 11);
    EXPECT_EQ(CharModelMeshBuf(m, 11), nullptr);
    EXPECT_EQ(CharModelTexture(m, -1), -1);
    // Loading into an already loaded model fails and leaves its parts and texture references as
    // they were.
    EXPECT_FALSE(
        CharModelLoad(m, (kCharData + "Characters/ChildMale.xml").c_str(), kCharData.c_str()))
        << "a loaded model is not loaded again";
    EXPECT_EQ(m->partCount, 11);
    EXPECT_EQ(I3dTexGetSlot(m->partTextures[0])->count, 11);

    // Releasing the last reference returns the template mesh and the model definition, and
    // emptying the keeper's list keeps TearDown from releasing the model again.
    SharedObjRelease(m);
    chars.models.clear();
    EXPECT_TRUE(giModelDefManager::Get()->instances.empty()) << "the template mesh went back";
    EXPECT_TRUE(giModelDefManager::Get()->models.empty());
}

TEST_F(CharModels, BaseVerticesRunOverThePartsAndOneLockSkinsThemAll) {
    CharModel* m = chars.Model();
    // Parts of 100, 50 and 10 vertices give base vertices 0, 100 and 150 and a total of 160.
    const std::string desc = CharKeeper::FanCharacter(dir, "Three", {100, 50, 10});
    ASSERT_TRUE(CharModelLoad(m, desc.c_str(), dir.Path().c_str()));
    ASSERT_EQ(m->partCount, 3);
    EXPECT_EQ(m->partBaseVertices[1], 100u);
    EXPECT_EQ(m->partBaseVertices[2], 150u);
    EXPECT_EQ(m->vertexTotal, 160);
    CharModelInst* c = chars.Inst(m);
    ASSERT_NE(c->mesh, nullptr);
    Log().Clear();
    EXPECT_TRUE(CharModelInstSkin(c)) << "no skeleton: the parts are written in bind pose";
    ASSERT_EQ(Log().Count("VbLock"), 1);
    // One lock of 160 x 32 = 5120 bytes covers all three parts at 32 bytes a vertex.
    EXPECT_EQ(Log().Named("VbLock")[0].args[1], 160u * 32u);
}

// A part without a skeleton is written from its bind pose, not left as the ring held it.
TEST_F(CharModels, UnskinnedPartsAreWrittenInBindPose) {
    CharModel* m = chars.Model();
    ASSERT_TRUE(
        CharModelLoad(m, CharKeeper::FanCharacter(dir, "Fan", {6}).c_str(), dir.Path().c_str()));
    CharModelInst* c = chars.Inst(m);
    I3dVertexBuffer* vb = CharModelVb();
    // The ring is filled with 0x7F bytes at the place the next lock will take, so any vertex left
    // unwritten would show.
    ASSERT_EQ(I3dVbLock(vb, 6), 0);
    std::memset(I3dVbLockedPtr(vb), 0x7F, 6 * 32);
    I3dVbUnlock(vb);
    ASSERT_TRUE(CharModelInstSkin(c));
    BYTE* p = nullptr;
    // Reads back the range the skin just wrote. Each 32-byte vertex holds the position in floats
    // 0-2, the normal in floats 3-5 and the texture coordinate from float 6.
    ASSERT_EQ(vb->buffer->Lock((UINT)vb->lastStart * 32, 6 * 32, &p, 0), D3D_OK);
    const giMeshPart& part = *c->mesh->Model()->Part(0);
    for (int i = 0; i < 6; ++i) {
        const float* v = (const float*)(p + 32 * i);
        EXPECT_EQ(v[0], part.positions[(size_t)i].x) << i;
        EXPECT_EQ(v[1], part.positions[(size_t)i].y) << i;
        EXPECT_EQ(v[5], 1.0f) << "normal +z";
        EXPECT_EQ(v[6], part.texCoords[0][(size_t)i].x);
    }
    vb->buffer->Unlock();
}

TEST_F(CharModels, MapsAreFoundBesideTheDescriptorDdsFirstThenTga) {
    // The descriptor names a .dds that does not exist; only the .tga copied beside it is there,
    // and its width of 64 shows it was found.
    const std::string desc = CharKeeper::FanCharacter(dir, "Skin", {4}, "AdultMale1.dds");
    WriteTextFile(dir / "Characters/Maps/AdultMale1.tga",
                  ReadTextFile(kCharData + "Characters/Maps/AdultMale1.tga"));
    CharModel* m = chars.Model();
    ASSERT_TRUE(CharModelLoad(m, desc.c_str(), dir.Path().c_str()));
    ASSERT_GE(m->partTextures[0], 0);
    EXPECT_EQ(I3dTexGetSlot(m->partTextures[0])->width, 64);
}

TEST_F(CharModels, LimitsOfPartsAndVerticesAreChecked) {
    // 41 parts of 3 vertices make 123 vertices, but the part limit is 40, so the load fails and
    // the model stays empty.
    std::vector<int> parts41(41, 3);
    CharModel* m = chars.Model();
    EXPECT_FALSE(CharModelLoad(m, CharKeeper::FanCharacter(dir, "Many", parts41).c_str(),
                               dir.Path().c_str()));
    EXPECT_EQ(m->partCount, 0);
    EXPECT_EQ(m->templateMesh, nullptr);
    EXPECT_NE(LogText().find("has 41 meshes of 123 vertices; at most 40 meshes"), std::string::npos)
        << LogText();
    // One part of 12000 vertices is over the buffer, while two parts of 5000 fill its 10000
    // exactly.
    EXPECT_FALSE(CharModelLoad(m, CharKeeper::FanCharacter(dir, "Big", {12000}).c_str(),
                               dir.Path().c_str()));
    EXPECT_TRUE(giModelDefManager::Get()->instances.empty()) << "the refused template is freed";
    EXPECT_TRUE(CharModelLoad(m, CharKeeper::FanCharacter(dir, "Full", {5000, 5000}).c_str(),
                              dir.Path().c_str()))
        << "exactly the buffer's capacity";
    EXPECT_EQ(m->vertexTotal, 10000);
}

TEST_F(CharModels, AMissingDescriptorGivesEmptyCharactersThatDrawNothing) {
    CharModel* m = chars.Model();
    // The failed load still yields an instance with no mesh, and each call below must then do
    // nothing at all.
    EXPECT_FALSE(CharModelLoad(m, (dir / "Missing.xml").c_str(), dir.Path().c_str()));
    CharModelInst* c = chars.Inst(m);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->mesh, nullptr);
    Log().Clear();
    CharModelInstPlayAnim(c, "AdultWalk");
    CharModelInstPlayAnim(c, nullptr);
    CharModelInstSetSkin(c, -1);
    CharModelInstAnimate(c);
    CharModelInstDraw(c);
    CharModelInstDrawMesh(c, 0);
    EXPECT_FALSE(CharModelInstSkin(c));
    EXPECT_EQ(Log().Count("DrawIndexedPrimitive"), 0);
    EXPECT_EQ(Log().Count("VbLock"), 0);
}

// A refused lock leaves no pointer to skin through: nothing is skinned or drawn.
TEST_F(CharModels, ARefusedLockSkipsSkinAndDraw) {
    CharModelInst* c = chars.Inst(chars.Loaded("AdultMale"));
    // Holding the lock here makes the draw's own lock fail. Releasing the buffer, as on a lost
    // device, then fails skin and draw until the buffer is made again, after which all eleven
    // parts draw.
    ASSERT_EQ(I3dVbLock(CharModelVb(), 1), 0); // someone else holds the lock
    Log().Clear();
    CharModelInstDraw(c);
    EXPECT_EQ(Log().Count("DrawIndexedPrimitive"), 0);
    I3dVbUnlock(CharModelVb());
    CharModelVbRelease(); // the device is lost
    CharModelInstDraw(c);
    EXPECT_FALSE(CharModelInstSkin(c));
    EXPECT_EQ(Log().Count("DrawIndexedPrimitive"), 0);
    ASSERT_NE(CharModelVbCreate(), nullptr);
    CharModelInstDraw(c);
    EXPECT_EQ(Log().Count("DrawIndexedPrimitive"), 11);
}

TEST_F(CharModels, EachPartDrawsWithItsTextureAtItsBaseVertex) {
    CharModel* m = chars.Loaded("AdultMale");
    CharModelInst* c = chars.Inst(m);
    RecordPasses();
    // A texture in slot 7 for the override.
    int seven = -1;
    // Slots are handed out in order, each under a new name, until slot 7 is reached; lower slots
    // may already hold the character's texture.
    while (seven < 7)
        seven = D3dTexCreate(4, 4, I3DTEX_A8R8G8B8, 1, ("t" + std::to_string(seven)).c_str(), 0);
    ASSERT_EQ(seven, 7);
    c->overrides[1] = 7;
    Log().Clear();
    CharModelInstDraw(c);
    ASSERT_EQ(s_passWords.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        // Every pass gets 0xFFFFFFFF in word 0 and the part's texture in word 8: 7 for the
        // overridden part 1, the shared texture for the rest.
        EXPECT_EQ(s_passWords[(size_t)i].first, 0xFFFFFFFFu);
        EXPECT_EQ((int32_t)s_passWords[(size_t)i].second, i == 1 ? 7 : m->partTextures[0]);
    }
    // The last eleven SetIndices calls belong to this draw. Part i's base vertex is the lock's
    // start plus 24 i, and each draw is a triangle list of 24 vertices and 12 triangles.
    const int start = (int)CharModelVb()->lastStart;
    const std::vector<D3dCall> sets = Log().Named("SetIndices");
    const std::vector<D3dCall> draws = Log().Named("DrawIndexedPrimitive");
    ASSERT_EQ(draws.size(), 11u);
    ASSERT_GE(sets.size(), 11u);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(sets[sets.size() - 11 + (size_t)i].args[1], (uint64_t)(start + 24 * i));
        EXPECT_EQ(draws[(size_t)i].args[0], (uint64_t)D3DPT_TRIANGLELIST);
        EXPECT_EQ(draws[(size_t)i].args[2], 24u) << "vertices";
        EXPECT_EQ(draws[(size_t)i].args[4], 12u) << "triangles";
    }
}

TEST_F(CharModels, TheSkinTakesEveryPartWearingTheFirstPartsTexture) {
    CharModel* m = chars.Loaded("AdultMale");
    CharModelInst* c = chars.Inst(m);
    // Overrides start at -1. SetSkin puts the skin on every part whose texture is the first
    // part's, here all eleven, and -1 takes it off again.
    for (int i = 0; i < CHARMODEL_MAX_PARTS; ++i)
        EXPECT_EQ(c->overrides[i], -1);
    CharModelInstSetSkin(c, 5);
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(c->overrides[i], 5);
    EXPECT_EQ(c->overrides[11], -1) << "no part there";
    CharModelInstSetSkin(c, -1);
    EXPECT_EQ(c->overrides[3], -1);
}

// No texture must not draw with the previous part's texture left on stage 0.
TEST_F(CharModels, APartWithoutTextureClearsTheStage) {
    CharModel* m = chars.Model();
    ASSERT_TRUE(CharModelLoad(m, CharKeeper::FanCharacter(dir, "Bare", {4}, "NoSuch.tga").c_str(),
                              dir.Path().c_str()));
    EXPECT_EQ(m->partTextures[0], -1);
    // Another texture is left bound on stage 0 first, so the last stage-0 bind before the draw
    // must be the clear to 0.
    const int other = D3dTexCreate(4, 4, I3DTEX_A8R8G8B8, 1, "other", 0);
    D3dSetTexture(0, other);
    Log().Clear();
    CharModelInstDraw(chars.Inst(m));
    const int draw = Log().Find("DrawIndexedPrimitive");
    ASSERT_GE(draw, 0);
    int lastBind = -1;
    for (int i = 0; i < draw; ++i)
        if (Log().Calls()[(size_t)i].name == "SetTexture" && Log().Calls()[(size_t)i].args[0] == 0)
            lastBind = i;
    ASSERT_GE(lastBind, 0);
    EXPECT_EQ(Log().Calls()[(size_t)lastBind].args[1], 0u);
}

TEST_F(CharModels, CharactersLockConsecutiveRangesAndTheRingWraps) {
    CharModel* m = chars.Loaded("AdultMale");
    std::vector<CharModelInst*> cs;
    // 37 characters of 264 vertices make 9768, within the 10000-vertex buffer. A 38th would need
    // 10032, so its lock starts again at 0 with discard.
    for (int i = 0; i < 38; ++i)
        cs.push_back(chars.Inst(m));
    Log().Clear();
    for (CharModelInst* c : cs)
        CharModelInstDraw(c);
    const std::vector<D3dCall> locks = Log().Named("VbLock");
    ASSERT_EQ(locks.size(), 38u);
    for (size_t i = 0; i < 37; ++i) {
        // Each lock is 264 x 32 = 8448 bytes and starts where the previous one ended.
        EXPECT_EQ(locks[i].args[1], 264u * 32u);
        if (i > 0) {
            EXPECT_EQ(locks[i].args[0], locks[i - 1].args[0] + 264u * 32u) << i;
        }
    }
    EXPECT_EQ(locks[37].args[0], 0u);
    EXPECT_TRUE(locks[37].args[2] & D3DLOCK_DISCARD) << "the 38th wraps";
}

TEST_F(CharModels, PlayingAClipPosesOnTheApplicationClock) {
    // The application clock: a starts at 0 and b 0.3 s later, so after 0.35 s their thighs are at
    // different points of the walk.
    SkinClock clock;
    CharModel* m = chars.Loaded("AdultMale");
    CharModelInst* a = chars.Inst(m);
    CharModelInst* b = chars.Inst(m);
    CharModelInstPlayAnim(a, "AdultWalk");
    giAnimGroup* g = a->mesh->FindGroup(0);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->layers.size(), 1u);
    // Playing puts in a single looping layer that is already at full weight.
    EXPECT_TRUE(g->layers[0]->looping);
    EXPECT_FLOAT_EQ(g->layers[0]->fadeCurrent, 1.0f);
    clock.Advance(0.3);
    CharModelInstPlayAnim(b, "AdultWalk");
    clock.Advance(0.05); // 0.35 s and 0.05 s into the walk: the legs swing apart

    CharModelInstAnimate(a);
    CharModelInstAnimate(b);
    EXPECT_FALSE(SameTurn(a->mesh->boneRot[kThighL], b->mesh->boneRot[kThighL], 1e-3f))
        << "started 0.3 s apart";

    // Held: nothing moves.
    const giQuat held = a->mesh->boneRot[kThighL];
    // While the clock is held, advancing it by 0.2 s must leave the thigh exactly where it was.
    AppTimerHold(APPTIMER_HOLD_SET);
    clock.Advance(0.2);
    CharModelInstAnimate(a);
    EXPECT_TRUE(SameTurn(a->mesh->boneRot[kThighL], held, 0));
    AppTimerHold(APPTIMER_HOLD_CLEAR);

    // An unknown clip sends the group to weight 0 at once; the layer's last evaluation holds
    // and the emptied group leaves the character in its last pose.
    CharModelInstPlayAnim(a, "Unknown");
    ASSERT_EQ(g->layers.size(), 1u);
    // The target weight is 0 at once. The next animate reaches it, and the one after removes the
    // layer while the pose stays within 1e-6.
    EXPECT_EQ(g->layers[0]->fadeFinal, 0.0f);
    clock.Advance(0.1);
    CharModelInstAnimate(a);
    EXPECT_EQ(g->layers[0]->fadeCurrent, 0.0f);
    const giQuat last = a->mesh->boneRot[kThighL];
    clock.Advance(0.1);
    CharModelInstAnimate(a);
    EXPECT_TRUE(g->layers.empty());
    EXPECT_TRUE(SameTurn(a->mesh->boneRot[kThighL], last, 1e-6f));
}

TEST_F(CharModels, MemoryStaysFlatHoweverManyCharactersComeAndGo) {
    CharModel* m = chars.Loaded("AdultMale");
    giModelDefManager* defs = giModelDefManager::Get();
    // One character's whole life: create it, play the walk, delete it.
    auto cycle = [m] {
        CharModelInst* c = CharModelCreateInstance(m);
        CharModelInstPlayAnim(c, "AdultWalk");
        delete c;
    };
    // A hundred warm-up cycles let one-time allocations settle before the baseline is taken.
    for (int i = 0; i < 100; ++i)
        cycle();
    const size_t warm = HeapBytesInUse();
    const size_t instances = defs->instances.size();
    const int refs = defs->models[0]->refCount;
    for (int i = 0; i < 10000; ++i)
        cycle();
    const size_t now = HeapBytesInUse();
    // After 10000 more cycles the heap differs by at most 64 KiB either way, and no instance,
    // reference or trigger is left behind.
    EXPECT_LE(now > warm ? now - warm : warm - now, 64u * 1024u);
    EXPECT_EQ(defs->instances.size(), instances);
    EXPECT_EQ(defs->models[0]->refCount, refs);
    for (const giAnimation* a : defs->animations)
        EXPECT_EQ(a->TriggerCount(), 0);
}

} // namespace
