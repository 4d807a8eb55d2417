#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

namespace
{
struct Setting
{
    const char* name;
    std::vector<std::pair<const char*, float>> values;
    double sampleRate = 44100.0;
    bool longTail = false; ///< a response of several seconds
};

const char* const models[] = { "XY", "MS with Cardio", "MS with Omni", "Binaural" };

class ExtremeSettings : public ::testing::TestWithParam<std::tuple<Setting, int>> {};

TEST_P (ExtremeSettings, NeverOutputNaNOrInfinity)
{
    const auto& [setting, model] = GetParam();
    constexpr int blockSize = 512;
    auto plugin = loadPlugin (PluginFormat::vst3, setting.sampleRate, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    auto& instance = *plugin.instance;
    setParameter (instance, "Reverb type", static_cast<float> (model));
    for (const auto& [name, value] : setting.values)
        setParameter (instance, name, value);

    instance.setPlayConfigDetails (2, 2, setting.sampleRate, blockSize);
    instance.prepareToPlay (setting.sampleRate, blockSize);

    const bool loaded = setting.longTail ? waitForLongTail (instance, blockSize, setting.sampleRate, 300000)
                                         : waitForResponses (instance, blockSize, 60000);
    ASSERT_TRUE (loaded) << setting.name << ", " << models[model];
    const auto out = renderImpulse (instance, 1.0f, 1.0f, 96000, blockSize);
    EXPECT_TRUE (allFinite (out)) << setting.name << ", " << models[model];
    EXPECT_GT (out.getMagnitude (0, out.getNumSamples()), 0.0f);
    instance.releaseResources();
}

const std::vector<Setting> settings {
    { "smallest room, listener on the source",
      { { "Room Size X", 1.0f }, { "Room Size Y", 1.0f }, { "Room Size Z", 1.0f }, { "ListenerX", 0.25f }, { "ListenerY", 0.75f },
        { "ListenerZ", 0.7f } } },
    { "highest damping", { { "Damping", 0.99f } } },
    { "highest HF damping", { { "HF Damping", 0.3f } } },
    { "head turned to -180, source behind", { { "ListenerO", -180.0f }, { "SourceLY", 0.05f }, { "SourceRY", 0.05f } } },
};

std::string caseName (const ::testing::TestParamInfo<std::tuple<Setting, int>>& info)
{
    return caseNames::identifier (std::string (std::get<0> (info.param).name) + " " + models[std::get<1> (info.param)]);
}

INSTANTIATE_TEST_SUITE_P (Table, ExtremeSettings, ::testing::Combine (::testing::ValuesIn (settings), ::testing::Range (0, 4)), caseName);

#if ORVO_HEAVY_HOST_TESTS
// The heaviest request there is: about 57 million images per source.
INSTANTIATE_TEST_SUITE_P (Heaviest, ExtremeSettings,
                          ::testing::Values (std::make_tuple (Setting { "largest room, lowest damping, 96 kHz",
                                                                        { { "Room Size X", 10.0f }, { "Room Size Y", 10.0f },
                                                                          { "Room Size Z", 10.0f }, { "Damping", 0.02f } },
                                                                        96000.0, true },
                                                              1)),
                          caseName);
#endif
} // namespace
