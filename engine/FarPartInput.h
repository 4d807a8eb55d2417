#pragma once

#include "FarPartLayout.h"
#include "WakeSignal.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>

/** The input of an engine's far parts: a ring that the audio thread writes without waiting and
    the background thread reads behind it. Positions count samples since the engine was last
    prepared, from a starting phase of its own.

    The background thread may fall so far behind that the audio thread writes over what it still
    wanted; it then learns so from `read` rather than reading torn input.

    Every period of the shortest partitions that the input completes wakes the background
    threads, which otherwise sleep: without input they cost nothing. */
class FarPartInput
{
public:
    FarPartInput();

    /** Preparing thread, while neither the audio thread nor the background thread runs. */
    void reset (std::int64_t position) noexcept;

    /** Audio thread: appends `count` samples. */
    void push (const float* samples, int count) noexcept;

    /** Before the background threads start: `signal` is posted at every completed period. */
    void addWaiter (WakeSignal& signal);

    /** Any thread: wakes the background threads, as a completed period does. */
    void wake() const noexcept;

    /** Audio thread: the position of the next sample it pushes. */
    std::int64_t getPosition() const noexcept { return written.load (std::memory_order_relaxed); }

    /** Background thread: how far the audio thread has pushed. */
    std::int64_t getWritten() const noexcept { return written.load (std::memory_order_acquire); }

    /** Background thread: copies the samples at [from, from + count), already pushed, with those
        before `start` as zeros. False when the audio thread has written over any of them. */
    bool read (std::int64_t from, int count, std::int64_t start, float* destination) const noexcept;

private:
    static constexpr std::int64_t capacity = FarPartLayout::inputCapacity;

    std::unique_ptr<std::atomic<float>[]> ring;
    std::atomic<std::int64_t> written { 0 };
    /** Raised before the ring is written over, so that a reader can tell what it read is stale. */
    std::atomic<std::int64_t> claimed { 0 };
    static constexpr int maxWaiters = 3;
    std::array<WakeSignal*, maxWaiters> waiters {};
    int numWaiters = 0;
};
