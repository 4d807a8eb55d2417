#pragma once

#include "FarPartLayout.h"
#include "RealFft.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class FarPartInput;
class PreparedResponse;

/** The responses one convolution renders the far parts of, as the background thread sees them:
    the one in use and, during a cross-fade, the one it fades out, and how far the audio thread
    has read. The convolution owns the responses. */
struct FarPartStream
{
    std::atomic<PreparedResponse*> current { nullptr };
    std::atomic<PreparedResponse*> fading { nullptr };
    std::atomic<std::int64_t> readPosition { 0 };
};

/** An engine's background thread for the far parts of its convolutions' responses, named
    "far part". It runs at a real-time priority below the audio thread's where the system allows
    (the lowest real-time priority on Linux; on Windows the highest of the ordinary ones, below
    the time-critical audio threads), so that the engines' calculators never hold it up. It
    always takes the step of the shortest partitions that has work, since their periods are due
    first, and sleeps until the input completes a period.

    Responses that the audio thread retires are freed by whoever calls freeRetired (a hand-over,
    the preparing thread or the processor's timer): the far-part thread does only the far parts'
    work. */
class FarPartWorker : public juce::Thread
{
public:
    static constexpr int maxStreams = 4;

    explicit FarPartWorker (const FarPartInput& input);
    ~FarPartWorker() override;

    /** Before the thread first starts. */
    void addStream (FarPartStream& stream);

    /** Called after every step of work: tests slow the thread down with it, as an overloaded
        machine does. */
    void setStepHook (std::function<void()> hook);

    void start();
    /** Waits for the step under way to end, then frees what was retired. */
    void stop();

    /** Whether the thread runs at a real-time priority. */
    bool runsInRealTime() const noexcept { return realtime; }

    void run() override;

    /** Audio thread: takes a response that no stream holds any more, to be freed. */
    void retire (PreparedResponse* response) noexcept;

    /** Audio thread: whether a stream may take in one more response, which switching to it
        and fading the old one out retire: room for two per stream, every stream at once. */
    bool hasRoomToRetire() const noexcept;

    /** Frees the retired responses, once the thread is in no step of theirs. Any thread but the
        audio thread and this one. */
    void freeRetired();

    /** Waiting for the far parts: wakes the thread and waits a little for it to deliver. */
    void awaitDelivery();

private:
    static constexpr unsigned retireSlots = 4 * maxStreams;

    bool stepMostUrgent();
    bool stepIfHeld (const FarPartStream& stream, PreparedResponse* response, size_t level);

    const FarPartInput& input;
    std::array<FarPartStream*, maxStreams> streams {};
    int numStreams = 0;
    std::function<void()> stepHook;
    bool realtime = false;

    std::array<std::atomic<PreparedResponse*>, retireSlots> retired {};
    std::atomic<unsigned> retiredWritten { 0 };
    std::atomic<unsigned> retiredFreed { 0 };
    std::mutex freeing;
    /** The response the thread is in a step of: not to be freed under it. */
    std::atomic<PreparedResponse*> stepping { nullptr };

    /** Planned on the preparing thread before the thread first runs: planning takes FFTW's global
        planner lock and tens of milliseconds. Each transform keeps scratch memory of its own
        (FftwOutOfPlace.cpp), so this thread's are its alone. */
    std::array<std::unique_ptr<RealFft>, FarPartLayout::levels.size()> ffts;

    AlignedFloats scratch { 2 * FarPartLayout::longestPartition };
    juce::WaitableEvent delivered;

    JUCE_DECLARE_NON_COPYABLE (FarPartWorker)
};
