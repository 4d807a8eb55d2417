#pragma once

#include "IrParameters.h"
#include "KernelMath.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <vector>

/** Index of the value nearest to x (ties to the lower index). With wrap, a negative x is first
    brought to 0 or more by whole turns of 360. */
int findNearestIndex (const float* values, int count, float x, bool wrap) noexcept;

/** What a calculator works out once per row of its lattice; internal to the calculator. */
struct LatticeRow;

/** A "calc" thread that renders the images of one x slice of the image-source lattice into its
    own two-channel buffer. The engine writes its settings only while the thread is stopped. */
class IrBoxCalculator : public juce::Thread
{
public:
    static constexpr int maxKernelSize = 279;

    IrBoxCalculator();
    ~IrBoxCalculator() override;

    void run() override;

    void setParameters (const IrParameters& request);
    void setHrtf (int size, float sampleRate);
    void setIncludeDirect (bool include);
    void setIrBuffer (juce::AudioBuffer<float>* buffer);
    void setBusyFlag (std::atomic<bool>* flag);
    void setLattice (int order, int firstX, int endX);
    void setIrLength (int length);
    void setRandomSeed (juce::int64 seed);
    void resetProgress();
    float getProgress() const;

    /** One-pole low-pass of hrtfSize samples with the cut-off of `order` reflections. */
    void applyHfDamping (const float* input, float* output, int sampleRate, float hfDamping, int order) const;
    /** Adds gain x kernel into hrtfSize samples of destination. */
    void addKernel (float* destination, const float* kernel, float gain) const;

private:
    void prepareKernels (int maxReflections);
    void startRow (LatticeRow& row, float x, float y) const;
    void renderImage (int reflections, LatticeRow& row, float z, float* left, float* right);

    int maxOrder = 0;
    int xStart = 0;
    int xEnd = 0;
    int irLength = 0;
    IrParameters parameters;
    std::atomic<float> progress { 0.0f };
    std::atomic<bool>* busyFlag = nullptr;
    juce::AudioBuffer<float>* irBuffer = nullptr;
    bool includeDirect = false;
    int hrtfSize = 128;
    float hrtfSampleRate = 44100.0f;
    juce::Random random;

    // Per-run tables indexed by reflection count, so that nothing per image depends on it.
    std::vector<float> keptPerReflections;
    std::vector<float> dampedKernels;
    std::vector<KernelMath::OnePoleBlock> dampingFilters;
    const float* leftResponses = nullptr;
    const float* rightResponses = nullptr;
    int responseStride = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IrBoxCalculator)
};
