#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** What tests and benchmarks may pin down in an engine; by default the machine's core count and
    random seeds are used. */
struct EngineOptions
{
    int physicalCores = 0; ///< 0: ask the system
    std::optional<juce::int64> randomSeed;
};
