/*
 * Runs a callback at the pace of a host's audio and turns its timings into benchmark figures.
 * playInRealTime times each block through BlockTiming and sleeps until the next is due; report
 * then puts the results both in the benchmark's counters and, under the case's name, in Figures
 * for the summary.
 */
#include "RealtimePlay.h"

#include "BlockTiming.h"
#include "Figures.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

namespace RealtimePlay
{
namespace
{
double processCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}
} // namespace

RunFigures playInRealTime (const HostBlocks& host, double audioSeconds, const std::function<void()>& processBlock)
{
    using Clock = std::chrono::steady_clock;
    BlockTiming timing (host.sampleRate, host.blockSize);
    // Rounded up to whole blocks: 3 s at 48 kHz in blocks of 512 is 281.25, so 282 are played.
    const int blocks = static_cast<int> (std::ceil (audioSeconds / timing.getBlockSeconds()));
    const auto blockDuration = std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (timing.getBlockSeconds()));

    const double cpuStart = processCpuSeconds();
    auto due = Clock::now();
    for (int b = 0; b < blocks; ++b)
    {
        timing.time (processBlock);
        // Due times add up from the start, not from each wake-up, so lateness does not accumulate.
        // After a block that overran, sleep_until returns at once and the following blocks catch
        // up.
        due += blockDuration;
        std::this_thread::sleep_until (due);
    }
    const double playedSeconds = blocks * timing.getBlockSeconds();
    // Divides by the audio's length rather than the elapsed time. The missed far-part count stays
    // empty, and report leaves it out unless a caller sets it.
    return { timing.meanFraction(), timing.worstFraction(), timing.blocksOver(), (processCpuSeconds() - cpuStart) / playedSeconds, {} };
}

juce::AudioBuffer<float> noiseBlock (int numChannels, int blockSize, int seed)
{
    juce::AudioBuffer<float> noise (numChannels, blockSize);
    juce::Random random (seed);
    for (int i = 0; i < blockSize; ++i)
    {
        const float sample = random.nextFloat() - 0.5f;
        for (int channel = 0; channel < numChannels; ++channel)
            noise.setSample (channel, i, sample);
    }
    return noise;
}

void reportFigure (benchmark::State& state, const std::string& name, const std::string& counter, double value)
{
    state.counters[counter] = value;
    Figures::record (name + "/" + counter, value);
}

void report (benchmark::State& state, const std::string& name, const RunFigures& figures)
{
    state.counters["mean_of_block"] = figures.mean;
    state.counters["worst_of_block"] = figures.worst;
    state.counters["blocks_over"] = figures.over;
    state.counters["cpu_per_audio_s"] = figures.cpuPerAudioSecond;
    Figures::record (name + "/mean", figures.mean);
    Figures::record (name + "/worst", figures.worst);
    Figures::record (name + "/over", figures.over);
    Figures::record (name + "/cpu", figures.cpuPerAudioSecond);
    if (figures.missedFarPartBlocks)
        reportFigure (state, name, "missed_far_part_blocks", *figures.missedFarPartBlocks);
}
} // namespace RealtimePlay
