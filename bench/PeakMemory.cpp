/*
 * Takes the process's resident size and its peak from the kernel's text under /proc/self, reading
 * the file afresh on every call.
 */
#include "PeakMemory.h"

#include <fstream>
#include <string>

namespace PeakMemory
{
namespace
{
/** A "Name:   123 kB" line of /proc/self/status. */
double statusMiB (const std::string& name)
{
    std::ifstream status ("/proc/self/status");
    for (std::string key; status >> key;)
    {
        if (key == name + ":")
        {
            double kiB = 0.0;
            status >> kiB;
            return kiB / 1024.0;
        }
        // Drops the rest of the line, so that the next key read starts a line.
        status.ignore (1024, '\n');
    }
    return 0.0;
}
} // namespace

bool resetPeak()
{
    std::ofstream clearRefs ("/proc/self/clear_refs");
    clearRefs << "5";
    // Sends the buffered text now, so that a refused write shows in good().
    clearRefs.flush();
    return clearRefs.good();
}

double peakMiB() { return statusMiB ("VmHWM"); }

double residentMiB() { return statusMiB ("VmRSS"); }
} // namespace PeakMemory
