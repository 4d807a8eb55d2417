#include "FarPartWorker.h"

#include "FarPartInput.h"
#include "PreparedResponse.h"
#include "RealFft.h"
#include "WakeSignal.h"

#if ! JUCE_WINDOWS
 #include <pthread.h>
 #include <sched.h>
#endif

namespace
{
constexpr int deliveryWaitMs = 2;

/** Which levels each thread renders, most urgent first, and its priority: real-time priorities
    above the lowest on Linux, ordinary ones on Windows. */
struct RunnerPlan
{
    const char* name;
    size_t firstLevel, endLevel;
    int aboveLowest;
    juce::Thread::Priority windowsPriority;
};

constexpr RunnerPlan runnerPlans[] = { { "far part", 0, 1, 2, juce::Thread::Priority::highest },
                                       { "far part mid", 1, 2, 1, juce::Thread::Priority::high },
                                       { "far part long", 2, FarPartLayout::levels.size(), 0, juce::Thread::Priority::high } };
} // namespace

/** One far-part thread: the steps of a range of levels, the most urgent first. */
class FarPartWorker::Runner : public juce::Thread
{
public:
    Runner (const RunnerPlan& runnerPlan, FarPartWorker& owner)
        : juce::Thread (runnerPlan.name), worker (owner), plan (runnerPlan), first (plan.firstLevel), last (plan.endLevel)
    {
        worker.input.addWaiter (wake);
    }

    void begin()
    {
        // Planned here, on the preparing thread: planning takes FFTW's global planner lock and
        // tens of milliseconds. Each transform keeps scratch memory of its own
        // (FftwOutOfPlace.cpp), so these are this thread's alone.
        for (size_t level = first; level < last; ++level)
            if (ffts[level] == nullptr)
                ffts[level] = std::make_unique<RealFft> (2 * FarPartLayout::levels[level].partitionSize);

#if JUCE_WINDOWS
        // JUCE's real-time threads on Windows raise the whole host process to the real-time class.
        startThread (plan.windowsPriority);
#else
        // Without the privilege (no real-time limit for the user) an ordinary thread.
        juce::Thread::RealtimeOptions options;
        options.priority = 0;
        if (! startRealtimeThread (options))
            startThread (juce::Thread::Priority::high);
#endif
    }

    void finish()
    {
        signalThreadShouldExit();
        wake.post();
        stopThread (-1);
    }

    void run() override
    {
#if ! JUCE_WINDOWS
        // JUCE's real-time threads all start at its lowest priority: the more urgent go above.
        int policy = SCHED_OTHER;
        sched_param parameters {};
        if (plan.aboveLowest > 0 && pthread_getschedparam (pthread_self(), &policy, &parameters) == 0 && policy == SCHED_RR)
        {
            parameters.sched_priority = sched_get_priority_min (SCHED_RR) + plan.aboveLowest;
            pthread_setschedparam (pthread_self(), SCHED_RR, &parameters);
        }
#endif
        while (! threadShouldExit())
        {
            if (stepMostUrgent())
                worker.delivered.signal();
            else
                wake.wait();
        }
    }

    bool isStepping (const PreparedResponse* response) const noexcept { return stepping.load() == response; }

private:
    bool stepMostUrgent()
    {
        for (size_t level = first; level < last; ++level)
            for (int s = 0; s < worker.numStreams; ++s)
            {
                const auto& stream = *worker.streams[static_cast<size_t> (s)];
                for (auto* response : { stream.current.load(), stream.fading.load() })
                    if (response != nullptr && stepIfHeld (stream, response, level))
                        return true;
            }
        return false;
    }

    bool stepIfHeld (const FarPartStream& stream, PreparedResponse* response, size_t level)
    {
        // Announced before it is looked at again: a response retired after this look is freed
        // only once the step has ended.
        stepping.store (response);
        bool stepped = false;
        if ((stream.current.load() == response || stream.fading.load() == response) && level < response->getNumLevels())
        {
            const auto readPosition = stream.readPosition.load (std::memory_order_acquire);
            stepped = response->step (level, worker.input, readPosition, *ffts[level], scratch.data());
            if (stepped)
                response->publish (level);
        }
        stepping.store (nullptr);
        if (stepped && worker.stepHook)
            worker.stepHook();
        return stepped;
    }

    FarPartWorker& worker;
    const RunnerPlan& plan;
    const size_t first, last; ///< the levels [first, last)
    WakeSignal wake;
    std::atomic<PreparedResponse*> stepping { nullptr };
    std::array<std::unique_ptr<RealFft>, FarPartLayout::levels.size()> ffts;
    AlignedFloats scratch { 2 * FarPartLayout::longestPartition };
};

FarPartWorker::FarPartWorker (FarPartInput& farPartInput) : input (farPartInput)
{
    for (size_t r = 0; r < runners.size(); ++r)
        runners[r] = std::make_unique<Runner> (runnerPlans[r], *this);
}

FarPartWorker::~FarPartWorker() { stop(); }

void FarPartWorker::addStream (FarPartStream& stream)
{
    jassert (numStreams < maxStreams);
    streams[static_cast<size_t> (numStreams++)] = &stream;
}

void FarPartWorker::setStepHook (std::function<void()> hook) { stepHook = std::move (hook); }

void FarPartWorker::start()
{
    for (auto& runner : runners)
        runner->begin();
}

void FarPartWorker::stop()
{
    // Never killed: a step is short, and the threads look for the request after each.
    for (auto& runner : runners)
        runner->finish();
    freeRetired();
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
        for (auto& runner : runners)
            while (runner->isStepping (response))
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
