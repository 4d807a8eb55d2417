#pragma once

#include "FarPartLayout.h"
#include "FarPartWorker.h"
#include "PreparedResponse.h"

#include <juce_dsp/juce_dsp.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

/** The convolution of one path's computed responses (reflections or direct sound, one pair of
    channels): JUCE's convolution renders the head of each response on the audio thread, with
    its background loading and its cross-fade, and the engine's far-part thread renders the
    rest ahead of time, so that no block ever computes a long part of a response.

    A new response switches in the block in which JUCE's convolution switches its head, and its
    far part fades in as the head does, the old one out. The switch is seen by the head's
    length, which differs from the one in use, as only one response is ever on its way. Until
    the first computed response is in use the path is silent: JUCE's convolution starts with a
    unit impulse, and a reverb that is not ready must never pass its input on.

    In real time a far part that is not ready in time is left out of that block and counted;
    a block may wait for it until a deadline: offline forever, in real time only as long as the
    host's caller allows. */
class ResponseConvolution
{
public:
    ResponseConvolution();
    ~ResponseConvolution();

    /** Renders its far parts on the worker's thread; before the thread first starts. */
    void attach (FarPartWorker& worker);

    /** Preparing thread, while the worker is stopped: resets and prepares for the spec, with
        heads of `headLength` samples and the engine's input at `position`. The newest response,
        `waiting` if given, else the one on its way or in use, is in use from the first block;
        one of another rate is resampled to the spec's. Its head is cut anew when its length or
        rate changes. */
    void prepare (const juce::dsp::ProcessSpec& spec, int headLength, std::int64_t position,
                  std::unique_ptr<PreparedResponse> waiting = nullptr);

    /** Audio thread: whether a response is on its way to the head's convolution. */
    bool awaitsSwitch() const noexcept { return inFlight != nullptr; }

    /** Audio thread: whether it may take a response now: none is on its way, and the worker
        has room for those that the switch will retire. */
    bool canLoad() const noexcept { return inFlight == nullptr && worker->hasRoomToRetire(); }

    /** Audio thread: hands the head of a response to JUCE's convolution, which builds it on
        its loader and switches to it at a later block. Only when canLoad. */
    void load (std::unique_ptr<PreparedResponse> response) noexcept;

    /** Audio thread: renders the block in place; the engine's input at `position` was pushed
        to the far part before. Waits for far parts not yet ready until `waitUntilMs` (on
        juce::Time's high-resolution counter; infinite offline, 0 never). */
    void process (juce::dsp::AudioBlock<float> block, std::int64_t position, double waitUntilMs) noexcept;

    /** Frees what the audio thread retired; neither on the audio thread nor on the worker's. */
    void releaseRetired();

    /** Offline: puts the response on its way in use at once, without a fade. Rebuilds the
        head's convolution with the spec, so it waits and allocates. */
    void switchNow (const juce::dsp::ProcessSpec& spec, std::int64_t position);

    /** Audio thread: whether the far parts have delivered everything before `end`; a host that
        waits for it before each block never misses one. */
    bool isReadyBefore (std::int64_t end) const noexcept;

    /** Blocks in which the far part was not ready in time. */
    int getMissedBlocks() const noexcept { return missedBlocks.load (std::memory_order_relaxed); }

private:
    bool isRendering (std::int64_t position) noexcept;
    void switchTo (std::int64_t position, bool fade) noexcept;
    void retire (std::unique_ptr<PreparedResponse>& response) noexcept;
    void addFarParts (juce::dsp::AudioBlock<float>& block, std::int64_t position, double waitUntilMs) noexcept;
    bool addFarPart (PreparedResponse& response, float* const* channels, std::int64_t position, int count, const float* weights,
                     double waitUntilMs) noexcept;
    void publishStreams() noexcept;

    juce::dsp::Convolution head;
    FarPartStream stream;
    FarPartWorker* worker = nullptr;

    std::unique_ptr<PreparedResponse> current;
    std::unique_ptr<PreparedResponse> inFlight;
    std::unique_ptr<PreparedResponse> fading;

    int headLength = FarPartLayout::shortestHead;
    int rampLength = 1;
    int inFlightSize = 0;
    bool rendering = false;
    float probe[2] {};

    /** JUCE's cross-fade between two heads, replayed for their far parts. */
    juce::LinearSmoothedValue<float> fade;
    std::vector<float> fadingWeights, currentWeights;
    std::atomic<int> missedBlocks { 0 };

    JUCE_DECLARE_NON_COPYABLE (ResponseConvolution)
};
