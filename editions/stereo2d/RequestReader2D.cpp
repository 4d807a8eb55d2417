/*
 * Turns the parameter tree's current values into one request, converting the positions from
 * fractions of the room into metres. The caller chooses the source by passing its pair of
 * parameter IDs; everything else is common to all sources.
 */
#include "RequestReader2D.h"

#include "engine/RequestReader.h"

namespace RequestReader2D
{
IrParameters2D makeRequest (const juce::AudioProcessorValueTreeState& parameters, const SourceIds& source, double sampleRate)
{
    using RequestReader::rawValue;

    IrParameters2D request;
    // The room size comes first because the four positions below are multiplied by it. With a room
    // 8 m long, a "ListenerX" of 0.25 becomes 2 m; while the size still held its default of 0,
    // every position would collapse to 0.
    request.roomSizeX = rawValue (parameters, "Room Size X");
    request.roomSizeY = rawValue (parameters, "Room Size Y");
    request.listenerX = rawValue (parameters, "ListenerX") * request.roomSizeX;
    request.listenerY = rawValue (parameters, "ListenerY") * request.roomSizeY;
    request.sourceX = rawValue (parameters, source.x) * request.roomSizeX;
    request.sourceY = rawValue (parameters, source.y) * request.roomSizeY;
    request.damping = rawValue (parameters, "Damping");
    request.hfDamping = rawValue (parameters, "HF Damping");
    request.reverbType = static_cast<int32_t> (rawValue (parameters, "Reverb type"));
    request.listenerOrientation = rawValue (parameters, "ListenerO");
    request.stereoWidth = rawValue (parameters, "Stereo Width");
    request.sampleRate = sampleRate;
    return request;
}
} // namespace RequestReader2D
