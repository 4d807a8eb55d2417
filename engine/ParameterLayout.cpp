/*
 * Builds the processor's parameter set for its value tree state. A table holds the float
 * parameters, and createParameterLayout turns its rows into JUCE parameters before adding the
 * reverb type choice and the update switch, which do not fit the table's shape.
 */
#include "ReverbAudioProcessor.h"

namespace
{
// The first four numbers go to NormalisableRange in this order. A skew below 1 gives low values
// more of the control's travel: for Damping, half travel is about 0.02 + 0.97 * 0.5^(1 / 0.3) =
// 0.116.
struct FloatParameter
{
    const char* id;
    float start, end, interval, skew, defaultValue;
};

// Positions are fractions of the room size; levels are in dB.
constexpr FloatParameter floatParameters[] = {
    { "Room Size X", 1.0f, 10.0f, 0.01f, 1.0f, 3.0f },
    { "Room Size Y", 1.0f, 10.0f, 0.01f, 1.0f, 4.7f },
    { "Room Size Z", 1.0f, 10.0f, 0.01f, 1.0f, 2.5f },
    { "ListenerX", 0.01f, 0.99f, 0.01f, 1.0f, 0.5f },
    { "ListenerY", 0.01f, 0.99f, 0.01f, 1.0f, 0.25f },
    { "ListenerZ", 0.01f, 0.99f, 0.01f, 1.0f, 0.7f },
    { "ListenerO", -180.0f, 180.0f, 1.0f, 1.0f, 0.0f },
    { "SourceLX", 0.01f, 0.99f, 0.01f, 1.0f, 0.25f },
    { "SourceLY", 0.01f, 0.99f, 0.01f, 1.0f, 0.75f },
    { "SourceLZ", 0.01f, 0.99f, 0.01f, 1.0f, 0.7f },
    { "SourceRX", 0.01f, 0.99f, 0.01f, 1.0f, 0.75f },
    { "SourceRY", 0.01f, 0.99f, 0.01f, 1.0f, 0.75f },
    { "SourceRZ", 0.01f, 0.99f, 0.01f, 1.0f, 0.7f },
    { "Damping", 0.02f, 0.99f, 0.001f, 0.3f, 0.25f },
    { "HF Damping", 0.01f, 0.3f, 0.001f, 0.3f, 0.05f },
    { "Stereo Width", 0.0f, 1.0f, 0.001f, 1.0f, 0.5f },
    { "Direct Level", -90.0f, 6.0f, 0.1f, 1.0f, 0.0f },
    { "Reflections Level", -90.0f, 6.0f, 0.1f, 1.0f, 0.0f },
};
} // namespace

juce::AudioProcessorValueTreeState::ParameterLayout ReverbAudioProcessor::createParameterLayout()
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    // Each ID doubles as the name, and saved states find their values by ID, so renaming a row
    // loses them.
    for (const auto& p : floatParameters)
        layout.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { p.id, 0 }, p.id,
                                                                 juce::NormalisableRange<float> (p.start, p.end, p.interval, p.skew),
                                                                 p.defaultValue));

    // Default index 1 selects MS with Cardio.
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "Reverb type", 0 }, "Reverb type",
                                                              juce::StringArray { "XY", "MS with Cardio", "MS with Omni", "Binaural" }, 1));
    layout.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "Update", 0 }, "Update", true));
    return layout;
}
