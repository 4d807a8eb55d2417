#pragma once

#include <juce_dsp/juce_dsp.h>

#include <optional>

/** The convolution of a long response, the reflections: JUCE's convolution with non-uniform
    partitions, whose head follows the host's block size. Uniform partitions as short as the
    block make every block multiply the whole response; a head shorter than the block makes
    every block compute tail partitions. The block size is known only at preparation, so the
    convolution is built there, in place: the address that the hand-over holds stays valid.

    Everything but get() runs on the preparing thread while no block is processed. */
class ReflectionsConvolution
{
public:
    ReflectionsConvolution();

    juce::dsp::Convolution& get() noexcept { return *convolution; }

    /** Resets and prepares the convolution for the spec. When the block size asks for another
        head, the convolution is built anew first and given `responseInUse`, rendered at
        `responseRate`, so that it renders the same room from its first block; without one it
        starts as JUCE's convolution does. Returns whether it was built anew. */
    bool prepare (const juce::dsp::ProcessSpec& spec, const juce::AudioBuffer<float>* responseInUse, double responseRate);

    /** The head of the convolution in use; 0 before the first preparation (uniform partitions). */
    int getHeadSize() const noexcept { return headSize; }

    /** The head for blocks of up to maximumBlockSize samples: a power of two, never shorter
        than the block; 16 blocks, at least 8192 samples. */
    static int headSizeFor (juce::uint32 maximumBlockSize) noexcept;

private:
    std::optional<juce::dsp::Convolution> convolution;
    int headSize = 0;

    JUCE_DECLARE_NON_COPYABLE (ReflectionsConvolution)
};
