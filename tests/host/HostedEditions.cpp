/*
 * Holds the table of editions that the host tests run over, and answers questions about a row. A
 * test takes its row from hostedEditions(), or by name from hostedEdition(), then asks it for
 * library paths, for whether a parameter exists and for that parameter's range. Library paths come
 * from editionLibraries, matched by the edition's name, so both tables must spell it alike. Ranges
 * come from the row where it gives one, and otherwise from rules on the parameter's name.
 */
#include "HostedEditions.h"

#include "EditionLibraries.h"

namespace
{
// The table copies these lists when it is first built, so hostedEditions() must not be called
// before this file's globals are initialised. The order matters too, as it is the order a host
// sees.
const std::vector<const char*> stereo3dParameters { "Room Size X", "Room Size Y", "Room Size Z", "ListenerX", "ListenerY",
                                                    "ListenerZ", "ListenerO", "SourceLX", "SourceLY", "SourceLZ",
                                                    "SourceRX", "SourceRY", "SourceRZ", "Damping", "HF Damping",
                                                    "Stereo Width", "Direct Level", "Reflections Level", "Reverb type",
                                                    "Update" };

// Has "Diffusion" where the stereo list has "Stereo Width", and no "Reverb type", which is why its
// row lists no microphone models.
const std::vector<const char*> ambisonicParameters { "Room Size X", "Room Size Y", "Room Size Z", "ListenerX", "ListenerY",
                                                     "ListenerZ", "ListenerO", "SourceLX", "SourceLY", "SourceLZ",
                                                     "SourceRX", "SourceRY", "SourceRZ", "Damping", "HF Damping",
                                                     "Diffusion", "Direct Level", "Reflections Level", "Update" };
// The 3D stereo list without its four Z parameters: 16 instead of 20.
const std::vector<const char*> stereo2dParameters { "Room Size X", "Room Size Y", "ListenerX", "ListenerY", "ListenerO",
                                                    "SourceLX", "SourceLY", "SourceRX", "SourceRY", "Damping", "HF Damping",
                                                    "Stereo Width", "Direct Level", "Reflections Level", "Reverb type", "Update" };
const std::vector<const char*> mono3dParameters { "Room Size X", "Room Size Y", "Room Size Z", "ListenerX", "ListenerY",
                                                  "ListenerZ", "ListenerO", "SourceX", "SourceY", "SourceZ", "Damping",
                                                  "HF Damping", "Stereo Width", "Direct Level", "Reflections Level",
                                                  "Reverb type", "Update" };
const std::vector<const char*> mono2dParameters { "Room Size X", "Room Size Y", "ListenerX", "ListenerY", "ListenerO",
                                                  "SourceX", "SourceY", "Damping", "HF Damping", "Stereo Width",
                                                  "Direct Level", "Reflections Level", "Reverb type", "Update" };

// A model's index is its "Reverb type" value: the 3 in the saved settings below selects
// "Binaural". A change in number also needs a new upper limit in rangeOf.
const std::vector<const char*> microphoneModels { "XY", "MS with Cardio", "MS with Omni", "Binaural" };
} // namespace

const std::vector<HostedEdition>& hostedEditions()
{
    // Built once, on the first call, so references to its rows stay valid while the program runs.
    // Values are matched to HostedEdition's fields by position alone, and neighbouring strings
    // swapped by mistake would still compile. Saved settings should lie inside rangeOf's limits,
    // as 7.5 does in a room size of 1 to 10.
    static const std::vector<HostedEdition> editions {
        { "Orvo3D_stereoin", "Orvo3D stereo in", "OV32", "Fx|Reverb|Spatial", juce::AudioChannelSet::stereo(),
          juce::AudioChannelSet::stereo(), stereo3dParameters,
          { { "SourceLX", "SourceLY", "SourceLZ" }, { "SourceRX", "SourceRY", "SourceRZ" } }, microphoneModels, 10, {},
          { { "Room Size X", 7.5f }, { "Damping", 0.5f }, { "Reverb type", 3.0f } }, "editor-3d-stereo.png", 650 },
        // Four channels out, W, Y, Z and X on the quadraphonic bus; every image's kernel has its
        // impulse at sample 2.
        { "Orvo3DA_stereoin", "Orvo3D Ambisonics stereo in", "OA32", "Fx|Reverb|Spatial", juce::AudioChannelSet::stereo(),
          juce::AudioChannelSet::quadraphonic(), ambisonicParameters,
          { { "SourceLX", "SourceLY", "SourceLZ" }, { "SourceRX", "SourceRY", "SourceRZ" } }, {}, 2,
          { { "Diffusion", { 0.0f, 0.01f, 0.00001f, 0.5f } } },
          { { "Room Size X", 7.5f }, { "Damping", 0.5f }, { "Diffusion", 0.004f } }, "editor-3d-ambisonic.png", 650 },
        { "Orvo2D_stereoin", "Orvo2D stereo in", "OV22", "Fx|Reverb|Spatial|Stereo", juce::AudioChannelSet::stereo(),
          juce::AudioChannelSet::stereo(), stereo2dParameters, { { "SourceLX", "SourceLY", nullptr }, { "SourceRX", "SourceRY", nullptr } },
          microphoneModels, 10, { { "Damping", { 0.005f, 0.99f, 0.001f, 0.3f } } },
          { { "Room Size Y", 8.25f }, { "SourceRX", 0.4f }, { "Damping", 0.5f }, { "Reverb type", 3.0f } }, "editor-2d-stereo.png", 550 },
        { "Orvo3D_monoin", "Orvo3D mono in", "OV31", "Fx|Reverb|Spatial", juce::AudioChannelSet::mono(),
          juce::AudioChannelSet::stereo(), mono3dParameters, { { "SourceX", "SourceY", "SourceZ" } }, microphoneModels, 10, {},
          { { "Room Size X", 7.5f }, { "SourceZ", 0.3f }, { "Damping", 0.5f }, { "Reverb type", 3.0f } }, "editor-3d-mono.png", 650 },
        { "Orvo2D_monoin", "Orvo2D mono in", "OV21", "Fx|Reverb|Spatial|Stereo", juce::AudioChannelSet::mono(),
          juce::AudioChannelSet::stereo(), mono2dParameters, { { "SourceX", "SourceY", nullptr } }, microphoneModels, 10,
          { { "Damping", { 0.005f, 0.99f, 0.001f, 0.3f } } },
          { { "Room Size Y", 8.25f }, { "SourceX", 0.3f }, { "Damping", 0.5f }, { "Reverb type", 3.0f } }, "editor-2d-mono.png", 550 },
    };
    return editions;
}

const HostedEdition& hostedEdition (const std::string& name)
{
    for (const auto& edition : hostedEditions())
        if (name == edition.name)
            return edition;
    // An unknown name throws instead of returning a default, since a reference has no empty value.
    throw std::invalid_argument ("no edition " + name);
}

juce::String HostedEdition::vst3Library() const
{
    // Wrapped in a juce::String so that the text is compared, not the address of a character
    // array.
    for (const auto& library : editionLibraries)
        if (juce::String (library.name) == name)
            return library.vst3;
    // An edition without an entry gives an empty string, not an exception; vst2Library does the
    // same.
    return {};
}

juce::String HostedEdition::vst2Library() const
{
    for (const auto& library : editionLibraries)
        if (juce::String (library.name) == name)
            return library.vst2;
    return {};
}

// Compares whole IDs, case included. Tests ask this before setting "Room Size Z", which the 2D
// editions lack.
bool HostedEdition::has (const juce::String& parameter) const
{
    return std::find_if (parameters.begin(), parameters.end(), [&] (const char* id) { return parameter == id; }) != parameters.end();
}

// The row's own ranges are looked up first, so "Damping" starts at 0.005 in the 2D editions and at
// 0.02 in the others. Whether the edition has the parameter is not checked.
juce::NormalisableRange<float> HostedEdition::rangeOf (const juce::String& parameter) const
{
    // The plug-in's ranges, as a host learns them from its documentation: a VST2 host can
    // only send values between 0 and 1.
    for (const auto& [id, range] : ranges)
        if (parameter == id)
            return range;
    if (parameter.startsWith ("Room Size"))
        return { 1.0f, 10.0f, 0.01f };
    if (parameter == "ListenerO")
        return { -180.0f, 180.0f, 1.0f };
    // The fourth number is a skew, which gives low values more of the travel: a host's 0.5 means
    // 0.02 + 0.97 * 0.5^(1/0.3), about 0.116. The name is compared whole, because "HF Damping"
    // ends in the same word.
    if (parameter == "Damping")
        return { 0.02f, 0.99f, 0.001f, 0.3f };
    if (parameter == "HF Damping")
        return { 0.01f, 0.3f, 0.001f, 0.3f };
    // Covers the direct and the reflections level; without a skew, a host's 0.5 is -42.
    if (parameter.endsWith ("Level"))
        return { -90.0f, 6.0f, 0.1f };
    if (parameter == "Reverb type")
        return { 0.0f, 3.0f, 1.0f };
    if (parameter == "Stereo Width" || parameter == "Update")
        return { 0.0f, 1.0f };
    // Any name not matched above ends here, so a new parameter of another kind needs its own rule
    // or an entry in the row, as "Diffusion" has.
    return { 0.01f, 0.99f, 0.01f }; // listener and source positions
}
