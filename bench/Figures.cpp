#include "Figures.h"

#include "Requests.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <sstream>

namespace Figures
{
namespace
{
std::map<std::string, double>& store()
{
    static std::map<std::string, double> figures;
    return figures;
}

constexpr double xyTarget = 1.5;
constexpr double binauralTarget = 4.0;
constexpr double defaultRoomTargetMs = 5.0;

void summarise (benchmark::State& state)
{
    for (auto _ : state)
    {
    }

    const auto xyRatio = find ("ratio/XY");
    const auto binauralRatio = find ("ratio/Binaural");
    double defaultWorstMs = 0.0;
    for (const char* model : BenchRequests::modelNames)
        if (const auto seconds = find (std::string ("default/") + model))
            defaultWorstMs = std::max (defaultWorstMs, *seconds * 1e3);

    if (! xyRatio || ! binauralRatio || defaultWorstMs == 0.0)
    {
        state.SkipWithError ("needs the default room and reference kernel benchmarks in the same run");
        return;
    }

    state.counters["xy_per_reference"] = *xyRatio;
    state.counters["binaural_per_reference"] = *binauralRatio;
    state.counters["default_worst_ms"] = defaultWorstMs;

    std::ostringstream label;
    label << "targets <=" << xyTarget << ' ' << (*xyRatio <= xyTarget ? "met" : "MISSED") << ", <=" << binauralTarget
          << ' ' << (*binauralRatio <= binauralTarget ? "met" : "MISSED") << ", <" << defaultRoomTargetMs << " ms "
          << (defaultWorstMs < defaultRoomTargetMs ? "met" : "MISSED");
    state.SetLabel (label.str());
}
} // namespace

void record (const std::string& key, double value) { store()[key] = value; }

std::optional<double> find (const std::string& key)
{
    const auto found = store().find (key);
    return found == store().end() ? std::nullopt : std::optional<double> (found->second);
}

void registerSummary() { benchmark::RegisterBenchmark ("Summary", summarise)->Iterations (1); }
} // namespace Figures
