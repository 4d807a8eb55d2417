#pragma once

#include "IrParameters.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** Reading the parameters' current raw values into a request. */
namespace RequestReader
{
/** The IDs of one source's position parameters (fractions of the room size). */
struct SourceIds
{
    const char* x;
    const char* y;
    const char* z;
};

float rawValue (const juce::AudioProcessorValueTreeState& parameters, const char* id);

/** A request of the 3D microphone editions: positions multiplied out by the room size, the
    microphone model truncated to an integer. */
IrParameters makeRequest3D (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate);
} // namespace RequestReader
