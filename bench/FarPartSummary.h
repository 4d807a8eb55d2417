#pragma once

/** The far parts' figures of the real-time and idle cases, gathered for the summary. */
struct FarPartSummary
{
    bool complete = true;
    /** Over every real-time case of the engines, fresh and prepared again. */
    int missed = 0;
    /** Over the cases that play the heaviest room while it is calculated again. */
    int missedRecalculating = 0;
    /** Whether every engine of those cases was still calculating at the end of its stretch. */
    bool recalculatingThroughout = true;
    /** The largest share of a core that an idle instance's far-part threads, and its
        convolutions' loader threads, took. */
    double idleFarPartOfCore = 0.0;
    double idleLoaderOfCore = 0.0;

    static FarPartSummary gather();
};
