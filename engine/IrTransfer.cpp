#include "IrTransfer.h"

#include "ApproximatelyEqual.h"
#include "ResponseConvolution.h"
#include "ResponseResampler.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int pollIntervalMs = 200;

/** FNV-1a over the channels' samples, bit for bit. */
std::uint64_t fingerprintOf (const juce::AudioBuffer<float>& response)
{
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&hash] (std::uint32_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    mix (static_cast<std::uint32_t> (response.getNumSamples()));
    for (int channel = 0; channel < response.getNumChannels(); ++channel)
        for (int i = 0; i < response.getNumSamples(); ++i)
        {
            std::uint32_t bits = 0;
            const float sample = response.getSample (channel, i);
            std::memcpy (&bits, &sample, sizeof bits);
            mix (bits);
        }
    return hash;
}
} // namespace

IrTransfer::IrTransfer (int bufferBound) : juce::Thread ("transfer"), maxBuffers (bufferBound) {}

IrTransfer::~IrTransfer() = default;

void IrTransfer::setBuffers (juce::AudioBuffer<float>* firstBuffer) { buffers = firstBuffer; }
void IrTransfer::setConvolution (ResponseConvolution* target) { convolution = target; }
void IrTransfer::setBusyFlags (std::atomic<bool>* firstFlag) { busyFlags = firstFlag; }
void IrTransfer::setFinishedFlags (std::atomic<bool>* firstFlag) { finishedFlags = firstFlag; }
void IrTransfer::setSampleRate (double rate)
{
    // The response in use is resampled: a room computed anew at this rate replaces it.
    if (! orvo::approximatelyEqual (rate, sampleRate.load()))
        ++rateChanges;
    sampleRate = rate;
}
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

    const auto handedOn = std::make_pair (fingerprintOf (sum), rateChanges.load());
    if (handedOn == lastHandedOn || postResponse (sum))
    {
        lastHandedOn = handedOn;
        done = true;
    }
}

bool IrTransfer::postResponse (const juce::AudioBuffer<float>& response)
{
    // What the audio thread retired since the last hand-over is freed here, off its thread.
    convolution->releaseRetired();

    for (;;)
    {
        // Cut and transformed here, off the audio thread, for the convolution's rate; a stop
        // request abandons it.
        const double rate = sampleRate.load();
        const auto stop = [this] { return threadShouldExit(); };
        auto prepared = orvo::approximatelyEqual (rate, responseRate)
                            ? PreparedResponse::build (response, rate, stop)
                            : PreparedResponse::build (resampleResponse (response, responseRate, rate), rate, stop);
        if (prepared == nullptr)
            return false;

        // A preparation at another rate since the build takes its responses after it has
        // changed the rate: this one is made again for it.
        const int previous = acquireMailbox();
        if (orvo::approximatelyEqual (rate, sampleRate.load()))
        {
            pendingResponse = std::move (prepared);
            mailbox = ready;
            return true;
        }
        mailbox = previous;
    }
}

int IrTransfer::acquireMailbox() noexcept
{
    // Also back from an uncollected response; wait while a response is being moved out.
    for (;;)
    {
        for (const int from : { empty, ready })
        {
            int expected = from;
            if (mailbox.compare_exchange_strong (expected, writing))
                return from;
        }
        juce::Thread::yield();
    }
}

std::unique_ptr<PreparedResponse> IrTransfer::takePendingResponse() noexcept
{
    for (;;)
    {
        int expected = ready;
        if (mailbox.compare_exchange_strong (expected, taking))
        {
            auto taken = std::move (pendingResponse);
            mailbox = empty;
            return taken;
        }
        if (expected == empty)
            return nullptr;
        juce::Thread::yield();
    }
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
