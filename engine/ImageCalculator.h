#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <type_traits>
#include <vector>

/** A "calc" thread that renders the images of one x slice of the image-source lattice into its
    own two-channel buffers, one per channel pair of its variant's encoding. The engine writes
    its settings only while the thread is stopped. It looks for a stop request before every
    lattice row, so that a stop takes one row's images even in the largest rooms.

    The variant names the request, the encoding and the lattice: a planar lattice is the same
    walk with the height index held at 0 over a room whose heights are all 0. A stopped
    calculator of a variant that lowers its busy flag on a stop does so after its last write. */
template <typename Variant>
class ImageCalculator : public juce::Thread
{
public:
    using Request = typename Variant::Request;
    using Encoder = typename Variant::Encoder;
    using Kernel = typename Encoder::Kernel;
    static constexpr int numPairs = Encoder::numPairs;

    ImageCalculator();
    ~ImageCalculator() override;

    void run() override;

    void setParameters (const Request& request);
    void setKernel (const Kernel& settings);
    void setIncludeDirect (bool include);
    void setBusyFlag (std::atomic<bool>* flag);
    /** Raised at the end of a run that covered the whole slice, lowered when a run starts. */
    void setFinishedFlag (std::atomic<bool>* flag);
    void setLattice (int order, int firstX, int endX);
    void setIrLength (int length);
    void setRandomSeed (juce::int64 seed);
    /** Called after every rendered image; tests slow the renderer down with it. */
    void setImageHook (std::function<void()> hook);
    void resetProgress();
    float getProgress() const;

    /** The buffers to render into, one per channel pair. */
    template <typename... Buffers>
    void setIrBuffer (Buffers*... buffers)
    {
        static_assert (sizeof...(Buffers) == numPairs, "one buffer per channel pair");
        irBuffers = { buffers... };
    }

    /** Kernel length and head-related table rate, for encodings that read the tables. */
    template <typename E = Encoder, std::enable_if_t<E::usesHrtf, int> = 0>
    void setHrtf (int size, float sampleRate)
    {
        setKernel ({ size, sampleRate });
    }

    /** One-pole low-pass over one kernel length with the cut-off of `order` reflections. */
    void applyHfDamping (const float* input, float* output, int sampleRate, float hfDamping, int order) const;
    /** Adds gain x kernel into one kernel length of destination. */
    void addKernel (float* destination, const float* kernel, float gain) const;

private:
    /** Renders the slice; false when a stop request cut it short. */
    bool renderSlice();
    void renderImage (int reflections, typename Encoder::Row& row, float dz, float* const* channels);

    int maxOrder = 0;
    int xStart = 0;
    int xEnd = 0;
    int irLength = 0;
    Request parameters;
    std::atomic<float> progress { 0.0f };
    std::atomic<bool>* busyFlag = nullptr;
    std::atomic<bool>* finishedFlag = nullptr;
    std::array<juce::AudioBuffer<float>*, static_cast<size_t> (numPairs)> irBuffers {};
    bool includeDirect = false;
    Kernel kernel;
    juce::Random random;
    std::function<void()> imageHook;

    // Per-run state: the amplitude left after each reflection count, and the encoder's tables.
    std::vector<float> keptPerReflections;
    Encoder encoder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageCalculator)
};
