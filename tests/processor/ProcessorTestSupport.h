#pragma once

#include "engine/ReverbAudioProcessor.h"

#include <functional>
#include <string>
#include <vector>

std::vector<std::string> captureLines (const std::function<void()>& action);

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

/** Polls the condition until it holds; false if it still does not after the time-out. */
bool waitUntil (const std::function<bool()>& condition, int timeoutMs);

/** One timer tick, with its lines swallowed; waits until every engine has loaded. */
template <class Edition>
bool tickAndWaitForResponses (EditionProcessor<Edition>& processor, int timeoutMs = 30000)
{
    bool loaded = false;
    captureLines ([&] {
        processor.timerCallback();
        loaded = waitUntil ([&] {
            for (int source = 0; source < EditionProcessor<Edition>::numSources; ++source)
                if (processor.engine (source).getProgress() < 1.0f)
                    return false;
            return true;
        }, timeoutMs);
        juce::Thread::sleep (600); // the direct hand-over and the convolutions' loaders
    });
    return loaded;
}

template <class Edition>
juce::MemoryBlock stateOf (EditionProcessor<Edition>& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** Every parameter's value in its own units. */
template <class Edition>
std::vector<float> allValues (EditionProcessor<Edition>& processor)
{
    std::vector<float> values;
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p))
            values.push_back (parameterValue (processor, withId->getParameterID()));
    return values;
}

/** Moves every parameter away from its default. */
template <class Edition>
void moveEverything (EditionProcessor<Edition>& processor)
{
    int i = 0;
    for (auto* p : processor.getParameters())
        p->setValueNotifyingHost (0.1f + 0.04f * static_cast<float> (i++));
}
