#pragma once

namespace orvo
{
/** The machine's number of physical processor cores, at least 1. On Windows it is counted from
    Windows' own processor information: JUCE 7.0.5 built with MinGW answers 1 there. */
int physicalCoreCount();
} // namespace orvo
