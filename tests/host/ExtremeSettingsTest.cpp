/*
 * Pushes the VST3 plug-ins to the ends of their settings and checks that an impulse still comes
 * out finite and audible. Each row of the settings table holds a function from an edition to
 * parameter values, so one row serves editions with different sources and dimensions. The rows are
 * multiplied by editions and microphone models into test cases. A case sets its model and values
 * before preparing the plug-in, then waits for the computed room before it renders. The optional
 * heavy suite feeds hand-built cases through the same test.
 */
#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
struct Setting
{
    const char* name;
    /** The values to set in an edition; a setting that needs what the edition lacks gives none. */
    std::function<std::vector<std::pair<juce::String, float>> (const HostedEdition&)> values;
    // Ordinary rows give just a name and a function and keep these two defaults; the heavy cases
    // override both.
    double sampleRate = 44100.0;
    bool longTail = false; ///< a response of several seconds
};

/** One edition, one setting and one microphone model (-1: the edition has none). */
using Case = std::tuple<HostedEdition, Setting, int>;

// Gives the listener and the first source identical coordinates, so the direct path has length
// zero, where dividing by the distance or taking a direction would break down. Positions are
// fractions of the room: (0.25 - 0.25) * 1 m = 0. Height is set for both or for neither, depending
// on whether the source has one.
std::vector<std::pair<juce::String, float>> listenerOnTheFirstSource (const HostedEdition& edition)
{
    std::vector<std::pair<juce::String, float>> values;
    for (const auto* size : { "Room Size X", "Room Size Y", "Room Size Z" })
        if (edition.has (size))
            values.push_back ({ size, 1.0f });
    const auto& source = edition.sources.front();
    values.push_back ({ source.x, 0.25f });
    values.push_back ({ source.y, 0.75f });
    values.push_back ({ "ListenerX", 0.25f });
    values.push_back ({ "ListenerY", 0.75f });
    if (source.z != nullptr)
    {
        values.push_back ({ source.z, 0.7f });
        values.push_back ({ "ListenerZ", 0.7f });
    }
    return values;
}

// A turn of -180 degrees is the same direction as +180, the point where angles wrap around. Every
// source of the edition moves close to the y = 0 wall, not just the first.
std::vector<std::pair<juce::String, float>> sourcesBehindATurnedHead (const HostedEdition& edition)
{
    std::vector<std::pair<juce::String, float>> values { { "ListenerO", -180.0f } };
    for (const auto& source : edition.sources)
        values.push_back ({ source.y, 0.05f });
    return values;
}

// The names end up in the test names, which googletest requires to be unique, so no two rows may
// share one.
const std::vector<Setting> settings {
    { "smallest room, listener on the source", listenerOnTheFirstSource },
    { "highest damping", [] (const HostedEdition&) { return std::vector<std::pair<juce::String, float>> { { "Damping", 0.99f } }; } },
    { "highest HF damping", [] (const HostedEdition&) { return std::vector<std::pair<juce::String, float>> { { "HF Damping", 0.3f } }; } },
    { "head turned to -180, source behind", sourcesBehindATurnedHead },
};

class ExtremeSettings : public ::testing::TestWithParam<Case> {};

TEST_P (ExtremeSettings, NeverOutputNaNOrInfinity)
{
    const auto& [edition, setting, model] = GetParam();
    constexpr int blockSize = 512;
    auto plugin = loadPlugin (edition, PluginFormat::vst3, setting.sampleRate, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    // An edition without microphone models comes with -1 and is left without this call.
    if (model >= 0)
        setParameter (plugin, "Reverb type", static_cast<float> (model));
    for (const auto& [name, value] : setting.values (edition))
        setParameter (plugin, name, value);

    prepare (plugin, setting.sampleRate, blockSize);

    // Rendering before the computed response is in use would say nothing about the setting, so a
    // failed wait ends the test. Long responses have a wait of their own with an explicit limit.
    const bool loaded = setting.longTail ? waitForLongTail (*plugin.instance, blockSize, setting.sampleRate, 300000)
                                         : waitForResponses (plugin, setting.sampleRate, blockSize);
    ASSERT_TRUE (loaded);
    // 96000 samples last about 2.2 s at 44.1 kHz and 1 s at 96 kHz.
    const auto out = renderImpulse (*plugin.instance, 1.0f, 1.0f, 96000, blockSize);
    EXPECT_TRUE (allFinite (out));
    // Pure silence would pass the finiteness check, so the peak over all channels must also be
    // above zero.
    EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.0f);
    plugin.instance->releaseResources();
}

/** Every edition with every setting, in each of its microphone models. */
std::vector<Case> cases (const std::vector<Setting>& table)
{
    std::vector<Case> all;
    for (const auto& edition : hostedEditions())
        for (const auto& setting : table)
        {
            // Without models the loop below adds nothing, so this keeps the edition in the suite.
            // With four settings, such an edition gives 4 cases and one with three models gives
            // 12.
            if (edition.microphoneModels.empty())
                all.emplace_back (edition, setting, -1);
            for (int model = 0; model < static_cast<int> (edition.microphoneModels.size()); ++model)
                all.emplace_back (edition, setting, model);
        }
    return all;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    const auto& [edition, setting, model] = info.param;
    return caseNames::identifier (std::string (edition.name) + " " + setting.name + " "
                                  + (model >= 0 ? edition.microphoneModels[static_cast<size_t> (model)] : ""));
}

INSTANTIATE_TEST_SUITE_P (Table, ExtremeSettings, ::testing::ValuesIn (cases (settings)), caseName);

#if ORVO_HEAVY_HOST_TESTS
// The heaviest request of each engine: about 57 million images per source in the 3D room.
INSTANTIATE_TEST_SUITE_P (Heaviest, ExtremeSettings,
                          ::testing::Values (Case { hostedEdition ("Orvo3D_stereoin"),
                                                    Setting { "largest room, lowest damping, 96 kHz",
                                                              [] (const HostedEdition&) {
                                                                  // All sizes are given here, since an unset one would
                                                                  // stay at its default and shrink the request.
                                                                  return std::vector<std::pair<juce::String, float>> {
                                                                      { "Room Size X", 10.0f }, { "Room Size Y", 10.0f },
                                                                      { "Room Size Z", 10.0f }, { "Damping", 0.02f } };
                                                              },
                                                              96000.0, true },
                                                    1 },
                                              // The 2D editions' heaviest: order 780, a response of about 33 s per source.
                                              Case { hostedEdition ("Orvo2D_stereoin"),
                                                     Setting { "largest floor plan, lowest damping, 96 kHz",
                                                               [] (const HostedEdition&) {
                                                                   // This case sets no height, and its damping is a
                                                                   // quarter of the 3D case's: 0.005 against 0.02.
                                                                   return std::vector<std::pair<juce::String, float>> {
                                                                       { "Room Size X", 10.0f }, { "Room Size Y", 10.0f },
                                                                       { "Damping", 0.005f } };
                                                               },
                                                               96000.0, true },
                                                     1 }),
                          caseName);
#endif
} // namespace
