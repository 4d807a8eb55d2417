#include "ReflectionsConvolution.h"

namespace
{
// From the convolution benchmarks (bench/ConvolutionBench.cpp): the head costs more per sample
// the more blocks it spans, the tail the fewer samples the head has. Up to 16 blocks a longer
// head lowers the mean; beyond, the tail's longer transforms raise the worst block (at 96 kHz
// in blocks of 1024, 0.45 of a block at 16, 0.58 at 32). Blocks of 256 samples and fewer
// still gain from a head of 8192 samples, with no worse a worst block.
constexpr int headBlocks = 16;
constexpr int shortestHead = 8192;
} // namespace

ReflectionsConvolution::ReflectionsConvolution() { convolution.emplace(); }

int ReflectionsConvolution::headSizeFor (juce::uint32 maximumBlockSize) noexcept
{
    return juce::jmax (shortestHead, headBlocks * juce::nextPowerOfTwo (juce::jmax (1, static_cast<int> (maximumBlockSize))));
}

bool ReflectionsConvolution::prepare (const juce::dsp::ProcessSpec& spec, const juce::AudioBuffer<float>* responseInUse,
                                      double responseRate)
{
    const int head = headSizeFor (spec.maximumBlockSize);
    const bool rebuild = head != headSize;

    if (rebuild)
    {
        convolution.emplace (juce::dsp::Convolution::NonUniform { head });
        headSize = head;

        // Loaded before the preparation, which builds it at once: no block renders without it.
        if (responseInUse != nullptr)
            convolution->loadImpulseResponse (juce::AudioBuffer<float> (*responseInUse), responseRate,
                                              juce::dsp::Convolution::Stereo::yes, juce::dsp::Convolution::Trim::no,
                                              juce::dsp::Convolution::Normalise::no);
    }

    convolution->reset();
    convolution->prepare (spec);
    return rebuild;
}
