/*
 * Turns a room request into impulse responses on background threads and convolves the audio with
 * them as they arrive. A changed request stops the calculators and hand-over threads, gives them
 * new settings and starts them again; the calculators fill each pair's buffers, and the hand-overs
 * pass these to the convolutions through responses that the audio thread collects at the start of
 * a block. Busy and finished flags, shared by the calculators and the hand-overs of every pair,
 * tie the two groups together. The wiring is made once by initialize, and prepare must have run
 * before calculate acts or process renders.
 */
#pragma once

// The engine's definitions, included only where a variant's engine is instantiated.

#include "ApproximatelyEqual.h"
#include "DiagnosticLog.h"
#include "ImageCalculatorImpl.h"
#include "ImageSource.h"
#include "LatticePlan.h"
#include "PhysicalCores.h"
#include "RoomEngine.h"

#include <algorithm>
#include <limits>
#include <string>

namespace RoomEngineDetail
{
// These two time-outs limit only the first wait in stopAnnounced. They decide whether the stopped
// line is logged, not whether a slow thread is given up.
constexpr int workerStopTimeoutMs = 1000;
constexpr int otherStopTimeoutMs = 500;
// Cutoff in hertz of the filter each output channel passes after reflections and direct sound are
// mixed.
constexpr float highPassFrequency = 15.0f;

/** Stops a running thread, announcing it before and confirming it after a timely end. A thread
    that has not ended by then is waited for: JUCE would kill it, and a thread cancelled inside
    our code or JUCE's aborts the process, or runs on while its object is started again. */
inline void stopAnnounced (juce::Thread& thread, int timeoutMs, const std::string& runningLine, const std::string& stoppedLine)
{
    // A thread at rest leaves no log lines, so the first calculation announces no stops.
    if (! thread.isThreadRunning())
        return;

    orvo::logLine (runningLine);
    // The signal only sets a flag that the thread has to poll. The notify that follows wakes it if
    // it is sleeping in a wait, so that it sees the flag at once.
    thread.signalThreadShouldExit();
    thread.notify();
    // True means the thread ended within the time-out. The other branch passes -1, which waits
    // without limit, so on return the thread has ended in either case.
    if (thread.waitForThreadToExit (timeoutMs))
        orvo::logLine (stoppedLine);
    else
        thread.waitForThreadToExit (-1);
}

/** Engines take turns between two phases of their input positions, so that the two engines of
    a stereo edition never have their far parts' periods at once: half of the shortest period
    apart, and about half of the longest. */
inline std::int64_t nextFarPartPhase()
{
    // One counter serves the engines of every variant, because this function is not a template. It
    // is atomic so that engines may be constructed on different threads.
    static std::atomic<unsigned> engines { 0 };
    constexpr std::int64_t offset = FarPartLayout::longestPartition / 2 + FarPartLayout::levels.front().partitionSize / 2;
    // The old count decides: the first engine gets phase 0, the second the offset, the third 0
    // again.
    return (engines++ % 2) * offset;
}

/** " WY" for a named pair, nothing for the only pair of a stereo engine. */
inline std::string pairSuffix (const char* name)
{
    // The space belongs to the suffix, so a log line reads well with or without a name: "Box IR WY
    // thread running" or "Box IR thread running".
    return *name == '\0' ? std::string() : std::string (" ") + name;
}
} // namespace RoomEngineDetail

template <typename Variant>
RoomEngine<Variant>::RoomEngine() : RoomEngine (Options {})
{
}

// Members are initialised in the order of their declaration, and options comes after directSeed;
// the initialisers therefore read the parameter, not the member. With a seed of 100 and 8 worker
// slots, the box calculators get 100 to 107 and the direct one 108, so no two share a seed.
// Without a given seed, the direct seed is drawn once and kept for the engine's life.
template <typename Variant>
RoomEngine<Variant>::RoomEngine (Options engineOptions)
    : farPartPhase (RoomEngineDetail::nextFarPartPhase()),
      directSeed (engineOptions.randomSeed ? *engineOptions.randomSeed + maxWorkers : juce::Random::getSystemRandom().nextInt64()),
      options (engineOptions)
{
    for (auto& pair : pairs)
    {
        pair.boxConvolution.attach (farPartWorker);
        pair.directConvolution.attach (farPartWorker);
    }
    farPartWorker.setStepHook (options.afterEachFarPartStep);

    if (options.randomSeed)
    {
        // All slots are seeded, not just those in use, because the worker count is not known until
        // initialize.
        for (int i = 0; i < maxWorkers; ++i)
            boxCalculators[static_cast<size_t> (i)].setRandomSeed (*options.randomSeed + i);
    }

    if (options.afterEachImage)
    {
        for (auto& worker : boxCalculators)
            worker.setImageHook (options.afterEachImage);
        directCalculator.setImageHook (options.afterEachImage);
    }
}

// Every thread must have ended before the first member is destroyed: the calculators hold pointers
// to flags declared after them, which would go first. The hand-overs, which use the calculators'
// buffers and flags, are stopped before the calculators, and the far part's thread last.
template <typename Variant>
RoomEngine<Variant>::~RoomEngine()
{
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
        pair->directIrTransfer.stopThread (-1);
    for (auto pair = pairs.rbegin(); pair != pairs.rend(); ++pair)
        pair->boxIrTransfer.stopThread (-1);
    directCalculator.stopThread (-1);
    // Covers all slots; stopping a thread that was never started does nothing.
    for (int i = maxWorkers - 1; i >= 0; --i)
        boxCalculators[static_cast<size_t> (i)].stopThread (-1);
    farPartWorker.stop();
}

template <typename Variant>
void RoomEngine<Variant>::initialize()
{
    // A positive option replaces the detected count; zero or less means detect.
    const int physicalCores = options.physicalCores > 0 ? options.physicalCores : orvo::physicalCoreCount();
    orvo::logLine ("Number of CPUs : ", juce::SystemStats::getNumCpus());
    orvo::logLine ("Number of physical CPUs : ", physicalCores);

    // Running threads read the count and the wiring, which come out the same on every call.
    if (! initialized)
    {
        // The count has to be set before the wiring, which loops over it and passes it to the
        // hand-overs.
        numThreads = Variant::workerCount (physicalCores);
        wireThreads();
        initialized = true;
    }

    if constexpr (Variant::announcesWorkerCount)
        orvo::logLine ("Number of threads : ", numThreads);
    if constexpr (Variant::announcesInitialisation)
        orvo::logLine ("Has initialized");
}

template <typename Variant>
void RoomEngine<Variant>::wireThreads()
{
    // Calculator i owns slot i of the flags and of every pair's buffers, so no two workers write
    // to the same buffer.
    for (size_t i = 0; i < static_cast<size_t> (numThreads); ++i)
    {
        auto& worker = boxCalculators[i];
        worker.setBusyFlag (&calculatorBusy[i]);
        worker.setFinishedFlag (&calculatorFinished[i]);
        // Unpacks the array of pairs into one argument per pair, so a single call gives the worker
        // its buffer in each pair, whether the encoding has one pair or several.
        std::apply ([&] (auto&... pair) { worker.setIrBuffer (&pair.boxIrBuffers[i]...); }, pairs);
        // The direct sound is left to its own calculator, so that it is not rendered twice and the
        // two gains can act separately.
        worker.setIncludeDirect (false);
    }

    directCalculator.setIncludeDirect (true);
    std::apply ([&] (auto&... pair) { directCalculator.setIrBuffer (&pair.directIrBuffer...); }, pairs);
    directCalculator.setBusyFlag (&directBusy);
    directCalculator.setFinishedFlag (&directFinished);

    // One calculator fills the buffers of all pairs, so every pair's hand-over watches the same
    // flags.
    for (auto& pair : pairs)
    {
        pair.boxIrTransfer.setBuffers (pair.boxIrBuffers.data());
        pair.boxIrTransfer.setBusyFlags (calculatorBusy.data());
        pair.boxIrTransfer.setFinishedFlags (calculatorFinished.data());
        pair.boxIrTransfer.setConvolution (&pair.boxConvolution);
        pair.boxIrTransfer.setNumBuffers (numThreads);

        // A pointer to the single buffer, like those to the single flags, serves as an array of
        // length one, matching the count of 1 set below.
        pair.directIrTransfer.setBuffers (&pair.directIrBuffer);
        pair.directIrTransfer.setBusyFlags (&directBusy);
        pair.directIrTransfer.setFinishedFlags (&directFinished);
        pair.directIrTransfer.setConvolution (&pair.directConvolution);
        pair.directIrTransfer.setNumBuffers (1);
    }
}

template <typename Variant>
void RoomEngine<Variant>::prepare (const juce::dsp::ProcessSpec& spec)
{
    // Holds one whole host block per channel, the limit that process asserts.
    dryBuffer.setSize (numChannels, static_cast<int> (spec.maximumBlockSize));
    orvo::logLine ("Actual sampleRate : ", spec.sampleRate, " Hz.");
    // Chooses the kernel that handOver later reads with current().
    kernelSource.prepare (spec.sampleRate);
    preparedSpec = spec;

    // Longer blocks reach the convolutions in pieces; the head is as long as the host's block asks.
    pieceSpec = { spec.sampleRate, std::min<juce::uint32> (spec.maximumBlockSize, FarPartLayout::longestPiece), 2 };
    const int headLength = FarPartLayout::headLengthFor (static_cast<int> (spec.maximumBlockSize), spec.sampleRate);

    // The far part's thread rests while its responses and input start again. A response that
    // waits for the audio thread is put in use now, resampled like the one in use if the rate
    // changed: the hand-overs make every later one for the new rate.
    farPartWorker.stop();
    // The input and all convolutions start from the same phase, so the positions that processPiece
    // passes on mean the same to each of them.
    farPartInput.reset (farPartPhase);
    for (auto& pair : pairs)
    {
        pair.boxIrTransfer.setSampleRate (spec.sampleRate);
        pair.directIrTransfer.setSampleRate (spec.sampleRate);
        pair.boxConvolution.prepare (pieceSpec, headLength, farPartPhase, pair.boxIrTransfer.takePendingResponse());
        pair.directConvolution.prepare (pieceSpec, headLength, farPartPhase, pair.directIrTransfer.takePendingResponse());
    }
    // Started only once every convolution has been prepared, since the thread works on them.
    farPartWorker.start();

    for (auto& filter : highPass)
    {
        filter.coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (spec.sampleRate, RoomEngineDetail::highPassFrequency);
        // Clears the filter's memory of the audio before the preparation.
        filter.reset();
    }

    orvo::logText ("BoxRoomIR::prepare has finished. \n");
    // Set last, because calculate and isNewRequest do nothing until it is true. A later
    // preparation leaves it true throughout.
    prepared = true;
}

// Stores the request and tells whether the room changed. Calling it directly makes the request the
// known one, so a calculate with the same request afterwards starts nothing.
template <typename Variant>
bool RoomEngine<Variant>::setParameters (const Request& request)
{
    // The first request always counts as a change; otherwise one equal to the default parameters
    // would never be computed.
    const bool changed = ! hasRequest || ! Variant::sameRequest (request, parameters);

    // A variant may keep requests that its change test calls the same, so that fields the test
    // ignores stay current.
    if (changed || Variant::keepsEveryRequest)
    {
        parameters = request;
        hasRequest = true;
    }

    // Updated even when the room is unchanged: a turn of the head reaches the audio thread without
    // a new calculation.
    if constexpr (Variant::rotatesByOrientation)
        orientation = request.listenerOrientation;

    return changed;
}

// Makes the same test as setParameters but stores nothing, so asking does not use up the change.
template <typename Variant>
bool RoomEngine<Variant>::isNewRequest (const Request& request) const
{
    if (! prepared)
        return false;
    if (! hasRequest || ! Variant::sameRequest (request, parameters))
        return true;
    // With the same room, only a turn beyond the comparison's tolerance counts; calculate then
    // updates the orientation and starts no threads.
    if constexpr (Variant::rotatesByOrientation)
        return ! orvo::approximatelyEqual (orientation.load(), request.listenerOrientation);
    return false;
}

template <typename Variant>
void RoomEngine<Variant>::stopRunningThreads()
{
    using RoomEngineDetail::stopAnnounced;
    using RoomEngineDetail::otherStopTimeoutMs;

    // Threads are stopped one after another, each signalled only after the one before has ended,
    // so the waits add up. The far part's thread is not touched, and the responses in use go on
    // sounding.
    for (int i = 0; i < numThreads; ++i)
        stopAnnounced (boxCalculators[static_cast<size_t> (i)], RoomEngineDetail::workerStopTimeoutMs,
                       orvo::joinPieces ("Thread no ", i, " running"), orvo::joinPieces ("Thread no ", i, " stopped"));

    stopAnnounced (directCalculator, otherStopTimeoutMs, "Thread direct running", "Thread direct stopped");

    for (size_t p = 0; p < pairs.size(); ++p)
    {
        const auto name = RoomEngineDetail::pairSuffix (Encoder::pairNames[p]);
        stopAnnounced (pairs[p].boxIrTransfer, otherStopTimeoutMs, "Box IR" + name + " thread running", "Thread box IR" + name + " stopped");
    }

    for (size_t p = 0; p < pairs.size(); ++p)
    {
        const auto name = RoomEngineDetail::pairSuffix (Encoder::pairNames[p]);
        stopAnnounced (pairs[p].directIrTransfer, otherStopTimeoutMs, "Thread direct" + name + " running",
                       "Thread direct IR" + name + " stopped");
    }
}

template <typename Variant>
void RoomEngine<Variant>::calculate (const Request& request)
{
    // The order of the tests matters: before prepare the request is not stored, so sending it
    // again afterwards still counts as new.
    if (! prepared || ! setParameters (request))
        return;

    // The settings below are written without locks, so no calculator or hand-over may be running
    // while they change.
    stopRunningThreads();

    for (int i = 0; i < numThreads; ++i)
        boxCalculators[static_cast<size_t> (i)].setParameters (parameters);
    directCalculator.setParameters (parameters);

    const int order = LatticePlan::reflectionOrder (parameters.damping);
    if constexpr (Variant::announcesOrder)
        orvo::logLine ("n = ", order);

    handOver (order);
    startThreads();
}

template <typename Variant>
typename RoomEngine<Variant>::ResponseLengths RoomEngine<Variant>::responseLengths (const Request& request, int order,
                                                                                   int kernelSize) noexcept
{
    const float diagonal = LatticePlan::roomDiagonal (geometryOf (request));
    // The encoding's extra time is added to both lengths alike.
    const double spread = Encoder::lengthSpreadSeconds (request);
    return { LatticePlan::responseLength (diagonal, order + 1, request.sampleRate, kernelSize, spread),
             LatticePlan::responseLength (diagonal, 2, request.sampleRate, kernelSize, spread) };
}

template <typename Variant>
int RoomEngine<Variant>::longestResponseLength (const Request& request) noexcept
{
    // Being static, it cannot ask the prepared kernel source and takes the kernel for the
    // request's own rate.
    const int kernelSize = Encoder::kernelSize (Encoder::KernelSource::kernelFor (request.sampleRate));
    const auto lengths = responseLengths (request, LatticePlan::reflectionOrder (request.damping), kernelSize);
    // At order 0 the reflections span one diagonal and the direct sound two, so the direct
    // response can be the longer.
    return std::max (lengths.box, lengths.direct);
}

template <typename Variant>
void RoomEngine<Variant>::handOver (int order)
{
    const auto kernel = kernelSource.current();
    const auto lengths = responseLengths (parameters, order, Encoder::kernelSize (kernel));

    for (int i = 0; i < numThreads; ++i)
    {
        auto& worker = boxCalculators[static_cast<size_t> (i)];
        // Each worker takes its own range of x indices; all share the order, the response length
        // and the kernel.
        const auto xSlice = LatticePlan::slice (i, numThreads, order);
        worker.setIrLength (lengths.box);
        worker.setLattice (order, xSlice.start, xSlice.end);
        worker.setKernel (kernel);
        // Reset before the start, so that getProgress does not average in the previous
        // calculation.
        worker.resetProgress();
    }

    // The direct sound draws the same delay in every calculation: where only the walls change,
    // its response comes out the same and is not handed on again (a switch to it would cross-fade
    // the sound the path renders into a response without its history).
    directCalculator.setIrLength (lengths.direct);
    directCalculator.setLattice (1, 0, 1);
    directCalculator.setKernel (kernel);
    // Set again each time, as the generator has moved on since the last run. The box calculators
    // receive a seed at most once, in the constructor.
    directCalculator.setRandomSeed (directSeed);
    directCalculator.resetProgress();

    for (auto& pair : pairs)
    {
        // This is the rate the responses are computed at, while prepare sets the rate they are
        // played at.
        pair.boxIrTransfer.setResponseRate (parameters.sampleRate);
        pair.directIrTransfer.setResponseRate (parameters.sampleRate);
    }
}

template <typename Variant>
void RoomEngine<Variant>::startThreads()
{
    for (int i = 0; i < numThreads; ++i)
    {
        orvo::logLine ("Start box thread no ", i);
        // Raised here and not left to the thread, so that anyone reading the flag before the
        // thread first runs already sees it busy.
        calculatorBusy[static_cast<size_t> (i)] = true;
        // JUCE ignores a start while the thread still runs, which is why calculate waits for the
        // old run to end.
        boxCalculators[static_cast<size_t> (i)].startThread();
    }

    orvo::logLine ("Start direct path thread");
    directBusy = true;
    directCalculator.startThread();

    // The hand-overs start last, when every busy flag they watch has been raised.
    for (auto& pair : pairs)
    {
        pair.boxIrTransfer.startThread();
        pair.directIrTransfer.startThread();
    }
}

template <typename Variant>
void RoomEngine<Variant>::process (juce::AudioBuffer<float>& block)
{
    jassert (block.getNumSamples() <= dryBuffer.getNumSamples());
    jassert (block.getNumChannels() >= numChannels);

    // Done once per block, before the pieces, so a newly loaded response enters at a block's
    // start.
    collectResponses();

    const int numSamples = block.getNumSamples();
    const int piece = static_cast<int> (pieceSpec.maximumBlockSize);
    // With pieces of at most 512 samples, a block of 1200 is rendered as 512, 512 and 176. An
    // empty block renders nothing.
    for (int start = 0; start < numSamples; start += piece)
        processPiece (block, start, std::min (piece, numSamples - start));
}

template <typename Variant>
void RoomEngine<Variant>::processPiece (juce::AudioBuffer<float>& block, int start, int numSamples)
{
    // Every channel carries the same input: the far parts take it once.
    const auto position = farPartInput.getPosition();
    // The position is read before this push, so it names the first sample of the piece for all the
    // convolutions below.
    farPartInput.push (block.getReadPointer (0, start), numSamples);

    // The reflections are rendered over the block in place, so the direct path needs its copy of
    // the input first.
    for (int channel = 0; channel < numChannels; ++channel)
        dryBuffer.copyFrom (channel, 0, block, channel, start, numSamples);

    const auto n = static_cast<size_t> (numSamples);
    // Offline the wait has no limit. In real time a deadline of 0 lies in the past, so nothing
    // waits.
    const double waitUntilMs = offline ? std::numeric_limits<double>::infinity() : farPartWaitUntilMs;
    auto wet = juce::dsp::AudioBlock<float> (block).getSubBlock (static_cast<size_t> (start), n);
    // Pair p renders channels 2p and 2p + 1: pair 1 takes channels 2 and 3.
    for (size_t p = 0; p < pairs.size(); ++p)
        pairs[p].boxConvolution.process (wet.getSubsetChannelBlock (2 * p, 2), position, waitUntilMs);
    wet.multiplyBy (reflectionsGain);

    auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubsetChannelBlock (0, static_cast<size_t> (numChannels)).getSubBlock (0, n);
    // Runs even when the direct gain is zero, so the convolution keeps its history and the sound
    // is complete when the gain returns. Only the mixing below is skipped.
    for (size_t p = 0; p < pairs.size(); ++p)
        pairs[p].directConvolution.process (dry.getSubsetChannelBlock (2 * p, 2), position, waitUntilMs);

    if (! orvo::approximatelyEqual (directGain, 0.0f))
        for (int channel = 0; channel < numChannels; ++channel)
            block.addFrom (channel, start, dryBuffer, channel, 0, numSamples, directGain);

    // The wet view refers to the block's own samples, so the filters see the direct sound just
    // added. Snapping to zero keeps tiny leftovers in the filter state from slowing the processor.
    for (size_t channel = 0; channel < highPass.size(); ++channel)
    {
        auto channelBlock = wet.getSingleChannelBlock (channel);
        highPass[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
        highPass[channel].snapToZero();
    }

    if constexpr (Variant::rotatesByOrientation)
        rotateByOrientation (block, start, numSamples);
}

template <typename Variant>
void RoomEngine<Variant>::collectResponses()
{
    for (auto& pair : pairs)
    {
        // A response that its convolution cannot take yet stays with the hand-over and is tried
        // again at the next block.
        if (pair.boxConvolution.canLoad())
            pair.boxIrTransfer.loadPendingResponse();
        if (pair.directConvolution.canLoad())
            pair.directIrTransfer.loadPendingResponse();
    }
}

template <typename Variant>
bool RoomEngine<Variant>::hasPendingResponses() const
{
    // The three tests follow a response along its way: being made, posted, then waiting for the
    // switch. Since a thread posts before it ends, asking in this order does not miss one that
    // moves on between two tests.
    const auto pending = [] (const IrTransfer& transfer, const ResponseConvolution& convolution) {
        return transfer.isThreadRunning() || transfer.hasPendingResponse() || convolution.awaitsSwitch();
    };
    return std::any_of (pairs.begin(), pairs.end(), [&] (const ChannelPair& pair) {
        return pending (pair.boxIrTransfer, pair.boxConvolution) || pending (pair.directIrTransfer, pair.directConvolution);
    });
}

template <typename Variant>
void RoomEngine<Variant>::completePendingResponses()
{
    if (! hasPendingResponses())
        return;

    // The hand-overs end once their calculators have finished and the responses are posted.
    for (auto& pair : pairs)
    {
        // Waits without limit, which is acceptable offline only.
        pair.boxIrTransfer.waitForThreadToExit (-1);
        pair.directIrTransfer.waitForThreadToExit (-1);
    }

    // A response may wait behind one still on its way: switch, then collect again.
    const auto position = farPartInput.getPosition();
    // No thread can add a response now, so each round moves those left one step further until none
    // remains.
    while (hasPendingResponses())
    {
        collectResponses();
        for (auto& pair : pairs)
            for (auto* convolution : { &pair.boxConvolution, &pair.directConvolution })
                if (convolution->awaitsSwitch())
                    convolution->switchNow (pieceSpec, position);
    }
}

template <typename Variant>
void RoomEngine<Variant>::awaitPendingResponses (double untilMs)
{
    for (auto& pair : pairs)
        for (auto* transfer : { &pair.boxIrTransfer, &pair.directIrTransfer })
        {
            // The time left is worked out anew for each thread, so all share one deadline: of 10
            // ms, a first wait of 4 leaves 6 for the next. Less than a whole millisecond counts as
            // none, and the test for zero or less also keeps a negative value from meaning an
            // endless wait.
            const auto left = static_cast<int> (untilMs - juce::Time::getMillisecondCounterHiRes());
            if (left <= 0 || ! transfer->waitForThreadToExit (left))
                return;
        }
    // Reached only when every hand-over has ended in time. After an early return, the next process
    // call collects what is there.
    collectResponses();
}

template <typename Variant>
bool RoomEngine<Variant>::isFarPartReady (int numSamples) const
{
    // The position after the next block, so this has to be asked before that block is processed.
    const auto end = farPartInput.getPosition() + numSamples;
    return std::all_of (pairs.begin(), pairs.end(), [end] (const ChannelPair& pair) {
        return pair.boxConvolution.isReadyBefore (end) && pair.directConvolution.isReadyBefore (end);
    });
}

template <typename Variant>
void RoomEngine<Variant>::releaseRetiredResponses()
{
    farPartWorker.freeRetired();
}

template <typename Variant>
int RoomEngine<Variant>::getMissedFarPartBlocks() const
{
    int missed = 0;
    for (const auto& pair : pairs)
        missed += pair.boxConvolution.getMissedBlocks() + pair.directConvolution.getMissedBlocks();
    return missed;
}

template <typename Variant>
void RoomEngine<Variant>::rotateByOrientation (juce::AudioBuffer<float>& block, int start, int numSamples)
{
    // Channels 1 and 3 carry the front-back and left-right components; W and Z do not turn.
    static_assert (! Variant::rotatesByOrientation || numChannels == 4, "the rotation turns a first-order sound field");
    constexpr int y = 1, x = 3;

    // Loaded once per piece, so that cosine and sine belong to the same angle even if a request
    // changes it meanwhile.
    const float degrees = orientation.load();
    const float cosine = ImageSource::fastCos (degrees);
    const float sine = ImageSource::fastSin (degrees);

    // The direct path no longer needs the dry copy: it holds the four products.
    using juce::FloatVectorOperations;
    // Both results need both old channels, so all four products are formed before either channel
    // is overwritten.
    FloatVectorOperations::multiply (dryBuffer.getWritePointer (0), block.getReadPointer (x, start), cosine, numSamples);
    FloatVectorOperations::multiply (dryBuffer.getWritePointer (1), block.getReadPointer (x, start), sine, numSamples);
    FloatVectorOperations::multiply (dryBuffer.getWritePointer (2), block.getReadPointer (y, start), cosine, numSamples);
    FloatVectorOperations::multiply (dryBuffer.getWritePointer (3), block.getReadPointer (y, start), -sine, numSamples);

    // The new y is y cos + x sin and the new x is x cos - y sin. With cosine 0 and sine 1, y takes
    // the old x and x the negated old y.
    FloatVectorOperations::add (block.getWritePointer (y, start), dryBuffer.getReadPointer (2), dryBuffer.getReadPointer (1), numSamples);
    FloatVectorOperations::add (block.getWritePointer (x, start), dryBuffer.getReadPointer (0), dryBuffer.getReadPointer (3), numSamples);
}

template <typename Variant>
bool RoomEngine<Variant>::isCalculating() const
{
    // Looks only at the slots in use and only at the reflections; a direct sound still being
    // computed does not count.
    return std::any_of (calculatorBusy.begin(), calculatorBusy.begin() + numThreads,
                        [] (const std::atomic<bool>& busy) { return busy.load(); });
}

template <typename Variant>
float RoomEngine<Variant>::getProgress() const
{
    // Full progress needs both idle workers and loaded reflections. Between the two, the mean
    // below is reported.
    if (! isCalculating() && isBoxIrLoaded())
        return 1.0f;

    // Before initialize there are no workers, and the mean would divide by zero.
    if (numThreads == 0)
        return 0.0f;

    float sum = 0.0f;
    for (int i = 0; i < numThreads; ++i)
        sum += boxCalculators[static_cast<size_t> (i)].getProgress();
    // Every worker weighs the same: 1, 1, 0.5 and 0.5 give 0.75.
    return sum / static_cast<float> (numThreads);
}

template <typename Variant>
bool RoomEngine<Variant>::isBoxIrLoaded() const
{
    // Every pair's reflections must be done; the direct responses are not asked.
    return std::all_of (pairs.begin(), pairs.end(), [] (const ChannelPair& pair) { return pair.boxIrTransfer.isDone(); });
}
