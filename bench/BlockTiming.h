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

    /** Runs `processBlock` for a quarter of a second of audio first, so that every partition of
        a convolution has run once, then times it once per iteration of the benchmark and
        reports; `output` is kept from being optimised away. */
    template <typename ProcessBlock>
    static BlockTiming run (benchmark::State& state, double sampleRate, int blockSize, ProcessBlock&& processBlock,
                            const float* output)
    {
        for (int i = blocksIn (0.25, sampleRate, blockSize); i > 0; --i)
            processBlock();

        BlockTiming timing (sampleRate, blockSize);
        for (auto _ : state)
        {
            timing.time (processBlock);
            benchmark::DoNotOptimize (output);
        }
        timing.report (state);
        return timing;
    }

private:
    static double threadSeconds();
    void add (double seconds);

    double blockSeconds;
    double totalSeconds = 0.0;
    double worstSeconds = 0.0;
    long blocks = 0;
};
