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

/** Sets a parameter of any edition's processor to a value in its own units, as a host or the
    editor would. */
template <class Processor>
void setParameter (Processor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

template <class Processor>
float parameterValue (const Processor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

/** Prepares quietly (the engines write their preparation lines). */
template <class Processor>
void prepareQuietly (Processor& processor, double sampleRate, int blockSize)
{
    captureLines ([&] { processor.prepareToPlay (sampleRate, blockSize); });
}

/** One timer tick, with its lines swallowed; waits until every engine has loaded. */
template <class Processor>
bool tickAndWaitForResponses (Processor& processor, int timeoutMs = 30000)
{
    const auto allLoaded = [&processor] {
        for (int source = 0; source < Processor::numSources; ++source)
            if (processor.engine (source).getProgress() < 1.0f)
                return false;
        return true;
    };

    testing::internal::CaptureStdout();
    processor.timerCallback();
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    bool loaded = false;
    while (! (loaded = allLoaded()) && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    juce::Thread::sleep (600); // the direct hand-over and the convolutions' loaders
    testing::internal::GetCapturedStdout();
    return loaded;
}
