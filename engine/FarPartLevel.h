#pragma once

#include "FarPartLayout.h"
#include "FarPartOutput.h"
#include "RealFft.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <vector>

class FarPartInput;

/** What a level's step works with: the engine's input, where the audio thread has read to,
    where the response's input starts, and the background thread's transform of the level's size
    with a buffer of that size. */
struct FarPartContext
{
    const FarPartInput& input;
    std::int64_t readPosition;
    std::int64_t start;
    const RealFft& fft;
    float* scratch; ///< fft.getSize() floats in FFTW's alignment
};

/** One level of a response's far part: its partitions of one size, as spectra, and the spectra of
    the input periods they need. Output period M is the sum over partitions j of input period
    M - q_j (q_j the partition's offset in periods) times partition j, overlap-saved over two
    periods. Partitions that the head renders are left out, and output period M is worked out as
    soon as the input of the first partition beyond the head has arrived. The work for a period is
    done in steps short enough that a level of shorter partitions, whose periods are due sooner,
    never waits long for the background thread. Each level has an output of its own, so that a
    level that is late costs only its own share of the far part.

    Built on a hand-over thread; from then on used by one background thread at a time. */
class FarPartLevel
{
public:
    /** The level's partitions of the two-channel response; `fft` of twice the partition size. */
    FarPartLevel (const FarPartLayout::Level& layout, const juce::AudioBuffer<float>& response, const RealFft& fft);

    /** Renders input from `start` on only, as if there had been none before, behind a head of
        `headLength` samples. */
    void restart (std::int64_t start, int headLength) noexcept;

    /** One step of work; false when the next period's input has not all arrived. */
    bool step (const FarPartContext& context) noexcept;

    /** Everything this level adds before this position has been added. */
    std::int64_t getFrontier() const noexcept { return (nextPeriod + lead) * size; }

    /** Background thread: makes ready what the level has added. */
    void publish() noexcept;

    /** Whether any partition lies beyond a head of `headLength` samples. */
    bool reachesBeyond (int headLength) const noexcept;

    /** Since the last restart: whether it renders anything beyond the head. */
    bool rendersBeyondHead() const noexcept { return first < count; }

    const FarPartOutput& getOutput() const noexcept { return output; }

    int getPartitionSize() const noexcept { return size; }

    /** Input periods lost because the audio thread had written over them. */
    int getLostPeriods() const noexcept { return lostPeriods.load (std::memory_order_relaxed); }

private:
    enum class Phase
    {
        transform,
        accumulate,
        inverse
    };

    static constexpr int partitionsPerStep = 4;
    static constexpr int numChannels = 2;

    float* partition (int j, int channel) noexcept;
    float* inputSpectrum (std::int64_t period) noexcept;
    int firstPartitionBeyond (int headLength) const noexcept;
    void transformNextPeriod (const FarPartContext& context) noexcept;
    void accumulatePartitions (const FarPartContext& context) noexcept;
    void addInverse (const FarPartContext& context) noexcept;
    void finishPeriod() noexcept;

    const int size;          ///< partition size P
    const int firstPeriods;  ///< offset of the first partition, in periods
    const int count;         ///< partitions
    const size_t stride;     ///< floats per spectrum, padded to keep every spectrum aligned
    AlignedFloats spectra;   ///< [partition][channel]
    AlignedFloats inputs;    ///< input spectra of the last `count` periods, by period modulo count
    AlignedFloats sums;      ///< [channel]: the output period being accumulated
    FarPartOutput output;

    std::vector<std::int64_t> periodsHeld; ///< which period each input spectrum holds, if any
    int first = 0;               ///< the first partition beyond the head
    int lead = 0;                ///< from an output period to its newest input period
    std::int64_t nextPeriod = 0; ///< the newest input period of the next output period
    Phase phase = Phase::transform;
    int nextPartition = 0;
    std::atomic<int> lostPeriods { 0 };
};
