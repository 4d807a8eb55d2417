#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** An impulse response at another sample rate: band-limited by a Kaiser-windowed sinc below
    the lower rate's Nyquist frequency, with each arrival at its time and level (the response's
    sum, its gain at low frequencies, is kept). For responses that were computed at another
    rate than the one a host now runs at. */
juce::AudioBuffer<float> resampleResponse (const juce::AudioBuffer<float>& response, double fromRate, double toRate);
