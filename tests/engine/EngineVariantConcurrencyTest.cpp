/*
 * Runs the same three concurrency tests against the 2D and the Ambisonic engine. Planar and
 * Ambisonic supply the engine type, its requests and the restart lines to expect, and the typed
 * fixture adds quiet preparation and captured requests, so the test bodies name no edition. Each
 * test prepares its engine before the first request, then restarts it, destroys it or plays audio
 * through it while calculations run.
 */
#include "EngineTestSupport.h"
#include "RoomRequest.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace
{
using Lines = std::vector<std::string>;

/** Per edition engine: requests that keep its workers busy for a while, light ones, and what
    its restarts write. Under ThreadSanitizer one x index of the busy requests still takes well
    below the one second a worker is given to stop. */
struct Planar
{
    using Engine = BoxRoomIR2D;
    static inline const Lines pairNames { "" };
    // Empty, so isOneRestart expects no line between the stop lines and the start lines.
    static std::string orderLine (const IrParameters2D&) { return {}; }

    static IrParameters2D request (float damping, int variant)
    {
        auto request = roomRequest2D (3.0f, 4.7f, damping, 48000.0, variant % 4);
        // Variants 0 to 9 put the listener at 0.5 to 3.2 m, inside the 4.7 m side, so successive
        // requests differ.
        request.listenerY = 0.5f + 0.3f * static_cast<float> (variant);
        return request;
    }

    static IrParameters2D busy (int variant) { return request (0.02f, variant); }  // order 193
    static IrParameters2D light (int variant) { return request (0.2f, variant); }  // order 17
    /** Order 780 at 96 kHz: still calculating after the longest delay below. */
    static IrParameters2D heavy() { return roomRequest2D (10.0f, 10.0f, 0.005f, 96000.0, 3); }
};

struct Ambisonic
{
    using Engine = AmbisonicBoxRoomIR;
    static inline const Lines pairNames { "WY", "ZX" };
    static std::string orderLine (const IrParameters& request)
    {
        // The order comes from the engine's own plan, so the expected text follows the damping:
        // 0.2 gives order 17 and thus "n = 17".
        return "n = " + std::to_string (LatticePlan::reflectionOrder (request.damping));
    }

    static IrParameters request (float damping, int variant)
    {
        auto request = ambisonicRoomRequest (3.0f, 4.7f, 2.5f, damping, 48000.0);
        request.listenerY = 0.5f + 0.3f * static_cast<float> (variant);
        // Turns the head by 45 degrees per variant, from -170 for variant 0 to 145 for variant 7,
        // the last one the audio test sends.
        request.listenerOrientation = -170.0f + 45.0f * static_cast<float> (variant);
        return request;
    }

    static IrParameters busy (int variant) { return request (0.2f, variant); }  // order 17
    static IrParameters light (int variant) { return request (0.4f, variant); } // order 7
    static IrParameters heavy() { return request (0.05f, 0); }                  // order 76
};

// GoogleTest calls GetName for each type and puts the result into the test names in place of an
// index. Any type other than Planar is labelled Ambisonic, so a further edition needs a branch of
// its own.
struct VariantName
{
    template <typename Variant>
    static std::string GetName (int)
    {
        return std::is_same_v<Variant, Planar> ? "Planar" : "Ambisonic";
    }
};

template <typename Variant>
class VariantConcurrency : public ::testing::Test
{
protected:
    using Engine = typename Variant::Engine;

    static void prepareQuietly (Engine& engine)
    {
        testing::internal::CaptureStdout();
        engine.initialize();
        engine.prepare (specFor<Engine> (48000.0, 256));
        testing::internal::GetCapturedStdout();
    }

    static Lines calculateCapturing (Engine& engine, const typename Engine::Request& request)
    {
        testing::internal::CaptureStdout();
        engine.calculate (request);
        return withoutDoneLines (splitLines (testing::internal::GetCapturedStdout()));
    }
};

using Variants = ::testing::Types<Planar, Ambisonic>;
// Has to stand before the first TYPED_TEST, which is instantiated once for each listed type.
TYPED_TEST_SUITE (VariantConcurrency, Variants, VariantName);

TYPED_TEST (VariantConcurrency, RequestsArrivingWhileWorkersRunRestartThemInOrder)
{
    typename TypeParam::Engine engine (EngineOptions { 4, 5 });
    // The test class is a template derived from the fixture, so inherited helpers are found only
    // through this->.
    this->prepareQuietly (engine);
    // Read after preparation and passed to isOneRestart, so the expected start lines follow the
    // engine's own count instead of a fixed number.
    const int workers = engine.getNumThreads();

    for (int i = 0; i < 10; ++i)
    {
        const auto request = TypeParam::busy (i);
        EXPECT_TRUE (isOneRestart (this->calculateCapturing (engine, request), workers, TypeParam::pairNames,
                                   TypeParam::orderLine (request)))
            << "request " << i;
        // Waits from 0 to 90 ms, so that later requests interrupt calculations that have got
        // further.
        juce::Thread::sleep (i * 10);
    }

    const auto light = TypeParam::light (1);
    testing::internal::CaptureStdout();
    const bool loaded = calculateAndWait (engine, light, 60000);
    testing::internal::GetCapturedStdout();
    ASSERT_TRUE (loaded);

    const auto out = impulseResponseOf (engine, 20000, 256);
    EXPECT_TRUE (allFinite (out));
    EXPECT_GT (out.getMagnitude (0, 20000), 0.0f);
}

TYPED_TEST (VariantConcurrency, DestructionWhileCalculatingStopsEveryThreadFirst)
{
    for (int delayMs : { 0, 5, 50 })
    {
        auto engine = std::make_unique<typename TypeParam::Engine> (EngineOptions { 3, delayMs });
        this->prepareQuietly (*engine);
        this->calculateCapturing (*engine, TypeParam::heavy());
        juce::Thread::sleep (delayMs);
        // Without this check the test could pass on an engine that had already finished, and
        // destruction would have nothing to stop.
        EXPECT_TRUE (engine->isCalculating()) << "destroyed mid-calculation after " << delayMs << " ms";
        engine.reset();
    }
}

TYPED_TEST (VariantConcurrency, AudioKeepsFlowingWhileResponsesAndTheHeadChange)
{
    typename TypeParam::Engine engine (EngineOptions { 3, 8 });
    this->prepareQuietly (engine);

    std::atomic<bool> stop { false };
    std::atomic<bool> finite { true };
    std::thread audio ([&] {
        // Channel count and block length match what specFor gave to prepare.
        juce::AudioBuffer<float> block (TypeParam::Engine::numChannels, 256);
        juce::Random noise (3);
        while (! stop)
        {
            for (int i = 0; i < 256; ++i)
            {
                // One value per sample position goes to all channels, whatever their number, so
                // they carry the same signal.
                const float sample = noise.nextFloat() - 0.5f;
                for (int channel = 0; channel < block.getNumChannels(); ++channel)
                    block.setSample (channel, i, sample);
            }
            engine.process (block);
            for (int channel = 0; channel < block.getNumChannels(); ++channel)
                if (! std::isfinite (block.getMagnitude (channel, 0, 256)))
                    finite = false;
        }
    });

    for (int i = 0; i < 8; ++i)
    {
        this->calculateCapturing (engine, TypeParam::light (i));
        juce::Thread::sleep (150);
    }
    ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 60000));
    // Longer than one 200 ms poll of the hand-overs, so audio still flows while the last direct
    // responses are handed over.
    juce::Thread::sleep (300);

    // Must come before join, since the audio loop ends only when it sees this flag.
    stop = true;
    audio.join();
    EXPECT_TRUE (finite.load());
}
} // namespace
