#include "IrTransfer.h"

#include "ApproximatelyEqual.h"
#include "ResponseConvolution.h"

#include <algorithm>

namespace
{
constexpr int pollIntervalMs = 200;
}

IrTransfer::IrTransfer (int bufferBound) : juce::Thread ("transfer"), maxBuffers (bufferBound) {}

IrTransfer::~IrTransfer() = default;

void IrTransfer::setBuffers (juce::AudioBuffer<float>* firstBuffer) { buffers = firstBuffer; }
void IrTransfer::setConvolution (ResponseConvolution* target) { convolution = target; }
void IrTransfer::setBusyFlags (std::atomic<bool>* firstFlag) { busyFlags = firstFlag; }
void IrTransfer::setFinishedFlags (std::atomic<bool>* firstFlag) { finishedFlags = firstFlag; }
void IrTransfer::setSampleRate (double rate) { sampleRate = rate; }
void IrTransfer::setHeadLength (int length) { headLength = length; }
void IrTransfer::setResponseRate (double rate) { responseRate = rate; }

int IrTransfer::setNumBuffers (int n)
{
    numBuffers = std::min (n, maxBuffers);
    return maxBuffers;
}

bool IrTransfer::isDone() const { return done; }

bool IrTransfer::anyBusy() const
{
    return std::any_of (busyFlags, busyFlags + numBuffers, [] (const std::atomic<bool>& flag) { return flag.load(); });
}

bool IrTransfer::allFinished() const
{
    return std::all_of (finishedFlags, finishedFlags + numBuffers, [] (const std::atomic<bool>& flag) { return flag.load(); });
}

void IrTransfer::run()
{
    done = false;

    // A wake-up left over from a stop that came after the last wait must not cut this run's
    // first poll short.
    wait (0);

    // The decision rests on what was seen before the sleep, so there is always one more
    // sleep after every flag was seen lowered. A stop request ends the sleep at once.
    for (bool busy = true; busy;)
    {
        if (threadShouldExit())
            return;

        busy = anyBusy();
        wait (pollIntervalMs);
    }

    // Calculators that lower their flag when stopped leave a partial response behind: a room
    // with reflections missing. The restarted calculation brings the complete one.
    if (! allFinished())
        return;

    auto& sum = buffers[0];
    for (int j = 1; j < numBuffers; ++j)
        for (int channel = 0; channel < 2; ++channel)
            sum.addFrom (channel, 0, buffers[j], channel, 0, buffers[j].getNumSamples());

    if (postResponse (sum))
        done = true;
}

bool IrTransfer::postResponse (const juce::AudioBuffer<float>& response)
{
    // Cut and transformed here, off the audio thread; a stop request abandons it.
    auto prepared = PreparedResponse::build (response, responseRate, headLength, [this] { return threadShouldExit(); });
    if (prepared == nullptr)
        return false;

    // Take the mailbox, also back from an uncollected response; wait while the audio thread
    // is moving one out.
    for (;;)
    {
        int expected = empty;
        if (mailbox.compare_exchange_strong (expected, writing))
            break;
        expected = ready;
        if (mailbox.compare_exchange_strong (expected, writing))
            break;
        juce::Thread::yield();
    }

    pendingResponse = std::move (prepared);
    mailbox = ready;
    return true;
}

bool IrTransfer::loadPendingResponse() noexcept
{
    int expected = ready;
    if (! mailbox.compare_exchange_strong (expected, taking))
        return false;

    // Moved, not freed: a dropped response stays here until the next one replaces it.
    const bool sameRate = orvo::approximatelyEqual (pendingResponse->getSampleRate(), sampleRate.load());
    if (sameRate)
        convolution->load (std::move (pendingResponse));
    mailbox = empty;
    return sameRate;
}

bool IrTransfer::hasPendingResponse() const noexcept { return mailbox != empty; }
