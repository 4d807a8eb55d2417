#pragma once

#include "AmbisonicBoxRoomIR.h"
#include "AmbisonicWindow.h"
#include "engine/EditionProcessor.h"

/** The 3D Ambisonic edition, stereo in: one source per input channel, first-order Ambisonics
    out. The output bus is declared quadraphonic, the only four-channel set every host offers,
    and its channels carry W, Y, Z and X (ACN order, SN3D) whatever the speaker names say. The
    diffusion time stands where the microphone editions have their stereo width, and there is
    no microphone model. Requests print nothing; a preparation ends with its own line. */
struct AmbisonicEdition
{
    using Engine = AmbisonicBoxRoomIR;
    static constexpr int numSources = 2;
    static constexpr const char* processorName = "Orvo Ambisonic 2ch in/4ch out";
    static constexpr bool tracesRequests = false;

    static juce::AudioChannelSet inputChannels() { return juce::AudioChannelSet::stereo(); }
    static juce::AudioChannelSet outputChannels() { return juce::AudioChannelSet::quadraphonic(); }
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();
    static IrParameters makeRequest (const juce::AudioProcessorValueTreeState& parameters, int source, double sampleRate);
    static void afterPreparation();
    static EditorDescription window() { return ambisonicWindow(); }
};

extern template class EditionProcessor<AmbisonicEdition>;
