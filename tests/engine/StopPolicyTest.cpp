#include "EngineTestSupport.h"
#include "RoomRequest.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace
{
/** A calculator of each engine variant, on a request with enough x indices, each long enough,
    to be stopped mid-slice; one x index stays short enough under ThreadSanitizer for the stop's
    time-out. */
struct Base3D
{
    using Calculator = IrBoxCalculator;
    static constexpr bool lowersBusyOnStop = false;
    static IrParameters request() { return roomRequest (10.0f, 10.0f, 10.0f, 0.08f, 48000.0, 3); }
    static void configure (Calculator& calculator) { calculator.setHrtf (139, 48000.0f); }
};

struct Planar
{
    using Calculator = IrBoxCalculator2D;
    static constexpr bool lowersBusyOnStop = true;
    static IrParameters2D request() { return roomRequest2D (10.0f, 10.0f, 0.005f, 96000.0, 3); }
    static void configure (Calculator& calculator) { calculator.setHrtf (279, 96000.0f); }
};

struct Ambisonic
{
    using Calculator = AmbisonicIrBoxCalculator;
    static constexpr bool lowersBusyOnStop = false;
    static IrParameters request() { return ambisonicRoomRequest (10.0f, 10.0f, 10.0f, 0.08f, 48000.0); }
    static void configure (Calculator&) {}
};

template <typename Variant>
class StopPolicy : public ::testing::Test
{
protected:
    using Calculator = typename Variant::Calculator;
    static constexpr size_t numPairs = Calculator::numPairs;

    /** Wires the calculator for a whole lattice of the variant's request. */
    void SetUp() override
    {
        auto request = Variant::request();
        request.hfDamping = 0.01f; // keeps the far images of the first x indices audible
        const int order = LatticePlan::reflectionOrder (request.damping);
        calculator.setParameters (request);
        calculator.setLattice (order, 1 - order, order);
        calculator.setIrLength (LatticePlan::responseLength (LatticePlan::roomDiagonal (geometryOf (request)), order + 1,
                                                             request.sampleRate, 279, 0.01));
        std::apply ([&] (auto&... buffer) { calculator.setIrBuffer (&buffer...); }, buffers);
        calculator.setBusyFlag (&busy);
        calculator.setFinishedFlag (&finished);
        Variant::configure (calculator);
    }

    bool buffersSilent() const
    {
        for (const auto& buffer : buffers)
            for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
                if (buffer.getMagnitude (channel, 0, buffer.getNumSamples()) != 0.0f)
                    return false;
        return true;
    }

    Calculator calculator;
    std::array<juce::AudioBuffer<float>, numPairs> buffers;
    std::atomic<bool> busy { false };
    std::atomic<bool> finished { true };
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

using Variants = ::testing::Types<Base3D, Planar, Ambisonic>;
TYPED_TEST_SUITE (StopPolicy, Variants, VariantName);

TYPED_TEST (StopPolicy, StopMidSliceEndsAtTheNextXIndexWithoutDone)
{
    testing::internal::CaptureStdout();
    this->busy = true;
    this->calculator.startThread();
    // Watched without sleeping: on a loaded machine a sleep can outlast half the slice.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds (60);
    while (this->calculator.getProgress() == 0.0f && std::chrono::steady_clock::now() < giveUp)
        std::this_thread::yield();
    ASSERT_GT (this->calculator.getProgress(), 0.0f);
    EXPECT_TRUE (this->calculator.stopThread (10000));
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ (printed, "") << "no Done for a slice cut short";
    EXPECT_EQ (this->busy.load(), ! TypeParam::lowersBusyOnStop);
    EXPECT_FALSE (this->finished.load());
    EXPECT_LT (this->calculator.getProgress(), 0.5f);
    EXPECT_FALSE (this->buffersSilent()) << "the images of the x indices done stay in the buffers";
}

TYPED_TEST (StopPolicy, StopPendingAtTheStartLeavesTheBuffersSilent)
{
    this->calculator.signalThreadShouldExit();
    testing::internal::CaptureStdout();
    this->calculator.run();
    const auto printed = testing::internal::GetCapturedStdout();

    // The 2D editions' calculator ends at once with its flag lowered and says Done; the 3D ones
    // stop at their first x index with the flag still raised.
    EXPECT_EQ (printed, TypeParam::lowersBusyOnStop ? "Done\n" : "");
    EXPECT_EQ (this->busy.load(), ! TypeParam::lowersBusyOnStop);
    EXPECT_FALSE (this->finished.load());
    EXPECT_EQ (this->calculator.getProgress(), 0.0f);
    EXPECT_TRUE (this->buffersSilent());
    for (const auto& buffer : this->buffers)
        EXPECT_EQ (buffer.getNumChannels(), 2);
}

TYPED_TEST (StopPolicy, FinishedRunLowersItsFlagRecordsItAndSaysDone)
{
    this->calculator.setLattice (1, 0, 1);
    this->calculator.setIncludeDirect (true);
    testing::internal::CaptureStdout();
    this->calculator.run();
    EXPECT_EQ (testing::internal::GetCapturedStdout(), "Done\n");
    EXPECT_FALSE (this->busy.load());
    EXPECT_TRUE (this->finished.load());
    EXPECT_FALSE (this->buffersSilent());
}
} // namespace
