// The audio path must never allocate. Global operator new and delete are replaced for
// the whole test program by versions that still allocate but count while a block runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "dsp_rig.h"

namespace {

// Seen by every thread of the program, so an allocation on any of them counts while this is on.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};

// Shared by all four forms of new. malloc(0) may return null, which new would take for a failure,
// so a size of 0 asks for 1 byte.
void* allocate(std::size_t size) {
    if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// Out of line, so that the compiler does not pair an inlined free() with operator new.
[[gnu::noinline]] void release(void* p) noexcept { std::free(p); }

}  // namespace

void* operator new(std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = allocate(size)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand a null from malloc to the caller; the plain ones above turn it into
// bad_alloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
// Every delete must end in free, because every new above took its memory from malloc. The sized
// forms ignore the size.
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace korven::dsptest {
namespace {

// Backs up the test below: if the replaced operators were not in use, its count of 0 would prove
// nothing. The exchange also puts the count back to 0.
TEST(DspAllocation, CounterSeesAllocations) {
    counting = true;
    auto* probe = new std::vector<float>(16);
    counting = false;
    delete probe;
    EXPECT_GE(allocations.exchange(0), 1);
}

TEST(DspAllocation, NoBlockAllocatesInAnyMode) {
    // One parameter is swept at a time over fixed values of the others: 3 + 3 + 4 + 4 = 14
    // settings, each with a new rig.
    struct Setting { int index; std::vector<float> values; };
    const Setting sweep[] = {
        {kMode, {0.0f, 0.5f, 1.0f}},   {kListen, {0.0f, 0.5f, 1.0f}},     {kFocus, {0.0f, 0.34f, 0.67f, 1.0f}},
        {kChar, {0.0f, 0.34f, 0.67f, 1.0f}},
    };
    const Stereo music{drums(2048, 700, 1), drums(2048, 1100, 2)};
    const Stereo silence{Samples(512, 0.0f), Samples(512, 0.0f)};
    Stereo out{Samples(2048), Samples(2048)};
    Stereo inPlace = music;
    long blocks = 0;
    allocations = 0;
    for (const Setting& s : sweep) {
        for (float value : s.values) {
            EngineRig rig;
            rig.set(kTrans, 0.9f);
            rig.set(kSustain, 0.2f);
            rig.set(kDrive, 0.5f);
            rig.set(kWidth, 0.75f);
            rig.set(kDryWet, 0.7f);
            rig.set(kAutoLink, 1.0f);
            rig.set(s.index, value);
            float* in[2] = {const_cast<float*>(music.left.data()), const_cast<float*>(music.right.data())};
            float* mono[2] = {const_cast<float*>(music.left.data()), nullptr};
            float* quiet[2] = {const_cast<float*>(silence.left.data()), const_cast<float*>(silence.right.data())};
            float* outputs[2] = {out.left.data(), out.right.data()};
            float* monoOut[2] = {out.left.data(), nullptr};
            float* channels[2] = {inPlace.left.data(), inPlace.right.data()};

            // The rig, the signals and the pointer arrays are all made before this line, so only
            // the engine's own work is counted.
            counting = true;
            dsp::processBlock(rig.state, rig.params, false, in, outputs, 2048);
            dsp::processBlock(rig.state, rig.params, false, mono, monoOut, 2048);
            // Input and output are the same buffers here, and inPlace is not refilled between
            // settings.
            dsp::processBlock(rig.state, rig.params, false, channels, channels, 2048);
            dsp::processBlock(rig.state, rig.params, false, nullptr, outputs, 512);
            // 52 blocks of 512 are 26624 silent frames, about 0.6 s at 44100, enough to put the
            // engine to sleep.
            for (int k = 0; k < 52; ++k) dsp::processBlock(rig.state, rig.params, false, quiet, outputs, 512);
            dsp::processBlock(rig.state, rig.params, true, in, outputs, 2048);
            // A plain store, since counting is still on and nothing but processBlock should be
            // measured.
            rig.params[kBypass].store(1.0f);
            dsp::processBlock(rig.state, rig.params, false, in, outputs, 2048);
            counting = false;
            // 4 blocks before the silent loop, 52 in it and 2 after it.
            blocks += 58;
            // Read after the last two calls, which carry loud input, so they must leave the engine
            // asleep too.
            EXPECT_TRUE(rig.asleep());  // the sleeping path was taken too
        }
    }
    EXPECT_EQ(allocations.load(), 0) << "over " << blocks << " blocks";
}

}  // namespace
}  // namespace korven::dsptest
