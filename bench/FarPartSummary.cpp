/*
 * Rebuilds the keys under which the real-time and idle cases stored their figures, from the shared
 * name lists, and reduces the values to one summary. Missed blocks are added up, while for the
 * idle shares the largest counts.
 */
#include "FarPartSummary.h"

#include "CaseNames.h"
#include "Figures.h"
#include "HostBlocks.h"

#include <algorithm>
#include <string>

FarPartSummary FarPartSummary::gather()
{
    FarPartSummary summary;
    // An absent figure clears `complete` and enters the totals as 0.0, so the totals mean
    // something only while `complete` is true.
    const auto figure = [&summary] (const std::string& key) {
        const auto value = Figures::find (key);
        summary.complete = summary.complete && value.has_value();
        return value.value_or (0.0);
    };

    for (const char* edition : editionNames)
    {
        for (const char* room : roomNames)
        {
            const auto prefix = std::string (edition) + "/" + room + "/";
            for (const auto& host : hostBlocks)
                for (const char* preparation : preparationNames)
                    summary.missed += static_cast<int> (
                        figure ("Realtime/" + prefix + host.name + "/" + preparation + "/after/missed_far_part_blocks"));

            // Idle figures are looked up for the hardest host alone, so this stays outside the
            // host loop.
            const auto idle = "Idle/" + prefix + hardestHost.name + "/";
            summary.idleFarPartOfCore = std::max (summary.idleFarPartOfCore, figure (idle + "far_part_of_core"));
            summary.idleLoaderOfCore = std::max (summary.idleLoaderOfCore, figure (idle + "loader_of_core"));
        }

        const auto recalculating = std::string ("Realtime/") + edition + "/Heaviest/" + hardestHost.name + "/recalculating/after/";
        summary.missedRecalculating += static_cast<int> (figure (recalculating + "missed_far_part_blocks"));
        // The flag is stored as a number: 1.0 is yes, and an absent one reads as 0.0, hence no.
        summary.recalculatingThroughout = summary.recalculatingThroughout && figure (recalculating + "calculating_at_end") == 1.0;
    }
    return summary;
}
