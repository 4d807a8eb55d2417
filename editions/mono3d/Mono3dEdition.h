#pragma once

#include "Mono3dWindow.h"
#include "engine/BoxRoomIR.h"
#include "engine/EditionProcessor.h"

/** The 3D mono-input edition: one source fed by the mono input, rendered to stereo by one
    engine. Its requests print nothing, and a loaded state reaches the engine at once, whatever
    the update flag holds. */
struct Mono3dEdition
{
    using Engine = BoxRoomIR;
    static constexpr int numSources = 1;
    static constexpr const char* processorName = "Orvo3D mono in";
    static constexpr bool tracesRequests = false;
    static constexpr bool requestsAfterStateLoad = true;

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::mono(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static IrParameters makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate);
    static void afterPreparation() {}
    static EditorDescription window() { return mono3dWindow(); }
};

extern template class EditionProcessor<Mono3dEdition>;
