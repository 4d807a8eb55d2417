#pragma once

#include "engine/BoxRoomIR.h"
#include "engine/IrParameters.h"

#include <functional>
#include <string>
#include <vector>

/** The default room of the plug-in (3 x 4.7 x 2.5 m), listener and left source, in metres. */
IrParameters defaultRequest (double sampleRate = 48000.0, int reverbType = 1);

/** Splits captured standard output into lines. */
std::vector<std::string> splitLines (const std::string& text);

/** The lines without those that calculator threads write at their own pace. */
std::vector<std::string> withoutDoneLines (const std::vector<std::string>& lines);

/** Polls `condition` until it holds or `timeoutMs` passes; returns whether it held. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

juce::dsp::ProcessSpec stereoSpec (double sampleRate, juce::uint32 blockSize = 512);

/** Feeds a unit impulse followed by silence through the engine, block by block, and returns
    `length` samples of its two output channels. */
juce::AudioBuffer<float> impulseResponseOf (BoxRoomIR& engine, int length, int blockSize = 512);

/** Sends one request and waits until both of its responses are in the convolutions and
    the convolutions have switched to them (blocks of up to 256 samples). */
bool calculateAndWait (BoxRoomIR& engine, const IrParameters& request, int timeoutMs = 20000);
