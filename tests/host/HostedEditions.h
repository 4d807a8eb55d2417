#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <string>
#include <utility>
#include <vector>

/** What a host test needs to know of one edition's deliverables. Each edition is one row of
    the table; the host tests run over every row. */
struct HostedEdition
{
    struct Source
    {
        const char* x;
        const char* y;
        const char* z; ///< nullptr in the 2D editions
    };

    const char* name; ///< the deliverables' file name, e.g. "Orvo3D_stereoin"
    const char* pluginName;
    const char* pluginCode;
    const char* subcategories;
    juce::AudioChannelSet inputs;
    juce::AudioChannelSet outputs;
    std::vector<const char*> parameters; ///< IDs in the host's order
    std::vector<Source> sources;
    std::vector<const char*> microphoneModels; ///< the "Reverb type" choices; empty without
    int kernelOffset; ///< samples from an image's delay to its first non-zero sample
    std::vector<std::pair<const char*, juce::NormalisableRange<float>>> ranges; ///< where they differ from the base's
    std::vector<std::pair<const char*, float>> savedSettings; ///< distinctive values for the state round trip
    const char* screenshot; ///< the window's screenshot in build/artifacts
    int windowWidth;

    juce::String vst3Library() const;
    juce::String vst2Library() const;
    juce::NormalisableRange<float> rangeOf (const juce::String& parameter) const;
    bool has (const juce::String& parameter) const;
};

const std::vector<HostedEdition>& hostedEditions();
const HostedEdition& hostedEdition (const std::string& name);

inline std::string caseNamePart (const HostedEdition& edition) { return edition.name; }
