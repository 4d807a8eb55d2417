#pragma once

#include "FarPartLevel.h"
#include "FarPartOutput.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <deque>
#include <optional>

class FarPartInput;
class RealFft;

/** A computed two-channel response made ready for its convolution on a hand-over thread: its
    head for JUCE's convolution on the audio thread, and its far part, the rest, cut into the
    layout's partitions for the background thread. It keeps the whole response, so that the head
    can be cut again when the host's block asks for another length, and the running state of its
    far part: the levels' input spectra and the output ring.

    Threads: built on a hand-over thread; the head is taken once, on the audio thread; restarted
    on the audio thread before the background thread sees it, or while that thread is stopped;
    stepped by the background thread; its output read by the audio thread. */
class PreparedResponse
{
public:
    static constexpr int numChannels = 2;

    /** Null when `shouldStop` says so before it is done. `headLength`: the longest head the
        audio thread may take. */
    static std::unique_ptr<PreparedResponse> build (const juce::AudioBuffer<float>& response, double sampleRate, int headLength,
                                                    const std::function<bool()>& shouldStop);

    double getSampleRate() const noexcept { return sampleRate; }
    int getLength() const noexcept { return response.getNumSamples(); }

    /** Audio thread, once: the head of `headLength` samples (at most what it was built for) for
        JUCE's convolution, as a buffer it moves on without allocating. A head as long as
        `lengthInUse` gets one silent sample more, so that the switch to it can be seen. */
    juce::AudioBuffer<float> takeHead (int headLength, int lengthInUse) noexcept;

    /** A copy of the head of `headLength` samples (allocates), with the far part behind it. */
    juce::AudioBuffer<float> copyHead (int headLength);

    /** Where the far part begins. */
    int getHeadLength() const noexcept { return headLength; }

    /** The longest head that takeHead can give. */
    int getLongestHead() const noexcept { return longestHead; }

    /** Whether anything of the response lies beyond the head. */
    bool hasFarPart() const noexcept;

    /** Renders input from `position` on, as if there had been none before. */
    void restart (std::int64_t position) noexcept;

    std::int64_t getStart() const noexcept { return start; }

    /** Background thread: one step of a level's work; false when that level waits for input. */
    bool step (size_t level, const FarPartInput& input, std::int64_t readPosition, const RealFft& fft, float* scratch) noexcept;

    /** Background thread: makes ready what every level has added. */
    void publish() noexcept;

    size_t getNumLevels() const noexcept { return levels.size(); }
    int getPartitionSize (size_t level) const noexcept { return levels[level].getPartitionSize(); }

    /** Whether its far part's output before `end` is all ready. */
    bool isReadyBefore (std::int64_t end) const noexcept;

    /** Audio thread: adds its far part's output at [position, position + count), times the
        weights if any, to the two channels; false when some of it was not ready. */
    bool addFarPart (float* const* channels, std::int64_t position, int count, const float* weights) const noexcept;

    /** Input periods the far part lost because the background thread fell too far behind. */
    int getLostPeriods() const noexcept;

private:
    PreparedResponse() = default;

    /** Samples of a head of `length`: a short response whole, and never fewer than two, so that
        no head looks like the unit impulse JUCE's convolution starts with. */
    int headSamples (int length) const noexcept;

    juce::AudioBuffer<float> response;
    juce::AudioBuffer<float> head;
    double sampleRate = 0.0;
    int longestHead = 0;
    int headLength = 0;
    std::deque<FarPartLevel> levels; ///< built in place: a level's state does not move
    std::optional<FarPartOutput> output; ///< only with a far part
    std::int64_t start = 0;
};
