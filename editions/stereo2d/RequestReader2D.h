#pragma once

#include "IrParameters2D.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Reading the parameters' current raw values into a request of the 2D editions. */
namespace RequestReader2D
{
/** The IDs of one source's position parameters (fractions of the room size). */
struct SourceIds
{
    const char* x;
    const char* y;
};

/** Positions multiplied out by the room size, the microphone model truncated to an integer;
    each parameter read once, in the request's field order. */
IrParameters2D makeRequest (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate);
} // namespace RequestReader2D
