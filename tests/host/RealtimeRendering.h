#pragma once

#include "PluginHost.h"

#include <gtest/gtest.h>

#include <vector>

/** What a real-time host heard of its input, and what each block cost its audio thread. */
struct RealtimeRendering
{
    juce::AudioBuffer<float> output;
    std::vector<double> blockCpuSeconds; ///< each block's time on the audio thread's own CPU clock
};

/** Plays `input` through the instance in real time on an audio thread of its own, as a DAW does:
    in bursts of `burst` blocks back to back, each followed by a pause until its audio has been
    heard, so that on average the blocks come at the pace of the audio. A burst of one is a sound
    card's pace; a device buffer of several blocks, or a host catching up, comes in longer bursts.
    This thread, the message thread, runs its loop meanwhile, so the plug-in's timer ticks. */
RealtimeRendering playInRealTime (juce::AudioPluginInstance& plugin, const juce::AudioBuffer<float>& input, double sampleRate,
                                  int blockSize, int burst = 1);

/** Renders `input` again offline, where every block waits for its far parts, after a
    preparation at the same rate and block size: that keeps the room in use and starts every
    convolution again from its first block, as a real-time rendering after its own preparation
    started. The instance is left in real time. */
juce::AudioBuffer<float> renderAgainOffline (LoadedPlugin& plugin, const juce::AudioBuffer<float>& input, double sampleRate, int blockSize);

/** Whether two renderings of the same input with the same room, partitions and history agree
    from sample `from` on, but for float round-off. A far part that was not ready in time leaves a
    gap, faded in and out, many times larger; another calculation of the room differs in the
    random delays of its images. */
::testing::AssertionResult sameSamples (const juce::AudioBuffer<float>& actual, const juce::AudioBuffer<float>& expected,
                                        int blockSize, int from = 0);

/** Whether a real-time rendering of `input`, made after a preparation, missed none of its far
    parts: it equals the offline one (see renderAgainOffline and sameSamples). */
::testing::AssertionResult missedNoFarPart (LoadedPlugin& plugin, const juce::AudioBuffer<float>& input,
                                            const juce::AudioBuffer<float>& realtimeOutput, double sampleRate, int blockSize);
