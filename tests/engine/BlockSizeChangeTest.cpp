#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>

namespace
{
/** Per engine: the default room of its editions. */
template <typename Engine>
typename Engine::Request defaultRoomOf();

template <>
IrParameters defaultRoomOf<BoxRoomIR>() { return defaultRequest (48000.0, 3); }

template <>
IrParameters2D defaultRoomOf<BoxRoomIR2D>() { return defaultRequest2D (48000.0, 3); }

template <>
IrParameters defaultRoomOf<AmbisonicBoxRoomIR>() { return defaultAmbisonicRequest (48000.0); }

struct EngineName
{
    template <typename Engine>
    static std::string GetName (int)
    {
        if (std::is_same_v<Engine, BoxRoomIR>)
            return "BoxRoomIR";
        return std::is_same_v<Engine, BoxRoomIR2D> ? "BoxRoomIR2D" : "AmbisonicBoxRoomIR";
    }
};

template <typename Engine>
class BlockSizeChange : public ::testing::Test {};

using Engines = ::testing::Types<BoxRoomIR, BoxRoomIR2D, AmbisonicBoxRoomIR>;
TYPED_TEST_SUITE (BlockSizeChange, Engines, EngineName);

/** Whether two renderings of the room agree: JUCE's convolutions round a response otherwise
    for other block sizes, by up to about 2e-4 of its peak. */
template <typename Engine>
::testing::AssertionResult sameRoom (const juce::AudioBuffer<float>& after, const juce::AudioBuffer<float>& before)
{
    const float tolerance = 1e-3f * before.getMagnitude (0, before.getNumSamples());
    for (int channel = 0; channel < Engine::numChannels; ++channel)
        for (int i = 0; i < before.getNumSamples(); ++i)
            if (std::abs (after.getSample (channel, i) - before.getSample (channel, i)) > tolerance)
                return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": " << after.getSample (channel, i)
                                                     << " against " << before.getSample (channel, i);
    return ::testing::AssertionSuccess();
}

TYPED_TEST (BlockSizeChange, KeepsTheRoomInUse)
{
    // A host that changes its block size prepares the engine again; the heads are cut anew
    // for the new size and the room in use must go on rendering.
    TypeParam engine { typename TypeParam::Options { 3, 1 } };
    testing::internal::CaptureStdout();
    engine.initialize();
    engine.prepare (specFor<TypeParam> (48000.0, 512));
    const bool loaded = calculateAndWait (engine, defaultRoomOf<TypeParam>());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    constexpr int length = 20'000;
    const auto before = impulseResponseOf (engine, length, 512);
    // The direct sound has passed by 2000 samples; a room lost would show in what follows.
    ASSERT_GT (before.getMagnitude (0, 2000, length - 2000), 0.01f * before.getMagnitude (0, length)) << "the room's reflections are in the rendering";

    // The first asks for a longer head, the second for the shortest again.
    for (const juce::uint32 blockSize : { 4096u, 128u })
    {
        testing::internal::CaptureStdout();
        engine.prepare (specFor<TypeParam> (48000.0, blockSize));
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE (sameRoom<TypeParam> (impulseResponseOf (engine, length, static_cast<int> (blockSize)), before)) << "blocks of " << blockSize;
    }
}

TYPED_TEST (BlockSizeChange, DuringACalculationKeepsTheRoomInUse)
{
    // The workers are overwriting their buffers, but the response in use is a copy of its own:
    // the room stays until the new one arrives.
    std::atomic<bool> slowImages { false };
    TypeParam engine { typename TypeParam::Options { 3, 1, [&slowImages] {
                                                        if (slowImages)
                                                            juce::Thread::sleep (1);
                                                    } } };
    testing::internal::CaptureStdout();
    engine.initialize();
    engine.prepare (specFor<TypeParam> (48000.0, 512));
    const bool loaded = calculateAndWait (engine, defaultRoomOf<TypeParam>());
    ASSERT_TRUE (loaded);
    constexpr int length = 20'000;
    const auto before = impulseResponseOf (engine, length, 512);

    // Only the reflections change: the direct sound, computed apart and quickly, may arrive
    // while the reflections are still being calculated.
    slowImages = true;
    auto deader = defaultRoomOf<TypeParam>();
    deader.damping += 0.1f;
    engine.calculate (deader);
    ASSERT_TRUE (waitUntil ([&] { return engine.isCalculating(); }, 5000));
    engine.prepare (specFor<TypeParam> (48000.0, 4096));
    testing::internal::GetCapturedStdout();

    const auto after = impulseResponseOf (engine, length, 4096);
    const bool stillCalculating = engine.isCalculating();
    slowImages = false;
    ASSERT_TRUE (stillCalculating) << "the new room arrived before the rendering could be heard";
    EXPECT_TRUE (sameRoom<TypeParam> (after, before));
}
} // namespace
