#include "ProcessorTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

std::vector<std::string> captureLines (const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    std::istringstream stream (testing::internal::GetCapturedStdout());
    std::vector<std::string> lines;
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}

void setParameter (ReverbAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

float parameterValue (const ReverbAudioProcessor& processor, const juce::String& id)
{
    return processor.apvts.getRawParameterValue (id)->load();
}

void prepareQuietly (ReverbAudioProcessor& processor, double sampleRate, int blockSize)
{
    captureLines ([&] { processor.prepareToPlay (sampleRate, blockSize); });
}

bool tickAndWaitForResponses (ReverbAudioProcessor& processor, int timeoutMs)
{
    testing::internal::CaptureStdout();
    processor.timerCallback();
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    bool loaded = false;
    while (! (loaded = processor.roomIRL.getProgress() >= 1.0f && processor.roomIRR.getProgress() >= 1.0f)
           && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    juce::Thread::sleep (600); // the direct hand-over and the convolutions' loaders
    testing::internal::GetCapturedStdout();
    return loaded;
}
