// The model library's dynamic buffers on the recording layer: their ring, and how their
// bindings and the kernel's selection forget each other so that neither skips a bind the
// device needs.
#include "gi/Render/DynBuf.h"

#include "I3d/KernelHost.h"
#include "tests/I3d/KernelFixture.h"

namespace {

using Args = std::vector<uint64_t>;
// kAppend is the flag set the test expects when a lock continues after the previous one, and
// kDiscard when a lock restarts the ring at vertex 0.
constexpr uint64_t kAppend = D3DLOCK_NOOVERWRITE | D3DLOCK_NOSYSLOCK;
constexpr uint64_t kDiscard = D3DLOCK_DISCARD | D3DLOCK_NOSYSLOCK;

class DynBuffers : public KernelTest {
  protected:
    // The host is installed after the recording device starts, so the kernel's selection calls
    // reach DynBufResetBindings, the first entry of m_host.
    void SetUp() override {
        KernelTest::SetUp();
        StartRecordingDevice();
        I3dSetHost(&m_host); // as the application wires the two
    }
    void TearDown() override {
        // DynBufResetBindings takes no buffer, so the library's bindings are shared by all tests.
        // They are cleared here, before the host is removed, so that each test starts with nothing
        // bound.
        DynBufResetBindings();
        I3dSetHost(nullptr);
        KernelTest::TearDown();
    }
    const I3dHost m_host = {DynBufResetBindings, nullptr};
    Args LastVbLock() { return Log().Named("VbLock").back().args; }
    int StreamBinds() { return Log().Count("SetStreamSource", {0, 1}); }
    int IndexBinds() { return Log().Count("SetIndices", {1}); }
};

TEST_F(DynBuffers, TheRingAppendsAndDiscardsAsTheKernelsDoes) {
    // Format 1 | 2 | 32 packs position (12 bytes), normal (12) and uv0 (8) into a 32-byte stride.
    // The 100 vertices make the 3200-byte vertex buffer that is counted below.
    DynVertexBuf vb(true, 1 | 2 | 32, 100);
    ASSERT_NE(vb.buffer, nullptr);
    EXPECT_EQ(vb.stride, 32);
    EXPECT_EQ((Args{(uint64_t)vb.offPos, (uint64_t)vb.offNormal, (uint64_t)vb.offUv0}),
              (Args{0, 12, 24}));
    EXPECT_EQ(Log().Count("CreateVertexBuffer", {3200, 0x208, 0x112, D3DPOOL_DEFAULT}), 1);

    // This traces a ring of 100 vertices taking locks of 40. The first lock discards at 0. The
    // second appends at 40, which leaves the cursor at 80. The third does not fit in the 20
    // vertices left, so it discards back to 0. Each logged lock carries a byte offset (start ×
    // 32), a byte size (40 × 32) and the flags.
    const int32_t starts[] = {0, 40, 0};
    const uint64_t flags[] = {kDiscard, kAppend, kDiscard};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(vb.Lock(40));
        EXPECT_EQ(vb.lastStart, starts[i]);
        EXPECT_EQ(LastVbLock(), (Args{(uint64_t)starts[i] * 32, 40 * 32, flags[i]}));
        EXPECT_FALSE(vb.Lock(10)) << "a lock while locked";
        vb.Unlock();
    }
    // After the loop the cursor is 40, and this append moves it to 60. A lock of 101 vertices is
    // larger than the whole buffer.
    ASSERT_TRUE(vb.Lock(20)); // cursor 60
    vb.Unlock();
    EXPECT_FALSE(vb.Lock(101));
    EXPECT_EQ(vb.cursor, 60) << "a refused lock changes nothing";
    ASSERT_TRUE(vb.Lock(40)) << "exactly the free space";
    EXPECT_EQ(LastVbLock(), (Args{0, 40 * 32, kDiscard}));
    vb.Unlock();

    // The first argument is false, which makes a static 30-index buffer. Each lock starts at 0
    // with no flags, and 12 16-bit indices take 24 bytes.
    DynIndexBuf ib(false, 30);
    ASSERT_NE(ib.Lock(12), nullptr);
    ib.Unlock();
    ASSERT_NE(ib.Lock(12), nullptr);
    EXPECT_EQ(Log().Named("IbLock").back().args, (Args{0, 24, 0})) << "static: from 0, no flags";
    EXPECT_EQ(ib.lastStart, 0);
}

TEST_F(DynBuffers, ABoundPairIsBoundOnceAndAgainAfterTheKernelSelects) {
    DynVertexBuf vb(true, 37, 400);
    DynIndexBuf ib(true, 600);
    I3dVertexBuffer* kernelVb = I3dVbCreate(0, 71, 4000);
    I3dIndexBuffer* kernelIb = I3dIbCreate(0, 8000);
    ASSERT_TRUE(kernelVb && kernelIb);
    // The second bind of the same pair sends nothing to the device, so each bind count stays at 1.
    ASSERT_TRUE(DynBufBind(&vb, &ib));
    ASSERT_TRUE(DynBufBind(&vb, &ib));
    EXPECT_EQ(StreamBinds(), 1);
    EXPECT_EQ(IndexBinds(), 1);
    EXPECT_EQ(Log().Count("SetVertexShader", {0x142}), 1);

    // The kernel's select logs its own stream bind. The next library bind then sends both the
    // stream and the indices again, because the pair is rebound as a whole.
    I3dVbSelect(kernelVb);
    EXPECT_EQ(StreamBinds(), 2);
    DynBufBind(&vb, &ib);
    EXPECT_EQ(StreamBinds(), 3) << "the kernel's select replaced the library's stream";
    EXPECT_EQ(IndexBinds(), 2);
    I3dVbSelect(kernelVb);
    EXPECT_EQ(StreamBinds(), 4) << "the library's bind replaced the kernel's stream";
    DynBufBind(&vb, &ib);
    EXPECT_EQ(IndexBinds(), 3);

    // The base-vertex select logs the fourth index bind itself. The library then sends nothing, so
    // the stream count stays at 5 until the plain I3dIbSelect makes the library bind both buffers,
    // giving 6 and 6.
    I3dIbSelectBase(kernelIb, 0);
    DynBufBind(&vb, &ib);
    EXPECT_EQ(IndexBinds(), 4) << "a select with a base vertex leaves the library's bindings";
    I3dIbSelect(kernelIb);
    DynBufBind(&vb, &ib);
    EXPECT_EQ(StreamBinds(), 6);
    EXPECT_EQ(IndexBinds(), 6);

    // After a device reset nothing is bound: the reset selection must reach the library.
    I3dResetBufferSelection();
    DynBufBind(&vb, &ib);
    EXPECT_EQ(StreamBinds(), 7);
    EXPECT_EQ(IndexBinds(), 7);
    I3dVbFree(kernelVb);
    I3dIbFree(kernelIb);
}

// Two particle systems drawn in a row through shared buffers: the second lock moves the base
// vertex, so the pair must be bound again or the second draw shows the first one's vertices.
TEST_F(DynBuffers, ARelockSendsTheNewBaseVertexAndDrawsFromTheLastIndexLock) {
    DynVertexBuf vb(true, 37, 400);
    DynIndexBuf ib(true, 600);
    for (int system = 0; system < 2; ++system) {
        // Each system locks 8 vertices and 12 indices. The second vertex lock starts at vertex 8,
        // so SetIndices must carry base vertex 8, and the indices written stay 0 to 7 relative to
        // it.
        ASSERT_TRUE(vb.Lock(8));
        vb.Unlock();
        uint16_t* idx = ib.Lock(12);
        ASSERT_NE(idx, nullptr);
        for (int i = 0; i < 12; ++i)
            idx[i] = (uint16_t)(i % 8);
        ib.Unlock();
        ASSERT_TRUE(DynBufBind(&vb, &ib));
        EXPECT_EQ(Log().Named("SetIndices").back().args, (Args{1, (uint64_t)system * 8}));
        // The draw asks for 4 triangles over 8 vertices. It starts at index system × 12, where the
        // last index lock began: 0 for the first system, then 12.
        EXPECT_TRUE(DynDrawIndexed(D3DPT_TRIANGLELIST, 4, 8));
        EXPECT_EQ(Log().Named("DrawIndexedPrimitive").back().args,
                  (Args{D3DPT_TRIANGLELIST, 0, 8, (uint64_t)system * 12, 4}));
    }
}

TEST_F(DynBuffers, MissingBuffersBindAndDrawNothing) {
    DynVertexBuf vb(true, 37, 400);
    DynIndexBuf ib(true, 600);
    // Until a complete pair is bound, the draw and binds with a null half are refused, and no
    // device call is logged.
    EXPECT_FALSE(DynDrawIndexed(D3DPT_TRIANGLELIST, 1, 3)) << "nothing bound yet";
    EXPECT_FALSE(DynBufBind(&vb, nullptr));
    EXPECT_FALSE(DynBufBind(nullptr, &ib));
    EXPECT_EQ(StreamBinds() + IndexBinds(), 0);

    D3dRecordingConfig config;
    // The two configured failures fall on noVb and noIb. badFormat therefore gets its buffer, yet
    // its lock is still refused for format 4.
    config.bufferFailures = 2;
    D3dRecordingSetup(config);
    DynVertexBuf noVb(true, 37, 400);
    DynIndexBuf noIb(true, 600);
    EXPECT_EQ(noVb.buffer, nullptr);
    EXPECT_FALSE(noVb.Lock(4)) << "a buffer the device did not make refuses to lock";
    EXPECT_EQ(noIb.Lock(4), nullptr);
    EXPECT_FALSE(DynBufBind(&noVb, &ib));
    DynVertexBuf badFormat(true, 4, 10);
    EXPECT_FALSE(badFormat.Lock(1));
}

TEST_F(DynBuffers, ReleasingABoundBufferUnbindsIt) {
    DynVertexBuf vb(true, 37, 400);
    DynIndexBuf ib(true, 600);
    ASSERT_TRUE(DynBufBind(&vb, &ib));
    // Releasing the buffer while it is locked first unlocks it, which is the one VbUnlock counted.
    // Releasing the bound pair then logs a stream bind and an index bind with no buffer.
    ASSERT_TRUE(vb.Lock(4));
    vb.Release();
    ib.Release();
    EXPECT_EQ(Log().Count("VbUnlock"), 1);
    EXPECT_EQ(Log().Count("SetStreamSource", {0, 0}), 1);
    EXPECT_EQ(Log().Count("SetIndices", {0}), 1);
    EXPECT_FALSE(DynDrawIndexed(D3DPT_TRIANGLELIST, 1, 3)) << "the released pair is not bound";
    // After the device is lost, the reset returns 0 only when no default-pool buffer is still
    // held.
    D3dTestLoseDevice(D3dDevice());
    D3dDeviceOk();
    EXPECT_EQ(D3dReset(), 0) << "the device still held a released default-pool buffer";
}

} // namespace
