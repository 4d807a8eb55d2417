#pragma once

#include "Mono2dWindow.h"
#include "editions/stereo2d/BoxRoomIR2D.h"
#include "engine/EditionProcessor.h"

/** The 2D mono-input edition: one source fed by the mono input in the floor plan of the room,
    rendered to stereo by one 2D engine. Its requests print nothing, and a loaded state waits
    for the timer's next tick like any other change. */
struct Mono2dEdition
{
    using Engine = BoxRoomIR2D;
    static constexpr int numSources = 1;
    static constexpr const char* processorName = "Orvo2D mono in";
    static constexpr bool tracesRequests = false;
    static constexpr bool requestsAfterStateLoad = false;

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::mono(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static IrParameters2D makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate);
    static void afterPreparation() {}
    static EditorDescription window() { return mono2dWindow(); }
};

extern template class EditionProcessor<Mono2dEdition>;
