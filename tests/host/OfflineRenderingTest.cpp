#include "CaseName.h"
#include "EnergyWindows.h"
#include "PluginHost.h"
#include "SettledRoom.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

// What a DAW meets when it exports a session: offline rendering right after the session is
// loaded, parameters changed between offline blocks, and the first real-time blocks. The
// message thread, this one, is not pumped unless a test says so.

namespace
{
/** Threads that keep the processor busy while they live, as other programs on a loaded machine. */
class BusyThreads
{
public:
    explicit BusyThreads (int count)
    {
        for (int i = 0; i < count; ++i)
            threads.emplace_back ([this] {
                while (! stop)
                    spins.fetch_add (1, std::memory_order_relaxed);
            });
    }

    ~BusyThreads()
    {
        stop = true;
        for (auto& thread : threads)
            thread.join();
    }

private:
    std::atomic<bool> stop { false };
    std::atomic<long> spins { 0 };
    std::vector<std::thread> threads;
};

class OfflineRendering : public ::testing::TestWithParam<EditionAndFormat>
{
protected:
    void TearDown() override
    {
        if (plugin.instance != nullptr)
            plugin.instance->releaseResources();
    }

    const HostedEdition& edition() const { return std::get<0> (GetParam()); }
    PluginFormat format() const { return std::get<1> (GetParam()); }

    LoadedPlugin load()
    {
        auto loaded = loadPlugin (edition(), format(), sampleRate, blockSize);
        EXPECT_NE (loaded.instance, nullptr);
        return loaded;
    }

    /** Loads the plug-in into `plugin`, switches it to offline rendering, as a DAW's export
        does, and prepares it. */
    void loadOfflineAndPrepare()
    {
        plugin = load();
        ASSERT_NE (plugin.instance, nullptr);
        plugin.instance->setNonRealtime (true);
        prepare (plugin, sampleRate, blockSize);
    }

    static constexpr double sampleRate = 48000.0;
    static constexpr int blockSize = 512;
    static constexpr int length = 48000;
    static constexpr int window = 2400; ///< 50 ms
    LoadedPlugin plugin;
};

TEST_P (OfflineRendering, FirstBlocksAfterPreparationCarryTheSettledRoom)
{
    ASSERT_NO_FATAL_FAILURE (loadOfflineAndPrepare());

    const auto first = renderImpulse (*plugin.instance, 1.0f, 0.0f, length, blockSize);
    expectRoom (first, edition(), travelSamples (plugin, sampleRate), sampleRate);
    EXPECT_TRUE (sameEnergyInWindows (first, settledElsewhere (plugin, length, sampleRate, blockSize), window));
}

TEST_P (OfflineRendering, AParameterChangedBetweenBlocksIsInTheNextBlock)
{
    ASSERT_NO_FATAL_FAILURE (loadOfflineAndPrepare());
    renderImpulse (*plugin.instance, 1.0f, 0.0f, length, blockSize);

    setParameter (plugin, "Room Size Y", 9.0f);
    const auto changed = renderImpulse (*plugin.instance, 1.0f, 0.0f, length, blockSize);
    expectRoom (changed, edition(), travelSamples (plugin, sampleRate), sampleRate);
    EXPECT_TRUE (sameEnergyInWindows (changed, settledElsewhere (plugin, length, sampleRate, blockSize), window));
}

TEST_P (OfflineRendering, InRealTimeTheBlocksBeforeTheFirstHandOverAreSilent)
{
    plugin = load();
    ASSERT_NE (plugin.instance, nullptr);
    prepare (plugin, sampleRate, blockSize);

    // No timer tick has asked for a room yet: noise in, silence out.
    juce::AudioBuffer<float> block (std::max (edition().inputs.size(), edition().outputs.size()), blockSize);
    juce::MidiBuffer midi;
    juce::Random random (2);
    for (int i = 0; i < 20; ++i)
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int sample = 0; sample < blockSize; ++sample)
                block.setSample (channel, sample, random.nextFloat() - 0.5f);
        plugin.instance->processBlock (block, midi);
        for (int channel = 0; channel < edition().outputs.size(); ++channel)
            ASSERT_EQ (block.getMagnitude (channel, 0, blockSize), 0.0f) << "block " << i << ", channel " << channel;
    }

    // Then the timer hands the room on; every rendering is silence or the room, never the input.
    const int travel = travelSamples (plugin, sampleRate);
    const auto end = juce::Time::getMillisecondCounter() + 60000u;
    juce::AudioBuffer<float> out;
    do
    {
        pumpMessages (50);
        out = renderImpulse (*plugin.instance, 1.0f, 0.0f, length, blockSize);
        ASSERT_LT (out.getMagnitude (0, 0, travel), 1e-3f);
    } while (out.getMagnitude (0, 0, length) == 0.0f && juce::Time::getMillisecondCounter() < end);
    EXPECT_GT (out.getMagnitude (0, 0, length), 0.0f) << "the room arrived";
}

TEST_P (OfflineRendering, AutomationOnOneCoreKillsNoThread)
{
    // A validator's randomised automation at 96 kHz in blocks of 4096 samples, with every
    // thread of the host on one core of a loaded machine: each change comes while the workers
    // of the last one are inside an x index, which there takes longer than a stop time-out.
    constexpr double rate = 96000.0;
    constexpr int bigBlock = 4096;
    constexpr int second = static_cast<int> (rate);
    bool settled = false, otherSettled = false;
    juce::AudioBuffer<float> last, expected;

    // What the plug-ins print is collected as it goes; nothing is asserted while it is captured.
    std::string printed;
    const auto collectPrinted = [&printed] {
        printed += testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
    };
    const JuceLogOnStandardError juceLog;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    {
        const OneCore oneCore;
        const BusyThreads load (16);
        plugin = loadPlugin (edition(), format(), rate, bigBlock);
        juce::MemoryBlock defaults;
        plugin.instance->getStateInformation (defaults);
        if (! edition().microphoneModels.empty())
            setParameter (plugin, "Reverb type", static_cast<float> (edition().microphoneModels.size() - 1));
        prepare (plugin, rate, bigBlock);

        juce::Random random (7);
        const auto heavyRoom = [&] {
            for (const char* size : { "Room Size X", "Room Size Y", "Room Size Z" })
                if (edition().has (size))
                    setParameter (plugin, size, 6.0f + 4.0f * random.nextFloat());
            // Near the edition's lowest damping: the floor plans' lightest rooms are done
            // before the next change comes.
            setParameter (plugin, "Damping", edition().rangeOf ("Damping").start + 0.05f * random.nextFloat());
            const auto& source = edition().sources.front();
            setParameter (plugin, source.x, 0.1f + 0.8f * random.nextFloat());
        };
        // At least six changes, and more until one of them has stopped a running calculation.
        for (int step = 0; step < 6 || (step < 40 && printed.find ("running") == std::string::npos); ++step)
        {
            heavyRoom();
            pumpMessages (1000 + random.nextInt (2000));
            renderImpulse (*plugin.instance, 0.0f, 0.0f, 2 * bigBlock, bigBlock);
            collectPrinted();
        }

        // The last settings, the defaults, make the room in use, as another instance computes
        // it from them.
        plugin.instance->setStateInformation (defaults.getData(), static_cast<int> (defaults.getSize()));
        settled = waitForResponses (plugin, rate, bigBlock);
        last = renderSettledImpulse (plugin, 1.0f, 0.0f, second, rate, bigBlock);

        juce::MemoryBlock state;
        plugin.instance->getStateInformation (state);
        auto other = loadPlugin (edition(), format(), rate, bigBlock);
        other.instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        prepare (other, rate, bigBlock);
        otherSettled = waitForResponses (other, rate, bigBlock);
        expected = renderSettledImpulse (other, 1.0f, 0.0f, second, rate, bigBlock);
        other.instance->releaseResources();

        // Destroyed while it calculates.
        heavyRoom();
        pumpMessages (250);
        plugin.instance.reset();
    }
    printed += testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();

    EXPECT_EQ (printed.find ("killing thread by force"), std::string::npos) << "no thread was killed";
    EXPECT_NE (printed.find ("running"), std::string::npos) << "calculations were stopped";
    ASSERT_TRUE (settled && otherSettled);
    EXPECT_TRUE (sameEnergyInWindows (last, expected, static_cast<int> (0.05 * rate)));
}


INSTANTIATE_TEST_SUITE_P (Editions, OfflineRendering, ::testing::Combine (::testing::ValuesIn (hostedEditions()), everyFormat), CaseName());
} // namespace
