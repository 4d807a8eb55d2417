#include "CaseName.h"
#include "PluginHost.h"
#include "RealtimeRendering.h"

#include <gtest/gtest.h>

#include <algorithm>

// The longest rooms in real time, as a DAW plays them: prepared again while in use, as after a
// change of the block size or an export, and then played block after block at the pace of the
// audio. The audio thread's own CPU clock must stay inside every block's duration, and every
// far part must be ready in time.

namespace
{
class HeaviestRoom : public ::testing::TestWithParam<EditionAndFormat> {};

TEST_P (HeaviestRoom, NeverTakesTheAudioThreadLongerThanABlock)
{
    const auto& [edition, format] = GetParam();
    constexpr double sampleRate = 96000.0;
    constexpr int blockSize = 256;
    constexpr int blocks = 400;

    auto plugin = loadWithRoomInUse (edition, format, sampleRate, blockSize,
                                     { { "Room Size X", 10.0f }, { "Room Size Y", 10.0f }, { "Room Size Z", 10.0f },
                                       { "Damping", edition.rangeOf ("Damping").start } });
    ASSERT_NE (plugin.instance, nullptr);
    prepare (plugin, sampleRate, blockSize);

    const auto input = noise (edition.inputs.size(), blocks * blockSize, 1);
    const auto played = playInRealTime (*plugin.instance, input, sampleRate, blockSize);

    const double blockSeconds = blockSize / sampleRate;
    const double worst = *std::max_element (played.blockCpuSeconds.begin(), played.blockCpuSeconds.end());
    const auto over = std::count_if (played.blockCpuSeconds.begin(), played.blockCpuSeconds.end(),
                                     [&] (double spent) { return spent > blockSeconds; });
    EXPECT_EQ (over, 0) << "the worst block took " << worst / blockSeconds << " of its duration";
    EXPECT_GT (played.output.getMagnitude (0, 0, played.output.getNumSamples()), 0.0f) << "the room is heard";
    EXPECT_TRUE (missedNoFarPart (plugin, input, played.output, sampleRate, blockSize));
    plugin.instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Editions, HeaviestRoom, ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat), CaseName());
} // namespace
