/*
 * Each test builds its own processor, sets parameters by name and checks either what makeRequest
 * returns or what a timer tick prints. Parameter values flow through makeRequest into two engines,
 * roomIRL for source 0 and roomIRR for source 1, and an engine starts only for a request that
 * differs from its last one. The printed lines show which engine started, so ticks run inside
 * captureLines. Preparation has to come before a tick that should compute, because the sample rate
 * is 0 until then.
 */
#include "ProcessorTestSupport.h"

#include "editions/stereo2d/Stereo2dEdition.h"
#include "engine/LatticePlan.h"

#include <gtest/gtest.h>

// What the 2D stereo edition's processor does beyond the tables that every edition is run
// through: its floor-plan requests, and timer ticks that write no line of their own.

namespace
{
using Processor2D = EditionProcessor<Stereo2dEdition>;
using Lines = std::vector<std::string>;

// Works on its own copy of the lines. The remaining ones keep their order, so comparisons still
// check the sequence.
Lines withoutDone (Lines lines)
{
    lines.erase (std::remove (lines.begin(), lines.end(), "Done"), lines.end());
    return lines;
}

/** The lines with which an engine starts a calculation that finds nothing running. */
Lines engineStartLines (int workers)
{
    // For two workers this gives "Start box thread no 0", "Start box thread no 1" and "Start
    // direct path thread".
    Lines lines;
    for (int i = 0; i < workers; ++i)
        lines.push_back ("Start box thread no " + std::to_string (i));
    lines.push_back ("Start direct path thread");
    return lines;
}

TEST (Stereo2dProcessor, HasNoHeightParameter)
{
    Processor2D processor;
    EXPECT_EQ (processor.getParameters().size(), 16);
    // getParameter returns null for an ID that the layout lacks, so each name is checked apart
    // from the total count.
    for (const auto* id : { "Room Size Z", "ListenerZ", "SourceLZ", "SourceRZ" })
        EXPECT_EQ (processor.apvts.getParameter (id), nullptr) << id;
}

TEST (Stereo2dProcessor, FirstRequestsAfterPreparationDescribeTheDefaultFloorPlan)
{
    Processor2D processor;
    EXPECT_EQ (processor.makeRequest (0).sampleRate, 0.0) << "nothing is prepared yet";
    prepareQuietly (processor, 48000.0, 512);

    const auto left = processor.makeRequest (0);
    const auto right = processor.makeRequest (1);
    // Both sources share room, listener and settings; only the source position may differ between
    // the two requests.
    for (const auto* request : { &left, &right })
    {
        EXPECT_FLOAT_EQ (request->roomSizeX, 3.0f);
        EXPECT_FLOAT_EQ (request->roomSizeY, 4.7f);
        EXPECT_FLOAT_EQ (request->listenerX, 1.5f);
        EXPECT_FLOAT_EQ (request->listenerY, 1.175f);
        EXPECT_FLOAT_EQ (request->damping, 0.1f);
        EXPECT_FLOAT_EQ (request->hfDamping, 0.1f);
        EXPECT_EQ (request->reverbType, 1);
        EXPECT_FLOAT_EQ (request->listenerOrientation, 0.0f);
        EXPECT_FLOAT_EQ (request->stereoWidth, 0.5f);
        EXPECT_EQ (request->sampleRate, 48000.0);
    }
    // Positions are stored as fractions of the room: 0.25 x 3.0 = 0.75 and 0.75 x 3.0 = 2.25
    // across, and 0.75 x 4.7 = 3.525 along for both.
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
    // Unequal sides, 8 and 2, make swapped axes visible in the products below.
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
    // Each source has just one coordinate moved, and the other keeps its default. Left becomes
    // (0.8, 1.5) and right (6.0, 1.8), so a mix-up of the sources would show too.
    EXPECT_FLOAT_EQ (left.sourceX, 0.1f * 8.0f);
    EXPECT_FLOAT_EQ (left.sourceY, 0.75f * 2.0f);
    EXPECT_FLOAT_EQ (right.sourceX, 0.75f * 8.0f);
    EXPECT_FLOAT_EQ (right.sourceY, 0.9f * 2.0f);
    EXPECT_EQ (left.reverbType, 3);
    EXPECT_FLOAT_EQ (right.listenerOrientation, -120.0f);
    EXPECT_FLOAT_EQ (right.stereoWidth, 0.8f);
    EXPECT_EQ (right.sampleRate, 44100.0);
}

TEST (Stereo2dProcessor, LowestDampingGivesOrder780)
{
    Processor2D processor;
    setParameter (processor, "Damping", 0.005f);
    const auto request = processor.makeRequest (0);
    EXPECT_FLOAT_EQ (request.damping, 0.005f) << "below the base edition's lowest damping, 0.02";
    EXPECT_EQ (LatticePlan::reflectionOrder (request.damping), 780);
}

TEST (Stereo2dProcessor, BeforePreparationATickWritesNothingAndComputesNothing)
{
    Processor2D processor;
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty());
    EXPECT_FALSE (processor.roomIRL.isCalculating());
    EXPECT_FALSE (processor.roomIRR.isCalculating());
}

TEST (Stereo2dProcessor, ATickWritesOnlyTheLinesOfEnginesWhoseRequestChanged)
{
    Processor2D processor;
    prepareQuietly (processor, 48000.0, 512);
    // The worker count is asked of the engine, since the number of start lines depends on it.
    const auto starts = engineStartLines (processor.roomIRL.getNumThreads());

    // The left engine starts before the right one, and both print the same lines, so the expected
    // output is one engine's lines twice.
    Lines both = starts;
    both.insert (both.end(), starts.begin(), starts.end());
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), both);
    // The engines have to finish first: the expected start lines hold only for an engine that
    // finds nothing running.
    ASSERT_TRUE (tickAndWaitForResponses (processor));

    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty()) << "unchanged requests restart nothing";

    // Moves the left source from its default 0.25 to 0.4, which leaves the right request equal to
    // the last one.
    setParameter (processor, "SourceLX", 0.4f);
    EXPECT_EQ (withoutDone (captureLines ([&] { processor.timerCallback(); })), starts) << "only the left source moved";
    ASSERT_TRUE (tickAndWaitForResponses (processor));

    processor.updateEnabled = false;
    // A new room size changes both requests, so the silence that follows can only come from the
    // cleared flag.
    setParameter (processor, "Room Size X", 5.0f);
    EXPECT_TRUE (captureLines ([&] { processor.timerCallback(); }).empty());
    EXPECT_FALSE (processor.roomIRL.isCalculating());
}

TEST (Stereo2dProcessor, StateRoundTripRestoresTheSixteenParameters)
{
    Processor2D source;
    moveEverything (source);
    const auto state = stateOf (source);

    // The saved state is a binary ValueTree with one child for each parameter. Data that cannot be
    // read gives an invalid tree, which the assertion catches before the tree is inspected.
    const auto tree = juce::ValueTree::readFromData (state.getData(), state.getSize());
    ASSERT_TRUE (tree.isValid());
    EXPECT_EQ (tree.getType().toString(), "Parameters");
    EXPECT_EQ (tree.getNumChildren(), 16);

    Processor2D restored;
    restored.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (allValues (restored), allValues (source));
    // A fresh processor holds the defaults, so this rules out a match that comes from nothing
    // having been changed.
    Processor2D fresh;
    EXPECT_NE (allValues (restored), allValues (fresh)) << "the round trip moved every value";
    EXPECT_TRUE (restored.updateEnabled);
}
} // namespace
