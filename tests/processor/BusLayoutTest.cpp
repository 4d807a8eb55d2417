#include "CaseName.h"
#include "ProcessorTestSupport.h"

#include "editions/ambisonic/AmbisonicEdition.h"
#include "editions/stereo2d/Stereo2dEdition.h"

#include <gtest/gtest.h>

namespace
{
using MakeProcessor = std::function<std::unique_ptr<juce::AudioProcessor>()>;

const MakeProcessor base = [] { return std::make_unique<ReverbAudioProcessor>(); };
const MakeProcessor ambisonic = [] { return std::make_unique<EditionProcessor<AmbisonicEdition>>(); };
const MakeProcessor stereo2d = [] { return std::make_unique<EditionProcessor<Stereo2dEdition>>(); };

struct LayoutCase
{
    const char* name;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
    MakeProcessor make = base;
};

class BusLayouts : public ::testing::TestWithParam<LayoutCase> {};

TEST_P (BusLayouts, OnlyTheEditionsOwnLayoutIsAccepted)
{
    const auto& c = GetParam();
    const auto processor = c.make();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input);
    layout.outputBuses.add (c.output);
    EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted) << c.name;
}

INSTANTIATE_TEST_SUITE_P (
    Cases, BusLayouts,
    ::testing::Values (LayoutCase { "stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
                       LayoutCase { "mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
                       LayoutCase { "stereo to quad", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(), false },
                       LayoutCase { "5.1 to stereo", juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "disabled input", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
                       LayoutCase { "disabled output", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false },
                       // Stereo in, and out only the quadraphonic set that carries W, Y, Z and X.
                       LayoutCase { "Ambisonic stereo to quad", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(),
                                    true, ambisonic },
                       LayoutCase { "Ambisonic stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(),
                                    false, ambisonic },
                       LayoutCase { "Ambisonic stereo to mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false,
                                    ambisonic },
                       LayoutCase { "Ambisonic mono to quad", juce::AudioChannelSet::mono(), juce::AudioChannelSet::quadraphonic(), false,
                                    ambisonic },
                       LayoutCase { "Ambisonic stereo to LCRS", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::createLCRS(), false,
                                    ambisonic },
                       LayoutCase { "Ambisonic stereo to first order ACN", juce::AudioChannelSet::stereo(),
                                    juce::AudioChannelSet::ambisonic (1), false, ambisonic },
                       LayoutCase { "Ambisonic stereo to four discrete", juce::AudioChannelSet::stereo(),
                                    juce::AudioChannelSet::discreteChannels (4), false, ambisonic },
                       LayoutCase { "Ambisonic disabled output", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(),
                                    false, ambisonic },
                       LayoutCase { "2D stereo to stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true,
                                    stereo2d },
                       LayoutCase { "2D mono to stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), false,
                                    stereo2d },
                       LayoutCase { "2D stereo to quad", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::quadraphonic(), false,
                                    stereo2d }),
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
