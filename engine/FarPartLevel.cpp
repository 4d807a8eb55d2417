/*
 * Convolves the input with one level's equal partitions of the response, by overlap-save in the
 * frequency domain. `restart` sets the first period, then repeated calls of `step` take each
 * period through transform, accumulation and inverse, a bounded piece of work at a time. Input
 * spectra are kept in a ring of `count` slots, and `periodsHeld` tells which period each slot
 * really holds, so lost or skipped input is left out of the sums rather than replaced by stale
 * data.
 */
#include "FarPartLevel.h"

#include "FarPartInput.h"
#include "FarPartOutput.h"

#include <algorithm>
#include <limits>

namespace
{
constexpr std::int64_t noPeriod = std::numeric_limits<std::int64_t>::min();

// Rounds towards minus infinity, as periods before position 0 need: -1 / 2048 gives -1, where
// plain division would give 0.
std::int64_t floorDivide (std::int64_t a, std::int64_t b) noexcept { return a >= 0 ? a / b : -((-a + b - 1) / b); }

/** sum += x * h over interleaved complex values. */
void multiplyAdd (const float* __restrict x, const float* __restrict h, float* __restrict sum, int numComplex) noexcept
{
    for (int i = 0; i < 2 * numComplex; i += 2)
    {
        const float xr = x[i], xi = x[i + 1], hr = h[i], hi = h[i + 1];
        sum[i] += xr * hr - xi * hi;
        sum[i + 1] += xr * hi + xi * hr;
    }
}
} // namespace

// Transforms every partition once, zero-padded to twice its size, and scales it here so that
// rendering needs no scaling. The stride rounds a spectrum's 2 * size + 2 floats up to a multiple
// of 16: 4098 becomes 4112 for partitions of 2048.
FarPartLevel::FarPartLevel (const FarPartLayout::Level& layout, const juce::AudioBuffer<float>& response, const RealFft& fft)
    : size (layout.partitionSize),
      firstPeriods (layout.firstOffset / layout.partitionSize),
      count (FarPartLayout::partitionsIn (layout, response.getNumSamples())),
      stride (static_cast<size_t> ((2 * size + 2 + 15) / 16 * 16)),
      spectra (static_cast<size_t> (count * numChannels) * stride),
      inputs (static_cast<size_t> (count) * stride),
      sums (numChannels * stride),
      output (FarPartLayout::outputCapacity (layout)),
      periodsHeld (static_cast<size_t> (count), noPeriod)
{
    jassert (fft.getSize() == 2 * size);
    AlignedFloats time (static_cast<size_t> (2 * size));
    const float scale = 1.0f / static_cast<float> (2 * size); // FFTW's inverse is not normalised
    const int length = response.getNumSamples();

    for (int j = 0; j < count; ++j)
    {
        const int offset = layout.firstOffset + j * size;
        const int n = std::min (size, length - offset);
        for (int channel = 0; channel < numChannels; ++channel)
        {
            std::fill (time.data(), time.data() + time.size(), 0.0f);
            std::copy_n (response.getReadPointer (channel, offset), n, time.data());
            float* spectrum = partition (j, channel);
            fft.forward (time.data(), spectrum);
            juce::FloatVectorOperations::multiply (spectrum, scale, 2 * size + 2);
        }
    }
}

float* FarPartLevel::partition (int j, int channel) noexcept
{
    return spectra.data() + static_cast<size_t> (j * numChannels + channel) * stride;
}

float* FarPartLevel::inputSpectrum (std::int64_t period) noexcept
{
    // The double modulo keeps the slot non-negative for negative periods. `count` must not be 0;
    // `step` returns before reaching this for an empty level.
    const auto slot = ((period % count) + count) % count;
    return inputs.data() + static_cast<size_t> (slot) * stride;
}

// The head must end on a partition boundary unless it covers the whole level, or a part of the
// response would be rendered twice or not at all. With size 2048 and first offset 4096, a head of
// 8192 gives partition 2.
int FarPartLevel::firstPartitionBeyond (int headLength) const noexcept
{
    const int beyond = headLength - firstPeriods * size;
    jassert (beyond <= 0 || beyond % size == 0 || beyond >= count * size);
    return std::clamp ((beyond + size - 1) / size, 0, count);
}

bool FarPartLevel::reachesBeyond (int headLength) const noexcept { return firstPartitionBeyond (headLength) < count; }

void FarPartLevel::restart (std::int64_t start, int headLength) noexcept
{
    std::fill (periodsHeld.begin(), periodsHeld.end(), noPeriod);
    first = firstPartitionBeyond (headLength);
    lead = firstPeriods + first;
    // Begins with the input period whose output period contains `start`. With size 2048, lead 4
    // and start 5000, that is 2 - 4 = -2, whose output period 2 covers 4096 to 6143.
    nextPeriod = floorDivide (start, size) - lead;
    phase = Phase::transform;
    output.restart (start);
}

void FarPartLevel::publish() noexcept
{
    if (rendersBeyondHead() && getFrontier() > output.getReady())
        output.makeReadyUpTo (getFrontier());
}

bool FarPartLevel::step (const FarPartContext& context) noexcept
{
    switch (phase)
    {
        case Phase::transform:
            // A level that the head covers has nothing to do.
            if (first == count || (nextPeriod + 1) * size > context.input.getWritten())
                return false;
            transformNextPeriod (context);
            return true;
        case Phase::accumulate:
            accumulatePartitions (context);
            return true;
        case Phase::inverse:
            addInverse (context);
            return true;
    }
    return false;
}

void FarPartLevel::transformNextPeriod (const FarPartContext& context) noexcept
{
    const auto period = nextPeriod;
    const auto outputPeriod = period + lead;

    // A period renders into the output periods of all partitions beyond the head; it is worth
    // its transform unless it lies wholly before the start or the audio thread has passed all
    // of those.
    const bool beforeStart = (period + 1) * size <= context.start;
    const bool passed = (outputPeriod + count - first) * size <= context.readPosition;
    if (! beforeStart && ! passed)
    {
        // Overlap-save needs the preceding period as well as this one. If the read fails, the slot
        // keeps its old tag and `accumulatePartitions` passes over it.
        if (context.input.read ((period - 1) * size, 2 * size, context.start, context.scratch))
        {
            context.fft.forward (context.scratch, inputSpectrum (period));
            periodsHeld[static_cast<size_t> (((period % count) + count) % count)] = period;
        }
        else
        {
            ++lostPeriods;
        }
    }

    // A late period is not rendered, but its spectrum was still stored above if a farther
    // partition can use it. With six partitions, none in the head, and lead 2, period 10 is late
    // once reading reaches period 13, yet serves outputs up to period 17.
    const bool late = (outputPeriod + 1) * size <= context.readPosition;
    if (late || beforeStart)
    {
        finishPeriod();
        return;
    }

    std::fill (sums.data(), sums.data() + sums.size(), 0.0f);
    nextPartition = first;
    phase = Phase::accumulate;
}

void FarPartLevel::accumulatePartitions (const FarPartContext&) noexcept
{
    const int end = std::min (count, nextPartition + partitionsPerStep);
    for (int j = nextPartition; j < end; ++j)
    {
        // Partition j delays its input by `firstPeriods` + j periods, so the farther the
        // partition, the older the input that lands in the same output period. The newest period
        // meets partition `first`.
        const auto period = nextPeriod + first - j;
        if (periodsHeld[static_cast<size_t> (((period % count) + count) % count)] != period)
            continue;
        const float* input = inputSpectrum (period);
        for (int channel = 0; channel < numChannels; ++channel)
            multiplyAdd (input, partition (j, channel), sums.data() + static_cast<size_t> (channel) * stride, size + 1);
    }

    nextPartition = end;
    if (end == count)
        phase = Phase::inverse;
}

void FarPartLevel::addInverse (const FarPartContext& context) noexcept
{
    const auto outputPeriod = nextPeriod + lead;
    // Checked again because the audio thread may have passed this output period since the sums
    // were begun.
    if ((outputPeriod + 1) * size > context.readPosition)
    {
        // Overlap-save: the second half of the circular convolution is the linear one.
        for (int channel = 0; channel < numChannels; ++channel)
        {
            context.fft.inverse (sums.data() + static_cast<size_t> (channel) * stride, context.scratch);
            output.add (channel, outputPeriod * size, context.scratch + size, size);
        }
    }
    finishPeriod();
}

void FarPartLevel::finishPeriod() noexcept
{
    ++nextPeriod;
    phase = Phase::transform;
}
