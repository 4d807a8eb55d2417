#include "CaseName.h"
#include "PluginHost.h"
#include "RealtimeRendering.h"

#include <gtest/gtest.h>

#include <tuple>

// A host that plays in real time but asks for its blocks in bursts, back to back, each burst
// followed by a pause so that on average it keeps the pace of the audio: a device buffer of
// several blocks. Within 100 ms ahead of the wall clock the plug-in never waits: every far part
// must be heard in time all the same, the rendering equal to the offline one of the same input.

namespace
{
struct Bursts
{
    const char* name;
    double sampleRate;
    int blockSize;
    int burst; ///< blocks back to back
};

// Bursts of a device buffer's blocks, well within the 100 ms where the plug-in never waits.
const Bursts burstCases[] {
    { "96kHz_256_bursts_of_8", 96000.0, 256, 8 },  // 21 ms
    { "48kHz_512_bursts_of_4", 48000.0, 512, 4 },  // 43 ms
};

using BurstCase = std::tuple<HostedEdition, PluginFormat, Bursts>;

class BurstPlayback : public ::testing::TestWithParam<BurstCase> {};

TEST_P (BurstPlayback, HearsEveryFarPartInTime)
{
    const auto& [edition, format, bursts] = GetParam();
    // The default room with walls that keep most of the sound: a response of about 1.3 s, whose
    // far part plays partitions of three sizes at 96 kHz.
    auto plugin = loadWithRoomInUse (edition, format, bursts.sampleRate, bursts.blockSize, { { "Damping", 0.05f } });
    ASSERT_NE (plugin.instance, nullptr);

    const auto input = noise (edition.inputs.size(), static_cast<int> (1.5 * bursts.sampleRate), 3);
    const auto played = playInRealTime (*plugin.instance, input, bursts.sampleRate, bursts.blockSize, bursts.burst);
    EXPECT_TRUE (missedNoFarPart (plugin, input, played.output, bursts.sampleRate, bursts.blockSize));
    plugin.instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Editions, BurstPlayback,
                          ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat, ::testing::ValuesIn (burstCases)),
                          CaseName());
} // namespace
