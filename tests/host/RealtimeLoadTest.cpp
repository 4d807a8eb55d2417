#include "CaseName.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <thread>

// The longest rooms in real time, as a DAW plays them: prepared again while in use, as after a
// change of the block size or an export, and then played block after block at the pace of the
// audio. The audio thread's own CPU clock must stay inside every block's duration.

namespace
{
using EditionAndFormat = std::tuple<HostedEdition, PluginFormat>;

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

class HeaviestRoom : public ::testing::TestWithParam<EditionAndFormat> {};

TEST_P (HeaviestRoom, NeverTakesTheAudioThreadLongerThanABlock)
{
    const auto& [edition, format] = GetParam();
    constexpr double sampleRate = 96000.0;
    constexpr int blockSize = 256;
    constexpr int blocks = 400;

    auto plugin = loadPlugin (edition, format, sampleRate, blockSize);
    ASSERT_NE (plugin.instance, nullptr);
    for (const auto* size : { "Room Size X", "Room Size Y", "Room Size Z" })
        if (edition.has (size))
            setParameter (plugin, size, 10.0f);
    setParameter (plugin, "Damping", edition.rangeOf ("Damping").start);
    prepare (plugin, sampleRate, blockSize);
    ASSERT_TRUE (waitForResponses (plugin, sampleRate, blockSize));
    prepare (plugin, sampleRate, blockSize);

    const int inputs = plugin.instance->getTotalNumInputChannels();
    juce::AudioBuffer<float> block (std::max (inputs, plugin.instance->getTotalNumOutputChannels()), blockSize);
    juce::MidiBuffer midi;
    juce::Random random (1);
    const double blockSeconds = blockSize / sampleRate;
    int over = 0;
    double worst = 0.0;
    float loudest = 0.0f;

    auto due = std::chrono::steady_clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < blockSize; ++i)
                block.setSample (channel, i, channel < inputs ? random.nextFloat() - 0.5f : 0.0f);

        const double start = threadCpuSeconds();
        plugin.instance->processBlock (block, midi);
        const double spent = threadCpuSeconds() - start;
        over += spent > blockSeconds ? 1 : 0;
        worst = std::max (worst, spent);
        loudest = std::max (loudest, block.getMagnitude (0, blockSize));

        due += std::chrono::microseconds (static_cast<long> (blockSeconds * 1e6));
        std::this_thread::sleep_until (due);
    }

    EXPECT_EQ (over, 0) << "the worst block took " << worst / blockSeconds << " of its duration";
    EXPECT_GT (loudest, 0.0f) << "the room is heard";
    plugin.instance->releaseResources();
}

const auto formats = ::testing::Values (PluginFormat::vst3, PluginFormat::vst2);
INSTANTIATE_TEST_SUITE_P (Editions, HeaviestRoom, ::testing::Combine (::testing::ValuesIn (hostedEditions()), formats), CaseName());
} // namespace
