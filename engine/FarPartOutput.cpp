#include "FarPartOutput.h"

#include <algorithm>

static_assert ((FarPartLayout::outputCapacity & (FarPartLayout::outputCapacity - 1)) == 0, "the ring wraps by masking");

FarPartOutput::FarPartOutput()
{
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
    for (; clearedTo < position; ++clearedTo)
        for (auto& channel : ring)
            channel[static_cast<size_t> (clearedTo & (capacity - 1))] = 0.0f;
}

void FarPartOutput::add (int channel, std::int64_t position, const float* samples, int count) noexcept
{
    clearUpTo (position + count);
    auto& out = ring[channel];
    for (int i = 0; i < count; ++i)
        out[static_cast<size_t> ((position + i) & (capacity - 1))] += samples[i];
}

void FarPartOutput::makeReadyUpTo (std::int64_t position) noexcept
{
    clearUpTo (position);
    ready.store (position, std::memory_order_release);
}

void FarPartOutput::addTo (float* const* channels, std::int64_t position, int from, int to, const float* weights) const noexcept
{
    for (int c = 0; c < numChannels; ++c)
    {
        const auto& in = ring[c];
        float* out = channels[c];
        for (int i = from; i < to; ++i)
        {
            const float sample = in[static_cast<size_t> ((position + i) & (capacity - 1))];
            out[i] += weights != nullptr ? weights[i] * sample : sample;
        }
    }
}
