#pragma once

#include <juce_dsp/juce_dsp.h>

/** What one convolution path renders. Until a computed response is in use the path is silent:
    JUCE's convolution starts with a unit impulse, and a reverb that is not ready must never
    pass its input on. In real time a handed-over response is built on JUCE's loader thread and
    switched to at a later block; offline it can be put in use at once.

    Everything runs on the audio thread, except afterPreparation, which runs on the preparing
    thread while no block is processed. */
class ResponseInUse
{
public:
    /** After the convolution was reset and prepared, which puts the last response it was given
        in use; without one it holds its unit impulse. */
    void afterPreparation (const juce::dsp::Convolution& convolution);

    /** The convolution was built anew without a computed response: it holds a unit impulse. */
    void forgetResponse() noexcept;

    /** The convolution was given a computed response. */
    void responseLoaded() noexcept;

    /** Real time: whether the path renders its convolution. Until it does, a sample of silence
        lets the convolution switch to a response its loader has built; the first switch skips
        the fade from the unit impulse, as the path was silent. */
    bool isRendering (juce::dsp::Convolution& convolution) noexcept;

    /** Whether the convolution was given a response whose switch has not been seen. */
    bool awaitsSwitch() const noexcept;

    /** Offline: puts the last response given to the convolution in use at once, without a
        fade. Rebuilds the convolution with the spec, so it waits and allocates. */
    void switchNow (juce::dsp::Convolution& convolution, const juce::dsp::ProcessSpec& spec);

private:
    bool loaded = false;
    bool rendering = false;
    bool switchPending = false;
    int unitImpulseSize = 0; ///< the length of the unit impulse, resampled to the prepared rate
    float probe[2] {};
};
