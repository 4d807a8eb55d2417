#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <tuple>

/** A host that changes its sample rate while the plug-in's room is in use: it prepares the
    plug-in again at the new rate, as after a change of the audio device or an export at
    another rate. */
struct RateChange
{
    const char* name;
    double from;
    double to;
};

inline constexpr int rateChangeBlockSize = 512;

inline const RateChange rateChanges[] {
    { "48kHz_to_44100Hz", 48000.0, 44100.0 },
    { "48kHz_to_96kHz", 48000.0, 96000.0 },
};

using RateChangeCase = std::tuple<HostedEdition, PluginFormat, RateChange>;

/** Each case starts with the edition's default room in use at the first rate. */
class WithRoomBeforeRateChange : public ::testing::TestWithParam<RateChangeCase>
{
protected:
    void SetUp() override
    {
        plugin = loadWithRoomInUse (edition(), std::get<1> (GetParam()), rates().from, rateChangeBlockSize);
        ASSERT_NE (plugin.instance, nullptr);
    }

    void TearDown() override
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
    }

    const HostedEdition& edition() const { return std::get<0> (GetParam()); }
    const RateChange& rates() const { return std::get<2> (GetParam()); }
    int samples (double seconds) const { return static_cast<int> (seconds * rates().to); }

    LoadedPlugin plugin;
};

/** Every edition in every format through every rate change; called where the cases are
    instantiated, after the edition table's own statics are set up. */
inline auto everyRateChange() { return ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat, ::testing::ValuesIn (rateChanges)); }
