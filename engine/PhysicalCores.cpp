/*
 * Counts physical cores, from the system's processor records on Windows and through JUCE
 * elsewhere, and never answers less than 1.
 */
#include "PhysicalCores.h"

#include <juce_core/juce_core.h>

#if JUCE_WINDOWS
 #define WIN32_LEAN_AND_MEAN
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>

 #include <vector>
#endif

#include <algorithm>

namespace orvo
{
#if JUCE_WINDOWS
int physicalCoreCount()
{
    // The first call has no buffer and only reports the bytes needed, which size the vector for
    // the second.
    DWORD bytes = 0;
    GetLogicalProcessorInformation (nullptr, &bytes);
    std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> entries (bytes / sizeof (SYSTEM_LOGICAL_PROCESSOR_INFORMATION));
    // Falls back to the logical processor count when the query fails.
    if (entries.empty() || ! GetLogicalProcessorInformation (entries.data(), &bytes))
        return std::max (1, juce::SystemStats::getNumCpus());

    // One entry per physical core, whatever number of logical processors it runs.
    const auto cores = std::count_if (entries.begin(), entries.end(), [] (const auto& entry) {
        return entry.Relationship == RelationProcessorCore;
    });
    return std::max (1, static_cast<int> (cores));
}
#else
int physicalCoreCount()
{
    return std::max (1, juce::SystemStats::getNumPhysicalCpus());
}
#endif
} // namespace orvo
