#pragma once

#include "FarPartLevel.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <deque>
#include <vector>

class FarPartInput;
class RealFft;

/** A computed two-channel response made ready for its convolution on a hand-over thread: its
    head for JUCE's convolution on the audio thread, and its far part, the rest, cut into the
    layout's partitions for the background thread. It keeps the whole response, so that the head
    can be cut again when the host's block asks for another length, and the running state of its
    far part: the levels' input spectra and the output ring.

    Each level of the far part is read as far as it is ready: a level that is late is left out
    alone, faded out over a ramp before the gap and in again after it, while the others go on.

    Threads: built on a hand-over thread; the head is taken once, on the audio thread; restarted
    on the audio thread before the background thread sees it, or while that thread is stopped;
    stepped by the background thread; its output read by the audio thread. */
class PreparedResponse
{
public:
    static constexpr int numChannels = 2;

    /** Null when `shouldStop` says so before it is done. Any head the layout asks for can be
        taken from it. */
    static std::unique_ptr<PreparedResponse> build (const juce::AudioBuffer<float>& response, double sampleRate,
                                                    const std::function<bool()>& shouldStop);

    /** The same response at another rate (allocates). */
    std::unique_ptr<PreparedResponse> resampledTo (double rate) const;

    double getSampleRate() const noexcept { return sampleRate; }
    int getLength() const noexcept { return response.getNumSamples(); }

    /** Audio thread, once: the head of `headLength` samples for JUCE's convolution, as a buffer it moves on without allocating. A head as long as
        `lengthInUse` gets one silent sample more, so that the switch to it can be seen. */
    juce::AudioBuffer<float> takeHead (int headLength, int lengthInUse) noexcept;

    /** A copy of the head of `headLength` samples (allocates), with the far part behind it. */
    juce::AudioBuffer<float> copyHead (int headLength);

    /** Where the far part begins. */
    int getHeadLength() const noexcept { return headLength; }

    /** Whether anything of the response lies beyond the head. */
    bool hasFarPart() const noexcept;

    /** Renders input from `position` on, as if there had been none before; a gap in a level's
        output is faded over `rampLength` samples. */
    void restart (std::int64_t position, int rampLength) noexcept;

    std::int64_t getStart() const noexcept { return start; }

    /** Background thread: one step of a level's work; false when that level waits for input. */
    bool step (size_t level, const FarPartInput& input, std::int64_t readPosition, const RealFft& fft, float* scratch) noexcept;

    /** Background thread: makes ready what a level has added. */
    void publish (size_t level) noexcept { levels[level].publish(); }

    size_t getNumLevels() const noexcept { return levels.size(); }
    int getPartitionSize (size_t level) const noexcept { return levels[level].getPartitionSize(); }

    /** Whether its far part's output before `end` is all ready, and a ramp beyond, so that it
        is heard whole up to `end`. */
    bool isReadyBefore (std::int64_t end) const noexcept;

    /** Audio thread: adds its far part's output at [position, position + count), at most
        longestPiece samples, times the weights if any, to the two channels; false when some
        level was not heard whole: not ready, or faded for a gap ahead. */
    bool addFarPart (float* const* channels, std::int64_t position, int count, const float* weights) noexcept;

    /** Input periods the far part lost because the background thread fell too far behind. */
    int getLostPeriods() const noexcept;

private:
    PreparedResponse() = default;

    /** Samples of a head of `length`: a short response whole, and never fewer than two, so that
        no head looks like the unit impulse JUCE's convolution starts with. */
    int headSamples (int length) const noexcept;

    /** Adds a level's output, faded where it is not ready ahead of time; whether it was whole. */
    bool addLevel (size_t level, float* const* channels, std::int64_t position, int from, int count, const float* weights) noexcept;

    juce::AudioBuffer<float> response;
    juce::AudioBuffer<float> head;
    double sampleRate = 0.0;
    int headLength = 0;
    std::deque<FarPartLevel> levels; ///< built in place: a level's state does not move
    std::int64_t start = 0;
    int rampLength = 1;
    std::vector<float> levelGains; ///< the audio thread's gain of each level's output
    std::vector<float> gains;      ///< per sample of a piece
};
