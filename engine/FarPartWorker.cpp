#include "FarPartWorker.h"

#include "FarPartInput.h"
#include "PreparedResponse.h"

namespace
{
constexpr int deliveryWaitMs = 2;
} // namespace

FarPartWorker::FarPartWorker (const FarPartInput& farPartInput) : juce::Thread ("far part"), input (farPartInput) {}

FarPartWorker::~FarPartWorker() { stop(); }

void FarPartWorker::addStream (FarPartStream& stream)
{
    jassert (numStreams < maxStreams && ! isThreadRunning());
    streams[static_cast<size_t> (numStreams++)] = &stream;
}

void FarPartWorker::setStepHook (std::function<void()> hook) { stepHook = std::move (hook); }

void FarPartWorker::start()
{
    for (size_t level = 0; level < ffts.size(); ++level)
        if (ffts[level] == nullptr)
            ffts[level] = std::make_unique<RealFft> (2 * FarPartLayout::levels[level].partitionSize);

#if JUCE_WINDOWS
    // JUCE's real-time threads on Windows raise the whole host process to the real-time class.
    realtime = false;
    startThread (juce::Thread::Priority::highest);
#else
    // The lowest real-time priority: above every ordinary thread, below any real-time audio
    // thread. Without the privilege (no real-time limit for the user) an ordinary thread.
    juce::Thread::RealtimeOptions options;
    options.priority = 0;
    realtime = startRealtimeThread (options);
    if (! realtime)
        startThread (juce::Thread::Priority::high);
#endif
}

void FarPartWorker::stop()
{
    // Never killed: a step is short, and the thread looks for the request after each.
    signalThreadShouldExit();
    input.wake();
    stopThread (-1);
    freeRetired();
}

void FarPartWorker::run()
{
    while (! threadShouldExit())
    {
        if (stepMostUrgent())
            delivered.signal();
        else
            input.awaitPeriod();
    }
}

bool FarPartWorker::stepMostUrgent()
{
    for (size_t level = 0; level < FarPartLayout::levels.size(); ++level)
        for (int s = 0; s < numStreams; ++s)
        {
            const auto& stream = *streams[static_cast<size_t> (s)];
            for (auto* response : { stream.current.load(), stream.fading.load() })
                if (response != nullptr && stepIfHeld (stream, response, level))
                    return true;
        }
    return false;
}

bool FarPartWorker::stepIfHeld (const FarPartStream& stream, PreparedResponse* response, size_t level)
{
    // Announced before it is looked at again: a response retired after this look is freed only
    // once the step has ended.
    stepping.store (response);
    bool stepped = false;
    if ((stream.current.load() == response || stream.fading.load() == response) && level < response->getNumLevels())
    {
        const auto readPosition = stream.readPosition.load (std::memory_order_acquire);
        stepped = response->step (level, input, readPosition, *ffts[level], scratch.data());
        if (stepped)
            response->publish();
    }
    stepping.store (nullptr);
    if (stepped && stepHook)
        stepHook();
    return stepped;
}

bool FarPartWorker::hasRoomToRetire() const noexcept
{
    const auto waiting = retiredWritten.load (std::memory_order_relaxed) - retiredFreed.load (std::memory_order_acquire);
    return waiting + 2 * maxStreams <= retireSlots;
}

void FarPartWorker::retire (PreparedResponse* response) noexcept
{
    const auto written = retiredWritten.load (std::memory_order_relaxed);
    jassert (written - retiredFreed.load (std::memory_order_acquire) < retireSlots);
    retired[written % retireSlots].store (response, std::memory_order_relaxed);
    retiredWritten.store (written + 1, std::memory_order_release);
}

void FarPartWorker::freeRetired()
{
    const std::lock_guard<std::mutex> lock (freeing);
    const auto written = retiredWritten.load (std::memory_order_acquire);
    for (auto freed = retiredFreed.load (std::memory_order_relaxed); freed != written; ++freed)
    {
        auto* response = retired[freed % retireSlots].load (std::memory_order_relaxed);
        while (stepping.load() == response)
            juce::Thread::yield();
        delete response;
        retiredFreed.store (freed + 1, std::memory_order_release);
    }
}

void FarPartWorker::awaitDelivery()
{
    input.wake();
    delivered.wait (deliveryWaitMs);
}
