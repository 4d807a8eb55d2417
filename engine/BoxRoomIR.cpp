#include "BoxRoomIR.h"

#include "ApproximatelyEqual.h"
#include "DiagnosticLog.h"
#include "LatticePlan.h"
#include "hrtf/Hrtf.h"

namespace
{
constexpr int workerStopTimeoutMs = 1000;
constexpr int otherStopTimeoutMs = 500;
constexpr float highPassFrequency = 15.0f;

/** Stops a running thread, announcing it before and confirming it after a timely end. */
void stopAnnounced (juce::Thread& thread, int timeoutMs, const std::string& runningLine, const std::string& stoppedLine)
{
    if (! thread.isThreadRunning())
        return;

    orvo::logLine (runningLine);
    if (thread.stopThread (timeoutMs))
        orvo::logLine (stoppedLine);
}
} // namespace

BoxRoomIR::BoxRoomIR() : BoxRoomIR (Options {}) {}

BoxRoomIR::BoxRoomIR (Options engineOptions) : options (engineOptions)
{
    if (options.randomSeed)
    {
        for (int i = 0; i < maxWorkers; ++i)
            boxCalculators[static_cast<size_t> (i)].setRandomSeed (*options.randomSeed + i);
        directCalculator.setRandomSeed (*options.randomSeed + maxWorkers);
    }
}

BoxRoomIR::~BoxRoomIR()
{
    directIrTransfer.stopThread (-1);
    boxIrTransfer.stopThread (-1);
    directCalculator.stopThread (-1);
    for (int i = maxWorkers - 1; i >= 0; --i)
        boxCalculators[static_cast<size_t> (i)].stopThread (-1);
}

void BoxRoomIR::initialize()
{
    const int physicalCores = options.physicalCores > 0 ? options.physicalCores : juce::SystemStats::getNumPhysicalCpus();
    orvo::logLine ("Number of CPUs : ", juce::SystemStats::getNumCpus());
    orvo::logLine ("Number of physical CPUs : ", physicalCores);

    // Running threads read the count and the wiring, which come out the same on every call.
    if (! initialized)
    {
        numThreads = LatticePlan::workerCount (physicalCores, maxWorkers);
        wireThreads();
        initialized = true;
    }

    orvo::logLine ("Number of threads : ", numThreads);
}

void BoxRoomIR::wireThreads()
{
    for (int i = 0; i < numThreads; ++i)
    {
        auto& worker = boxCalculators[static_cast<size_t> (i)];
        worker.setBusyFlag (&calculatorBusy[static_cast<size_t> (i)]);
        worker.setIrBuffer (&boxIrBuffers[static_cast<size_t> (i)]);
        worker.setIncludeDirect (false);
    }

    directCalculator.setIncludeDirect (true);
    directCalculator.setIrBuffer (&directIrBuffer);
    directCalculator.setBusyFlag (&directBusy);

    boxIrTransfer.setBuffers (boxIrBuffers.data());
    boxIrTransfer.setBusyFlags (calculatorBusy.data());
    boxIrTransfer.setConvolution (&boxConvolution);
    boxIrTransfer.setNumBuffers (numThreads);

    directIrTransfer.setBuffers (&directIrBuffer);
    directIrTransfer.setBusyFlags (&directBusy);
    directIrTransfer.setConvolution (&directConvolution);
    directIrTransfer.setNumBuffers (1);
}

void BoxRoomIR::chooseHrtfTable (double sampleRate)
{
    float chosen = 44100.0f;
    float bestDistance = 200000.0f;

    for (const float rate : Hrtf::sampleRates)
    {
        const double distance = std::abs (static_cast<double> (rate) - sampleRate);
        if (distance < bestDistance)
        {
            chosen = rate;
            bestDistance = static_cast<float> (distance);
        }
    }

    hrtfSampleRate = chosen;
    hrtfSize = Hrtf::tapCount (chosen);

    if (orvo::approximatelyEqual (bestDistance, 0.0f))
    {
        orvo::logLine ("Sample rate : ", chosen, " Hz");
        orvo::logLine ("HRTF size : ", hrtfSize.load());
    }
    else
    {
        orvo::logLine ("Warning : sample rate of ", sampleRate, " Hz not in possible sample rates, using HRTF at ", chosen, " Hz.");
    }
}

void BoxRoomIR::prepare (const juce::dsp::ProcessSpec& spec)
{
    dryBuffer.setSize (2, static_cast<int> (spec.maximumBlockSize));
    orvo::logLine ("Actual sampleRate : ", spec.sampleRate, " Hz.");
    chooseHrtfTable (spec.sampleRate);

    boxIrTransfer.setSampleRate (spec.sampleRate);
    boxConvolution.reset();
    boxConvolution.prepare (spec);

    directIrTransfer.setSampleRate (spec.sampleRate);
    directConvolution.reset();
    directConvolution.prepare (spec);

    for (auto& filter : highPass)
    {
        filter.coefficients = juce::dsp::IIR::Coefficients<float>::makeHighPass (spec.sampleRate, highPassFrequency);
        filter.reset();
    }

    orvo::logText ("BoxRoomIR::prepare has finished. \n");
    prepared = true;
}

bool BoxRoomIR::setParameters (const IrParameters& request)
{
    if (hasRequest && sameRequest (request, parameters))
        return false;

    parameters = request;
    hasRequest = true;
    return true;
}

void BoxRoomIR::stopRunningThreads()
{
    for (int i = 0; i < numThreads; ++i)
        stopAnnounced (boxCalculators[static_cast<size_t> (i)], workerStopTimeoutMs,
                       orvo::joinPieces ("Thread no ", i, " running"), orvo::joinPieces ("Thread no ", i, " stopped"));

    stopAnnounced (directCalculator, otherStopTimeoutMs, "Thread direct running", "Thread direct stopped");
    stopAnnounced (boxIrTransfer, otherStopTimeoutMs, "Box IR thread running", "Thread box IR stopped");
    stopAnnounced (directIrTransfer, otherStopTimeoutMs, "Thread direct running", "Thread direct IR stopped");
}

void BoxRoomIR::calculate (const IrParameters& request)
{
    if (! prepared || ! setParameters (request))
        return;

    stopRunningThreads();

    for (int i = 0; i < numThreads; ++i)
        boxCalculators[static_cast<size_t> (i)].setParameters (parameters);
    directCalculator.setParameters (parameters);

    const int order = LatticePlan::reflectionOrder (parameters.damping);
    const float diagonal = LatticePlan::roomDiagonal (parameters);
    const int kernelSize = hrtfSize;
    const float kernelRate = hrtfSampleRate;
    const int boxLength = LatticePlan::responseLength (diagonal, order + 1, parameters.sampleRate, kernelSize);

    for (int i = 0; i < numThreads; ++i)
    {
        auto& worker = boxCalculators[static_cast<size_t> (i)];
        const auto xSlice = LatticePlan::slice (i, numThreads, order);
        worker.setIrLength (boxLength);
        worker.setLattice (order, xSlice.start, xSlice.end);
        worker.setHrtf (kernelSize, kernelRate);
        worker.resetProgress();
    }

    directCalculator.setIrLength (LatticePlan::responseLength (diagonal, 2, parameters.sampleRate, kernelSize));
    directCalculator.setLattice (1, 0, 1);
    directCalculator.setHrtf (kernelSize, kernelRate);
    directCalculator.resetProgress();

    for (int i = 0; i < numThreads; ++i)
    {
        orvo::logLine ("Start box thread no ", i);
        calculatorBusy[static_cast<size_t> (i)] = true;
        boxCalculators[static_cast<size_t> (i)].startThread();
    }

    orvo::logLine ("Start direct path thread");
    directBusy = true;
    directCalculator.startThread();

    boxIrTransfer.startThread();
    directIrTransfer.startThread();
}

void BoxRoomIR::process (juce::AudioBuffer<float>& block)
{
    const int numSamples = block.getNumSamples();
    jassert (numSamples <= dryBuffer.getNumSamples());

    boxIrTransfer.loadPendingResponse();
    directIrTransfer.loadPendingResponse();

    for (int channel = 0; channel < 2; ++channel)
        dryBuffer.copyFrom (channel, 0, block, channel, 0, numSamples);

    juce::dsp::AudioBlock<float> wet (block);
    boxConvolution.process (juce::dsp::ProcessContextReplacing<float> (wet));
    block.applyGain (reflectionsGain);

    auto dry = juce::dsp::AudioBlock<float> (dryBuffer).getSubBlock (0, static_cast<size_t> (numSamples));
    directConvolution.process (juce::dsp::ProcessContextReplacing<float> (dry));

    if (! orvo::approximatelyEqual (directGain, 0.0f))
        for (int channel = 0; channel < 2; ++channel)
            block.addFrom (channel, 0, dryBuffer, channel, 0, numSamples, directGain);

    for (size_t channel = 0; channel < highPass.size(); ++channel)
    {
        auto channelBlock = wet.getSingleChannelBlock (channel);
        highPass[channel].process (juce::dsp::ProcessContextReplacing<float> (channelBlock));
        highPass[channel].snapToZero();
    }
}

bool BoxRoomIR::isCalculating() const
{
    return std::any_of (calculatorBusy.begin(), calculatorBusy.begin() + numThreads,
                        [] (const std::atomic<bool>& busy) { return busy.load(); });
}

float BoxRoomIR::getProgress() const
{
    if (! isCalculating() && boxIrTransfer.isDone())
        return 1.0f;

    if (numThreads == 0)
        return 0.0f;

    float sum = 0.0f;
    for (int i = 0; i < numThreads; ++i)
        sum += boxCalculators[static_cast<size_t> (i)].getProgress();
    return sum / static_cast<float> (numThreads);
}

bool BoxRoomIR::isBoxIrLoaded() const { return boxIrTransfer.isDone(); }
