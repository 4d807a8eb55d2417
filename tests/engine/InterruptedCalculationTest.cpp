#include "EngineTestSupport.h"
#include "RoomRequest.h"

#include <gtest/gtest.h>

namespace
{
/** Per engine variant: a quick request and one that takes a while with two workers. */
struct Base3D
{
    using Engine = BoxRoomIR;
    static IrParameters quick() { return defaultRequest (48000.0, 2); }
    static IrParameters slow()
    {
        auto request = defaultRequest (48000.0, 3);
        request.damping = 0.07f; // order 53
        return request;
    }
};

struct Planar
{
    using Engine = BoxRoomIR2D;
    static IrParameters2D quick() { return roomRequest2D (3.0f, 4.7f, 0.3f, 48000.0, 2); }
    static IrParameters2D slow()
    {
        auto request = roomRequest2D (3.0f, 4.7f, 0.008f, 48000.0, 3); // order 487
        request.hfDamping = 0.01f;
        return request;
    }
};

struct Ambisonic
{
    using Engine = AmbisonicBoxRoomIR;
    static IrParameters quick() { return defaultAmbisonicRequest (48000.0); }
    static IrParameters slow() { return ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.04f, 48000.0); } // order 95
};

struct VariantName
{
    template <typename Variant>
    static std::string GetName (int)
    {
        if constexpr (std::is_same_v<Variant, Base3D>)
            return "Base3D";
        else if constexpr (std::is_same_v<Variant, Planar>)
            return "Planar";
        else
            return "Ambisonic";
    }
};

template <typename Variant>
class InterruptedCalculation : public ::testing::Test
{
protected:
    using Engine = typename Variant::Engine;
    static constexpr int responseLength = 16384; ///< longer than the quick responses, so each measurement starts from silence

    void SetUp() override
    {
        testing::internal::CaptureStdout();
        engine.initialize();
        engine.prepare (specFor<Engine> (48000.0, 256));
        testing::internal::GetCapturedStdout();
    }

    juce::AudioBuffer<float> responseInUse() { return impulseResponseOf (engine, responseLength, 256); }

    Engine engine { EngineOptions { 3, 21 } };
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

using Variants = ::testing::Types<Base3D, Planar, Ambisonic>;
TYPED_TEST_SUITE (InterruptedCalculation, Variants, VariantName);

TYPED_TEST (InterruptedCalculation, PreviousCompleteReflectionsStayInUseUntilTheNewOnesArrive)
{
    auto& calculating = this->engine;
    ASSERT_TRUE (calculateAndWait (calculating, TypeParam::quick()));
    // The direct sound of each request is handed over on its own, long before the reflections.
    calculating.directGain = 0.0f;
    const auto complete = this->responseInUse();
    ASSERT_TRUE (sameResponse (this->responseInUse(), complete)) << "measuring leaves the response as it was";

    // A calculation is stopped part-way by a changed request, and the calculation restarts.
    calculating.calculate (TypeParam::slow());
    ASSERT_TRUE (waitUntil ([&] { return calculating.getProgress() > 0.05f; }, 60000));
    auto moved = TypeParam::slow();
    moved.listenerX += 0.5f;
    calculating.calculate (moved);

    int measured = 0;
    while (calculating.isCalculating())
    {
        const auto inUse = this->responseInUse();
        // Only while workers are still busy is the new response certainly not handed over.
        if (calculating.isCalculating())
        {
            EXPECT_TRUE (sameResponse (inUse, complete)) << "measurement " << measured;
            ++measured;
        }
    }
    EXPECT_GT (measured, 0) << "the restarted calculation was over before it could be heard";

    // JUCE's loader builds the new response while blocks flow; a long one takes a while on a
    // loaded machine.
    ASSERT_TRUE (waitUntil ([&] { return calculating.getProgress() >= 1.0f; }, 60000));
    EXPECT_TRUE (waitUntil ([&] { return ! sameResponse (this->responseInUse(), complete); }, 60000)) << "the new response arrived";
}
} // namespace
