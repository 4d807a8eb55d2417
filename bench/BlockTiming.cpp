/*
 * Sums the CPU seconds of single blocks, keeps the longest, and reports both against the block's
 * duration, so a fraction of 1.0 means the whole block time was used.
 */
#include "BlockTiming.h"

#include <algorithm>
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
    over += seconds > blockSeconds ? 1 : 0;
    ++blocks;
}

// At 48 kHz a block of 512 lasts 10.67 ms, so a mean of 1.6 ms gives 0.15.
double BlockTiming::meanFraction() const { return blocks == 0 ? 0.0 : totalSeconds / static_cast<double> (blocks) / blockSeconds; }

double BlockTiming::worstFraction() const { return worstSeconds / blockSeconds; }
