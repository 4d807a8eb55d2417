#pragma once

#include "BoxRoomIR2D.h"
#include "Stereo2dWindow.h"
#include "engine/EditionProcessor.h"

/** The 2D stereo edition: one source per input channel in the floor plan of the room,
    microphone or binaural stereo out. Its processor writes no lines of its own. */
struct Stereo2dEdition
{
    using Engine = BoxRoomIR2D;
    static constexpr int numSources = 2;
    static constexpr const char* processorName = "Orvo2D stereo in";
    static constexpr bool tracesRequests = false;

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static IrParameters2D makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate);
    static void afterPreparation() {}
    static EditorDescription window() { return stereo2dWindow(); }
};

extern template class EditionProcessor<Stereo2dEdition>;
