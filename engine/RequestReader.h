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

/** The sources of the stereo-input editions: the left input's, then the right input's. */
inline constexpr SourceIds stereoSources[] = { { "SourceLX", "SourceLY", "SourceLZ" }, { "SourceRX", "SourceRY", "SourceRZ" } };

float rawValue (const juce::AudioProcessorValueTreeState& parameters, const char* id);

/** What every 3D request holds: the room, the listener, one source (positions multiplied out by
    the room size), the walls, the head's orientation and the sample rate. */
IrParameters makeRoomRequest3D (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate);

/** A request of the 3D microphone editions: the room request with the microphone model,
    truncated to an integer, and the stereo width. */
IrParameters makeRequest3D (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate);
} // namespace RequestReader
