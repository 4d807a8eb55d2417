#include "IrBoxCalculator.h"

#include "ApproximatelyEqual.h"
#include "DiagnosticLog.h"
#include "ImageSource.h"
#include "hrtf/Hrtf.h"

#include <algorithm>
#include <cmath>

namespace
{
// The microphone models' kernel: a unit impulse 10 samples late.
constexpr int neutralImpulseIndex = 10;

/** The table pair of the calculator's HRTF rate; any other rate reads the 44100 Hz pair. */
Hrtf::Responses responseTablesFor (float rate)
{
    for (int i = 1; i < Hrtf::numSampleRates; ++i)
        if (orvo::approximatelyEqual (rate, Hrtf::sampleRates[i]))
            return Hrtf::responsesAt (i);
    return Hrtf::responsesAt (0);
}
} // namespace

int findNearestIndex (const float* values, int count, float x, bool wrap) noexcept
{
    if (wrap)
        while (x < 0.0f)
            x += 360.0f;

    float best = 1e9f;
    int index = 0;

    for (int i = 0; i < count; ++i)
    {
        const float distance = std::abs (values[i] - x);
        if (distance < best)
        {
            best = distance;
            index = i;
        }
    }

    return index;
}

IrBoxCalculator::IrBoxCalculator() : juce::Thread ("calc") {}

IrBoxCalculator::~IrBoxCalculator() = default;

void IrBoxCalculator::setParameters (const IrParameters& request) { parameters = request; }

void IrBoxCalculator::setHrtf (int size, float sampleRate)
{
    hrtfSize = size;
    hrtfSampleRate = sampleRate;
}

void IrBoxCalculator::setIncludeDirect (bool include) { includeDirect = include; }
void IrBoxCalculator::setIrBuffer (juce::AudioBuffer<float>* buffer) { irBuffer = buffer; }
void IrBoxCalculator::setBusyFlag (std::atomic<bool>* flag) { busyFlag = flag; }

void IrBoxCalculator::setLattice (int order, int firstX, int endX)
{
    maxOrder = order;
    xStart = firstX;
    xEnd = endX;
}

void IrBoxCalculator::setIrLength (int length) { irLength = length; }
void IrBoxCalculator::setRandomSeed (juce::int64 seed) { random.setSeed (seed); }
void IrBoxCalculator::resetProgress() { progress = 0.0f; }
float IrBoxCalculator::getProgress() const { return progress; }

void IrBoxCalculator::applyHfDamping (const float* input, float* output, int sampleRate, float hfDamping, int order) const
{
    KernelMath::applyOnePole (input, output, hrtfSize, KernelMath::hfDampingPole (sampleRate, hfDamping, order));
}

void IrBoxCalculator::addKernel (float* destination, const float* kernel, float gain) const
{
    KernelMath::addScaled (destination, kernel, gain, hrtfSize);
}

void IrBoxCalculator::prepareKernels (int maxReflections)
{
    const int count = maxReflections + 1;
    const int sampleRate = static_cast<int> (parameters.sampleRate);

    keptPerReflections.resize (static_cast<size_t> (count));
    for (int n = 0; n < count; ++n)
        keptPerReflections[static_cast<size_t> (n)] = ImageSource::keptAmplitude (1.0f - parameters.damping, n);

    if (parameters.reverbType == ImageSource::binaural)
    {
        const auto responses = responseTablesFor (hrtfSampleRate);
        jassert (hrtfSize <= responses.taps);
        leftResponses = responses.left;
        rightResponses = responses.right;
        responseStride = responses.taps;

        dampingFilters.resize (static_cast<size_t> (count));
        for (int n = 0; n < count; ++n)
            dampingFilters[static_cast<size_t> (n)] =
                KernelMath::makeOnePoleBlock (KernelMath::hfDampingPole (sampleRate, parameters.hfDamping, n));
        return;
    }

    float neutral[maxKernelSize] {};
    neutral[neutralImpulseIndex] = 1.0f;

    dampedKernels.resize (static_cast<size_t> (count * hrtfSize));
    for (int n = 0; n < count; ++n)
        applyHfDamping (neutral, dampedKernels.data() + n * hrtfSize, sampleRate, parameters.hfDamping, n);
}

/** What every image of one lattice row (fixed x and y index) shares: its offset from the
    listener in x and y, and its azimuth with what the microphone models derive from it. */
struct LatticeRow
{
    float dx = 0.0f;
    float dy = 0.0f;
    float theta = 0.0f;
    ImageSource::AzimuthFactors factors;
    int slots[Hrtf::numElevations]; ///< Binaural: azimuth slot per elevation row, -1 until looked up
};

void IrBoxCalculator::run()
{
    busyFlag->store (true);
    irBuffer->setSize (2, irLength, false, false, true);
    irBuffer->clear();

    const int widestX = std::max (std::abs (xStart), std::abs (xEnd - 1));
    prepareKernels (widestX + 2 * std::max (maxOrder - 1, 0));

    float* left = irBuffer->getWritePointer (0);
    float* right = irBuffer->getWritePointer (1);
    const auto& p = parameters;
    LatticeRow row;

    for (int a = xStart; a < xEnd; ++a)
    {
        const float x = ImageSource::coordinate (a, p.sourceX, p.roomSizeX);

        if (threadShouldExit())
            return;

        for (int e = 1 - maxOrder; e <= maxOrder - 1; ++e)
        {
            startRow (row, x, ImageSource::coordinate (e, p.sourceY, p.roomSizeY));

            for (int g = 1 - maxOrder; g <= maxOrder - 1; ++g)
                if (a != 0 || e != 0 || g != 0 || includeDirect)
                    renderImage (std::abs (a) + std::abs (e) + std::abs (g), row,
                                 ImageSource::coordinate (g, p.sourceZ, p.roomSizeZ), left, right);
        }

        progress = static_cast<float> (a - xStart) / static_cast<float> (xEnd - xStart);
    }

    busyFlag->store (false);
    orvo::logLine ("Done");
}

void IrBoxCalculator::startRow (LatticeRow& row, float x, float y) const
{
    const auto& p = parameters;
    row.dx = x - p.listenerX;
    row.dy = y - p.listenerY;
    row.theta = ImageSource::azimuth (row.dx, row.dy, p.listenerOrientation);
    row.factors = ImageSource::azimuthFactors (p.reverbType, row.theta, p.stereoWidth);
    std::fill (std::begin (row.slots), std::end (row.slots), -1);
}

void IrBoxCalculator::renderImage (int reflections, LatticeRow& row, float z, float* left, float* right)
{
    const auto& p = parameters;
    const float dx = row.dx;
    const float dy = row.dy;
    const float dz = z - p.listenerZ;
    const float distance = std::sqrt (dx * dx + dy * dy + dz * dz);

    const int delay = ImageSource::delaySamples (distance, random.nextFloat(), p.sampleRate);
    const float k = ImageSource::overDistance (keptPerReflections[static_cast<size_t> (reflections)], distance);
    const float phi = ImageSource::elevation (dx, dy, dz);

    // The response length leaves room for every delay plus one kernel; this only guards memory.
    if (delay < 0 || delay + hrtfSize > irLength)
    {
        jassertfalse;
        return;
    }

    const auto gains = ImageSource::microphoneGains (p.reverbType, row.factors, k, phi, p.stereoWidth);

    if (p.reverbType == ImageSource::binaural)
    {
        const int elevationRow = findNearestIndex (Hrtf::elevations, Hrtf::numElevations, phi, false);
        int& slot = row.slots[elevationRow];
        if (slot < 0)
            slot = findNearestIndex (Hrtf::azimuths[elevationRow], Hrtf::numAzimuthSlots, row.theta, true);
        const int offset = (elevationRow * Hrtf::numAzimuthSlots + slot) * responseStride;

        KernelMath::lowPassAndAddPair (dampingFilters[static_cast<size_t> (reflections)], leftResponses + offset,
                                       rightResponses + offset, hrtfSize, gains.left, left + delay, right + delay);
        return;
    }

    if (p.reverbType < ImageSource::xy || p.reverbType > ImageSource::msOmni)
        return;

    // The damped neutral kernel is zero before its impulse.
    const float* kernel = dampedKernels.data() + reflections * hrtfSize + neutralImpulseIndex;
    const int length = hrtfSize - neutralImpulseIndex;
    KernelMath::addScaled (left + delay + neutralImpulseIndex, kernel, gains.left, length);
    KernelMath::addScaled (right + delay + neutralImpulseIndex, kernel, gains.right, length);
}
