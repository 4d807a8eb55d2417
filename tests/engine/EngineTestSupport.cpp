/*
 * Builds the default requests and the text and timing helpers that engine tests share. Captured
 * output goes through splitLines and withoutDoneLines before isOneRestart compares it with what a
 * restart may write. That comparison backtracks, because the lines about stopping threads are
 * optional and can be ambiguous. None of the functions keeps state between calls.
 */
#include "EngineTestSupport.h"

#include "RoomRequest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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
    // A final newline adds no entry, but empty lines inside the text are kept: "a\n\nb\n" becomes
    // "a", "" and "b", and empty text gives no lines.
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
    // The condition is tested before the clock, so one that already holds succeeds even with a
    // time-out of 0.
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
    // Each thread that may still run: its running line, then its stopped line if it ended in time.
    std::vector<std::pair<std::string, std::string>> stops;
    for (int i = 0; i < workers; ++i)
        stops.emplace_back ("Thread no " + std::to_string (i) + " running", "Thread no " + std::to_string (i) + " stopped");
    stops.emplace_back ("Thread direct running", "Thread direct stopped");
    const auto suffix = [] (const std::string& name) { return name.empty() ? name : " " + name; };
    // The two lines of a pair are worded differently: "WY" gives "Box IR WY thread running" but
    // "Thread box IR WY stopped". The empty name adds no space.
    for (const auto& name : pairNames)
        stops.emplace_back ("Box IR" + suffix (name) + " thread running", "Thread box IR" + suffix (name) + " stopped");
    for (const auto& name : pairNames)
        stops.emplace_back ("Thread direct" + suffix (name) + " running", "Thread direct IR" + suffix (name) + " stopped");

    std::vector<std::string> rest;
    if (! orderLine.empty())
        rest.push_back (orderLine);
    for (int i = 0; i < workers; ++i)
        rest.push_back ("Start box thread no " + std::to_string (i));
    rest.push_back ("Start direct path thread");

    // A stereo engine's direct calculator and direct hand-over both announce "Thread direct
    // running", so every reading of the stop lines is tried.
    const std::function<bool (size_t, size_t)> matchesFrom = [&] (size_t stop, size_t at) {
        // With both ends given, std::equal compares the lengths too, so a missing start line or a
        // surplus line at the end fails.
        if (stop == stops.size())
            return std::equal (rest.begin(), rest.end(), lines.begin() + static_cast<std::ptrdiff_t> (std::min (at, lines.size())), lines.end());
        // First assume that this thread was not running and wrote nothing. After a fresh
        // preparation all entries are passed over this way.
        if (matchesFrom (stop + 1, at))
            return true;
        if (at >= lines.size() || lines[at] != stops[stop].first)
            return false;
        // "Thread direct running" followed by "Thread direct IR stopped" fits only if the
        // calculator's entry is skipped and the hand-over's entry takes both lines.
        return (at + 1 < lines.size() && lines[at + 1] == stops[stop].second && matchesFrom (stop + 1, at + 2))
               || matchesFrom (stop + 1, at + 1);
    };
    if (matchesFrom (0, 0))
        return ::testing::AssertionSuccess();

    auto failure = ::testing::AssertionFailure() << "not one restart of " << workers << " workers:";
    for (const auto& line : lines)
        failure << "\n  " << line;
    return failure;
}
