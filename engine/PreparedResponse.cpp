#include "PreparedResponse.h"

#include "FarPartInput.h"
#include "RealFft.h"
#include "ResponseResampler.h"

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

std::unique_ptr<PreparedResponse> PreparedResponse::build (const juce::AudioBuffer<float>& source, double rate,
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

    // The head is kept as long as any block may ask for: a host may prepare for larger blocks
    // while the response waits for the audio thread.
    const int longestHead = FarPartLayout::longestHead();
    prepared->sampleRate = rate;
    prepared->headLength = longestHead;
    prepared->head.setSize (numChannels, prepared->headSamples (longestHead) + 1);
    prepared->head.clear();
    for (int channel = 0; channel < numChannels; ++channel)
        prepared->head.copyFrom (channel, 0, response, channel, 0, std::min (length, longestHead));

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
    prepared->levelGains.assign (prepared->levels.size(), 1.0f);
    prepared->gains.assign (FarPartLayout::longestPiece, 0.0f);
    return prepared;
}

std::unique_ptr<PreparedResponse> PreparedResponse::resampledTo (double rate) const
{
    return build (resampleResponse (response, sampleRate, rate), rate, [] { return false; });
}

int PreparedResponse::headSamples (int length) const noexcept { return std::max (std::min (getLength(), length), 2); }

juce::AudioBuffer<float> PreparedResponse::takeHead (int length, int lengthInUse) noexcept
{
    headLength = length;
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

void PreparedResponse::restart (std::int64_t position, int ramp) noexcept
{
    start = position;
    rampLength = std::max (ramp, 1);
    for (auto& level : levels)
        level.restart (position, headLength);
    std::fill (levelGains.begin(), levelGains.end(), 1.0f);
}

bool PreparedResponse::step (size_t level, const FarPartInput& input, std::int64_t readPosition, const RealFft& fft, float* scratch) noexcept
{
    const FarPartContext context { input, readPosition, start, fft, scratch };
    return levels[level].step (context);
}

bool PreparedResponse::isReadyBefore (std::int64_t end) const noexcept
{
    if (end <= start + headLength)
        return true;
    return std::all_of (levels.begin(), levels.end(), [this, end] (const FarPartLevel& level) {
        return ! level.rendersBeyondHead() || level.getOutput().getReady() >= end + rampLength;
    });
}

bool PreparedResponse::addFarPart (float* const* channels, std::int64_t position, int count, const float* weights) noexcept
{
    jassert (count <= static_cast<int> (gains.size()));

    // Nothing that arrived before the start reaches the far part.
    const auto from = static_cast<int> (std::clamp<std::int64_t> (start + headLength - position, 0, count));
    bool whole = true;
    if (from < count)
        for (size_t level = 0; level < levels.size(); ++level)
            if (levels[level].rendersBeyondHead())
                whole = addLevel (level, channels, position, from, count, weights) && whole;
    return whole;
}

bool PreparedResponse::addLevel (size_t level, float* const* channels, std::int64_t position, int from, int count,
                                 const float* weights) noexcept
{
    const auto& output = levels[level].getOutput();
    const auto ready = static_cast<int> (std::clamp<std::int64_t> (output.getReady() - position, 0, count + rampLength));

    // A level that is not ready a ramp beyond the block is faded out, so that it reaches silence
    // before its gap; the block before left a ramp ready for that. Once ready again it fades in.
    const bool onTime = ready >= count + rampLength;
    const float step = 1.0f / static_cast<float> (rampLength);
    float gain = levelGains[level];
    for (int i = from; i < count; ++i)
    {
        gain = onTime ? std::min (gain + step, 1.0f) : std::max (gain - step, 0.0f);
        if (i >= ready)
            gain = 0.0f;
        gains[static_cast<size_t> (i)] = weights != nullptr ? weights[i] * gain : gain;
    }
    levelGains[level] = gain;
    output.addTo (channels, position, from, std::max (from, std::min (ready, count)), gains.data());
    return onTime;
}
int PreparedResponse::getLostPeriods() const noexcept
{
    int lost = 0;
    for (const auto& level : levels)
        lost += level.getLostPeriods();
    return lost;
}
