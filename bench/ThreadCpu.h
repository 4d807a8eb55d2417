#pragma once

#include <optional>
#include <string>
#include <vector>

/** The process's threads and their CPU time, as Linux reports them in /proc/self/task; none
    where there is no /proc (under Wine). */
namespace ThreadCpu
{
struct Thread
{
    int id = 0;
    std::string name; ///< the kernel's name of the thread (comm): at most 15 characters
};

std::vector<Thread> threads();

/** The thread's CPU time in seconds, from the scheduler's account in nanoseconds (schedstat):
    utime and stime count ticks of 10 ms, too coarse for a thread that idles for seconds.
    Nothing when the thread has ended or the kernel keeps no account. */
std::optional<double> cpuSeconds (int id);

/** The calling thread's name, which the threads it starts inherit until they name themselves. */
std::string currentName();
} // namespace ThreadCpu
