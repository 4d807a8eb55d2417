#include "BenchRegistry.h"
#include "EditionEngines.h"
#include "Editions.h"
#include "HostBlocks.h"
#include "RealtimePlay.h"
#include "ThreadCpu.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// What a plug-in instance costs while the host is stopped: its engines hold their rooms, no block
// arrives, and only their background threads may still run.

namespace
{
constexpr auto idleStretch = std::chrono::milliseconds (2500);
/** "far part", "far part mid" and "far part long". */
const std::string farPartName = "far part";
/** JUCE's name of its convolutions' loader threads. Linux keeps 15 characters of a name and
    glibc refuses a longer one, so these threads keep the name of the thread that made them. */
const std::string loaderName = std::string ("Convolution background loader").substr (0, 15);

struct InstanceThreads
{
    std::vector<int> farParts;
    std::vector<int> loaders;
};

/** The threads an instance started, told apart from those that were there before it. */
InstanceThreads startedThreads (const std::vector<ThreadCpu::Thread>& before, const std::string& creatorName)
{
    InstanceThreads started;
    for (const auto& thread : ThreadCpu::threads())
    {
        const bool existed = std::any_of (before.begin(), before.end(), [&] (const auto& old) { return old.id == thread.id; });
        if (existed)
            continue;
        if (thread.name.rfind (farPartName, 0) == 0)
            started.farParts.push_back (thread.id);
        else if (thread.name == loaderName || thread.name == creatorName)
            started.loaders.push_back (thread.id);
    }
    return started;
}

/** The threads' CPU time together; nothing when the kernel keeps no account of one. */
std::optional<double> cpuSeconds (const std::vector<int>& ids)
{
    double sum = 0.0;
    for (const int id : ids)
    {
        const auto seconds = ThreadCpu::cpuSeconds (id);
        if (! seconds)
            return std::nullopt;
        sum += *seconds;
    }
    return sum;
}

template <typename Engine>
void idle (benchmark::State& state, BenchEditions::SourceRequests<typename Engine::Request> requests, std::string name)
{
    using Clock = std::chrono::steady_clock;
    for (auto _ : state)
    {
        const auto before = ThreadCpu::threads();
        EditionEngines<Engine> engines (requests);
        if (! engines.prepare (hardestHost))
        {
            state.SkipWithError ("the engines did not finish within a minute");
            return;
        }
        const auto started = startedThreads (before, ThreadCpu::currentName());
        // Without /proc (under Wine) no thread is known and both figures are 0.
        if (! before.empty() && started.farParts.empty())
        {
            state.SkipWithError ("no far-part thread among the threads the engines started");
            return;
        }

        const auto farPartStart = cpuSeconds (started.farParts);
        const auto loaderStart = cpuSeconds (started.loaders);
        const auto start = Clock::now();
        std::this_thread::sleep_for (idleStretch);
        const auto farPartEnd = cpuSeconds (started.farParts);
        const auto loaderEnd = cpuSeconds (started.loaders);
        const double seconds = std::chrono::duration<double> (Clock::now() - start).count();
        if (! farPartStart || ! loaderStart || ! farPartEnd || ! loaderEnd)
        {
            state.SkipWithError ("no CPU time per thread in /proc");
            return;
        }

        RealtimePlay::reportFigure (state, name, "far_part_of_core", (*farPartEnd - *farPartStart) / seconds);
        RealtimePlay::reportFigure (state, name, "loader_of_core", (*loaderEnd - *loaderStart) / seconds);
        state.counters["far_part_threads"] = static_cast<double> (started.farParts.size());
        state.counters["loader_threads"] = static_cast<double> (started.loaders.size());
    }
}
} // namespace

void registerIdleBenchmark()
{
    BenchEditions::forEachRoom ([] (auto engine, const std::string& edition, const std::string& room, const auto& requests) {
        const auto name = "Idle/" + edition + "/" + room + "/" + hardestHost.name;
        benchmark::RegisterBenchmark (name.c_str(), idle<typename decltype (engine)::type>, requests, name)
            ->Iterations (1)
            ->Unit (benchmark::kMillisecond);
    });
}
