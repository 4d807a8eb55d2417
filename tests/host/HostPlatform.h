#pragma once

#include <juce_gui_extra/juce_gui_extra.h>

#include <cstdint>
#include <memory>

// What a test host does differently on Linux and on Windows.

/** Keeps every thread of the process, and every thread they start, on one core while it
    lives, as `taskset` does. */
class OneCore
{
public:
    OneCore();
    ~OneCore();
    OneCore (const OneCore&) = delete;
    OneCore& operator= (const OneCore&) = delete;

private:
    struct Previous;
    std::unique_ptr<Previous> previous;
};

/** Keeps the display to one test that opens windows while it lives. Such a test takes its
    window from the screen, where another test's window at the same place would cover it: ctest
    runs these tests one at a time, and this lock holds for any other runner too. */
class DisplayLock
{
public:
    DisplayLock();
    ~DisplayLock();
    DisplayLock (const DisplayLock&) = delete;
    DisplayLock& operator= (const DisplayLock&) = delete;

private:
    std::intptr_t handle = -1;
};

/** While it lives, the lines that JUCE logs in the plug-ins reach standard error, where a test
    captures them: JUCE writes them there on Linux, but hands them to a debugger on Windows
    (OutputDebugString). */
class JuceLogOnStandardError
{
public:
    JuceLogOnStandardError();
    ~JuceLogOnStandardError();
    JuceLogOnStandardError (const JuceLogOnStandardError&) = delete;
    JuceLogOnStandardError& operator= (const JuceLogOnStandardError&) = delete;

private:
    void* handler = nullptr;
};

/** The area that the host's window keeps for the plug-in's own window: JUCE's VST3 hosting
    embeds the plug-in's native window in a component of the window it hands the host. */
juce::Component* pluginArea (juce::Component& hostSideEditor);

/** The size of the plug-in's own native window, as the windowing system has it: the one
    child of the host's embedding window. */
juce::Point<int> pluginWindowSize (juce::Component& area);

/** Seconds of CPU time the calling thread has used: on Linux counted in nanoseconds, on Windows
    in the scheduler's ticks of 10 to 16 ms, too coarse to time one block. */
double threadCpuSeconds();

/** Saves the screen area of a component, with whatever native windows the plug-in put inside it. */
bool saveScreenshot (const juce::Component& component, const juce::File& file);
