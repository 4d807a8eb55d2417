#include "BlockTiming.h"

#include <algorithm>
#include <cmath>
#include <ctime>

BlockTiming::BlockTiming (double sampleRate, int blockSize) : blockSeconds (blockSize / sampleRate) {}

double BlockTiming::threadSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

void BlockTiming::add (double seconds)
{
    totalSeconds += seconds;
    worstSeconds = std::max (worstSeconds, seconds);
    ++blocks;
}

double BlockTiming::meanFraction() const { return blocks == 0 ? 0.0 : totalSeconds / static_cast<double> (blocks) / blockSeconds; }

double BlockTiming::worstFraction() const { return worstSeconds / blockSeconds; }

void BlockTiming::report (benchmark::State& state) const
{
    state.counters["mean_of_block"] = meanFraction();
    state.counters["worst_of_block"] = worstFraction();
}

int BlockTiming::blocksIn (double seconds, double sampleRate, int blockSize)
{
    return static_cast<int> (std::ceil (seconds * sampleRate / blockSize));
}
