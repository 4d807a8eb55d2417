#pragma once

#include "PreparedResponse.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class ResponseConvolution;

/** A "transfer" thread that waits until none of its calculators is busy, sums their buffers
    into the first one and hands a copy of the sum, prepared for the convolution (its head cut,
    its far part transformed), to a convolution. Polling keeps the calculators free of any
    knowledge of who collects their work.

    Beside each busy flag it reads the calculator's finished flag: a calculator that was stopped
    before the end of its slice leaves a partial response, and a sum over it is never handed on.

    JUCE's convolution must load on the thread that processes it, so the copy waits here until
    the audio thread collects it with loadPendingResponse, without locking or allocating. The
    copy is made for the rate the convolution is prepared for: a response rendered before a
    re-preparation at another rate is resampled rather than played at the wrong speed. A
    replaced copy is freed here, never on the audio thread, and so is what the audio thread
    retired before.

    A sum equal to the response last handed on is not handed on again: switching to it would
    cross-fade to the same room with its history lost, a dip in the sound for nothing (the
    direct sound, for one, does not change with the walls). */
class IrTransfer : public juce::Thread
{
public:
    /** Watches at most maxBuffers buffers: as many as its engine has workers. */
    explicit IrTransfer (int maxBuffers = 8);
    ~IrTransfer() override;

    void run() override;

    void setBuffers (juce::AudioBuffer<float>* firstBuffer);
    void setConvolution (ResponseConvolution* target);
    void setBusyFlags (std::atomic<bool>* firstFlag);
    /** One flag per buffer, raised by its calculator once its last run covered its whole slice. */
    void setFinishedFlags (std::atomic<bool>* firstFlag);
    /** The rate the convolution is prepared for. */
    void setSampleRate (double rate);
    /** The rate the calculators of the next run render at; set while the thread is stopped. */
    void setResponseRate (double rate);
    /** Watches n buffers and flags, at most maxBuffers; returns that limit. */
    int setNumBuffers (int n);
    bool isDone() const;

    /** Audio thread: loads a response that is waiting, if any, into the convolution, which must
        be able to take it; true when it did. A response of another rate than the convolution's
        is dropped. */
    bool loadPendingResponse() noexcept;

    /** Whether a response waits for the audio thread. */
    bool hasPendingResponse() const noexcept;

    /** Preparing thread, after setSampleRate: takes the response that waits, if any, which was
        made before the rate changed or for the new one. */
    std::unique_ptr<PreparedResponse> takePendingResponse() noexcept;

private:
    bool anyBusy() const;
    bool allFinished() const;
    bool postResponse (const juce::AudioBuffer<float>& response);
    int acquireMailbox() noexcept;

    enum Mailbox
    {
        empty,
        writing,
        ready,
        taking
    };

    const int maxBuffers;
    juce::AudioBuffer<float>* buffers = nullptr;
    ResponseConvolution* convolution = nullptr;
    std::atomic<bool>* busyFlags = nullptr;
    std::atomic<bool>* finishedFlags = nullptr;
    std::atomic<bool> done { false };
    std::atomic<double> sampleRate { 0.0 };
    double responseRate = 0.0;
    int numBuffers = 0;
    /** Counts the changes of the convolution's rate, each of which resamples its response. */
    std::atomic<int> rateChanges { 0 };
    /** Of the sum last handed on, and how many rate changes there had been. */
    std::optional<std::pair<std::uint64_t, int>> lastHandedOn;

    std::atomic<int> mailbox { empty };
    std::unique_ptr<PreparedResponse> pendingResponse;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IrTransfer)
};
