/*
 * Carries the engine's input from the audio thread to the background readers through a lock-free
 * ring. `push` claims the positions, writes the samples, then publishes them in `written`; `read`
 * copies first and afterwards checks `claimed` to learn whether the copy can be trusted.
 */
#include "FarPartInput.h"

#include <juce_core/juce_core.h>

FarPartInput::FarPartInput() : ring (new std::atomic<float>[static_cast<size_t> (capacity)]()) {}

void FarPartInput::reset (std::int64_t position) noexcept
{
    claimed.store (position, std::memory_order_relaxed);
    written.store (position, std::memory_order_release);
}

void FarPartInput::push (const float* samples, int count) noexcept
{
    const auto from = written.load (std::memory_order_relaxed);
    claimed.store (from + count, std::memory_order_relaxed);
    // Pairs with the acquire fence in `read`: a reader that saw even one of the new samples below
    // also sees the raised claim and rejects its copy.
    std::atomic_thread_fence (std::memory_order_release);

    for (int i = 0; i < count; ++i)
        ring[static_cast<size_t> ((from + i) & (capacity - 1))].store (samples[i], std::memory_order_relaxed);
    written.store (from + count, std::memory_order_release);

    // At most one wake per push, however many periods it completes. From 2000, 100 samples reach
    // 2100 and cross 2048, so the waiters are posted.
    constexpr int period = FarPartLayout::levels.front().partitionSize;
    if (from / period != (from + count) / period)
        wake();
}

void FarPartInput::addWaiter (WakeSignal& signal)
{
    jassert (numWaiters < maxWaiters);
    waiters[static_cast<size_t> (numWaiters++)] = &signal;
}

void FarPartInput::wake() const noexcept
{
    for (int i = 0; i < numWaiters; ++i)
        waiters[static_cast<size_t> (i)]->post();
}

bool FarPartInput::read (std::int64_t from, int count, std::int64_t start, float* destination) const noexcept
{
    if (from < written.load (std::memory_order_acquire) - capacity)
        return false;

    for (int i = 0; i < count; ++i)
    {
        const auto position = from + i;
        destination[i] = position < start ? 0.0f : ring[static_cast<size_t> (position & (capacity - 1))].load (std::memory_order_relaxed);
    }

    // Whatever was written over while we copied was claimed first.
    std::atomic_thread_fence (std::memory_order_acquire);
    return from >= claimed.load (std::memory_order_relaxed) - capacity;
}
