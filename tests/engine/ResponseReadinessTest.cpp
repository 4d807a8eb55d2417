#include "EngineVariants.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
template <typename Variant>
class ResponseReadiness : public ::testing::Test
{
protected:
    using Engine = typename Variant::Engine;
};

using Variants = ::testing::Types<Base3DEngine, PlanarEngine, AmbisonicEngine>;
TYPED_TEST_SUITE (ResponseReadiness, Variants, EngineVariantName);

TYPED_TEST (ResponseReadiness, SilentUntilTheFirstResponseIsInUseAndNeverADryCopy)
{
    typename TestFixture::Engine engine { EngineOptions { 3, 5 } };
    prepareQuietly (engine, 48000.0);

    const auto unrequested = impulseResponseOf (engine, 4096, 256);
    EXPECT_EQ (peakBetween (unrequested, 0, 4096), 0.0f) << "an engine without a room renders silence";

    const auto request = TypeParam::quick (48000.0);
    calculateQuietly (engine, request);

    // Each rendering is long enough for the room and the high-pass to die away before the
    // next. A pause between them lets JUCE's loader build a collected response, so that the
    // convolution mostly switches to it in the block that carries the impulse. Until a
    // response is in use its path is silent; the input never comes through before the direct
    // sound arrives, neither before the switch nor during it.
    const int beforeDirect = travelSamples (request) / 2;
    int silent = 0, withRoom = 0;
    const auto end = juce::Time::getMillisecondCounter() + 60000u;
    while (withRoom < 3 && juce::Time::getMillisecondCounter() < end)
    {
        const auto out = impulseResponseOf (engine, 16384, 256);
        const float peak = peakBetween (out, 0, out.getNumSamples());
        ASSERT_LT (peakBetween (out, 0, beforeDirect), 1e-3f) << "after " << silent << " silent renderings";
        if (peak == 0.0f)
            ++silent;
        else if (engine.getProgress() >= 1.0f)
            ++withRoom;
        juce::Thread::sleep (50);
    }
    EXPECT_EQ (withRoom, 3) << "the room arrived";
}

TYPED_TEST (ResponseReadiness, ARequestIsNewWhenCalculateWouldActOnIt)
{
    typename TestFixture::Engine engine { EngineOptions { 2, 5 } };
    const auto request = TypeParam::quick (48000.0);
    EXPECT_FALSE (engine.isNewRequest (request)) << "an unprepared engine takes no request";

    prepareQuietly (engine, 48000.0);
    EXPECT_TRUE (engine.isNewRequest (request));
    calculateQuietly (engine, request);
    EXPECT_FALSE (engine.isNewRequest (request));

    auto moved = request;
    moved.listenerX += 0.1f;
    EXPECT_TRUE (engine.isNewRequest (moved));

    // A turned head restarts the microphone variants and turns the Ambisonic rendering.
    auto turned = request;
    turned.listenerOrientation += 30.0f;
    EXPECT_TRUE (engine.isNewRequest (turned));
    calculateQuietly (engine, turned);
    EXPECT_FALSE (engine.isNewRequest (turned));
}

/** Samples from the start to where the direct sound first reaches a tenth of its peak. */
int directOnset (const juce::AudioBuffer<float>& direct)
{
    const float peak = peakBetween (direct, 0, direct.getNumSamples());
    int onset = 0;
    while (peakBetween (direct, onset, onset + 1) < 0.1f * peak)
        ++onset;
    return onset;
}

TYPED_TEST (ResponseReadiness, ResponseRenderedBeforeARepreparationAtAnotherRateIsResampled)
{
    // The calculators wait at their first image until the engine has been prepared anew: the
    // room they render at the old rate is heard at the new rate's speed, not dropped.
    juce::WaitableEvent prepared (true);
    typename TestFixture::Engine engine { EngineOptions { 3, 5, [&prepared] { prepared.wait (-1); } } };
    prepareQuietly (engine, 48000.0);
    calculateQuietly (engine, TypeParam::quick (48000.0));
    prepareQuietly (engine, 44100.0);
    prepared.signal();

    engine.completePendingResponses();
    EXPECT_TRUE (engine.isBoxIrLoaded()) << "the responses were handed over";
    engine.reflectionsGain = 0.0f;
    const auto resampled = impulseResponseOf (engine, 16384, 256);
    ASSERT_GT (peakBetween (resampled, 0, 16384), 0.0f) << "the room is heard";

    // The request at the new rate brings the same room computed at that rate.
    const auto request = TypeParam::quick (44100.0);
    calculateQuietly (engine, request);
    engine.completePendingResponses();
    const auto direct = impulseResponseOf (engine, 16384, 256);

    // Each calculation draws the direct sound's delay within a millisecond of its own.
    for (const auto* rendering : { &resampled, &direct })
    {
        const int onset = directOnset (*rendering);
        EXPECT_GE (onset, travelSamples (request) - 1);
        EXPECT_LE (onset, travelSamples (request) + 10 + static_cast<int> (0.001 * 44100.0) + 2);
    }
    const auto energy = [] (const juce::AudioBuffer<float>& audio) {
        double sum = 0.0;
        for (int channel = 0; channel < audio.getNumChannels(); ++channel)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                sum += audio.getSample (channel, i) * audio.getSample (channel, i);
        return sum;
    };
    EXPECT_NEAR (10.0 * std::log10 (energy (resampled) / energy (direct)), 0.0, 1.0) << "dB between the resampled and the new room";
}
TYPED_TEST (ResponseReadiness, ARecalculationThatLeavesAPathAloneKeepsItsResponse)
{
    // Other walls leave the direct sound as it was. Switching its path to the same response
    // again would cross-fade from the sound it renders to a response without its history: a
    // dip in the direct sound, for nothing.
    typename TestFixture::Engine engine { EngineOptions { 3, 5 } };
    prepareQuietly (engine, 48000.0);
    auto request = TypeParam::quick (48000.0);
    testing::internal::CaptureStdout();
    ASSERT_TRUE (calculateAndWait (engine, request));
    engine.reflectionsGain = 0.0f;
    const auto before = impulseResponseOf (engine, 4096, 512);

    request.damping += 0.1f;
    ASSERT_TRUE (calculateAndWait (engine, request));
    testing::internal::GetCapturedStdout();
    const auto after = impulseResponseOf (engine, 4096, 512);

    const float peak = peakBetween (before, 0, 4096);
    ASSERT_GT (peak, 0.0f);
    for (int channel = 0; channel < before.getNumChannels(); ++channel)
        for (int i = 0; i < 4096; ++i)
            ASSERT_NEAR (after.getSample (channel, i), before.getSample (channel, i), 1e-5f * peak) << "channel " << channel << ", sample " << i;
}

} // namespace
