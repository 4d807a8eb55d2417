#include "ResponseInUse.h"

void ResponseInUse::afterPreparation (const juce::dsp::Convolution& convolution)
{
    rendering = loaded;
    switchPending = false;
    unitImpulseSize = convolution.getCurrentIRSize();
}

void ResponseInUse::forgetResponse() noexcept
{
    loaded = false;
    switchPending = false;
}

void ResponseInUse::responseLoaded() noexcept
{
    loaded = true;
    switchPending = true;
}

bool ResponseInUse::isRendering (juce::dsp::Convolution& convolution) noexcept
{
    if (rendering)
        return true;
    if (! loaded)
        return false;

    // The convolution installs what its loader has built as it processes; a sample of
    // silence adds nothing to what it renders later.
    probe[0] = probe[1] = 0.0f;
    float* channels[] = { &probe[0], &probe[1] };
    juce::dsp::AudioBlock<float> silence (channels, 2, 1);
    convolution.process (juce::dsp::ProcessContextReplacing<float> (silence));

    // A computed response is never as short as the unit impulse.
    if (convolution.getCurrentIRSize() == unitImpulseSize)
        return false;

    convolution.reset();
    rendering = true;
    return true;
}

bool ResponseInUse::awaitsSwitch() const noexcept { return switchPending; }

void ResponseInUse::switchNow (juce::dsp::Convolution& convolution, const juce::dsp::ProcessSpec& spec)
{
    jassert (loaded);
    convolution.prepare (spec);
    rendering = true;
    switchPending = false;
}
