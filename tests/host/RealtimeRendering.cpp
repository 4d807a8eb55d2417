/*
 * Plays a plug-in at the pace of real time on a thread of its own, then checks the result against
 * an offline rendering of the same input. playInRealTime yields the output and the CPU time of
 * each block; missedNoFarPart renders that input again offline and has sameSamples compare the
 * two. Both kinds of rendering use render, so the blocks are cut alike.
 */
#include "RealtimeRendering.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

// Call it on the message thread with the instance prepared for this rate and block size. The burst
// is the number of blocks processed back to back between waits, at least 1: with 4 blocks of 512
// samples at 48 kHz the thread wakes about every 42.7 ms.
RealtimeRendering playInRealTime (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate,
                                  int blockSize, int burst)
{
    RealtimeRendering rendering;
    // The only variable both threads touch while audio plays; the rendering belongs to the audio
    // thread until the join.
    std::atomic<bool> done { false };
    std::thread audioThread ([&] {
        const auto blockDuration = std::chrono::duration<double> (blockSize / sampleRate);
        auto burstStart = std::chrono::steady_clock::now();
        rendering.output = render (plugin, input, blockSize, [&] (int block, const std::function<void()>& process) {
            if (block > 0 && block % burst == 0)
            {
                // Each deadline builds on the last one, not on the current time, so a late wake-up
                // does not shift those after it. A deadline already past returns at once, and the
                // thread catches up.
                burstStart += std::chrono::duration_cast<std::chrono::steady_clock::duration> (burst * blockDuration);
                std::this_thread::sleep_until (burstStart);
            }
            // Read after the sleep and from the thread's own CPU clock, so neither waiting nor
            // time given to other threads counts towards the block.
            const double start = threadCpuSeconds();
            process();
            rendering.blockCpuSeconds.push_back (threadCpuSeconds() - start);
        });
        done = true;
    });
    // Messages keep flowing while the audio plays, so work the plug-in does on the message thread
    // can go on.
    while (! done)
        pumpMessages (5);
    audioThread.join();
    return rendering;
}

juce::AudioBuffer<float> renderAgainOffline (LoadedPlugin& plugin, const juce::AudioBuffer<float>& input, double sampleRate, int blockSize)
{
    setRenderingOffline (plugin, true, sampleRate, blockSize);
    auto offline = render (*plugin.instance, input, blockSize);
    setRenderingOffline (plugin, false, sampleRate, blockSize);
    return offline;
}

::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                                        int blockSize, int from)
{
    // The loops below index both buffers by the expected one's size, so the shapes must match
    // first.
    if (actual.getNumChannels() != expected.getNumChannels() || actual.getNumSamples() != expected.getNumSamples())
        return ::testing::AssertionFailure() << "the renderings differ in shape";

    // Measured: the two renderings of a far part agree to the bit, the heaviest rooms' too. A
    // hundred-thousandth of the peak leaves room for transforms planned differently; a missed
    // far-part period of a quiet late level was measured at a thousandth, the first level's at
    // over half the peak.
    constexpr float tolerance = 1e-5f;
    // The tolerance scales with the loudest expected sample from the starting point on, over all
    // channels: a peak of 0.5 allows 0.000005. A silent expectation fails, since matching it would
    // prove nothing.
    float peak = 0.0f;
    for (int channel = 0; channel < expected.getNumChannels(); ++channel)
        peak = std::max (peak, expected.getMagnitude (channel, from, expected.getNumSamples() - from));
    if (peak <= 0.0f)
        return ::testing::AssertionFailure() << "the expected rendering is silent";

    float largest = 0.0f;
    int where = 0, whereChannel = 0, first = -1, blocksOff = 0;
    for (int start = from; start < expected.getNumSamples(); start += blockSize)
    {
        bool blockOff = false;
        for (int channel = 0; channel < expected.getNumChannels(); ++channel)
            for (int i = start; i < std::min (start + blockSize, expected.getNumSamples()); ++i)
            {
                const float difference = std::abs (actual.getSample (channel, i) - expected.getSample (channel, i));
                if (difference > tolerance * peak)
                {
                    blockOff = true;
                    // Channels are scanned in turn within a block, so a later channel can differ
                    // earlier: 700 in the first and 650 in the second gives 650.
                    first = first < 0 ? i : std::min (first, i);
                }
                // Tracked below the tolerance too, so that a passing result also tells how close
                // it came.
                if (difference > largest)
                {
                    largest = difference;
                    where = i;
                    whereChannel = channel;
                }
            }
        // A block counts once, however many of its samples or channels differ.
        blocksOff += blockOff ? 1 : 0;
    }
    auto result = blocksOff == 0 ? ::testing::AssertionSuccess() : ::testing::AssertionFailure();
    return result << "the renderings differ by up to " << largest / peak << " of the peak, at sample " << where << " (block "
                  << where / blockSize << ") of channel " << whereChannel << "; " << blocksOff << " blocks differ, the first at sample "
                  << first;
}

::testing::AssertionResult missedNoFarPart (LoadedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                            const juce::AudioBuffer<float>& realtimeOutput, double sampleRate, int blockSize)
{
    // The offline rendering prepares the instance again, so the real-time output has to be
    // complete before this call.
    return sameSamples (realtimeOutput, renderAgainOffline (plugin, input, sampleRate, blockSize), blockSize);
}
