/*
 * Gathers the current parameter values into an IrParameters request. Every value is read through
 * rawValue; makeRequest3D lets makeRoomRequest3D fill the common fields first, then adds its own
 * two. Nothing is cached, so each call reflects the parameters at that moment.
 */
#include "RequestReader.h"

namespace RequestReader
{
float rawValue (const juce::AudioProcessorValueTreeState& parameters, const char* id)
{
    // The lookup yields a null pointer for an ID that isn't in the parameter layout, so every ID
    // passed here must match one exactly.
    return parameters.getRawParameterValue (id)->load();
}

IrParameters makeRoomRequest3D (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate)
{
    IrParameters request;
    request.roomSizeX = rawValue (parameters, "Room Size X");
    request.roomSizeY = rawValue (parameters, "Room Size Y");
    request.roomSizeZ = rawValue (parameters, "Room Size Z");
    // Needs the room size read above: a fraction of 0.25 in a room of size 8 gives 2.
    request.listenerX = rawValue (parameters, "ListenerX") * request.roomSizeX;
    request.listenerY = rawValue (parameters, "ListenerY") * request.roomSizeY;
    request.listenerZ = rawValue (parameters, "ListenerZ") * request.roomSizeZ;
    request.sourceX = rawValue (parameters, source.x) * request.roomSizeX;
    request.sourceY = rawValue (parameters, source.y) * request.roomSizeY;
    request.sourceZ = rawValue (parameters, source.z) * request.roomSizeZ;
    request.damping = rawValue (parameters, "Damping");
    request.hfDamping = rawValue (parameters, "HF Damping");
    request.listenerOrientation = rawValue (parameters, "ListenerO");
    request.sampleRate = sampleRate;
    return request;
}

IrParameters makeRequest3D (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate)
{
    auto request = makeRoomRequest3D (parameters, source, sampleRate);
    request.reverbType = static_cast<int32_t> (rawValue (parameters, "Reverb type"));
    request.stereoWidth = rawValue (parameters, "Stereo Width");
    return request;
}
} // namespace RequestReader
