#include "CaseName.h"
#include "ProcessorTestSupport.h"

#include "editions/stereo2d/Stereo2dEdition.h"

#include <gtest/gtest.h>

namespace
{
/** The stereo-in editions, by name. */
struct StereoEdition
{
    const char* name;
    std::function<std::unique_ptr<juce::AudioProcessor>()> make;
};

const StereoEdition stereoEditions[] = {
    { "Orvo3D stereo in", [] { return std::make_unique<ReverbAudioProcessor>(); } },
    { "Orvo2D stereo in", [] { return std::make_unique<EditionProcessor<Stereo2dEdition>>(); } },
};

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

class BusLayouts : public ::testing::TestWithParam<std::tuple<StereoEdition, LayoutCase>> {};

TEST_P (BusLayouts, OnlyStereoInAndOutIsAccepted)
{
    const auto& [edition, c] = GetParam();
    const auto processor = edition.make();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input);
    layout.outputBuses.add (c.output);
    EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BusLayouts,
    ::testing::Combine (
        ::testing::ValuesIn (stereoEditions),
        ::testing::Values (LayoutCase { "stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
                           LayoutCase { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
                           LayoutCase { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
                           LayoutCase { "stereo to quad", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(), false },
                           LayoutCase { "5.1 to stereo", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false },
                           LayoutCase { "disabled input", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
                           LayoutCase { "disabled output", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false })),
    CaseName());

class FixedAnswers : public ::testing::TestWithParam<StereoEdition> {};

TEST_P (FixedAnswers, DeclaresItsBusesAndFixedAnswers)
{
    const auto processorOwner = GetParam().make();
    auto& processor = *processorOwner;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (false, 0)->isEnabled());

    EXPECT_EQ (processor.getName(), GetParam().name);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_TRUE (processor.hasEditor());

    auto& timer = dynamic_cast<juce::Timer&> (processor);
    EXPECT_TRUE (timer.isTimerRunning());
    EXPECT_EQ (timer.getTimerInterval(), 200);
}

INSTANTIATE_TEST_SUITE_P (Editions, FixedAnswers, ::testing::ValuesIn (stereoEditions), CaseName());

TEST (Processor, StartsWithUpdatesEnabledAndNoPreparation)
{
    ReverbAudioProcessor processor;
    EXPECT_TRUE (processor.updateEnabled);
    EXPECT_EQ (processor.processSpec.sampleRate, 0.0);
    EXPECT_EQ (processor.processSpec.maximumBlockSize, 0u);
}
} // namespace
