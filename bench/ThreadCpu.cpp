/*
 * Reads the process's own threads and their CPU time from Linux's /proc text files, opening them
 * afresh on each call and keeping no state between calls.
 */
#include "ThreadCpu.h"

#include <filesystem>
#include <fstream>

namespace ThreadCpu
{
namespace
{
const std::filesystem::path tasks ("/proc/self/task");

std::string firstLine (const std::filesystem::path& file)
{
    // A file that cannot be opened, such as that of a thread that has just ended, gives an empty
    // string.
    std::ifstream stream (file);
    std::string line;
    std::getline (stream, line);
    return line;
}
} // namespace

std::vector<Thread> threads()
{
    std::vector<Thread> found;
    std::error_code error;
    // With the error code, a missing directory gives an empty list instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator (tasks, error))
    {
        const auto id = entry.path().filename().string();
        found.push_back ({ std::stoi (id), firstLine (entry.path() / "comm") });
    }
    return found;
}

std::optional<double> cpuSeconds (int id)
{
    std::ifstream schedstat (tasks / std::to_string (id) / "schedstat");
    long long nanoseconds = 0;
    // The first field is the time spent on the CPU: 1500000000 becomes 1.5 s.
    if (! (schedstat >> nanoseconds))
        return std::nullopt;
    return 1e-9 * static_cast<double> (nanoseconds);
}

std::string currentName() { return firstLine ("/proc/thread-self/comm"); }
} // namespace ThreadCpu
