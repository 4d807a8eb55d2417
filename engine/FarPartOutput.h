#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

/** One level's output of a response's far part, as a ring: the background thread adds the
    level's periods ahead of time and then makes a stretch ready; the audio thread reads only what
    is ready, and the background thread writes only what is not. */
class FarPartOutput
{
public:
    static constexpr int numChannels = 2;

    /** `capacity`: a power of two, more positions than are ever written ahead of the reader. */
    explicit FarPartOutput (int capacity);

    /** Nothing ready or added from `position` on. Before the background thread sees it. */
    void restart (std::int64_t position) noexcept;

    /** Background thread: adds `count` samples to a channel's output at `position`, which is not
        ready yet. */
    void add (int channel, std::int64_t position, const float* samples, int count) noexcept;

    /** Background thread: everything before `position` has been added. */
    void makeReadyUpTo (std::int64_t position) noexcept;

    /** Audio thread: the position up to which it may read. */
    std::int64_t getReady() const noexcept { return ready.load (std::memory_order_acquire); }

    /** Audio thread: adds the output at [position + from, position + to), all of it ready, times
        the gains to the channels' samples [from, to). */
    void addTo (float* const* channels, std::int64_t position, int from, int to, const float* gains) const noexcept;

private:
    /** Zeroes what a new stretch of positions up to `position` will be added to. */
    void clearUpTo (std::int64_t position) noexcept;

    const std::int64_t mask;
    std::vector<float> ring[numChannels];
    std::int64_t clearedTo = 0;
    std::atomic<std::int64_t> ready { 0 };
};
