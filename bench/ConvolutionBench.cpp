#include "BenchRegistry.h"
#include "BlockTiming.h"
#include "HostBlocks.h"

#include <benchmark/benchmark.h>

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <string>

namespace
{
constexpr double timedAudioSeconds = 1.0;

/** Response lengths: the default room at 48 kHz, the heaviest 3D room at 96 kHz, the heaviest 2D
    room at 96 kHz. */
constexpr int responseLengths[] = { 12'000, 950'000, 3'100'000 };

/** Heads as multiples of the block; 0 stands for JUCE's uniform partitions. */
constexpr int headMultiples[] = { 0, 1, 2, 4, 8, 16, 32, 64 };

/** Decaying noise: what a convolution costs does not depend on what the response holds. */
juce::AudioBuffer<float> decayingNoise (int length)
{
    juce::AudioBuffer<float> response (2, length);
    juce::Random random (2);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < length; ++i)
            response.setSample (channel, i, (random.nextFloat() - 0.5f) * std::exp (-7.0f * static_cast<float> (i) / static_cast<float> (length)));
    return response;
}

/** One stereo `juce::dsp::Convolution` per block of noise, as fractions of the block's duration:
    the figures that the reflections' head size is chosen from. */
void convolve (benchmark::State& state, int length, HostBlocks host, int headMultiple)
{
    juce::ScopedNoDenormals noDenormals;
    auto convolution = headMultiple == 0
        ? std::make_unique<juce::dsp::Convolution>()
        : std::make_unique<juce::dsp::Convolution> (juce::dsp::Convolution::NonUniform { headMultiple * host.blockSize });

    // Loaded before the preparation, which builds it at once.
    convolution->loadImpulseResponse (decayingNoise (length), host.sampleRate, juce::dsp::Convolution::Stereo::yes,
                                      juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    convolution->prepare ({ host.sampleRate, static_cast<juce::uint32> (host.blockSize), 2 });

    juce::AudioBuffer<float> noise (2, host.blockSize);
    juce::Random random (1);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < host.blockSize; ++i)
            noise.setSample (channel, i, random.nextFloat() - 0.5f);

    juce::AudioBuffer<float> block (2, host.blockSize);
    const auto processNoise = [&] {
        block.makeCopyOf (noise, true);
        juce::dsp::AudioBlock<float> audio (block);
        convolution->process (juce::dsp::ProcessContextReplacing<float> (audio));
    };

    BlockTiming::run (state, host.sampleRate, host.blockSize, processNoise, block.getReadPointer (0));
}
} // namespace

void registerConvolutionBenchmark()
{
    for (const int length : responseLengths)
        for (const auto& host : hostBlocks)
            for (const int multiple : headMultiples)
            {
                const auto head = multiple == 0 ? std::string ("Uniform") : "Head" + std::to_string (multiple) + "xBlock";
                const auto name = "Convolution/" + std::to_string (length) + "/" + host.name + "/" + head;
                benchmark::RegisterBenchmark (name.c_str(), convolve, length, host, multiple)
                    ->Iterations (BlockTiming::blocksIn (timedAudioSeconds, host.sampleRate, host.blockSize))
                    ->Unit (benchmark::kMicrosecond);
            }
}
