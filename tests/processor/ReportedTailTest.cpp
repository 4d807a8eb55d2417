/*
 * Checks the tail length the processor reports to its host. It must follow the settings at once,
 * before a room is computed, stand still while updateEnabled is false, and be announced on the
 * timer tick after a change. expectedTail works out the value from the parameters through
 * ResponseLength, so a test changes settings and compares the two. The tests drive the timer by
 * hand through timerCallback, inside captureLines to keep its output out of the log.
 */
#include "EditionTypes.h"
#include "ProcessorTestSupport.h"
#include "ResponseLength.h"

#include <gtest/gtest.h>

namespace
{
// getRawParameterValue gives null for an ID the edition has no parameter for; such a setting
// counts as 0.
template <class Processor>
float valueOr0 (Processor& processor, const char* id)
{
    const auto* value = processor.apvts.getRawParameterValue (id);
    return value != nullptr ? value->load() : 0.0f;
}

/** Seconds of the longest response the engines make of the processor's current settings. */
template <class Edition>
double expectedTail (EditionProcessor<Edition>& processor, double sampleRate)
{
    // Editions whose encoder uses HRTFs take a kernel whose taps depend on the rate, and a fixed
    // spread; the others take a fixed kernel and "Diffusion" as the spread.
    constexpr bool microphones = EditionProcessor<Edition>::Engine::Encoder::usesHrtf;
    const int taps = microphones ? ResponseLength::microphoneKernelTaps (sampleRate) : ResponseLength::ambisonicKernelTaps;
    const double spread = microphones ? ResponseLength::microphoneSpreadSeconds : valueOr0 (processor, "Diffusion");
    return ResponseLength::longest (valueOr0 (processor, "Room Size X"), valueOr0 (processor, "Room Size Y"),
                                    valueOr0 (processor, "Room Size Z"), valueOr0 (processor, "Damping"), sampleRate, taps, spread)
         / sampleRate;
}

template <class Processor>
void setRoom (Processor& processor, float size)
{
    // setParameter uses the parameter it finds without a check, so IDs an edition lacks are left
    // out here.
    for (const auto* id : { "Room Size X", "Room Size Y", "Room Size Z" })
        if (processor.apvts.getParameter (id) != nullptr)
            setParameter (processor, id, size);
}

/** Counts what the processor tells its host. */
struct HostNotices : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        ++changes;
        // The tests read a changed tail from this flag; other notices count in `changes` only.
        latencyChanges += details.latencyChanged ? 1 : 0;
    }

    int changes = 0;
    int latencyChanges = 0;
};

template <class Edition>
class ReportedTail : public ::testing::Test {};

TYPED_TEST_SUITE (ReportedTail, EditionTypes, EditionName);

TYPED_TEST (ReportedTail, IsTheLongestResponseOfTheSettingsFromCreationOn)
{
    EditionProcessor<TypeParam> processor;
    // Before preparation the rate is not known; hosts start at 44100 Hz.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 44100.0));
    EXPECT_GT (processor.getTailLengthSeconds(), 0.1);

    prepareQuietly (processor, 48000.0, 512);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 48000.0)) << "at the prepared rate";

    const double defaults = processor.getTailLengthSeconds();
    setRoom (processor, 10.0f);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 48000.0)) << "a larger room, before it is computed";
    // In a room of 3 x 4.7 x 2.5 m the diagonal grows from about 6.1 m to 17.3 m, some 2.8 times.
    // Kernel and spread do not grow with the room, so a little less than that is left, still above
    // 2.
    EXPECT_GT (processor.getTailLengthSeconds(), 2.0 * defaults);

    setRoom (processor, 1.0f);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 48000.0)) << "a smaller room";
    EXPECT_LT (processor.getTailLengthSeconds(), defaults);

    // Walls that keep no reflection leave the direct sound, the longer of the two responses.
    setParameter (processor, "Damping", 0.99f);
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 48000.0)) << "no reflections";
}

TYPED_TEST (ReportedTail, StandsWhileUpdatesAreHeldBack)
{
    EditionProcessor<TypeParam> processor;
    prepareQuietly (processor, 48000.0, 512);
    captureLines ([&] { processor.timerCallback(); });
    const double computed = processor.getTailLengthSeconds();

    // While the user drags, the engines keep the room they have.
    processor.updateEnabled = false;
    setRoom (processor, 10.0f);
    EXPECT_EQ (processor.getTailLengthSeconds(), computed);
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (processor.getTailLengthSeconds(), computed);

    processor.updateEnabled = true;
    // No tick comes in between: the room held back counts as soon as the flag is set again.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), expectedTail (processor, 48000.0));
}

TYPED_TEST (ReportedTail, HostIsToldWhenItChanges)
{
    EditionProcessor<TypeParam> processor;
    HostNotices notices;
    processor.addListener (&notices);
    prepareQuietly (processor, 48000.0, 512);
    captureLines ([&] { processor.timerCallback(); });
    // Preparation and the first tick may notify too, so later counts are measured from here.
    const int afterPreparation = notices.latencyChanges;

    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (notices.latencyChanges, afterPreparation) << "nothing changed";

    setRoom (processor, 8.0f);
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (notices.latencyChanges, afterPreparation + 1);
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (notices.latencyChanges, afterPreparation + 1) << "told once";

    processor.updateEnabled = false;
    setRoom (processor, 2.0f);
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (notices.latencyChanges, afterPreparation + 1) << "held back, the tail stands";

    processor.updateEnabled = true;
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_EQ (notices.latencyChanges, afterPreparation + 2);
    // Being declared later, notices is destroyed before the processor, so it has to leave the
    // listener list first.
    processor.removeListener (&notices);
}

TEST (ReportedTail, OfTheBaseEditionsDefaultRoom)
{
    // 3 x 4.7 x 2.5 m, "Damping" 0.25: 14 diagonals, a 128-tap kernel and 1 ms at 44100 Hz.
    EditionProcessor<Stereo3dEdition> processor;
    // The diagonal is about 6.1106 m, so 14 of them take 85.549 m / 340 m/s = 0.25161 s, or
    // 11096.2 samples. With 128 taps and 44.1 samples for the millisecond that makes 11268.3, and
    // the next whole sample is 11269, about 0.2555 s.
    EXPECT_DOUBLE_EQ (processor.getTailLengthSeconds(), 11269.0 / 44100.0);
}
} // namespace
