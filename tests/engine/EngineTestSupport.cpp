#include "EngineTestSupport.h"

#include "RoomRequest.h"

#include <gtest/gtest.h>

#include <sstream>

IrParameters defaultRequest (double sampleRate, int reverbType)
{
    return roomRequest (3.0f, 4.7f, 2.5f, 0.25f, sampleRate, reverbType);
}

IrParameters2D defaultRequest2D (double sampleRate, int reverbType)
{
    return roomRequest2D (3.0f, 4.7f, 0.1f, sampleRate, reverbType);
}

IrParameters defaultAmbisonicRequest (double sampleRate)
{
    return ambisonicRoomRequest (3.0f, 4.7f, 2.5f, 0.25f, sampleRate);
}

std::vector<std::string> splitLines (const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream (text);
    for (std::string line; std::getline (stream, line);)
        lines.push_back (line);
    return lines;
}

std::vector<std::string> withoutDoneLines (const std::vector<std::string>& lines)
{
    std::vector<std::string> result;
    for (const auto& line : lines)
        if (line != "Done")
            result.push_back (line);
    return result;
}

bool waitUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

juce::dsp::ProcessSpec stereoSpec (double sampleRate, juce::uint32 blockSize)
{
    return { sampleRate, blockSize, 2 };
}

::testing::AssertionResult isOneRestart (const std::vector<std::string>& lines, int workers,
                                         const std::vector<std::string>& pairNames, const std::string& orderLine)
{
    size_t at = 0;
    const auto take = [&] (const std::string& line) {
        if (at < lines.size() && lines[at] == line)
        {
            ++at;
            return true;
        }
        return false;
    };
    const auto stopped = [&] (const std::string& running, const std::string& done) {
        if (take (running))
            take (done);
    };
    const auto suffix = [] (const std::string& name) { return name.empty() ? name : " " + name; };

    for (int i = 0; i < workers; ++i)
        stopped ("Thread no " + std::to_string (i) + " running", "Thread no " + std::to_string (i) + " stopped");
    stopped ("Thread direct running", "Thread direct stopped");
    for (const auto& name : pairNames)
        stopped ("Box IR" + suffix (name) + " thread running", "Thread box IR" + suffix (name) + " stopped");
    for (const auto& name : pairNames)
        stopped ("Thread direct" + suffix (name) + " running", "Thread direct IR" + suffix (name) + " stopped");

    if (! orderLine.empty() && ! take (orderLine))
        return ::testing::AssertionFailure() << "missing \"" << orderLine << "\" at line " << at;

    for (int i = 0; i < workers; ++i)
        if (! take ("Start box thread no " + std::to_string (i)))
            return ::testing::AssertionFailure() << "missing start of worker " << i << " at line " << at;
    if (! take ("Start direct path thread") || at != lines.size())
        return ::testing::AssertionFailure() << "unexpected line " << at << (at < lines.size() ? ": " + lines[at] : "");
    return ::testing::AssertionSuccess();
}
