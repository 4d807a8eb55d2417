/*
 * Gives the convolution tests repeatable noise, a reference rendering by JUCE, a comparison and a
 * path that renders block by block. In ConvolutionPath the host side pushes samples into the
 * input, the worker's thread computes the far parts from it, and the convolution joins them with
 * the head. prepare has to come first, because building responses and rendering both rely on the
 * rate and block size it stores.
 */
#include "ConvolutionTestSupport.h"

#include "engine/FarPartLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

// One generator runs on through both channels, which makes them differ, and the seed makes them
// repeatable. The noise lies within 0.5 of zero and decays to exp(-5), about 0.7 percent, at the
// end, whatever the length.
juce::AudioBuffer<float> decayingNoise (int length, int seed)
{
    juce::AudioBuffer<float> response (2, length);
    juce::Random random (seed);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            response.setSample (channel, i, (random.nextFloat() - 0.5f) * std::exp (-5.0f * static_cast<float> (i) / static_cast<float> (length)));
    return response;
}

juce::AudioBuffer<float> noiseInput (int length, int seed)
{
    juce::AudioBuffer<float> input (2, length);
    juce::Random random (seed);
    for (int i = 0; i < length; ++i)
        input.setSample (0, i, random.nextFloat() - 0.5f);
    input.copyFrom (1, 0, input, 0, 0, length);
    return input;
}

juce::AudioBuffer<float> juceConvolution (const juce::AudioBuffer<float>& response, const juce::AudioBuffer<float>& input, double sampleRate)
{
    constexpr int block = 4096;
    juce::dsp::Convolution convolution (juce::dsp::Convolution::NonUniform { 4 * block });
    // Loaded before prepare, so that the response is in use from the first block instead of
    // arriving later from JUCE's background thread. Trimming and normalising are off because they
    // would shift or scale the reference.
    convolution.loadImpulseResponse (juce::AudioBuffer<float> (response), sampleRate, juce::dsp::Convolution::Stereo::yes,
                                     juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    convolution.prepare ({ sampleRate, block, 2 });

    juce::AudioBuffer<float> output (input);
    for (int start = 0; start < output.getNumSamples(); start += block)
    {
        // The last block may be short: 10000 samples go as 4096, 4096 and 1808.
        const auto n = static_cast<size_t> (std::min (block, output.getNumSamples() - start));
        juce::dsp::AudioBlock<float> audio (output.getArrayOfWritePointers(), 2, static_cast<size_t> (start), n);
        convolution.process (juce::dsp::ProcessContextReplacing<float> (audio));
    }
    return output;
}

::testing::AssertionResult agree (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference, float relative, int from,
                                  int to)
{
    const int end = to < 0 ? reference.getNumSamples() : to;
    // The floor keeps the tolerance above zero for a silent reference. The test below is written
    // as "not within tolerance" so that a NaN fails too.
    const float tolerance = relative * std::max (reference.getMagnitude (from, end - from), 1e-20f);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = from; i < end; ++i)
            if (! (std::abs (actual.getSample (channel, i) - reference.getSample (channel, i)) <= tolerance))
                return ::testing::AssertionFailure() << "channel " << channel << ", sample " << i << ": " << actual.getSample (channel, i)
                                                     << " against " << reference.getSample (channel, i) << " (tolerance " << tolerance << ")";
    return ::testing::AssertionSuccess();
}

ConvolutionPath::ConvolutionPath() { convolution.attach (worker); }

// The thread must end before the input and convolution it works on are destroyed.
ConvolutionPath::~ConvolutionPath() { worker.stop(); }

void ConvolutionPath::prepare (double sampleRate, int maximumBlockSize)
{
    // The piece length is capped, but the head length follows from the size the host asked for.
    spec = { sampleRate, static_cast<juce::uint32> (std::min (maximumBlockSize, FarPartLayout::longestPiece)), 2 };
    headLength = FarPartLayout::headLengthFor (maximumBlockSize, sampleRate);
    // The worker has to stand still while the input and the convolution are reset, and starts
    // again only when both are ready.
    worker.stop();
    input.reset (0);
    convolution.prepare (spec, headLength, 0);
    worker.start();
}

std::unique_ptr<PreparedResponse> ConvolutionPath::prepareResponse (const juce::AudioBuffer<float>& response) const
{
    return PreparedResponse::build (response, spec.sampleRate, [] { return false; });
}

// Takes the rate and block size from the last prepare, which must therefore have been called.
void ConvolutionPath::useNow (const juce::AudioBuffer<float>& response)
{
    convolution.load (prepareResponse (response));
    prepare (spec.sampleRate, static_cast<int> (spec.maximumBlockSize));
}

void ConvolutionPath::render (juce::AudioBuffer<float>& signal, const BlockSizes& blockSizes, Pace pace,
                              const std::function<void (int)>& beforeBlock)
{
    render (signal, 0, signal.getNumSamples(), blockSizes, pace, beforeBlock);
}

void ConvolutionPath::render (juce::AudioBuffer<float>& signal, int from, int to, const BlockSizes& blockSizes, Pace pace,
                              const std::function<void (int)>& beforeBlock)
{
    // The sizes start over on each call. Sizes 100 and 37 split 150 samples into 100, 37 and 13.
    // The list must not be empty and its sizes must be positive, or the loop could not advance.
    size_t next = 0;
    for (int start = from; start < to;)
    {
        const int n = std::min (blockSizes[next++ % blockSizes.size()], to - start);
        if (beforeBlock)
            beforeBlock (start);

        const auto position = input.getPosition();
        if (pace == Pace::hostWaits)
            while (! convolution.isReadyBefore (position + n))
                juce::Thread::yield();

        // As the engine does, longer blocks than the convolution is prepared for go in pieces.
        for (int piece = 0; piece < n; piece += static_cast<int> (spec.maximumBlockSize))
        {
            // With a limit of 512, a block of 1200 goes as 512, 512 and 176.
            const int m = std::min (static_cast<int> (spec.maximumBlockSize), n - piece);
            const auto piecePosition = input.getPosition();
            // Pushed before processing, which overwrites the same samples with the output. Only
            // the first channel is read, as both carry the same input.
            input.push (signal.getReadPointer (0, start + piece), m);
            juce::dsp::AudioBlock<float> block (signal.getArrayOfWritePointers(), 2, static_cast<size_t> (start + piece), static_cast<size_t> (m));
            // Offline the convolution may wait without limit for its far part; in the other modes
            // it does not wait at all.
            convolution.process (block, piecePosition, pace == Pace::offline ? std::numeric_limits<double>::infinity() : 0.0);
        }
        start += n;
    }
}
