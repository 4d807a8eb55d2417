#pragma once

#include <juce_dsp/juce_dsp.h>

#include <atomic>

/** A "transfer" thread that waits until none of its calculators is busy, sums their buffers
    into the first one and hands a copy of the sum to a convolution. Polling keeps the
    calculators free of any knowledge of who collects their work.

    Beside each busy flag it reads the calculator's finished flag: a calculator that was stopped
    before the end of its slice leaves a partial response, and a sum over it is never handed on.

    JUCE's convolution must load on the thread that processes it, so the copy waits here until
    the audio thread collects it with loadPendingResponse, without locking or allocating. */
class IrTransfer : public juce::Thread
{
public:
    /** Watches at most maxBuffers buffers: as many as its engine has workers. */
    explicit IrTransfer (int maxBuffers = 8);
    ~IrTransfer() override;

    void run() override;

    void setBuffers (juce::AudioBuffer<float>* firstBuffer);
    void setConvolution (juce::dsp::Convolution* target);
    void setBusyFlags (std::atomic<bool>* firstFlag);
    /** One flag per buffer, raised by its calculator once its last run covered its whole slice. */
    void setFinishedFlags (std::atomic<bool>* firstFlag);
    void setSampleRate (double rate);
    /** Watches n buffers and flags, at most maxBuffers; returns that limit. */
    int setNumBuffers (int n);
    bool isDone() const;

    /** Audio thread: loads a response that is waiting, if any, into the convolution. */
    void loadPendingResponse() noexcept;

private:
    bool anyBusy() const;
    bool allFinished() const;
    void postResponse (const juce::AudioBuffer<float>& response);

    enum Mailbox
    {
        empty,
        writing,
        ready,
        taking
    };

    const int maxBuffers;
    juce::AudioBuffer<float>* buffers = nullptr;
    juce::dsp::Convolution* convolution = nullptr;
    std::atomic<bool>* busyFlags = nullptr;
    std::atomic<bool>* finishedFlags = nullptr;
    std::atomic<bool> done { false };
    std::atomic<double> sampleRate { 0.0 };
    int numBuffers = 0;

    std::atomic<int> mailbox { empty };
    juce::AudioBuffer<float> pendingResponse;
    double pendingSampleRate = 0.0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IrTransfer)
};
