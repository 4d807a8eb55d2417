#pragma once

/** Counts what the calling thread allocates, frees and locks while a probe is watching. */
struct RealtimeCounts
{
    long allocations = 0;
    long frees = 0;
    long locks = 0;
};

class RealtimeProbe
{
public:
    RealtimeProbe();
    ~RealtimeProbe();
    RealtimeCounts counts() const;
};
