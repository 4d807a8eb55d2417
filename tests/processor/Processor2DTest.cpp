/*
 * Checks the 2D stereo and mono processors from their parameters to their engines. A parameter
 * change shows up in makeRequest(), which turns fractions of the room into positions;
 * timerCallback() hands the requests to the engines, and an engine that sees a change starts a
 * calculation and prints lines. The tests read those captured lines to tell whether a calculation
 * began. They depend on the order of calls: prepare first, then tick, then wait for the responses
 * before expecting a fresh start.
 */
#include "EditionTypes.h"
#include "MessageLoop.h"
#include "ProcessorTestSupport.h"

#include "editions/mono2d/Mono2dEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

#include <thread>

// What the 2D editions' processors do beyond the tables that every edition is run through:
// their floor-plan requests, timer ticks that write no line of their own, and a loaded state
// that waits for the next tick.

namespace
{
using Processor2D = EditionProcessor<Stereo2dEdition>;
using MonoProcessor2D = EditionProcessor<Mono2dEdition>;
using Lines = std::vector<std::string>;

// Leaves the other lines in their order, so a comparison rests on the start lines alone. The list
// is taken by value, so the caller's copy stays as it was.
Lines withoutDone (Lines lines)
{
    lines.erase (std::remove (lines.begin(), lines.end(), "Done"), lines.end());
    return lines;
}

/** The lines with which an engine starts a calculation that finds nothing running. */
Lines engineStartLines (int workers)
{
    // For two workers: "Start box thread no 0", "Start box thread no 1", "Start direct path
    // thread".
    Lines lines;
    for (int i = 0; i < workers; ++i)
        lines.push_back ("Start box thread no " + std::to_string (i));
    lines.push_back ("Start direct path thread");
    return lines;
}

/** What sets each 2D edition apart in the tests that both run. */
template <class Edition>
struct FloorPlanEdition;

template <>
struct FloorPlanEdition<Stereo2dEdition>
{
    // The 14 floats of the 2D stereo layout plus "Reverb type" and "Update".
    static constexpr int numParameters = 16;
    /** Reflections at the default "Damping" of 0.1. */
    static constexpr int defaultOrder = 37;
    // The heights, and the single source's names, which belong to the mono editions.
    static constexpr const char* absent[] { "Room Size Z", "ListenerZ", "SourceLZ", "SourceRZ", "SourceX", "SourceY", "SourceZ" };
};

template <>
struct FloorPlanEdition<Mono2dEdition>
{
    // Two fewer than in stereo, since one source needs two coordinates instead of four.
    static constexpr int numParameters = 14;
    /** Reflections at the default "Damping" of 0.05. */
    static constexpr int defaultOrder = 76;
    static constexpr const char* absent[] { "Room Size Z", "ListenerZ", "SourceZ", "SourceLX", "SourceLY",
                                            "SourceLZ", "SourceRX", "SourceRY", "SourceRZ" };
};

template <class Edition>
class FloorPlanProcessor : public ::testing::Test
{
protected:
    using Expected = FloorPlanEdition<Edition>;
    // New for each test and not prepared by the fixture; a test that needs a sample rate must
    // prepare it itself.
    EditionProcessor<Edition> processor;
};

using FloorPlanEditions = ::testing::Types<Stereo2dEdition, Mono2dEdition>;
TYPED_TEST_SUITE (FloorPlanProcessor, FloorPlanEditions, EditionName);

TYPED_TEST (FloorPlanProcessor, HasNoHeightParameterAndNoOtherEditionsSources)
{
    EXPECT_EQ (this->processor.getParameters().size(), TestFixture::Expected::numParameters);
    for (const auto* id : TestFixture::Expected::absent)
        EXPECT_EQ (this->processor.apvts.getParameter (id), nullptr) << id;
}

TYPED_TEST (FloorPlanProcessor, DampingGivesTheFloorPlansReflectionOrders)
{
    // Less damping means more reflections to follow: 0.1 gives 37, 0.05 gives 76 and the lowest
    // value, 0.005, gives 780. makeRequest() can be asked before preparation, because the damping
    // comes from the parameters.
    EXPECT_EQ (LatticePlan::reflectionOrder (this->processor.makeRequest (0).damping), TestFixture::Expected::defaultOrder);

    setParameter (this->processor, "Damping", 0.005f);
    const auto request = this->processor.makeRequest (0);
    EXPECT_FLOAT_EQ (request.damping, 0.005f) << "below the base edition's lowest damping, 0.02";
    EXPECT_EQ (LatticePlan::reflectionOrder (request.damping), 780);
}

TYPED_TEST (FloorPlanProcessor, BeforePreparationATickWritesNothingAndComputesNothing)
{
    EXPECT_TRUE (captureLines ([&] { this->processor.timerCallback(); }).empty());
    // No output alone would not rule out a silent start, so each engine is asked as well.
    for (int source = 0; source < EditionProcessor<TypeParam>::numSources; ++source)
        EXPECT_FALSE (this->processor.engine (source).isCalculating()) << "engine " << source;
}

TYPED_TEST (FloorPlanProcessor, StateRoundTripRestoresEveryParameter)
{
    moveEverything (this->processor);
    const auto state = stateOf (this->processor);

    // Reads the saved bytes without the processor's help, which pins the stored form: a
    // "Parameters" tree with one child per parameter.
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getNumChildren(), TestFixture::Expected::numParameters);

    // A second processor, so the values compared can only have come from the state.
    EditionProcessor<TypeParam> restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (allValues (restored), allValues (this->processor));
    EditionProcessor<TypeParam> fresh;
    // If moveEverything() left the defaults in place, the comparison above would pass without
    // restoring anything.
    EXPECT_NE (allValues (restored), allValues (fresh)) << "the round trip moved every value";
    EXPECT_TRUE (restored.updateEnabled);
}

TEST (Stereo2dProcessor, FirstRequestsAfterPreparationDescribeTheDefaultFloorPlan)
{
    Processor2D processor;
    EXPECT_EQ (processor.makeRequest (0).sampleRate, 0.0) << "nothing is prepared yet";
    prepareQuietly (processor, 48000.0, 512);

    const auto left = processor.makeRequest (0);
    const auto right = processor.makeRequest (1);
    // Room, listener, damping and microphone values are shared, so both requests must agree on
    // them; only the source positions further down differ.
    for (const auto* request : { &left, &right })
    {
        EXPECT_FLOAT_EQ (request->roomSizeX, 3.0f);
        EXPECT_FLOAT_EQ (request->roomSizeY, 4.7f);
        // Positions are fractions times the room size: 0.5 * 3 = 1.5 across and 0.25 * 4.7 = 1.175
        // along.
        EXPECT_FLOAT_EQ (request->listenerX, 1.5f);
        EXPECT_FLOAT_EQ (request->listenerY, 1.175f);
        EXPECT_FLOAT_EQ (request->damping, 0.1f);
        EXPECT_FLOAT_EQ (request->hfDamping, 0.1f);
        EXPECT_EQ (request->reverbType, 1);
        EXPECT_FLOAT_EQ (request->listenerOrientation, 0.0f);
        EXPECT_FLOAT_EQ (request->stereoWidth, 0.5f);
        EXPECT_EQ (request->sampleRate, 48000.0);
    }
    // The left source is at 0.25 * 3 = 0.75 and the right one at 0.75 * 3 = 2.25; both lie at 0.75
    // * 4.7 = 3.525 along the room.
    EXPECT_FLOAT_EQ (left.sourceX, 0.75f);
    EXPECT_FLOAT_EQ (left.sourceY, 3.525f);
    EXPECT_FLOAT_EQ (right.sourceX, 2.25f);
    EXPECT_FLOAT_EQ (right.sourceY, 3.525f);

    // The tick hands exactly these to the engines: asked again, each finds nothing changed.
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_FALSE (processor.roomIRL.setParameters (left));
    EXPECT_FALSE (processor.roomIRR.setParameters (right));
}

TEST (Stereo2dProcessor, RequestsCarryEachSourceTimesTheRoomSize)
{
    Processor2D processor;
    prepareQuietly (processor, 44100.0, 256);
    // Sides as unequal as 8 and 2 expose a swapped axis: 0.1 of X is 0.8, but 0.1 of Y would be
    // 0.2.
    setParameter (processor, "Room Size X", 8.0f);
    setParameter (processor, "Room Size Y", 2.0f);
    setParameter (processor, "ListenerY", 0.5f);
    setParameter (processor, "SourceLX", 0.1f);
    setParameter (processor, "SourceRY", 0.9f);
    setParameter (processor, "Reverb type", 3.0f);
    setParameter (processor, "ListenerO", -120.0f);
    setParameter (processor, "Stereo Width", 0.8f);

    const auto left = processor.makeRequest (0);
    const auto right = processor.makeRequest (1);
    EXPECT_FLOAT_EQ (left.listenerX, 0.5f * 8.0f);
    EXPECT_FLOAT_EQ (left.listenerY, 0.5f * 2.0f);
    EXPECT_FLOAT_EQ (left.sourceX, 0.1f * 8.0f);
    // "SourceLY" was not set, so its default of 0.75 applies, here as for "SourceRX" below.
    EXPECT_FLOAT_EQ (left.sourceY, 0.75f * 2.0f);
    EXPECT_FLOAT_EQ (right.sourceX, 0.75f * 8.0f);
    EXPECT_FLOAT_EQ (right.sourceY, 0.9f * 2.0f);
    EXPECT_EQ (left.reverbType, 3);
    EXPECT_FLOAT_EQ (right.listenerOrientation, -120.0f);
    EXPECT_FLOAT_EQ (right.stereoWidth, 0.8f);
    EXPECT_EQ (right.sampleRate, 44100.0);
}

TEST (Stereo2dProcessor, ATickWritesOnlyTheLinesOfEnginesWhoseRequestChanged)
{
    Processor2D processor;
    prepareQuietly (processor, 48000.0, 512);
    // The worker count is asked of the engine, so the expected lines hold whatever it is.
    const auto starts = engineStartLines (processor.roomIRL.getNumThreads());

    // The first tick starts both engines one after the other, so the list appears twice in a row.
    Lines both = starts;
    both.insert (both.end(), starts.begin(), starts.end());
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), both);
    // Waits for the calculation to end, because engineStartLines() describes a start that finds
    // nothing running.
    ASSERT_TRUE (tickAndWaitForResponses (processor));

    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty()) << "unchanged requests restart nothing";

    // Only the left request contains this value, so one list of start lines is expected instead of
    // two.
    setParameter (processor, "SourceLX", 0.4f);
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), starts) << "only the left source moved";
    ASSERT_TRUE (tickAndWaitForResponses (processor));

    processor.updateEnabled = false;
    // A new room size would change both requests, so silence here shows that the flag stops the
    // tick and not that nothing had changed.
    setParameter (processor, "Room Size X", 5.0f);
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty());
    EXPECT_FALSE (processor.roomIRL.isCalculating());
}

TEST (Mono2dProcessor, FirstRequestAfterPreparationDescribesTheDefaultFloorPlan)
{
    MonoProcessor2D processor;
    EXPECT_EQ (processor.makeRequest (0).sampleRate, 0.0) << "nothing is prepared yet";
    prepareQuietly (processor, 48000.0, 512);

    const auto request = processor.makeRequest (0);
    EXPECT_FLOAT_EQ (request.roomSizeX, 3.0f);
    EXPECT_FLOAT_EQ (request.roomSizeY, 4.7f);
    EXPECT_FLOAT_EQ (request.listenerX, 1.5f);
    EXPECT_FLOAT_EQ (request.listenerY, 1.175f);
    // The single source starts at half the width, 0.5 * 3 = 1.5, the same as the listener, and
    // 0.75 * 4.7 = 3.525 along the room.
    EXPECT_FLOAT_EQ (request.sourceX, 1.5f);
    EXPECT_FLOAT_EQ (request.sourceY, 3.525f);
    EXPECT_FLOAT_EQ (request.damping, 0.05f);
    EXPECT_FLOAT_EQ (request.hfDamping, 0.1f);
    EXPECT_EQ (request.reverbType, 1);
    EXPECT_FLOAT_EQ (request.listenerOrientation, 0.0f);
    EXPECT_FLOAT_EQ (request.stereoWidth, 0.5f);
    EXPECT_EQ (request.sampleRate, 48000.0);

    // The tick hands exactly this to the engine: asked again, it finds nothing changed.
    captureLines ([&] { processor.timerCallback(); });
    EXPECT_FALSE (processor.roomIR.setParameters (request));
}

TEST (Mono2dProcessor, RequestsCarryTheSourceTimesTheRoomSize)
{
    MonoProcessor2D processor;
    prepareQuietly (processor, 44100.0, 256);
    setParameter (processor, "Room Size X", 8.0f);
    setParameter (processor, "Room Size Y", 2.0f);
    setParameter (processor, "SourceX", 0.1f);
    setParameter (processor, "SourceY", 0.9f);
    setParameter (processor, "HF Damping", 0.2f);

    const auto request = processor.makeRequest (0);
    EXPECT_FLOAT_EQ (request.listenerX, 0.5f * 8.0f);
    // "ListenerY" keeps its default of 0.25, giving 0.5 in a room 2 long. The damping below is
    // passed on as it is, without the room size.
    EXPECT_FLOAT_EQ (request.listenerY, 0.25f * 2.0f);
    EXPECT_FLOAT_EQ (request.sourceX, 0.1f * 8.0f);
    EXPECT_FLOAT_EQ (request.sourceY, 0.9f * 2.0f);
    EXPECT_FLOAT_EQ (request.hfDamping, 0.2f);
    EXPECT_EQ (request.sampleRate, 44100.0);
}

void load (juce::AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
}

// The state comes from a new processor, so every other value in it is a default. Loaded into a
// processor at its defaults, it changes this one parameter alone.
juce::MemoryBlock monoStateWith (const char* id, float value)
{
    MonoProcessor2D source;
    setParameter (source, id, value);
    return stateOf (source);
}

bool restarts (const Lines& lines)
{
    // This line closes the list of start lines, so finding it is enough to recognise a start,
    // whatever the number of workers.
    return std::find (lines.begin(), lines.end(), "Start direct path thread") != lines.end();
}

/** A prepared mono processor whose engine holds the response of its current values. */
struct SettledMono2d : ::testing::Test
{
    void SetUp() override
    {
        prepareQuietly (processor, 48000.0, 512);
        // Ends the first calculation before the test body, so a start line captured later stems
        // from what the test does.
        ASSERT_TRUE (tickAndWaitForResponses (processor));
    }

    MonoProcessor2D processor;
};

TEST_F (SettledMono2d, ALoadedStateReachesTheEngineAtTheNextTickOnly)
{
    const auto state = monoStateWith ("SourceX", 0.3f);
    EXPECT_FALSE (restarts (captureLines ([&] { load (processor, state); }))) << "the load itself asks for nothing";
    // The parameter has the loaded value at once; only the engine lags behind until the tick.
    EXPECT_FLOAT_EQ (parameterValue (processor, "SourceX"), 0.3f);
    EXPECT_TRUE (restarts (captureLines ([&] { processor.timerCallback(); })));
    // setParameters() returns false for a request equal to the one the engine already has.
    EXPECT_FALSE (processor.roomIR.setParameters (processor.makeRequest (0))) << "the tick handed the loaded values on";
}

TEST_F (SettledMono2d, UnreadableBytesChangeNothingAndAskForNothing)
{
    // A change held back from the engine, which a request would hand on.
    processor.updateEnabled = false;
    setParameter (processor, "SourceY", 0.2f);
    const auto before = allValues (processor);

    // The length is given because the literal contains a zero byte, at which a C string would end.
    const auto noise = juce::MemoryBlock ("\x00\x01\x02\x03", 4);
    EXPECT_FALSE (restarts (captureLines ([&] { load (processor, noise); })));
    // Lets the message thread run for a while, so a request that the load had merely posted would
    // show up too.
    EXPECT_FALSE (restarts (captureLines ([] { runMessageLoop (300); })));
    EXPECT_EQ (allValues (processor), before);

    processor.updateEnabled = true;
    EXPECT_TRUE (restarts (captureLines ([&] { processor.timerCallback(); }))) << "the held change goes at the next tick";
}

TEST_F (SettledMono2d, WhileUpdatesAreHeldALoadWaitsUntilTheyResume)
{
    processor.updateEnabled = false;
    const auto state = monoStateWith ("Damping", 0.4f);

    // Neither on the host's thread nor later on the message thread does the load reach the engine.
    Lines lines;
    // The load runs on a second thread, as a host may do it. The join makes the captured lines
    // complete and readable here without a lock.
    std::thread host ([&] { lines = captureLines ([&] { load (processor, state); }); });
    host.join();
    EXPECT_FALSE (restarts (lines));
    EXPECT_FALSE (restarts (captureLines ([] { runMessageLoop (500); })));
    EXPECT_FALSE (processor.updateEnabled) << "the load leaves the flag alone";

    processor.updateEnabled = true;
    // The tick after updates resume must find the loaded damping still waiting, without a second
    // load.
    EXPECT_TRUE (restarts (captureLines ([&] { processor.timerCallback(); })));
    EXPECT_FLOAT_EQ (processor.makeRequest (0).damping, 0.4f);
}
} // namespace
