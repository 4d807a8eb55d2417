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

TYPED_TEST (BlockSizeChange, KeepsTheRoomInUse)
{
    // A host that changes its block size prepares the engine again; the reflections'
    // convolution is rebuilt for the new size and must go on rendering the same room.
    TypeParam engine { typename TypeParam::Options { 3, 1 } };
    testing::internal::CaptureStdout();
    engine.initialize();
    engine.prepare (specFor<TypeParam> (48000.0, 512));
    const bool loaded = calculateAndWait (engine, defaultRoomOf<TypeParam>());
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    constexpr int length = 20'000;
    const auto before = impulseResponseOf (engine, length, 512);
    // JUCE's convolutions round this response otherwise for other block sizes, by up to about
    // 2e-4 of its peak, uniform partitions as much as non-uniform ones.
    const float tolerance = 1e-3f * before.getMagnitude (0, length);
    // The direct sound has passed by 2000 samples; a room lost would show in what follows.
    ASSERT_GT (before.getMagnitude (0, 2000, length - 2000), 10.0f * tolerance) << "the room's reflections are in the rendering";

    // Each of these asks for another head than the one before.
    for (const juce::uint32 blockSize : { 2048u, 128u })
    {
        testing::internal::CaptureStdout();
        engine.prepare (specFor<TypeParam> (48000.0, blockSize));
        testing::internal::GetCapturedStdout();
        const auto after = impulseResponseOf (engine, length, static_cast<int> (blockSize));

        for (int channel = 0; channel < TypeParam::numChannels; ++channel)
            for (int i = 0; i < length; ++i)
                ASSERT_NEAR (after.getSample (channel, i), before.getSample (channel, i), tolerance)
                    << "blocks of " << blockSize << ", channel " << channel << ", sample " << i;
    }
}

TYPED_TEST (BlockSizeChange, DuringACalculationLeavesTheReflectionsSilentUntilTheNewRoom)
{
    // The response in use is being overwritten by the workers, so the rebuilt convolution has
    // none: it must not pass its unit impulse, the dry input, on.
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

    slowImages = true;
    auto moved = defaultRoomOf<TypeParam>();
    moved.listenerX += 0.1f;
    engine.calculate (moved);
    ASSERT_TRUE (waitUntil ([&] { return engine.isCalculating(); }, 5000));
    engine.prepare (specFor<TypeParam> (48000.0, 2048));
    testing::internal::GetCapturedStdout();

    engine.directGain = 0.0f;
    const auto out = impulseResponseOf (engine, 8192, 2048);
    const bool stillCalculating = engine.isCalculating();
    slowImages = false;
    ASSERT_TRUE (stillCalculating) << "the new room arrived before the rendering could be heard";
    for (int channel = 0; channel < TypeParam::numChannels; ++channel)
        EXPECT_LT (out.getMagnitude (channel, 0, out.getNumSamples()), 1e-6f) << "channel " << channel;
}
} // namespace
