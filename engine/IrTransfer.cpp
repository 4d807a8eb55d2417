#include "IrTransfer.h"

#include "ApproximatelyEqual.h"

#include <algorithm>

namespace
{
constexpr int pollIntervalMs = 200;
}

IrTransfer::IrTransfer (int bufferBound) : juce::Thread ("transfer"), maxBuffers (bufferBound) {}

IrTransfer::~IrTransfer() = default;

void IrTransfer::setBuffers (juce::AudioBuffer<float>* firstBuffer) { buffers = firstBuffer; }
void IrTransfer::setConvolution (juce::dsp::Convolution* target) { convolution = target; }
void IrTransfer::setBusyFlags (std::atomic<bool>* firstFlag) { busyFlags = firstFlag; }
void IrTransfer::setFinishedFlags (std::atomic<bool>* firstFlag) { finishedFlags = firstFlag; }
void IrTransfer::setSampleRate (double rate) { sampleRate = rate; }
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

    postResponse (sum);
    done = true;
}

void IrTransfer::postResponse (const juce::AudioBuffer<float>& response)
{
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

    pendingResponse.makeCopyOf (response);
    pendingSampleRate = responseRate;
    mailbox = ready;
}

bool IrTransfer::loadPendingResponse() noexcept
{
    int expected = ready;
    if (! mailbox.compare_exchange_strong (expected, taking))
        return false;

    const bool sameRate = orvo::approximatelyEqual (pendingSampleRate, sampleRate.load());

    // Moving the buffer into the convolution hands over its memory without allocating.
    if (sameRate)
        convolution->loadImpulseResponse (std::move (pendingResponse), pendingSampleRate, juce::dsp::Convolution::Stereo::yes,
                                          juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    mailbox = empty;
    return sameRate;
}

bool IrTransfer::hasPendingResponse() const noexcept { return mailbox != empty; }
