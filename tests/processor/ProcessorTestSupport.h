#pragma once

#include "engine/ReverbAudioProcessor.h"

#include <functional>
#include <string>
#include <vector>

std::vector<std::string> captureLines (const std::function<void()>& action);

/** Sets a parameter to a value in its own units, as a host or the editor would. */
void setParameter (ReverbAudioProcessor& processor, const juce::String& id, float value);

float parameterValue (const ReverbAudioProcessor& processor, const juce::String& id);

/** Prepares quietly (the engines write their preparation lines). */
void prepareQuietly (ReverbAudioProcessor& processor, double sampleRate, int blockSize);

/** One timer tick, with its lines swallowed; waits until both engines have loaded. */
bool tickAndWaitForResponses (ReverbAudioProcessor& processor, int timeoutMs = 30000);
