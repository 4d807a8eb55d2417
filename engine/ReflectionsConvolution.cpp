#include "ReflectionsConvolution.h"

namespace
{
/** Head length in blocks; chosen from the convolution benchmarks (bench/ConvolutionBench.cpp). */
constexpr int headBlocks = 16;
} // namespace

ReflectionsConvolution::ReflectionsConvolution() { convolution.emplace(); }

int ReflectionsConvolution::headSizeFor (juce::uint32 maximumBlockSize) noexcept
{
    return headBlocks * juce::nextPowerOfTwo (juce::jmax (1, static_cast<int> (maximumBlockSize)));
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
