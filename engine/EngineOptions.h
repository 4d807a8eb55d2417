#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>

/** What tests and benchmarks may pin down in an engine; by default the machine's core count and
    random seeds are used. */
struct EngineOptions
{
    int physicalCores = 0; ///< 0: ask the system
    std::optional<juce::int64> randomSeed;
    /** Called by every calculator after each image it renders: tests slow the renderers down
        with it, as a loaded machine does. */
    std::function<void()> afterEachImage = nullptr;
    /** Called by the far-part thread after each step of its work: tests make it fall behind. */
    std::function<void()> afterEachFarPartStep = nullptr;
};
