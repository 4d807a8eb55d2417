#pragma once

#include "engine/IrParameters.h"

#include <juce_audio_basics/juce_audio_basics.h>

/** What one calculator renders, for the plain renderer below. */
struct RenderJob
{
    IrParameters request;
    int order = 1;
    int xStart = 0;
    int xEnd = 1;
    bool includeDirect = true;
    int hrtfSize = 128;
    float hrtfSampleRate = 44100.0f;
    int length = 0;
    juce::int64 seed = 1;
};

/** Renders a job image by image in the most direct way: every kernel is damped afresh and added
    over its whole length, one sample at a time. The fast renderer must agree with it. */
juce::AudioBuffer<float> renderReference (const RenderJob& job);

/** Runs an IrBoxCalculator over the same job on the calling thread. */
juce::AudioBuffer<float> renderWithCalculator (const RenderJob& job);
