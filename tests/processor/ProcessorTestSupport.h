#pragma once

#include "engine/ReverbAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

std::vector<std::string> captureLines (const std::function<void()>& action);

/** A new processor of an edition, for tables of cases over editions. */
template <class Edition>
std::unique_ptr<juce::AudioProcessor> makeProcessor()
{
    return std::make_unique<EditionProcessor<Edition>>();
}

/** Sets a parameter to a value in its own units, as a host or the editor would. */
template <class Edition>
void setParameter (EditionProcessor<Edition>& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

template <class Edition>
float parameterValue (const EditionProcessor<Edition>& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** Prepares quietly (the engines write their preparation lines). */
template <class Edition>
void prepareQuietly (EditionProcessor<Edition>& processor, double sampleRate, int blockSize)
{
    captureLines ([&] { processor.prepareToPlay (sampleRate, blockSize); });
}

/** Polls the condition every 10 ms until it holds; false when the time runs out first. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

/** One timer tick, with its lines swallowed; waits until every engine has loaded. */
template <class Edition>
bool tickAndWaitForResponses (EditionProcessor<Edition>& processor, int timeoutMs = 30000)
{
    bool loaded = false;
    captureLines ([&] {
        processor.timerCallback();
        loaded = waitUntil (
            [&] {
                for (int source = 0; source < EditionProcessor<Edition>::numSources; ++source)
                    if (processor.engine (source).getProgress() < 1.0f)
                        return false;
                return true;
            },
            timeoutMs);
        juce::Thread::sleep (600); // the direct hand-over and the convolutions' loaders
    });
    return loaded;
}

/** Every parameter's value in its own units, in the processor's order. */
std::vector<float> allValues (juce::AudioProcessor& processor);

/** Moves every parameter away from its default, each to another place of its range. */
void moveEverything (juce::AudioProcessor& processor);

juce::MemoryBlock stateOf (juce::AudioProcessor& processor);

/** A float parameter as a layout row gives it. */
struct ExpectedFloat
{
    const char* id;
    float start, end, interval, skew, defaultValue;
};

/** Checks that a parameter is that float: its ID, also its name, with version hint 0, its range
    without a symmetric skew, its default as its value, automatable, not meta, no label. */
void expectFloatParameter (juce::AudioProcessorParameter* parameter, const ExpectedFloat& expected);
