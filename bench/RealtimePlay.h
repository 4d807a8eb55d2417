#pragma once

#include "HostBlocks.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>
#include <string>

/** Blocks at the pace of the audio, and what the real-time benchmarks report of them. */
namespace RealtimePlay
{
/** Audio per case: many rounds of the longest partitions, before and after. */
constexpr double timedAudioSeconds = 3.0;

/** The audio thread's blocks as fractions of their duration, the CPU time of every thread of the
    process over the same stretch and, for the engines, the far-part blocks missed meanwhile. */
struct RunFigures
{
    double mean = 0.0;
    double worst = 0.0;
    int over = 0;
    double cpuPerAudioSecond = 0.0;
    std::optional<int> missedFarPartBlocks;
};

/** Calls `processBlock` once per block of audio at the audio's pace for `audioSeconds`. */
RunFigures playInRealTime (const HostBlocks& host, double audioSeconds, const std::function<void()>& processBlock);

/** Noise on every channel, as the processors feed an engine. */
juce::AudioBuffer<float> noiseBlock (int numChannels, int blockSize, int seed);

/** A counter of the case, recorded for the summary as "<name>/<counter>" too. */
void reportFigure (benchmark::State& state, const std::string& name, const std::string& counter, double value);

void report (benchmark::State& state, const std::string& name, const RunFigures& figures);
} // namespace RealtimePlay
