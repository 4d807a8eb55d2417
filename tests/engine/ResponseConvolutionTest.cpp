#include "CaseName.h"
#include "ConvolutionTestSupport.h"
#include "engine/FarPartLayout.h"
#include "engine/ResponseResampler.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
constexpr double sampleRate = 48000.0;

/** JUCE's rendering of noise through a response, computed once per response length. */
const juce::AudioBuffer<float>& expectedOf (int responseLength, const juce::AudioBuffer<float>& input)
{
    static std::map<int, juce::AudioBuffer<float>> renderings;
    auto found = renderings.find (responseLength);
    if (found == renderings.end())
        found = renderings.emplace (responseLength, juceConvolution (decayingNoise (responseLength), input, sampleRate)).first;
    return found->second;
}

struct AgreementCase
{
    const char* name;
    int responseLength;
    BlockSizes blocks;
    Pace pace;
};

std::string caseNamePart (Pace pace) { return pace == Pace::offline ? "offline" : "real_time"; }

std::vector<AgreementCase> agreementCases (const char* prefix, int responseLength, const std::vector<BlockSizes>& blockSizes)
{
    std::vector<AgreementCase> cases;
    for (const auto pace : { Pace::hostWaits, Pace::offline })
        for (const auto& blocks : blockSizes)
        {
            static std::vector<std::string> names; // the cases keep pointers to their names
            names.push_back (std::string (prefix) + "_" + (blocks.size() > 1 ? "varying" : std::to_string (blocks.front())) + "_"
                             + caseNamePart (pace));
            cases.push_back ({ names.back().c_str(), responseLength, blocks, pace });
        }
    return cases;
}

const BlockSizes varying { 480, 100, 2048, 7, 333, 1, 1024 };

class Agreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P (Agreement, RendersWhatJucesConvolutionOfTheWholeResponseRenders)
{
    const auto& c = GetParam();
    const auto input = noiseInput (c.responseLength + 12'000);
    const auto& expected = expectedOf (c.responseLength, input);

    ConvolutionPath path;
    path.prepare (sampleRate, *std::max_element (c.blocks.begin(), c.blocks.end()));
    path.useNow (decayingNoise (c.responseLength));
    auto output = input;
    path.render (output, c.blocks, c.pace);

    EXPECT_EQ (path.convolution.getMissedBlocks(), 0);
    EXPECT_TRUE (agree (output, expected, 2e-5f));
}

std::vector<AgreementCase> lightCases()
{
    auto cases = agreementCases ("default_room", 12'000, { { 64 }, { 256 }, { 512 }, { 1024 }, { 4096 }, varying });
    const auto more = agreementCases ("three_levels", 150'000, { { 64 }, { 512 }, { 4096 }, varying });
    cases.insert (cases.end(), more.begin(), more.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Responses, Agreement, ::testing::ValuesIn (lightCases()), CaseName());

#if ORVO_HEAVY_TESTS
// Blocks of one sample cost JUCE's convolution of the head a transform per sample: for the
// longest responses they are the far part's own test, and not for the sanitizers.
std::vector<AgreementCase> heavyCases()
{
    const std::vector<BlockSizes> blocks { { 64 }, { 256 }, { 512 }, { 1024 }, { 4096 }, varying };
    auto cases = agreementCases ("default_room", 12'000, { { 1 } });
    for (const auto& more : { agreementCases ("heaviest_3D", 950'000, blocks), agreementCases ("heaviest_2D", 3'100'000, blocks) })
        cases.insert (cases.end(), more.begin(), more.end());
    return cases;
}

INSTANTIATE_TEST_SUITE_P (LongRenderings, Agreement, ::testing::ValuesIn (heavyCases()), CaseName());
#endif

TEST (ResponseConvolution, SwitchesAndFadesAsJucesConvolutionDoes)
{
    // Both convolutions get the next response at the same block and are given time to build
    // it, so that both switch at the block after and fade over the same samples.
    const auto first = decayingNoise (150'000, 5);
    const auto second = decayingNoise (120'000, 6);
    auto output = noiseInput (400'000);
    auto expected = output;
    constexpr int switchAt = 60 * 512;

    juce::dsp::Convolution whole;
    whole.loadImpulseResponse (juce::AudioBuffer<float> (first), sampleRate, juce::dsp::Convolution::Stereo::yes,
                               juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    whole.prepare ({ sampleRate, 512, 2 });
    ConvolutionPath path;
    path.prepare (sampleRate, 512);
    path.useNow (first);

    bool bothSwitched = false;
    path.render (output, { 512 }, Pace::hostWaits, [&] (int start) {
        if (start == switchAt)
        {
            whole.loadImpulseResponse (juce::AudioBuffer<float> (second), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                       juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
            path.convolution.load (path.prepareResponse (second));
            juce::Thread::sleep (1000);
        }
        if (start == switchAt + 512)
            bothSwitched = whole.getCurrentIRSize() == second.getNumSamples() && ! path.convolution.awaitsSwitch();

        const auto n = static_cast<size_t> (std::min (512, expected.getNumSamples() - start));
        juce::dsp::AudioBlock<float> block (expected.getArrayOfWritePointers(), 2, static_cast<size_t> (start), n);
        whole.process (juce::dsp::ProcessContextReplacing<float> (block));
    });

    ASSERT_TRUE (bothSwitched) << "both switched in the block after the load";
    EXPECT_EQ (path.convolution.getMissedBlocks(), 0);
    EXPECT_TRUE (agree (output, expected, 2e-5f));
}

TEST (ResponseConvolution, IsSilentUntilItsFirstResponseIsInUse)
{
    ConvolutionPath path;
    path.prepare (sampleRate, 512);
    auto output = noiseInput (20'000);
    path.render (output, { 512 }, Pace::hostWaits);
    EXPECT_EQ (output.getMagnitude (0, output.getNumSamples()), 0.0f) << "JUCE's unit impulse never passes the input on";

    // Handed over in real time, the response is built by JUCE's loader and switched to
    // without a fade from the unit impulse: whatever comes out is the response's.
    const auto response = decayingNoise (30'000);
    path.convolution.load (path.prepareResponse (response));
    auto later = noiseInput (60'000, 9);
    int switchedAt = -1;
    path.render (later, { 512 }, Pace::hostWaits, [&] (int start) {
        if (switchedAt < 0 && ! path.convolution.awaitsSwitch())
            switchedAt = start;
        if (start == 512)
            juce::Thread::sleep (300);
    });
    ASSERT_GE (switchedAt, 0) << "the response came into use";

    auto from = noiseInput (60'000, 9);
    for (int channel = 0; channel < 2; ++channel)
        from.clear (channel, 0, switchedAt - 512);
    const auto expected = juceConvolution (response, from, sampleRate);
    EXPECT_TRUE (agree (later, expected, 2e-5f));
}

TEST (ResponseConvolution, OfflineBlocksLongerThanAnyRealTimeOneRenderAsShortOnesDo)
{
    // The head is planned for blocks of at most 65536 samples; a longer block, as an export may
    // send, waits for its far parts and must come out the same.
    const auto response = decayingNoise (400'000);
    const auto input = noiseInput (600'000);
    juce::AudioBuffer<float> outputs[2] { input, input };
    const int blockSizes[] = { 4096, 131072 };
    for (int i = 0; i < 2; ++i)
    {
        ConvolutionPath path;
        path.prepare (sampleRate, blockSizes[i]);
        path.useNow (response);
        path.render (outputs[i], { blockSizes[i] }, Pace::offline);
    }
    EXPECT_TRUE (agree (outputs[1], outputs[0], 2e-5f));
}

struct Preparation
{
    const char* name;
    double sampleRate;
    int blockSize;
};

class Repreparation : public ::testing::TestWithParam<Preparation> {};

TEST_P (Repreparation, KeepsTheResponseOfItsRateFromTheFirstBlock)
{
    // Prepared again, the response in use renders from the first block on, with a history that
    // starts there, as JUCE's convolution does; at another rate resampled to it.
    const auto& c = GetParam();
    const auto response = decayingNoise (150'000);
    ConvolutionPath path;
    path.prepare (sampleRate, 512);
    path.useNow (response);
    auto before = noiseInput (20'000, 7);
    path.render (before, { 512 }, Pace::hostWaits);

    path.prepare (c.sampleRate, c.blockSize);
    auto output = noiseInput (170'000, 8);
    path.render (output, { c.blockSize }, Pace::hostWaits);

    // At another rate, the room in use is the response resampled to it.
    const auto inUse = juce::approximatelyEqual (c.sampleRate, sampleRate) ? response : resampleResponse (response, sampleRate, c.sampleRate);
    EXPECT_EQ (path.headLength, FarPartLayout::headLengthFor (c.blockSize, c.sampleRate));
    EXPECT_EQ (path.convolution.getMissedBlocks(), 0);
    EXPECT_TRUE (agree (output, juceConvolution (inUse, noiseInput (170'000, 8), c.sampleRate), 2e-5f));
}

INSTANTIATE_TEST_SUITE_P (Hosts, Repreparation,
                          ::testing::Values (Preparation { "same_block", sampleRate, 512 },
                                             Preparation { "longer_head", sampleRate, 4096 },
                                             Preparation { "shorter_block_same_head", sampleRate, 64 },
                                             Preparation { "lower_rate", 44100.0, 512 },
                                             Preparation { "higher_rate_longer_head", 96000.0, 4096 }),
                          CaseName());
} // namespace
