#include "FarPartWorker.h"

#include "FarPartInput.h"
#include "PreparedResponse.h"

namespace
{
// Far below the 10 ms that the shortest partitions leave to spare at least.
constexpr int pollIntervalMs = 1;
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

void FarPartWorker::start() { startThread (juce::Thread::Priority::high); }

void FarPartWorker::stop()
{
    // Never killed: a step is short, and the thread looks for the request after each.
    stopThread (-1);
    freeRetired();
}

void FarPartWorker::run()
{
    while (! threadShouldExit())
    {
        freeRetired();
        if (stepMostUrgent())
            delivered.signal();
        else
            wait (pollIntervalMs);
    }
}

bool FarPartWorker::stepMostUrgent()
{
    for (size_t level = 0; level < FarPartLayout::levels.size(); ++level)
    {
        for (int s = 0; s < numStreams; ++s)
        {
            const auto& stream = *streams[static_cast<size_t> (s)];
            const auto readPosition = stream.readPosition.load (std::memory_order_acquire);
            for (auto* response : { stream.current.load (std::memory_order_acquire), stream.fading.load (std::memory_order_acquire) })
            {
                if (response == nullptr || level >= response->getNumLevels())
                    continue;
                const auto& fft = fftFor (level, response->getPartitionSize (level));
                if (response->step (level, input, readPosition, fft, scratch.data()))
                {
                    response->publish();
                    if (stepHook)
                        stepHook();
                    return true;
                }
            }
        }
    }
    return false;
}

const RealFft& FarPartWorker::fftFor (size_t level, int partitionSize)
{
    if (ffts[level] == nullptr)
        ffts[level] = std::make_unique<RealFft> (2 * partitionSize);
    return *ffts[level];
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
    const auto written = retiredWritten.load (std::memory_order_acquire);
    for (auto freed = retiredFreed.load (std::memory_order_relaxed); freed != written; ++freed)
    {
        delete retired[freed % retireSlots].load (std::memory_order_relaxed);
        retiredFreed.store (freed + 1, std::memory_order_release);
    }
}

void FarPartWorker::awaitDelivery()
{
    notify();
    delivered.wait (deliveryWaitMs);
}
