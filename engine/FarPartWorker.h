#pragma once

#include "FarPartLayout.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

class FarPartInput;
class PreparedResponse;

/** The responses one convolution renders the far parts of, as the background threads see them:
    the one in use and, during a cross-fade, the one it fades out, and how far the audio thread
    has read. The convolution owns the responses. */
struct FarPartStream
{
    std::atomic<PreparedResponse*> current { nullptr };
    std::atomic<PreparedResponse*> fading { nullptr };
    std::atomic<std::int64_t> readPosition { 0 };
};

/** An engine's background threads for the far parts of its convolutions' responses: "far part"
    renders the shortest partitions, whose periods fall due soonest, "far part mid" the next, and
    "far part long" the longest, whose steps (a transform of up to 131072 samples) take longest.
    Each runs at a priority above the next, so that a longer step never holds up a shorter period:
    on Linux the three lowest real-time priorities, below any real-time audio thread and above the
    engines' calculators, where the system allows; on Windows the highest ordinary ones, below the
    time-critical audio threads. Each sleeps until the input completes a period.

    Responses that the audio thread retires are freed by whoever calls freeRetired (a hand-over,
    the preparing thread or the processor's timer): the far-part threads do only the far parts'
    work. */
class FarPartWorker
{
public:
    static constexpr int maxStreams = 4;

    explicit FarPartWorker (FarPartInput& input);
    ~FarPartWorker();

    /** Before the threads first start. */
    void addStream (FarPartStream& stream);

    /** Called after every step of work: tests slow the threads down with it, as an overloaded
        machine does. */
    void setStepHook (std::function<void()> hook);

    void start();
    /** Waits for the steps under way to end, then frees what was retired. */
    void stop();

    /** Audio thread: takes a response that no stream holds any more, to be freed. */
    void retire (PreparedResponse* response) noexcept;

    /** Audio thread: whether a stream may take in one more response, which switching to it
        and fading the old one out retire: room for two per stream, every stream at once. */
    bool hasRoomToRetire() const noexcept;

    /** Frees the retired responses, once no thread is in a step of theirs. Any thread but the
        audio thread and the far-part threads. */
    void freeRetired();

    /** Waiting for the far parts: wakes the threads and waits a little for them to deliver. */
    void awaitDelivery();

private:
    class Runner;
    static constexpr unsigned retireSlots = 4 * maxStreams;

    FarPartInput& input;
    std::array<FarPartStream*, maxStreams> streams {};
    int numStreams = 0;
    std::function<void()> stepHook;
    juce::WaitableEvent delivered;
    std::array<std::unique_ptr<Runner>, 3> runners;

    std::array<std::atomic<PreparedResponse*>, retireSlots> retired {};
    std::atomic<unsigned> retiredWritten { 0 };
    std::atomic<unsigned> retiredFreed { 0 };
    std::mutex freeing;

    JUCE_DECLARE_NON_COPYABLE (FarPartWorker)
};
