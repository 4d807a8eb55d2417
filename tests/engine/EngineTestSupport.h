#pragma once

#include "editions/ambisonic/AmbisonicBoxRoomIR.h"
#include "editions/stereo2d/BoxRoomIR2D.h"
#include "engine/BoxRoomIR.h"
#include "FiniteAudio.h"
#include "engine/IrParameters.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

/** The default room of the plug-in (3 x 4.7 x 2.5 m), listener and left source, in metres. */
IrParameters defaultRequest (double sampleRate = 48000.0, int reverbType = 1);

/** The default room of the 2D editions (3 x 4.7 m, "Damping" 0.1, "HF Damping" 0.1). */
IrParameters2D defaultRequest2D (double sampleRate = 48000.0, int reverbType = 1);

/** The default room of the Ambisonic edition ("Diffusion" 1 ms). */
IrParameters defaultAmbisonicRequest (double sampleRate = 48000.0);

/** Splits captured standard output into lines. */
std::vector<std::string> splitLines (const std::string& text);

/** The lines without those that calculator threads write at their own pace. */
std::vector<std::string> withoutDoneLines (const std::vector<std::string>& lines);

/** Polls `condition` until it holds or `timeoutMs` passes; returns whether it held. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

juce::dsp::ProcessSpec stereoSpec (double sampleRate, juce::uint32 blockSize = 512);

/** The spec a processor prepares the engine with: as many channels as the engine renders. */
template <typename Engine>
juce::dsp::ProcessSpec specFor (double sampleRate, juce::uint32 blockSize = 512)
{
    return { sampleRate, blockSize, static_cast<juce::uint32> (Engine::numChannels) };
}

/** Feeds a unit impulse on every channel followed by silence through the engine, block by
    block, and returns `length` samples of its output channels. Faster than real time, the
    blocks wait for the far parts of the responses, as offline blocks do. */
template <typename Engine>
juce::AudioBuffer<float> impulseResponseOf (Engine& engine, int length, int blockSize = 512)
{
    constexpr int channels = Engine::numChannels;
    juce::AudioBuffer<float> result (channels, length);
    juce::AudioBuffer<float> block (channels, blockSize);
    const bool wasOffline = engine.offline;
    engine.offline = true;

    for (int start = 0; start < length; start += blockSize)
    {
        const int n = std::min (blockSize, length - start);
        block.setSize (channels, n, false, false, true);
        block.clear();
        if (start == 0)
            for (int channel = 0; channel < channels; ++channel)
                block.setSample (channel, 0, 1.0f);

        engine.process (block);
        for (int channel = 0; channel < channels; ++channel)
            result.copyFrom (channel, start, block, channel, 0, n);
    }
    engine.offline = wasOffline;
    return result;
}

/** Feeds silent blocks of up to 256 samples: the convolutions collect handed-over responses
    and cross-fade to them only while blocks flow. */
template <typename Engine>
void playSilence (Engine& engine, int blocks)
{
    juce::AudioBuffer<float> silence (Engine::numChannels, 256);
    for (int i = 0; i < blocks; ++i)
    {
        silence.clear();
        engine.process (silence);
    }
}

/** Sends one request and waits until all of its responses are in the convolutions and the
    convolutions have switched to them. */
template <typename Engine>
bool calculateAndWait (Engine& engine, const typename Engine::Request& request, int timeoutMs = 20000)
{
    engine.calculate (request);
    // The hand-overs poll every 200 ms; the direct ones finish no later than the box ones plus
    // one poll, and the convolutions switch over at a later block.
    const bool loaded = waitUntil ([&] { return engine.getProgress() >= 1.0f; }, timeoutMs);
    juce::Thread::sleep (500);

    // The next block hands the responses to the convolutions, whose loaders prepare them; the
    // convolutions then cross-fade to them over the blocks that follow.
    playSilence (engine, 1);
    juce::Thread::sleep (500);
    playSilence (engine, 400);
    return loaded;
}

/** What a call of calculate may write, in order, for an engine whose hand-over lines name the
    given channel pairs ("" for a stereo engine's only pair): for each thread still running its
    running line and, if it ended in time, its stopped line; then `orderLine` if not empty; then
    the start lines. */
::testing::AssertionResult isOneRestart (const std::vector<std::string>& lines, int workers,
                                         const std::vector<std::string>& pairNames = { "" },
                                         const std::string& orderLine = {});
