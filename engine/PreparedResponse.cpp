#include "PreparedResponse.h"

#include "FarPartInput.h"
#include "RealFft.h"

#include <algorithm>
#include <limits>

namespace
{
/** Up to the last sample that is not silent: a direct sound's response is silent for most of
    its length, and a convolution spends as much on silence as on sound. */
int audibleLength (const juce::AudioBuffer<float>& response)
{
    int length = response.getNumSamples();
    const auto silentAt = [&response] (int i) {
        for (int channel = 0; channel < response.getNumChannels(); ++channel)
            if (response.getSample (channel, i) != 0.0f)
                return false;
        return true;
    };
    while (length > 0 && silentAt (length - 1))
        --length;
    return length;
}
} // namespace

std::unique_ptr<PreparedResponse> PreparedResponse::build (const juce::AudioBuffer<float>& source, double rate, int headLength,
                                                           const std::function<bool()>& shouldStop)
{
    std::unique_ptr<PreparedResponse> prepared (new PreparedResponse());
    const int length = audibleLength (source);
    auto& response = prepared->response;
    response.setSize (numChannels, length);
    for (int channel = 0; channel < numChannels; ++channel)
        if (channel < source.getNumChannels())
            response.copyFrom (channel, 0, source, channel, 0, length);
        else
            response.clear (channel, 0, length);

    prepared->sampleRate = rate;
    prepared->longestHead = headLength;
    prepared->headLength = headLength;
    prepared->head.setSize (numChannels, prepared->headSamples (headLength) + 1);
    prepared->head.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        prepared->head.copyFrom (channel, 0, response, channel, 0, std::min (length, headLength));

    // Every partition is cut, also those a long head covers: a later, shorter head needs them.
    for (const auto& level : FarPartLayout::levels)
    {
        if (FarPartLayout::partitionsIn (level, length) == 0)
            break;
        if (shouldStop())
            return nullptr;
        const RealFft fft (2 * level.partitionSize);
        prepared->levels.emplace_back (level, response, fft);
    }
    if (! prepared->levels.empty())
        prepared->output.emplace();
    return prepared;
}

int PreparedResponse::headSamples (int length) const noexcept { return std::max (std::min (getLength(), length), 2); }

juce::AudioBuffer<float> PreparedResponse::takeHead (int length, int lengthInUse) noexcept
{
    headLength = std::min (length, longestHead);
    const int samples = headSamples (headLength);
    const int taken = samples == lengthInUse ? samples + 1 : samples;

    // Shrinking keeps the memory; what lies past the response's head is silence.
    head.setSize (numChannels, taken, true, false, true);
    const int silentFrom = std::min (getLength(), headLength);
    for (int channel = 0; channel < numChannels; ++channel)
        head.clear (channel, silentFrom, taken - silentFrom);
    return std::move (head);
}

juce::AudioBuffer<float> PreparedResponse::copyHead (int length)
{
    headLength = length;
    juce::AudioBuffer<float> copy (numChannels, headSamples (length));
    copy.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        copy.copyFrom (channel, 0, response, channel, 0, std::min (getLength(), length));
    return copy;
}

bool PreparedResponse::hasFarPart() const noexcept
{
    return std::any_of (levels.begin(), levels.end(), [this] (const FarPartLevel& level) { return level.reachesBeyond (headLength); });
}

void PreparedResponse::restart (std::int64_t position) noexcept
{
    start = position;
    for (auto& level : levels)
        level.restart (position, headLength);
    if (output)
        output->restart (position);
}

bool PreparedResponse::step (size_t level, const FarPartInput& input, std::int64_t readPosition, const RealFft& fft, float* scratch) noexcept
{
    const FarPartContext context { input, readPosition, *output, start, fft, scratch };
    return levels[level].step (context);
}

void PreparedResponse::publish() noexcept
{
    auto ready = std::numeric_limits<std::int64_t>::max();
    for (const auto& level : levels)
        if (level.reachesBeyond (headLength))
            ready = std::min (ready, level.getFrontier());
    if (ready != std::numeric_limits<std::int64_t>::max() && ready > output->getReady())
        output->makeReadyUpTo (ready);
}

bool PreparedResponse::isReadyBefore (std::int64_t end) const noexcept
{
    return ! hasFarPart() || end <= start + headLength || output->getReady() >= end;
}

bool PreparedResponse::addFarPart (float* const* channels, std::int64_t position, int count, const float* weights) const noexcept
{
    if (! hasFarPart())
        return true;

    // Nothing that arrived before the start reaches the far part.
    const auto from = static_cast<int> (std::clamp<std::int64_t> (start + headLength - position, 0, count));
    const auto to = static_cast<int> (std::clamp<std::int64_t> (output->getReady() - position, from, count));
    output->addTo (channels, position, from, to, weights);
    return to == count;
}

int PreparedResponse::getLostPeriods() const noexcept
{
    int lost = 0;
    for (const auto& level : levels)
        lost += level.getLostPeriods();
    return lost;
}
