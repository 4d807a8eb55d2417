#include "EngineTestSupport.h"
#include "RoomRequest.h"

#include <gtest/gtest.h>

namespace
{
/** A 2D engine with two workers, whose calculators lower their busy flags when stopped. */
struct InterruptedCalculation : ::testing::Test
{
    static constexpr int responseLength = 16384; ///< longer than the quick response, so each measurement starts from silence

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        engine.initialize();
        engine.prepare (specFor<BoxRoomIR2D> (48000.0, 256));
        testing::internal::GetCapturedStdout();
    }

    juce::AudioBuffer<float> responseInUse() { return impulseResponseOf (engine, responseLength, 256); }

    static IrParameters2D quick() { return roomRequest2D (3.0f, 4.7f, 0.3f, 48000.0, 2); } // order 10

    /** Order 487: busy for a while, in x indices that take no time to stop at. */
    static IrParameters2D slow()
    {
        auto request = roomRequest2D (3.0f, 4.7f, 0.008f, 48000.0, 3);
        request.hfDamping = 0.01f;
        return request;
    }

    BoxRoomIR2D engine { EngineOptions { 2, 21 } };
};

::testing::AssertionResult sameResponse (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected)
{
    float peak = 0.0f;
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        peak = std::max (peak, expected.getMagnitude (channel, 0, expected.getNumSamples()));

    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            if (std::abs (actual.getSample (channel, i) - expected.getSample (channel, i)) > 1e-5f * peak)
                return ::testing::AssertionFailure() << "channel " << channel << " differs from sample " << i;
    return ::testing::AssertionSuccess();
}

TEST_F (InterruptedCalculation, PreviousCompleteReflectionsStayInUseUntilTheNewOnesArrive)
{
    ASSERT_TRUE (calculateAndWait (engine, quick()));
    // The direct sound of each request is handed over on its own, long before the reflections.
    engine.directGain = 0.0f;
    const auto complete = responseInUse();
    ASSERT_TRUE (sameResponse (responseInUse(), complete)) << "measuring leaves the response as it was";

    // A calculation is stopped part-way by a changed request, and the calculation restarts. The
    // stopped workers lower their flags, so a box hand-over that is still waiting may find them
    // all lowered over partial responses.
    engine.calculate (slow());
    ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() > 0.05f; }, 60000));
    auto moved = slow();
    moved.listenerX += 0.5f;
    engine.calculate (moved);

    int measured = 0;
    while (engine.isCalculating())
    {
        const auto inUse = responseInUse();
        // Only while workers are still busy is the new response certainly not handed over.
        if (engine.isCalculating())
        {
            EXPECT_TRUE (sameResponse (inUse, complete)) << "measurement " << measured;
            ++measured;
        }
    }
    EXPECT_GT (measured, 0) << "the restarted calculation was over before it could be heard";

    // The convolutions take the new responses while blocks flow, once their loaders have them ready.
    ASSERT_TRUE (waitUntil ([&] { return engine.getProgress() >= 1.0f; }, 60000));
    EXPECT_TRUE (waitUntil (
        [&] {
            playSilence (engine, 20);
            juce::Thread::sleep (100);
            return ! sameResponse (responseInUse(), complete);
        },
        60000))
        << "the new response arrived";
}
} // namespace
