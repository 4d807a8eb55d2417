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

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        juce::Thread::sleep (10);
    }
    return true;
}
