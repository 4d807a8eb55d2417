/*
 * Pins what a host can learn about the editions before any audio runs: the channel layouts they
 * accept, their names and default buses, and the answers they all share. The first two suites walk
 * through tables whose rows carry a factory, so each case builds a fresh processor and no state
 * passes between rows. The third is a typed suite that repeats one body for each edition type. A
 * new edition needs rows in both tables as well as a place in the type list.
 */
#include "CaseName.h"
#include "EditionTypes.h"
#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using ProcessorFactory = std::unique_ptr<juce::AudioProcessor> (*)();

// One layout offered to one edition, with the verdict expected.
struct LayoutCase
{
    const char* name;
    // A factory rather than a finished processor: the table holds no processor of its own, and one
    // is built inside the running test, after main has set JUCE up.
    ProcessorFactory make;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

class BusLayouts : public ::testing::TestWithParam<LayoutCase> {};

// Works through the juce::AudioProcessor base class, as a host does, so one body serves all
// editions.
TEST_P (BusLayouts, OnlyTheEditionsOwnLayoutIsAccepted)
{
    const auto& c = GetParam();
    const auto processor = c.make();
    // Exactly one bus each way. JUCE compares the number of buses with the processor's own before
    // it consults the edition's rule, so a different count would be refused without testing that
    // rule.
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.input);
    layout.outputBuses.add (c.output);
    EXPECT_EQ (processor->checkBusesLayoutSupported (layout), c.accepted) << c.name;
}

// Each of these is a plain pointer to one instantiation of makeProcessor; nothing is built until a
// case calls it.
const auto stereo3d = makeProcessor<Stereo3dEdition>;
const auto ambisonic = makeProcessor<AmbisonicEdition>;
const auto stereo2d = makeProcessor<Stereo2dEdition>;
const auto mono3d = makeProcessor<Mono3dEdition>;
const auto mono2d = makeProcessor<Mono2dEdition>;
const auto mono = juce::AudioChannelSet::mono();
const auto stereo = juce::AudioChannelSet::stereo();
const auto quad = juce::AudioChannelSet::quadraphonic();
// A set without channels, which is how JUCE describes a bus that exists but is switched off.
const auto disabled = juce::AudioChannelSet::disabled();

// Each edition has a single accepted row; the others change its input, its output or both. Channel
// count alone does not decide: LCRS, first order ambisonic with its (1 + 1) squared channels, and
// four discrete channels all have as many as quad, yet the Ambisonic edition has to refuse them.
INSTANTIATE_TEST_SUITE_P (
    Cases, BusLayouts,
    ::testing::Values (LayoutCase { "3D stereo in: stereo to stereo", stereo3d, stereo, stereo, true },
                       LayoutCase { "3D stereo in: mono to stereo", stereo3d, mono, stereo, false },
                       LayoutCase { "3D stereo in: stereo to mono", stereo3d, stereo, mono, false },
                       LayoutCase { "3D stereo in: stereo to quad", stereo3d, stereo, quad, false },
                       LayoutCase { "3D stereo in: 5.1 to stereo", stereo3d, juce::AudioChannelSet::create5point1(), stereo, false },
                       LayoutCase { "3D stereo in: disabled input", stereo3d, disabled, stereo, false },
                       LayoutCase { "3D stereo in: disabled output", stereo3d, stereo, disabled, false },
                       // Stereo in, and out only the quadraphonic set that carries W, Y, Z and X.
                       LayoutCase { "Ambisonic: stereo to quad", ambisonic, stereo, quad, true },
                       LayoutCase { "Ambisonic: stereo to stereo", ambisonic, stereo, stereo, false },
                       LayoutCase { "Ambisonic: stereo to mono", ambisonic, stereo, mono, false },
                       LayoutCase { "Ambisonic: mono to quad", ambisonic, mono, quad, false },
                       LayoutCase { "Ambisonic: stereo to LCRS", ambisonic, stereo, juce::AudioChannelSet::createLCRS(), false },
                       LayoutCase { "Ambisonic: stereo to first order ACN", ambisonic, stereo, juce::AudioChannelSet::ambisonic (1), false },
                       LayoutCase { "Ambisonic: stereo to four discrete", ambisonic, stereo, juce::AudioChannelSet::discreteChannels (4), false },
                       LayoutCase { "Ambisonic: disabled output", ambisonic, stereo, disabled, false },
                       LayoutCase { "2D stereo in: stereo to stereo", stereo2d, stereo, stereo, true },
                       LayoutCase { "2D stereo in: mono to stereo", stereo2d, mono, stereo, false },
                       LayoutCase { "2D stereo in: stereo to quad", stereo2d, stereo, quad, false },
                       LayoutCase { "3D mono in: mono to stereo", mono3d, mono, stereo, true },
                       LayoutCase { "3D mono in: stereo to stereo", mono3d, stereo, stereo, false },
                       LayoutCase { "3D mono in: mono to mono", mono3d, mono, mono, false },
                       LayoutCase { "3D mono in: stereo to mono", mono3d, stereo, mono, false },
                       LayoutCase { "3D mono in: mono to quad", mono3d, mono, quad, false },
                       LayoutCase { "3D mono in: disabled input", mono3d, disabled, stereo, false },
                       LayoutCase { "3D mono in: disabled output", mono3d, mono, disabled, false },
                       LayoutCase { "2D mono in: mono to stereo", mono2d, mono, stereo, true },
                       LayoutCase { "2D mono in: stereo to stereo", mono2d, stereo, stereo, false },
                       LayoutCase { "2D mono in: mono to mono", mono2d, mono, mono, false },
                       LayoutCase { "2D mono in: mono to quad", mono2d, mono, quad, false },
                       LayoutCase { "2D mono in: disabled input", mono2d, disabled, stereo, false },
                       LayoutCase { "2D mono in: disabled output", mono2d, mono, disabled, false }),
    CaseName());

// The first field labels the case; processorName is the text that getName has to return, and the
// two differ in every row.
struct IdentityCase
{
    const char* name;
    ProcessorFactory make;
    const char* processorName;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
};

class Identity : public ::testing::TestWithParam<IdentityCase> {};

// No layout is requested here, so the sets compared are the ones the constructor declared.
TEST_P (Identity, DeclaresItsNameAndBuses)
{
    const auto& c = GetParam();
    const auto processor = c.make();
    EXPECT_EQ (processor->getName(), c.processorName);
    // These assertions stop the case before getBus is dereferenced, since it returns null for a
    // bus that does not exist.
    ASSERT_EQ (processor->getBusCount (true), 1);
    ASSERT_EQ (processor->getBusCount (false), 1);
    EXPECT_EQ (processor->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor->getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor->getBus (true, 0)->getCurrentLayout(), c.input);
    EXPECT_EQ (processor->getBus (false, 0)->getCurrentLayout(), c.output);
    EXPECT_TRUE (processor->getBus (true, 0)->isEnabled());
    EXPECT_TRUE (processor->getBus (false, 0)->isEnabled());
}

// Each pair of sets is also the edition's accepted row in the table above: a processor starts in
// the one layout it supports, and a change to either table has to be made in both.
INSTANTIATE_TEST_SUITE_P (Editions, Identity,
                          ::testing::Values (IdentityCase { "3D stereo in", stereo3d, "Orvo3D stereo in", stereo, stereo },
                                             IdentityCase { "Ambisonic", ambisonic, "Orvo Ambisonic 2ch in/4ch out", stereo, quad },
                                             IdentityCase { "2D stereo in", stereo2d, "Orvo2D stereo in", stereo, stereo },
                                             IdentityCase { "3D mono in", mono3d, "Orvo3D mono in", mono, stereo },
                                             IdentityCase { "2D mono in", mono2d, "Orvo2D mono in", mono, stereo }),
                          CaseName());

template <class Edition>
class FixedAnswers : public ::testing::Test {};

// The third argument supplies the names under which the typed cases are listed; without it
// GoogleTest would number them.
TYPED_TEST_SUITE (FixedAnswers, EditionTypes, EditionName);

TYPED_TEST (FixedAnswers, AreTheSameInEveryEdition)
{
    // Built as its own type and not through a factory, because updateEnabled and processSpec do
    // not belong to the juce::AudioProcessor interface.
    EditionProcessor<TypeParam> processor;
    EXPECT_GT (processor.getTailLengthSeconds(), 0.0) << "the reverb sounds on after its input";
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    // JUCE asks for at least one program even from a plug-in that has none to offer, so there is a
    // single one without a name.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
    // Null tells the host that the plug-in has no bypass parameter of its own.
    EXPECT_EQ (processor.getBypassParameter(), nullptr);
    EXPECT_TRUE (processor.isTimerRunning());
    EXPECT_EQ (processor.getTimerInterval(), 200);
    EXPECT_TRUE (processor.updateEnabled);
    // Both stay at zero until prepareToPlay fills them in, so zero marks a processor that has not
    // been prepared.
    EXPECT_EQ (processor.processSpec.sampleRate, 0.0);
    EXPECT_EQ (processor.processSpec.maximumBlockSize, 0u);
}
} // namespace
