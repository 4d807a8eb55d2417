#pragma once

#include "editions/stereo2d/IrParameters2D.h"
#include "engine/IrParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** What one calculator renders, for the plain renderers below. */
template <typename Request>
struct RenderJobFor
{
    Request request;
    int order = 1;
    int xStart = 0;
    int xEnd = 1;
    bool includeDirect = true;
    int hrtfSize = 128;              ///< microphone models only
    float hrtfSampleRate = 44100.0f; ///< microphone models only
    int length = 0;
    juce::int64 seed = 1;
};

using RenderJob = RenderJobFor<IrParameters>;
using RenderJob2D = RenderJobFor<IrParameters2D>;

/** Render a job image by image in the most direct way: every kernel is damped afresh and added
    over its whole length, one sample at a time. The fast renderers must agree with them. */
juce::AudioBuffer<float> renderReference (const RenderJob& job);
/** The floor plan's lattice, every image at elevation 0. */
juce::AudioBuffer<float> renderReference (const RenderJob2D& job);
/** First-order Ambisonics: four channels W, Y, Z, X. */
juce::AudioBuffer<float> renderAmbisonicReference (const RenderJob& job);

/** Run the engines' calculators over the same job on the calling thread. */
juce::AudioBuffer<float> renderWithCalculator (const RenderJob& job);
juce::AudioBuffer<float> renderWithCalculator (const RenderJob2D& job);
/** W, Y, Z, X: the WY buffer's two channels, then the ZX buffer's. */
juce::AudioBuffer<float> renderWithAmbisonicCalculator (const RenderJob& job);
