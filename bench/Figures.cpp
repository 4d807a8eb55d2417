/*
 * Holds the benchmarks' named figures in one map and, in a closing benchmark, sets them against
 * fixed targets. Cases call `record` while they run; `summarise` then reads the values back
 * through `find`, partly by way of `heaviestRooms`, `worstDefaultMs` and `FarPartSummary::gather`.
 * It must therefore run after the cases it sums up. When its completeness check fails, it reports
 * an error in place of counters and verdicts.
 */
#include "Figures.h"

#include "CaseNames.h"
#include "FarPartSummary.h"
#include "HostBlocks.h"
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
    // Created on first use and then shared by every caller. No lock guards it, so `record` must
    // not run beside another access.
    static std::map<std::string, double> figures;
    return figures;
}

// The three ratio targets are multiples of a reference: 1.5 allows half as much again.
constexpr double xyTarget = 1.5;
constexpr double binauralTarget = 4.0;
constexpr double ambisonicTarget = 1.5;
constexpr double defaultRoomTargetMs = 5.0;
// This is 1.5 GiB for the two engines together, compared with the growth in resident memory and
// not the process's whole peak.
constexpr double heaviest2DPeakTargetMiB = 1536.0;
/** The heaviest rooms' blocks on the audio thread in real time, as fractions of a block, and
    the CPU time of all threads against what the convolutions took on the audio thread before. */
constexpr double heaviestWorstTarget = 0.3;
constexpr double heaviestCpuTarget = 2.0;
/** Half of what the default room's blocks took at 48 kHz / 512 with JUCE's uniform partitions
    on its own FFT (0.021 of a block on an idle machine). */
constexpr double defaultRoomProcessTarget = 0.0105;
/** An instance whose host is stopped: its far-part threads' share of one core. */
constexpr double idleFarPartTarget = 0.001;

struct HeaviestRooms
{
    // Cleared by the first case that lacks one of its four figures; the other members then cover
    // only the cases that had them all.
    bool complete = true;
    double worst = 0.0;
    int over = 0;
    double cpuRatio = 0.0; ///< the largest of after / before
};

/** Every edition's heaviest room at every host, fresh and prepared again. */
HeaviestRooms heaviestRooms()
{
    HeaviestRooms rooms;
    for (const char* edition : editionNames)
        for (const auto& host : hostBlocks)
            for (const char* preparation : preparationNames)
            {
                // The name must match the one the case recorded under, for example
                // "Realtime/3D_mono/Heaviest/48k/512/fresh/" followed by "after/worst".
                const auto name = std::string ("Realtime/") + edition + "/Heaviest/" + host.name + "/" + preparation + "/";
                const auto worst = find (name + "after/worst");
                const auto over = find (name + "after/over");
                const auto cpuAfter = find (name + "after/cpu");
                const auto cpuBefore = find (name + "before/cpu");
                if (! worst || ! over || ! cpuAfter || ! cpuBefore)
                {
                    rooms.complete = false;
                    continue;
                }
                rooms.worst = std::max (rooms.worst, *worst);
                rooms.over += static_cast<int> (*over);
                // The ratio is formed per case before the maximum is taken, so a cheap case that
                // grew much is not hidden by an expensive one that did not. With 0.30 after and
                // 0.20 before, a case gives 1.5.
                rooms.cpuRatio = std::max (rooms.cpuRatio, *cpuAfter / *cpuBefore);
            }
    return rooms;
}

/** The slowest of the microphone models' default-room figures under `prefix`, in ms (0 if none). */
double worstDefaultMs (const std::string& prefix)
{
    double worst = 0.0;
    // The figures are stored in seconds, so 0.0042 becomes 4.2 ms. A model without a figure is
    // passed over.
    for (const char* model : BenchRequests::modelNames)
        if (const auto seconds = find (prefix + model))
            worst = std::max (worst, *seconds * 1e3);
    return worst;
}

const char* verdict (bool met) { return met ? "met" : "MISSED"; }

void summarise (benchmark::State& state)
{
    // The library expects a benchmark to run its loop. Nothing is timed here; the work on the
    // figures follows once the loop has ended.
    for (auto _ : state)
    {
    }

    // The keys must equal those given to `record` letter for letter. After a renaming on one side
    // only, the figure reads as absent and the summary ends in its error.
    const auto xyRatio = find ("ratio/XY");
    const auto binauralRatio = find ("ratio/Binaural");
    const auto ambisonicRatio = find ("ratio/Ambisonic");
    const auto ambisonicDefault = find ("defaultAmbisonic");
    const auto peak2D = find ("heaviest2D/peak_MiB");
    const auto peak2DTwelve = find ("heaviest2D/12 workers/peak_MiB");
    // The target is defined at 48 kHz / 512, so this single case is read and not the worst of all
    // hosts.
    const auto defaultProcess = find ("Realtime/3D_mono/DefaultRoom/48k/512/fresh/after/mean");
    const auto heaviest = heaviestRooms();
    const double defaultWorstMs = worstDefaultMs ("default/");
    const double default2DWorstMs = worstDefaultMs ("default2D/");
    const auto farParts = FarPartSummary::gather();

    // 0.0 is how `worstDefaultMs` says that it found nothing. This check has to stay ahead of the
    // dereferences below, because reading an empty optional is undefined behaviour.
    if (! xyRatio || ! binauralRatio || ! ambisonicRatio || ! ambisonicDefault || ! peak2D || ! peak2DTwelve
        || defaultWorstMs == 0.0 || default2DWorstMs == 0.0 || ! defaultProcess || ! heaviest.complete || ! farParts.complete)
    {
        state.SkipWithError ("needs every calculation, reference kernel, real-time and idle benchmark in the same run");
        return;
    }

    const double ambisonicDefaultMs = *ambisonicDefault * 1e3;
    state.counters["xy_per_reference"] = *xyRatio;
    state.counters["binaural_per_reference"] = *binauralRatio;
    state.counters["ambisonic_per_reference"] = *ambisonicRatio;
    state.counters["default_worst_ms"] = defaultWorstMs;
    state.counters["ambisonic_default_ms"] = ambisonicDefaultMs;
    state.counters["default2D_worst_ms"] = default2DWorstMs;
    state.counters["heaviest2D_peak_MiB"] = *peak2D;
    state.counters["heaviest2D_12_workers_peak_MiB"] = *peak2DTwelve;
    state.counters["default_process_of_block"] = *defaultProcess;
    state.counters["heaviest_worst_of_block"] = heaviest.worst;
    state.counters["heaviest_blocks_over"] = heaviest.over;
    state.counters["heaviest_cpu_per_before"] = heaviest.cpuRatio;
    state.counters["missed_far_part_blocks"] = farParts.missed;
    state.counters["recalculating_missed_far_part_blocks"] = farParts.missedRecalculating;
    state.counters["idle_far_part_of_core"] = farParts.idleFarPartOfCore;
    state.counters["idle_loader_of_core"] = farParts.idleLoaderOfCore;

    std::ostringstream label;
    // The sign printed before each limit has to agree with the comparison in its verdict. Ratios
    // and the default room's block share may equal their limit, while times, memory, the worst
    // block and the idle share must stay below it: exactly 5 ms is MISSED, a ratio of exactly 1.5
    // is met. The idle limit is printed as a percentage, so 0.001 appears as 0.1 %.
    label << "targets <=" << xyTarget << ' ' << verdict (*xyRatio <= xyTarget) << ", <=" << binauralTarget << ' '
          << verdict (*binauralRatio <= binauralTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (defaultWorstMs < defaultRoomTargetMs) << "; Ambisonic <=" << ambisonicTarget << ' '
          << verdict (*ambisonicRatio <= ambisonicTarget) << ", <" << defaultRoomTargetMs << " ms "
          << verdict (ambisonicDefaultMs < defaultRoomTargetMs) << "; 2D <" << defaultRoomTargetMs << " ms "
          << verdict (default2DWorstMs < defaultRoomTargetMs) << ", two heaviest engines <" << heaviest2DPeakTargetMiB
          << " MiB " << verdict (*peak2D < heaviest2DPeakTargetMiB) << ", with 12 workers "
          << verdict (*peak2DTwelve < heaviest2DPeakTargetMiB) << "; blocks: default room <=" << defaultRoomProcessTarget << ' '
          << verdict (*defaultProcess <= defaultRoomProcessTarget) << ", heaviest worst <" << heaviestWorstTarget << ' '
          << verdict (heaviest.worst < heaviestWorstTarget) << ", none over " << verdict (heaviest.over == 0) << ", CPU <="
          << heaviestCpuTarget << "x before " << verdict (heaviest.cpuRatio <= heaviestCpuTarget)
          << "; far parts: none missed " << verdict (farParts.missed == 0) << ", none while recalculating "
          << verdict (farParts.missedRecalculating == 0) << ", recalculating throughout " << verdict (farParts.recalculatingThroughout)
          << ", idle <" << idleFarPartTarget * 100.0 << " % of a core " << verdict (farParts.idleFarPartOfCore < idleFarPartTarget);
    state.SetLabel (label.str());
}
} // namespace

// A second value under the same key replaces the first, so a case that runs more than once leaves
// its last figure.
void record (const std::string& key, double value) { store()[key] = value; }

// Searches without `[]`, which would insert 0.0 for an unknown key and make it look recorded from
// then on.
std::optional<double> find (const std::string& key)
{
    const auto found = store().find (key);
    return found == store().end() ? std::nullopt : std::optional<double> (found->second);
}

// The fixed count keeps the library from repeating the empty loop to fill its minimum running
// time.
void registerSummary() { benchmark::RegisterBenchmark ("Summary", summarise)->Iterations (1); }
} // namespace Figures
