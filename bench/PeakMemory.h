#pragma once

/** The process's resident memory as Linux reports it in /proc/self. */
namespace PeakMemory
{
/** Starts a new peak from the current resident size; false where the kernel does not allow it,
    in which case the peak covers the whole process lifetime. */
bool resetPeak();

/** Highest resident size since the last reset (VmHWM), in MiB; 0 when unknown. */
double peakMiB();

/** Current resident size (VmRSS), in MiB; 0 when unknown. */
double residentMiB();
} // namespace PeakMemory
