#include "ResponseConvolution.h"

namespace
{
/** The length of JUCE's cross-fade between two responses. */
constexpr double fadeSeconds = 0.05;

/** The fade of a far part's level around a gap, where its thread was late. */
constexpr double gapRampSeconds = 0.001;
} // namespace

ResponseConvolution::ResponseConvolution() = default;

ResponseConvolution::~ResponseConvolution() = default;

void ResponseConvolution::attach (FarPartWorker& farPartWorker)
{
    worker = &farPartWorker;
    worker->addStream (stream);
}

void ResponseConvolution::prepare (const juce::dsp::ProcessSpec& spec, int length, std::int64_t position,
                                   std::unique_ptr<PreparedResponse> waiting)
{
    // Nothing else runs now: responses are let go here.
    fading.reset();

    // JUCE's preparation builds the last head it was given, so that one is in use from here.
    if (inFlight != nullptr)
        current = std::move (inFlight);
    bool headChanged = false;
    if (waiting != nullptr)
    {
        current = std::move (waiting);
        headChanged = true;
    }

    // The room in use plays on at the new rate, as JUCE's convolution plays a response of
    // another rate, until a room computed at that rate replaces it.
    if (current != nullptr && ! juce::approximatelyEqual (current->getSampleRate(), spec.sampleRate))
    {
        current = current->resampledTo (spec.sampleRate);
        headChanged = true;
    }

    if (current != nullptr && (headChanged || current->getHeadLength() != length))
        head.loadImpulseResponse (current->copyHead (length), current->getSampleRate(), juce::dsp::Convolution::Stereo::yes,
                                  juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    headLength = length;
    rampLength = juce::roundToInt (gapRampSeconds * spec.sampleRate);
    head.reset();
    head.prepare (spec);

    if (current != nullptr)
        current->restart (position, rampLength);
    rendering = current != nullptr;
    stream.readPosition.store (position, std::memory_order_relaxed);
    publishStreams();

    fade.reset (spec.sampleRate, fadeSeconds);
    fadingWeights.assign (spec.maximumBlockSize, 0.0f);
    currentWeights.assign (spec.maximumBlockSize, 0.0f);
}

void ResponseConvolution::load (std::unique_ptr<PreparedResponse> response) noexcept
{
    jassert (canLoad());
    auto headOfResponse = response->takeHead (headLength, head.getCurrentIRSize());
    inFlightSize = headOfResponse.getNumSamples();
    // Moving the buffer into the convolution hands over its memory without allocating.
    head.loadImpulseResponse (std::move (headOfResponse), response->getSampleRate(), juce::dsp::Convolution::Stereo::yes,
                              juce::dsp::Convolution::Trim::no, juce::dsp::Convolution::Normalise::no);
    inFlight = std::move (response);
}

void ResponseConvolution::process (juce::dsp::AudioBlock<float> block, std::int64_t position, double waitUntilMs) noexcept
{
    if (isRendering (position))
    {
        head.process (juce::dsp::ProcessContextReplacing<float> (block));
        // JUCE's convolution installs a new head at the start of a block.
        if (inFlight != nullptr && head.getCurrentIRSize() == inFlightSize)
            switchTo (position, true);
        addFarParts (block, position, waitUntilMs);
    }
    else
    {
        block.clear();
    }
    stream.readPosition.store (position + static_cast<std::int64_t> (block.getNumSamples()), std::memory_order_release);
}

bool ResponseConvolution::isRendering (std::int64_t position) noexcept
{
    if (rendering)
        return true;
    if (inFlight == nullptr)
        return false;

    // The convolution installs what its loader has built as it processes; a sample of
    // silence adds nothing to what it renders later.
    probe[0] = probe[1] = 0.0f;
    float* channels[] = { &probe[0], &probe[1] };
    juce::dsp::AudioBlock<float> silence (channels, 2, 1);
    head.process (juce::dsp::ProcessContextReplacing<float> (silence));
    if (head.getCurrentIRSize() != inFlightSize)
        return false;

    // The path was silent: no fade from the unit impulse.
    head.reset();
    switchTo (position, false);
    rendering = true;
    return true;
}

void ResponseConvolution::switchTo (std::int64_t position, bool fadeOut) noexcept
{
    inFlight->restart (position, rampLength);
    std::unique_ptr<PreparedResponse> leaving[2];
    leaving[0] = std::move (fading);
    if (fadeOut && current != nullptr)
    {
        fading = std::move (current);
        fade.setCurrentAndTargetValue (1.0f);
        fade.setTargetValue (0.0f);
    }
    leaving[1] = std::move (current);
    current = std::move (inFlight);

    publishStreams();
    for (auto& response : leaving)
        if (response != nullptr)
            retire (response);
}

void ResponseConvolution::publishStreams() noexcept
{
    // In one order with the worker's announcement of the response it steps (see freeRetired).
    stream.current.store (current.get());
    stream.fading.store (fading.get());
}

void ResponseConvolution::retire (std::unique_ptr<PreparedResponse>& response) noexcept
{
    // Only the worker frees: it may be in a step of this response. A stream must no longer
    // hold it when it is handed over.
    worker->retire (response.release());
}

void ResponseConvolution::addFarParts (juce::dsp::AudioBlock<float>& block, std::int64_t position, double waitUntilMs) noexcept
{
    const int n = static_cast<int> (block.getNumSamples());
    float* channels[] = { block.getChannelPointer (0), block.getChannelPointer (1) };
    bool complete = true;

    if (fading != nullptr)
    {
        // As JUCE's cross-fade: while it runs, the whole block takes the fade's next values.
        for (int i = 0; i < n; ++i)
        {
            fadingWeights[static_cast<size_t> (i)] = fade.getNextValue();
            currentWeights[static_cast<size_t> (i)] = 1.0f - fadingWeights[static_cast<size_t> (i)];
        }
        complete = addFarPart (*fading, channels, position, n, fadingWeights.data(), waitUntilMs);
        complete = addFarPart (*current, channels, position, n, currentWeights.data(), waitUntilMs) && complete;
        if (! fade.isSmoothing())
        {
            auto faded = std::move (fading);
            publishStreams();
            retire (faded);
        }
    }
    else if (current != nullptr)
    {
        complete = addFarPart (*current, channels, position, n, nullptr, waitUntilMs);
    }

    if (! complete)
        missedBlocks.fetch_add (1, std::memory_order_relaxed);
}

bool ResponseConvolution::isReadyBefore (std::int64_t end) const noexcept
{
    return (current == nullptr || current->isReadyBefore (end)) && (fading == nullptr || fading->isReadyBefore (end));
}

bool ResponseConvolution::addFarPart (PreparedResponse& response, float* const* channels, std::int64_t position, int count,
                                      const float* weights, double waitUntilMs) noexcept
{
    while (! response.isReadyBefore (position + count) && juce::Time::getMillisecondCounterHiRes() < waitUntilMs)
        worker->awaitDelivery();
    return response.addFarPart (channels, position, count, weights);
}

void ResponseConvolution::releaseRetired() { worker->freeRetired(); }

void ResponseConvolution::switchNow (const juce::dsp::ProcessSpec& spec, std::int64_t position)
{
    jassert (inFlight != nullptr);
    head.prepare (spec);
    switchTo (position, false);
    rendering = true;
}
