/*
 * Works out when a source's direct sound should reach the listener and checks a rendered impulse
 * against that time. The travel time is read from the plug-in's current parameters, so it has to
 * be taken after the settings are made. For comparison, the same settings can be rendered by a
 * second instance that receives them as saved state.
 */
#include "SettledRoom.h"

#include <gtest/gtest.h>

#include <cmath>

int travelSamples (LoadedPlugin& plugin, double sampleRate)
{
    const auto& source = plugin.edition->sources.front();
    // Positions count as fractions of the room's size: a difference of 0.5 in a 3.4 m room is 1.7
    // m, about 240 samples at 48000 Hz.
    const auto metres = [&] (const char* sourceId, const char* listenerId, const char* sizeId) {
        return (parameterValue (plugin, sourceId) - parameterValue (plugin, listenerId)) * parameterValue (plugin, sizeId);
    };
    const double dx = metres (source.x, "ListenerX", "Room Size X");
    const double dy = metres (source.y, "ListenerY", "Room Size Y");
    const double dz = source.z != nullptr ? metres (source.z, "ListenerZ", "Room Size Z") : 0.0;
    return static_cast<int> (std::sqrt (dx * dx + dy * dy + dz * dz) / 340.0 * sampleRate);
}

void expectRoom (const juce::AudioBuffer<float>& out, const HostedEdition& edition, int travel, double sampleRate)
{
    ASSERT_TRUE (allFinite (out));
    const int first = onset (out, 0);
    // The reflection window below starts from this onset, so a silent output has to end the check
    // here.
    ASSERT_GE (first, 0) << "the output is silent";
    EXPECT_GE (first, travel + edition.kernelOffset - 1);
    EXPECT_LE (first, travel + edition.kernelOffset + static_cast<int> (0.001 * sampleRate) + 2);
    const float peak = out.getMagnitude (0, 0, out.getNumSamples());
    EXPECT_LT (out.getMagnitude (0, 0, travel), 1e-3f * peak) << "nothing of the input comes through";
    // The window spans 20 to 70 ms after the onset, so at 48000 Hz the rendering must hold at
    // least first + 3360 samples.
    const int reflections = first + static_cast<int> (0.02 * sampleRate);
    EXPECT_GT (out.getMagnitude (0, reflections, static_cast<int> (0.05 * sampleRate)), 1e-2f * peak) << "reflections follow";
}

juce::AudioBuffer<float> settledElsewhere (LoadedPlugin& plugin, int length, double sampleRate, int blockSize)
{
    auto other = loadPlugin (*plugin.edition, plugin.format, sampleRate, blockSize);
    if (other.instance == nullptr)
        return {};
    juce::MemoryBlock state;
    plugin.instance->getStateInformation (state);
    other.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    prepare (other, sampleRate, blockSize);
    EXPECT_TRUE (waitForResponses (other, sampleRate, blockSize));
    auto out = renderSettledImpulse (other, 1.0f, 0.0f, length, sampleRate, blockSize);
    other.instance->releaseResources();
    return out;
}
