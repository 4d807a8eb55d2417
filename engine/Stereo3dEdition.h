#pragma once

#include "BoxRoomIR.h"
#include "EditionProcessor.h"
#include "editor/Stereo3dWindow.h"

#include <array>

/** The base edition, 3D stereo in: one source per input channel, microphone or binaural stereo
    out, and the four lines that trace each request. */
struct Stereo3dEdition
{
    using Engine = BoxRoomIR;
    static constexpr int numSources = 2;
    static constexpr const char* processorName = "Orvo3D stereo in";
    static constexpr bool tracesRequests = true;
    static constexpr std::array<const char*, 2> sourceSides { "L", "R" };

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static IrParameters makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate);
    static void afterPreparation() {}
    static EditorDescription window() { return stereo3dWindow(); }
};

extern template class EditionProcessor<Stereo3dEdition>;
