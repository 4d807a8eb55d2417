/*
 * Drives the four-channel processor from its declared buses and parameters through requests,
 * printed lines and rendered audio to saved state. Most cases start from a bare processor:
 * prepareQuietly gives it a sample rate, timerCallback passes requests to the engines roomIRL and
 * roomIRR, and tickAndWaitForResponses has to succeed before rendered sound means anything.
 * Printed lines are the evidence of engine work, so captureLines wraps the calls and their output
 * is compared with expected text; rewording an engine's message breaks these cases. Audio checks
 * share one fixture that does the slow computation first.
 */
#include "ProcessorTestSupport.h"

#include "editions/ambisonic/AmbisonicEdition.h"

#include <gtest/gtest.h>

// What the Ambisonic edition's processor does differently: four channels out, "Diffusion" for
// the stereo width and no microphone model, silent requests, its own preparation line.

namespace
{
using AmbisonicProcessor = EditionProcessor<AmbisonicEdition>;
using Lines = std::vector<std::string>;

/** The output channels, whatever the host calls them. */
enum Channel
{
    // The position of each name is its index in the output buffer, and the names go straight into
    // getSample and energy. Reordering them would make the directional checks read the wrong
    // channels.
    w,
    y,
    z,
    x
};

// Takes a copy, so the caller's lines stay as they were. Dropping every line equal to "Done" makes
// a comparison independent of how many of them were printed and where they fell among the others.
Lines withoutDone (Lines lines)
{
    // std::remove merely moves the kept lines forward and returns their new end; without the
    // erase, leftover lines would stay at the tail and spoil the comparison.
    lines.erase (std::remove (lines.begin(), lines.end(), "Done"), lines.end());
    return lines;
}

// Looks at the processor as constructed, before any preparation or layout request, so these are
// its default buses.
TEST (AmbisonicProcessor, DeclaresFourChannelsOutAndItsOwnName)
{
    AmbisonicProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::quadraphonic());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 4);

    // Hosts show the plug-in's name; the processor calls itself this.
    EXPECT_EQ (processor.getName(), "Orvo Ambisonic 2ch in/4ch out");
    // The timer starts with construction, not with prepareToPlay. No tick arrives during this
    // case, because nothing here dispatches messages.
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_EQ (processor.getTimerInterval(), 200);
    EXPECT_TRUE (processor.updateEnabled);
}

// Each row holds the ID, lowest value, highest value, step, skew and default. The rows stand in
// the order in which the processor lists its parameters, since they are compared by index: a
// parameter inserted in the middle shifts all rows after it.
const ExpectedFloat floats[] = {
    { "Room Size X", 1, 10, 0.01f, 1, 3 },          { "Room Size Y", 1, 10, 0.01f, 1, 4.7f },
    { "Room Size Z", 1, 10, 0.01f, 1, 2.5f },       { "ListenerX", 0.01f, 0.99f, 0.01f, 1, 0.5f },
    { "ListenerY", 0.01f, 0.99f, 0.01f, 1, 0.25f }, { "ListenerZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
    { "ListenerO", -180, 180, 1, 1, 0 },            { "SourceLX", 0.01f, 0.99f, 0.01f, 1, 0.25f },
    { "SourceLY", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "SourceLZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },
    { "SourceRX", 0.01f, 0.99f, 0.01f, 1, 0.75f },  { "SourceRY", 0.01f, 0.99f, 0.01f, 1, 0.75f },
    { "SourceRZ", 0.01f, 0.99f, 0.01f, 1, 0.7f },   { "Damping", 0.02f, 0.99f, 0.001f, 0.3f, 0.25f },
    { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.05f }, { "Diffusion", 0, 0.01f, 0.00001f, 0.5f, 0.001f },
    { "Direct Level", -90, 6, 0.1f, 1, 0 },         { "Reflections Level", -90, 6, 0.1f, 1, 0 },
};

// Hosts may address parameters by index, so the order is checked as well as the ranges.
TEST (AmbisonicProcessor, ListsNineteenParametersWithDiffusionInTheStereoWidthsPlace)
{
    AmbisonicProcessor processor;
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (parameters.size(), 19);

    // The table covers the eighteen float parameters; the nineteenth is a switch and is checked by
    // itself below.
    for (int i = 0; i < 18; ++i)
        expectFloatParameter (parameters[i], floats[i]);

    // The cast gives null for a parameter of another type, and the assertion then ends the case
    // before the pointer is used.
    auto* update = dynamic_cast<juce::AudioParameterBool*> (parameters[18]);
    ASSERT_NE (update, nullptr);
    EXPECT_EQ (update->getParameterID(), "Update");
    EXPECT_TRUE (update->get());

    // getParameter returns null for an unknown ID, which shows that these two are absent rather
    // than renamed or moved.
    EXPECT_EQ (processor.apvts.getParameter ("Stereo Width"), nullptr);
    EXPECT_EQ (processor.apvts.getParameter ("Reverb type"), nullptr);
}

TEST (AmbisonicProcessor, DiffusionSnapsToTenMicrosecondsAndGivesShortTimesMoreTravel)
{
    AmbisonicProcessor processor;
    // 0.0012345 divided by the step of 0.00001 is 123.45, which rounds to 123 steps, or 0.00123.
    setParameter (processor, "Diffusion", 0.0012345f);
    EXPECT_NEAR (parameterValue (processor, "Diffusion"), 0.00123f, 1e-8f);

    // With a skew of 0.5 the slider position is squared: 0.5 becomes 0.25, and a quarter of 0.01
    // is 0.0025. The lower quarter of the times therefore gets half of the travel.
    auto* diffusion = processor.apvts.getParameter ("Diffusion");
    EXPECT_NEAR (diffusion->convertFrom0to1 (0.5f), 0.0025f, 1e-6f) << "halfway along is a quarter of the range";
}

// Positions are stored as fractions of the room, while a request carries them multiplied by the
// room's size. Both requests share the listener and the room and differ in their source.
TEST (AmbisonicProcessor, RequestsCarryTheDiffusionTimeAndNoMicrophoneModel)
{
    AmbisonicProcessor processor;
    prepareQuietly (processor, 44100.0, 256);
    // Three different sizes make a swapped axis visible, and moving SourceRY and SourceLZ on one
    // side each makes swapped sources visible: on the Y axis the left source stands at 0.75 * 8 =
    // 6 and the right one at 0.9 * 8 = 7.2.
    setParameter (processor, "Room Size X", 3.0f);
    setParameter (processor, "Room Size Y", 8.0f);
    setParameter (processor, "Room Size Z", 2.0f);
    setParameter (processor, "ListenerX", 0.5f);
    setParameter (processor, "SourceRY", 0.9f);
    setParameter (processor, "SourceLZ", 0.1f);
    setParameter (processor, "ListenerO", -120.0f);
    setParameter (processor, "Diffusion", 0.004f);

    const auto left = processor.makeRequest (0);
    const auto right = processor.makeRequest (1);
    EXPECT_FLOAT_EQ (left.listenerX, 1.5f);
    EXPECT_FLOAT_EQ (left.listenerY, 0.25f * 8.0f);
    EXPECT_FLOAT_EQ (left.listenerZ, 0.7f * 2.0f);
    EXPECT_FLOAT_EQ (left.sourceX, 0.25f * 3.0f);
    EXPECT_FLOAT_EQ (left.sourceY, 0.75f * 8.0f);
    EXPECT_FLOAT_EQ (left.sourceZ, 0.1f * 2.0f);
    EXPECT_FLOAT_EQ (right.sourceX, 0.75f * 3.0f);
    EXPECT_FLOAT_EQ (right.sourceY, 0.9f * 8.0f);
    EXPECT_FLOAT_EQ (right.sourceZ, 0.7f * 2.0f);
    EXPECT_FLOAT_EQ (left.damping, 0.25f);
    EXPECT_FLOAT_EQ (left.hfDamping, 0.05f);
    EXPECT_FLOAT_EQ (left.listenerOrientation, -120.0f);
    EXPECT_FLOAT_EQ (diffusionOf (left), 0.004f);
    EXPECT_FLOAT_EQ (diffusionOf (right), 0.004f);
    // The expected value comes from a default-constructed request, so the case keeps holding if
    // that default changes.
    EXPECT_EQ (left.reverbType, IrParameters {}.reverbType) << "no microphone model is filled in";
    EXPECT_EQ (left.sampleRate, 44100.0);
}

/** The lines of one engine's initialisation, as prefixes: the counts depend on the machine. */
const Lines initialisationPrefixes { "Number of CPUs : ", "Number of physical CPUs : ", "Number of threads : ", "Has initialized" };

// One processor is prepared three times, and each time the full set of lines is expected: the
// engines are initialised again at every preparation, not just at the first.
TEST (AmbisonicProcessor, APreparationPrintsBothEnginesLinesThenHasPreparedOnce)
{
    AmbisonicProcessor processor;
    for (const double rate : { 48000.0, 44100.0, 46050.0 })
    {
        const auto lines = captureLines ([&] { processor.prepareToPlay (rate, 512); });

        // Both engines are initialised before either is prepared, hence two separate loops. That
        // makes 2 * 4 lines, then 2 * 2, then the closing one: 13 in all.
        Lines prefixes;
        for (int engine = 0; engine < 2; ++engine)
            prefixes.insert (prefixes.end(), initialisationPrefixes.begin(), initialisationPrefixes.end());
        // A stream writes 48000.0 as "48000", whereas std::to_string would write "48000.000000"
        // and match nothing.
        std::ostringstream actualRate;
        actualRate << "Actual sampleRate : " << rate << " Hz.";
        for (int engine = 0; engine < 2; ++engine)
            prefixes.insert (prefixes.end(), { actualRate.str(), "BoxRoomIR::prepare has finished. " });
        prefixes.push_back ("Has prepared.");

        ASSERT_EQ (lines.size(), prefixes.size()) << "at " << rate << " Hz";
        // rfind with position 0 can match at the very start alone, so a result of 0 means that the
        // line begins with the prefix.
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ (lines[i].rfind (prefixes[i], 0), 0u) << "line " << i << ": " << lines[i];
        // Index 2 is the third line of the first engine to initialise, the left one; here the
        // count is compared in full and not just its prefix.
        EXPECT_EQ (lines[2], "Number of threads : " + std::to_string (processor.roomIRL.getNumThreads()));
        EXPECT_EQ (lines.back(), "Has prepared.");
    }
    EXPECT_EQ (processor.processSpec.numChannels, 4u);
}

/** What an engine prints when it starts a calculation of the default room (damping 0.25,
    reflection order 13). */
Lines engineStartLines (int workers)
{
    // The workers count from 0 and the direct path comes last. Two workers give "n = 13", "Start
    // box thread no 0", "Start box thread no 1" and "Start direct path thread".
    Lines lines { "n = 13" };
    for (int i = 0; i < workers; ++i)
        lines.push_back ("Start box thread no " + std::to_string (i));
    lines.push_back ("Start direct path thread");
    return lines;
}

// Follows one processor through successive ticks and reads from the printed lines which of them
// made the engines start again.
TEST (AmbisonicProcessor, RequestsPrintNothingOfTheirOwnAndATurnOfTheHeadRecalculatesNothing)
{
    AmbisonicProcessor processor;
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty()) << "before preparation";
    EXPECT_FALSE (processor.roomIRL.isCalculating());

    prepareQuietly (processor, 48000.0, 512);
    // The left engine is asked first, then the right. Each list uses its own engine's thread
    // count, so the two need not be equal.
    auto bothEngines = engineStartLines (processor.roomIRL.getNumThreads());
    const auto right = engineStartLines (processor.roomIRR.getNumThreads());
    bothEngines.insert (bothEngines.end(), right.begin(), right.end());
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), bothEngines);
    // The first calculation has to be finished here; otherwise the progress checks below could
    // meet it halfway.
    ASSERT_TRUE (tickAndWaitForResponses (processor));

    EXPECT_TRUE (withoutDone (captureLines ([&] { processor.timerCallback(); })).empty()) << "nothing changed";

    // The orientation travels in the request, yet changing it starts no thread, and the progress
    // of both engines stays at 1.
    setParameter (processor, "ListenerO", 90.0f);
    EXPECT_TRUE (withoutDone (captureLines ([&] { processor.timerCallback(); })).empty()) << "the head turned";
    EXPECT_EQ (processor.roomIRL.getProgress(), 1.0f);
    EXPECT_EQ (processor.roomIRR.getProgress(), 1.0f);

    // The default is 0.001, so this is a real change, and it restarts both engines with the same
    // lines as the first tick.
    setParameter (processor, "Diffusion", 0.002f);
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), bothEngines) << "a new diffusion time";
    ASSERT_TRUE (tickAndWaitForResponses (processor));
}

/** A processor whose responses have been computed, the left source straight to the listener's
    left and the right one straight to the right, all three at one height. */
struct ComputedAmbisonicProcessor : ::testing::Test
{
    AmbisonicProcessor processor;

    // A failed assertion in here makes GoogleTest skip the test body, so no case runs on responses
    // that never arrived.
    void SetUp() override
    {
        // In the default room, 3 wide, the sources stand at 0.15 and 2.85, each 1.35 from the
        // listener at 1.5. The Y fraction of 0.25 equals the listener's default, and the heights
        // already agree at 0.7.
        setParameter (processor, "SourceLX", 0.05f);
        setParameter (processor, "SourceRX", 0.95f);
        setParameter (processor, "SourceLY", 0.25f);
        setParameter (processor, "SourceRY", 0.25f);
        prepareQuietly (processor, 48000.0, 512);
        ASSERT_TRUE (tickAndWaitForResponses (processor));
        // The first blocks hand the responses over; the convolutions load them and cross-fade.
        juce::AudioBuffer<float> silence (4, 48000);
        // A new AudioBuffer holds undefined samples until it is cleared.
        silence.clear();
        processInBlocks (processor, silence, 512);
        // The blocks are processed faster than real time, so the pause gives the loading some real
        // time; the second pass then plays the cross-fade out before a case renders anything.
        juce::Thread::sleep (500);
        processInBlocks (processor, silence, 512);
    }

    /** An impulse on each input (channels 0 and 1 of the host's four-channel block). */
    juce::AudioBuffer<float> render (float left, float right) { return renderImpulsePair (processor, left, right); }

    // Finds the sample of largest magnitude, whatever its sign. The strict comparison keeps the
    // earliest of equal peaks, and a silent channel gives 0.
    static int peakIndex (const juce::AudioBuffer<float>& audio, int channel)
    {
        int peak = 0;
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (std::abs (audio.getSample (channel, i)) > std::abs (audio.getSample (channel, peak)))
                peak = i;
        return peak;
    }
};

// Uses superposition: the two inputs together have to give the sum of what each gives alone,
// sample by sample.
TEST_F (ComputedAmbisonicProcessor, EachInputReachesAllFourChannelsOnlyThroughItsOwnEngine)
{
    const auto leftOnly = render (1.0f, 0.0f);
    const auto rightOnly = render (0.0f, 1.0f);
    const auto both = render (1.0f, 1.0f);

    for (int channel = 0; channel < 4; ++channel)
    {
        // Without this check, silent renders would satisfy the sum below just as well.
        EXPECT_GT (energy (leftOnly, channel), 0.0) << "channel " << channel;
        for (int i = 0; i < both.getNumSamples(); ++i)
            ASSERT_NEAR (both.getSample (channel, i), leftOnly.getSample (channel, i) + rightOnly.getSample (channel, i), 1e-4f)
                << "channel " << channel << ", sample " << i;
    }

    // The direct sound alone: W everywhere, Y to the left positive, nothing ahead or above.
    setParameter (processor, "Reflections Level", -90.0f);
    // At -90 dB the reflections are scaled by about 0.00003, which leaves them far below the
    // tolerances used here.
    const auto leftDirect = render (1.0f, 0.0f);
    const auto rightDirect = render (0.0f, 1.0f);
    // The arrival is taken from W because it carries the direct sound from either side; the other
    // channels are then read at that same sample.
    const int leftArrival = peakIndex (leftDirect, w);
    const int rightArrival = peakIndex (rightDirect, w);
    // The tolerance is a thousandth of W itself, so W must also be positive at its peak: a
    // negative one would give a negative tolerance, which no difference can meet.
    EXPECT_NEAR (leftDirect.getSample (y, leftArrival), leftDirect.getSample (w, leftArrival), 1e-3f * leftDirect.getSample (w, leftArrival));
    EXPECT_NEAR (rightDirect.getSample (y, rightArrival), -rightDirect.getSample (w, rightArrival),
                 1e-3f * rightDirect.getSample (w, rightArrival));
    for (const auto* direct : { &leftDirect, &rightDirect })
    {
        // A ratio of 1e-4 in energy is about one hundredth in amplitude.
        EXPECT_LT (energy (*direct, x), 1e-4 * energy (*direct, w));
        EXPECT_LT (energy (*direct, z), 1e-4 * energy (*direct, w));
    }
}

TEST (AmbisonicState, RoundTripRestoresTheNineteenValuesOfThisEditionsTree)
{
    AmbisonicProcessor source;
    moveEverything (source);
    const auto state = stateOf (source);

    // Reads the bytes back without the processor, which pins the saved form as a plain binary
    // ValueTree with one child per parameter.
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getNumChildren(), 19);
    EXPECT_TRUE (tree.getChildWithProperty ("id", "Diffusion").isValid());
    EXPECT_FALSE (tree.getChildWithProperty ("id", "Stereo Width").isValid());
    EXPECT_FALSE (tree.getChildWithProperty ("id", "Reverb type").isValid());

    AmbisonicProcessor restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (allValues (restored), allValues (source));
    // If moveEverything moved nothing, a load that did nothing would pass the comparison above;
    // differing from an untouched processor rules that out.
    AmbisonicProcessor fresh;
    EXPECT_NE (allValues (restored), allValues (fresh)) << "the round trip moved every value";
}

TEST (AmbisonicState, AValueThatIsNotAFiniteNumberLeavesItsParameterAtItsDefault)
{
    // Two numbers that are not finite, one as text, and one ordinary value. The ordinary one shows
    // that its neighbours do not stop the rest of the tree from loading.
    const std::vector<std::pair<const char*, juce::var>> values {
        { "Diffusion", std::numeric_limits<double>::quiet_NaN() },
        { "Damping", std::numeric_limits<double>::infinity() },
        { "ListenerO", "nan" },
        { "Room Size Y", 6.0 },
    };
    juce::ValueTree state ("Parameters");
    for (const auto& [id, value] : values)
        state.appendChild (juce::ValueTree ("PARAM").setProperty ("id", id, nullptr).setProperty ("value", value, nullptr), nullptr);
    juce::MemoryOutputStream stream;
    state.writeToStream (stream);

    AmbisonicProcessor processor;
    // All parameters leave their defaults first, so finding a default afterwards means that the
    // load put it there and did not simply keep the earlier value.
    moveEverything (processor);
    processor.setStateInformation (stream.getData(), static_cast<int> (stream.getDataSize()));

    EXPECT_FLOAT_EQ (parameterValue (processor, "Diffusion"), 0.001f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Damping"), 0.25f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "ListenerO"), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (processor, "Room Size Y"), 6.0f);
}

TEST (AmbisonicState, DamagedCopiesOfItsStateNeverCrashAndLoadingComputesNothing)
{
    AmbisonicProcessor source;
    moveEverything (source);
    const auto valid = stateOf (source);

    AmbisonicProcessor processor;
    prepareQuietly (processor, 48000.0, 512);
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    juce::Random random (7);
    const auto lines = captureLines ([&] {
        for (int i = 0; i < 2000; ++i)
        {
            // Valid data with a few bytes changed, or cut short.
            auto bytes = valid;
            // Even rounds overwrite four random positions, which may coincide; odd rounds cut the
            // data to any length from 0 to one byte less than the whole.
            if (i % 2 == 0)
                for (int changes = 0; changes < 4; ++changes)
                    static_cast<juce::uint8*> (bytes.getData())[random.nextInt (static_cast<int> (bytes.getSize()))] =
                        static_cast<juce::uint8> (random.nextInt (256));
            else
                bytes.setSize (static_cast<size_t> (random.nextInt (static_cast<int> (bytes.getSize()))));
            processor.setStateInformation (bytes.getData(), static_cast<int> (bytes.getSize()));
        }
        // An intact load at the end shows that 2000 damaged ones left nothing behind that changes
        // its result.
        processor.setStateInformation (valid.getData(), static_cast<int> (valid.getSize()));
    });

    EXPECT_EQ (allValues (processor), allValues (source));
    EXPECT_TRUE (lines.empty()) << "a load hands no request on";
    EXPECT_FALSE (processor.roomIRL.isCalculating());
    EXPECT_FALSE (processor.roomIRR.isCalculating());
}
} // namespace
