#pragma once

#include "EngineOptions.h"
#include "FarPartInput.h"
#include "FarPartWorker.h"
#include "ImageCalculator.h"
#include "IrTransfer.h"
#include "ResponseConvolution.h"

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>

/** The impulse-response engine of one sound source. Reflections are rendered by worker threads
    that split the image-source lattice by x index, the direct sound by one more calculator; the
    hand-over threads load both into their convolutions, which `process` runs on the audio thread.

    The variant decides what differs between the editions: the request and its change test, the
    encoding of the images (and with it how many two-channel responses each path has), the
    lattice's dimensions, the bound and rule of the worker count, and what a stopped calculator
    does with its busy flag. Every variant has this same public shape.

    Each response renders its head on the audio thread and its far part on the engine's
    "far part" thread (see ResponseConvolution). A path renders silence until its first
    computed response is in use. Threads are never killed: a stop that outlasts its time-out
    is waited for before the thread is reused. */
template <typename Variant>
class RoomEngine
{
public:
    using Request = typename Variant::Request;
    using Encoder = typename Variant::Encoder;
    using Calculator = ImageCalculator<Variant>;
    using Options = EngineOptions;

    static constexpr int maxWorkers = Variant::maxWorkers;
    static constexpr int numPairs = Encoder::numPairs;
    /** Channels that `process` renders in place; on entry all of them carry the same input. */
    static constexpr int numChannels = 2 * numPairs;

    RoomEngine();
    explicit RoomEngine (Options options);
    ~RoomEngine();

    void initialize();
    void prepare (const juce::dsp::ProcessSpec& spec);
    void calculate (const Request& request);
    void process (juce::AudioBuffer<float>& block);

    /** Whether calculate would act on the request: a change of the room, or a new head
        orientation for a variant that turns the rendered blocks. Like calculate, never called
        beside calculate or prepare. */
    bool isNewRequest (const Request& request) const;

    /** Audio thread: whether a calculation is running or a response of one is not yet in use. */
    bool hasPendingResponses() const;

    /** Audio thread, offline only: waits until the running calculation and its hand-overs have
        ended and puts every response they handed over in use, so that the next block renders
        them. Returns at once when nothing is pending. Never called beside calculate or prepare. */
    void completePendingResponses();

    /** Audio thread, when the host allows it to wait (far ahead of its clock): waits until the
        running calculation's hand-overs have ended, at most until `untilMs` (juce::Time's
        high-resolution counter), and hands what they made to the convolutions, which switch to
        it as in real time. */
    void awaitPendingResponses (double untilMs);

    /** Blocks in which a far part was not ready in time, over all paths. */
    int getMissedFarPartBlocks() const;

    /** Frees the responses the audio thread no longer uses; never on the audio thread. The
        hand-overs and preparations free them too, but a room replaced while no other comes
        would otherwise hold its memory until then. */
    void releaseRetiredResponses();

    /** Audio thread: whether every far part has delivered the next `numSamples` samples; a host
        that waits for it before each block, as one slower than the machine, never misses one. */
    bool isFarPartReady (int numSamples) const;

    /** Samples of the longest response a request produces at its own rate: the reflections' or,
        when the walls keep no reflection, the direct sound's. It follows from the request alone,
        so it is known before any room is computed. */
    static int longestResponseLength (const Request& request) noexcept;

    bool isCalculating() const;
    float getProgress() const;
    bool isBoxIrLoaded() const;
    bool setParameters (const Request& request);

    int getNumThreads() const { return numThreads; }

    /** The kernel length and head-related table rate chosen by the last preparation. */
    template <typename E = Encoder, std::enable_if_t<E::usesHrtf, int> = 0>
    int getHrtfSize() const
    {
        return kernelSource.getSize();
    }

    template <typename E = Encoder, std::enable_if_t<E::usesHrtf, int> = 0>
    float getHrtfSampleRate() const
    {
        return kernelSource.getSampleRate();
    }

    float directGain = 1.0f;
    float reflectionsGain = 1.0f;
    /** Whether the host renders offline, where every block waits for its far parts; written
        like the gains before every process call. */
    bool offline = false;
    /** In real time, until when (juce::Time's high-resolution counter) the next process call may
        wait for far parts that are late; 0, never. Written like the gains. */
    double farPartWaitUntilMs = 0.0;

private:
    static constexpr auto workerSlots = static_cast<size_t> (maxWorkers);
    static constexpr auto pairSlots = static_cast<size_t> (numPairs);
    static constexpr auto channelSlots = static_cast<size_t> (numChannels);

    /** The convolutions, responses and hand-over threads of one pair of output channels. */
    struct ChannelPair
    {
        ResponseConvolution boxConvolution;
        ResponseConvolution directConvolution;
        std::array<juce::AudioBuffer<float>, workerSlots> boxIrBuffers;
        juce::AudioBuffer<float> directIrBuffer;
        IrTransfer boxIrTransfer { maxWorkers };
        IrTransfer directIrTransfer { maxWorkers };
    };

    struct ResponseLengths
    {
        int box = 0;    ///< the reflections', over order + 1 room diagonals
        int direct = 0; ///< the direct sound's, over two
    };

    static ResponseLengths responseLengths (const Request& request, int order, int kernelSize) noexcept;

    void wireThreads();
    void stopRunningThreads();
    void handOver (int order);
    void startThreads();
    void collectResponses();
    void processPiece (juce::AudioBuffer<float>& block, int start, int numSamples);
    void rotateByOrientation (juce::AudioBuffer<float>& block, int start, int numSamples);

    juce::AudioBuffer<float> dryBuffer;
    std::array<ChannelPair, pairSlots> pairs;
    FarPartInput farPartInput;
    FarPartWorker farPartWorker { farPartInput };
    /** Where this engine's input positions start: engines made one after another have their
        far parts' periods out of step, so that their work never falls due at once. */
    const std::int64_t farPartPhase;
    /** The direct calculator's seed, the same for every calculation. */
    const juce::int64 directSeed;
    std::array<Calculator, workerSlots> boxCalculators;
    Calculator directCalculator;
    std::array<std::atomic<bool>, workerSlots> calculatorBusy {};
    std::array<std::atomic<bool>, workerSlots> calculatorFinished {};
    std::atomic<bool> directBusy { false };
    std::atomic<bool> directFinished { false };
    Request parameters {};
    std::atomic<int> numThreads { 0 };
    typename Encoder::KernelSource kernelSource;
    std::array<juce::dsp::IIR::Filter<float>, channelSlots> highPass;
    /** The head orientation of the last request, for the audio thread's rotation. */
    std::atomic<float> orientation { 0.0f };

    Options options;
    juce::dsp::ProcessSpec preparedSpec {};
    juce::dsp::ProcessSpec pieceSpec {}; ///< what each convolution processes at most at once
    bool initialized = false;
    bool hasRequest = false;
    std::atomic<bool> prepared { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoomEngine)
};
