#pragma once

#include "IrBoxCalculator.h"
#include "IrParameters.h"
#include "IrTransfer.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <optional>

/** The impulse-response engine of one sound source. Reflections are rendered by worker threads
    that split the image-source lattice by x index, the direct sound by one more calculator; the
    hand-over threads load both into their convolutions, which `process` runs on the audio thread. */
class BoxRoomIR
{
public:
    static constexpr int maxWorkers = 8;
    static constexpr int numChannels = 2;
    using Request = IrParameters;

    /** What tests may pin down; by default the machine's core count and random seeds are used. */
    struct Options
    {
        int physicalCores = 0; ///< 0: ask the system
        std::optional<juce::int64> randomSeed;
    };

    BoxRoomIR();
    explicit BoxRoomIR (Options options);
    ~BoxRoomIR();

    void initialize();
    void prepare (const juce::dsp::ProcessSpec& spec);
    void calculate (const IrParameters& request);
    void process (juce::AudioBuffer<float>& block);

    bool isCalculating() const;
    float getProgress() const;
    bool isBoxIrLoaded() const;
    bool setParameters (const IrParameters& request);

    int getNumThreads() const { return numThreads; }
    int getHrtfSize() const { return hrtfSize; }
    float getHrtfSampleRate() const { return hrtfSampleRate; }

    float directGain = 1.0f;
    float reflectionsGain = 1.0f;

private:
    void stopRunningThreads();
    void chooseHrtfTable (double sampleRate);
    void wireThreads();

    juce::AudioBuffer<float> dryBuffer;
    juce::dsp::Convolution boxConvolution;
    juce::dsp::Convolution directConvolution;
    std::array<IrBoxCalculator, maxWorkers> boxCalculators;
    IrBoxCalculator directCalculator;
    std::array<std::atomic<bool>, maxWorkers> calculatorBusy {};
    std::atomic<bool> directBusy { false };
    std::array<juce::AudioBuffer<float>, maxWorkers> boxIrBuffers;
    juce::AudioBuffer<float> directIrBuffer;
    IrTransfer boxIrTransfer;
    IrTransfer directIrTransfer;
    IrParameters parameters;
    std::atomic<int> numThreads { 0 };
    std::atomic<int> hrtfSize { 128 };
    std::atomic<float> hrtfSampleRate { 44100.0f };
    std::array<juce::dsp::IIR::Filter<float>, 2> highPass;

    Options options;
    bool initialized = false;
    bool hasRequest = false;
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoxRoomIR)
};
