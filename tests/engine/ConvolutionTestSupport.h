#pragma once

#include "engine/FarPartInput.h"
#include "engine/FarPartWorker.h"
#include "engine/ResponseConvolution.h"

#include <gtest/gtest.h>
#include <juce_dsp/juce_dsp.h>

#include <cstdint>
#include <functional>
#include <vector>

/** A stereo response of decaying noise, different on both channels. */
juce::AudioBuffer<float> decayingNoise (int length, int seed = 3);

/** Noise on the first channel, the same copied to the second: the input of a pair of channels. */
juce::AudioBuffer<float> noiseInput (int length, int seed = 4);

/** What JUCE's own convolution, with the whole response, renders from the input. */
juce::AudioBuffer<float> juceConvolution (const juce::AudioBuffer<float>& response, const juce::AudioBuffer<float>& input, double sampleRate);

/** Whether two renderings agree within `relative` of the reference's peak, over samples
    [from, to) (to the end when `to` is negative). */
::testing::AssertionResult agree (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& reference, float relative,
                                  int from = 0, int to = -1);

/** The block sizes a host sends, in turn. */
using BlockSizes = std::vector<int>;

/** How the host paces its blocks: in real time, waiting before each block until the far part has
    delivered it (a host slower than the machine) or rushing on; or offline, where the
    convolution waits itself. */
enum class Pace
{
    hostWaits,
    hostRushes,
    offline
};

/** What the engine gives one path: the input of its far parts, their thread, and the path's
    convolution, rendered block by block as the engine does. */
class ConvolutionPath
{
public:
    ConvolutionPath();
    ~ConvolutionPath();

    void prepare (double sampleRate, int maximumBlockSize);

    /** A response of the path's rate, cut for the current head. */
    std::unique_ptr<PreparedResponse> prepareResponse (const juce::AudioBuffer<float>& response) const;

    /** Hands a response over and prepares again, which puts it in use at once. */
    void useNow (const juce::AudioBuffer<float>& response);

    /** Renders the input in place, in blocks that cycle through `blockSizes`; `beforeBlock` is
        called with each block's first sample. */
    void render (juce::AudioBuffer<float>& signal, const BlockSizes& blockSizes, Pace pace,
                 const std::function<void (int)>& beforeBlock = nullptr);

    /** Renders `signal` from sample `from` to `to` in place. */
    void render (juce::AudioBuffer<float>& signal, int from, int to, const BlockSizes& blockSizes, Pace pace,
                 const std::function<void (int)>& beforeBlock = nullptr);

    FarPartInput input;
    ResponseConvolution convolution;
    FarPartWorker worker { input };
    juce::dsp::ProcessSpec spec {};
    int headLength = 0;
};
