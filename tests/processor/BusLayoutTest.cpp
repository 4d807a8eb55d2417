#include "CaseName.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

class BusLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (BusLayouts, OnlyStereoInAndOutIsAccepted)
{
    const auto& c = GetParam();
    ReverbAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input);
    layout.outputBuses.add (c.output);
    EXPECT_EQ (processor.isBusesLayoutSupported (layout), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BusLayouts,
    ::testing::Values (LayoutCase { "stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
                       LayoutCase { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
                       LayoutCase { "stereo to quad", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(), false },
                       LayoutCase { "5.1 to stereo", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "disabled input", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "disabled output", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false }),
    CaseName());

TEST (Processor, DeclaresItsBusesAndFixedAnswers)
{
    ReverbAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());

    EXPECT_EQ (processor.getName(), "Orvo3D stereo in");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_EQ (processor.getTimerInterval(), 200);
    EXPECT_TRUE (processor.updateEnabled);
    EXPECT_EQ (processor.processSpec.sampleRate, 0.0);
    EXPECT_EQ (processor.processSpec.maximumBlockSize, 0u);
}
} // namespace
