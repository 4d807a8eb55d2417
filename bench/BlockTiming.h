#pragma once

#include <benchmark/benchmark.h>

/** The audio thread's time per block, taken from the thread's own CPU clock so that other load on
    the machine, which preempts the thread, does not count; set against the block's duration. */
class BlockTiming
{
public:
    BlockTiming (double sampleRate, int blockSize);

    /** Times one call of `processBlock`. */
    template <typename ProcessBlock>
    void time (ProcessBlock&& processBlock)
    {
        const double start = threadSeconds();
        processBlock();
        add (threadSeconds() - start);
    }

    /** Sets "mean_of_block" and "worst_of_block" (fractions of the block's duration). */
    void report (benchmark::State& state) const;

    double meanFraction() const;
    double worstFraction() const;

    /** Blocks that cover the given stretch of audio. */
    static int blocksIn (double seconds, double sampleRate, int blockSize);

private:
    static double threadSeconds();
    void add (double seconds);

    double blockSeconds;
    double totalSeconds = 0.0;
    double worstSeconds = 0.0;
    long blocks = 0;
};
