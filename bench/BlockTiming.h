#pragma once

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

    double meanFraction() const;
    double worstFraction() const;
    /** Blocks that took longer than their duration: an underrun in a host. */
    int blocksOver() const { return over; }

    double getBlockSeconds() const { return blockSeconds; }

private:
    static double threadSeconds();
    void add (double seconds);

    double blockSeconds;
    double totalSeconds = 0.0;
    double worstSeconds = 0.0;
    long blocks = 0;
    int over = 0;
};
