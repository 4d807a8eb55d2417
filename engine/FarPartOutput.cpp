/*
 * Sums overlapping periods into one ring of floats per channel, indexed by absolute position
 * through the mask: add zeroes slots as the writer first reaches them, makeReadyUpTo releases
 * them, and addTo mixes them out without clearing.
 */
#include "FarPartOutput.h"

#include <juce_core/juce_core.h>

FarPartOutput::FarPartOutput (int capacity) : mask (capacity - 1)
{
    jassert (juce::isPowerOfTwo (capacity)); // the ring wraps by masking
    for (auto& channel : ring)
        channel.assign (static_cast<size_t> (capacity), 0.0f);
}

void FarPartOutput::restart (std::int64_t position) noexcept
{
    clearedTo = position;
    ready.store (position, std::memory_order_relaxed);
}

void FarPartOutput::clearUpTo (std::int64_t position) noexcept
{
    // Only positions not yet reached are zeroed, so overlapping additions sum: with clearedTo at
    // 512, adding 256 to 767 zeroes just 512 to 767.
    for (; clearedTo < position; ++clearedTo)
        for (auto& channel : ring)
            channel[static_cast<size_t> (clearedTo & mask)] = 0.0f;
}

void FarPartOutput::add (int channel, std::int64_t position, const float* samples, int count) noexcept
{
    clearUpTo (position + count);
    auto& out = ring[channel];
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t> ((position + i) & mask)] += samples[i];
}

void FarPartOutput::makeReadyUpTo (std::int64_t position) noexcept
{
    clearUpTo (position);
    // Release pairs with the acquire in getReady: the samples become visible before the position
    // does.
    ready.store (position, std::memory_order_release);
}

void FarPartOutput::addTo (float* const* channels, std::int64_t position, int from, int to, const float* gains) const noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto& in = ring[c];
        float* out = channels[c];
        for (int i = from; i < to; ++i)
            out[i] += gains[i] * in[static_cast<size_t> ((position + i) & mask)];
    }
}
