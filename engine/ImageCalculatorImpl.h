/*
 * Walks a slice of the image-source lattice and adds each image's kernel to the response buffers.
 * The setters store what a run will use; both flags and every buffer must be set before the thread
 * starts, since run dereferences them unchecked. run sizes and silences the buffers, then
 * renderSlice tabulates the amplitudes, prepares the encoder and goes through x, y and height. For
 * each image, renderImage turns the distance into a delay and a gain and hands them to the
 * encoder.
 */
#pragma once

// The calculator's definitions, included only where a variant's calculator is instantiated.

#include "DiagnosticLog.h"
#include "ImageCalculator.h"
#include "ImageSource.h"
#include "KernelMath.h"

#include <algorithm>
#include <cmath>

template <typename Variant>
ImageCalculator<Variant>::ImageCalculator() : juce::Thread ("calc")
{
}

template <typename Variant>
ImageCalculator<Variant>::~ImageCalculator() = default;

template <typename Variant>
void ImageCalculator<Variant>::setParameters (const Request& request)
{
    parameters = request;
}

template <typename Variant>
void ImageCalculator<Variant>::setKernel (const Kernel& settings)
{
    kernel = settings;
}

template <typename Variant>
void ImageCalculator<Variant>::setIncludeDirect (bool include)
{
    includeDirect = include;
}

template <typename Variant>
void ImageCalculator<Variant>::setBusyFlag (std::atomic<bool>* flag)
{
    busyFlag = flag;
}

template <typename Variant>
void ImageCalculator<Variant>::setFinishedFlag (std::atomic<bool>* flag)
{
    finishedFlag = flag;
}

template <typename Variant>
void ImageCalculator<Variant>::setLattice (int order, int firstX, int endX)
{
    // The x range is half-open, while order bounds the other axes symmetrically: order 3 gives y
    // indices -2 to 2, and order 1 just 0.
    maxOrder = order;
    xStart = firstX;
    xEnd = endX;
}

template <typename Variant>
void ImageCalculator<Variant>::setIrLength (int length)
{
    irLength = length;
}

template <typename Variant>
void ImageCalculator<Variant>::setRandomSeed (juce::int64 seed)
{
    random.setSeed (seed);
}

template <typename Variant>
void ImageCalculator<Variant>::setImageHook (std::function<void()> hook)
{
    imageHook = std::move (hook);
}

template <typename Variant>
void ImageCalculator<Variant>::resetProgress()
{
    progress = 0.0f;
}

template <typename Variant>
float ImageCalculator<Variant>::getProgress() const
{
    return progress;
}

template <typename Variant>
void ImageCalculator<Variant>::applyHfDamping (const float* input, float* output, int sampleRate, float hfDamping, int order) const
{
    KernelMath::applyOnePole (input, output, Encoder::kernelSize (kernel), KernelMath::hfDampingPole (sampleRate, hfDamping, order));
}

template <typename Variant>
void ImageCalculator<Variant>::addKernel (float* destination, const float* source, float gain) const
{
    KernelMath::addScaled (destination, source, gain, Encoder::kernelSize (kernel));
}

template <typename Variant>
void ImageCalculator<Variant>::run()
{
    busyFlag->store (true);
    finishedFlag->store (false);

    for (auto* buffer : irBuffers)
    {
        // Neither keeps the old samples nor zeroes extra space, and reuses the allocation when it
        // is large enough, so the clear below is what removes an earlier run's response.
        buffer->setSize (2, irLength, false, false, true);
        buffer->clear();
    }

    // A calculator that lowers its flag on a stop ends at once, its buffers silent, when the
    // stop was pending before it began; it still says Done.
    if constexpr (Variant::lowersBusyOnStop)
    {
        if (threadShouldExit())
        {
            busyFlag->store (false);
            orvo::logLine ("Done");
            return;
        }
    }

    if (! renderSlice())
    {
        // Stopped mid-slice, without Done; the 3D calculators leave their flag raised.
        if constexpr (Variant::lowersBusyOnStop)
            busyFlag->store (false);
        return;
    }

    // Raised before the busy flag falls, so whoever sees busy lowered after a full run also finds
    // finished raised.
    finishedFlag->store (true);
    busyFlag->store (false);
    orvo::logLine ("Done");
}

template <typename Variant>
bool ImageCalculator<Variant>::renderSlice()
{
    const auto room = geometryOf (parameters);
    const int heightOrder = Variant::planar ? 1 : maxOrder;

    // Every image's reflection count is at most the widest x index plus the widest y and z.
    const int widestX = std::max (std::abs (xStart), std::abs (xEnd - 1));
    // With x from -3 to 3 and order 4 this is 3 + 2 x 3 = 9, or 3 + 3 = 6 when planar; the table
    // below has one entry more, for zero reflections.
    const int maxReflections = widestX + (Variant::planar ? 1 : 2) * std::max (maxOrder - 1, 0);

    keptPerReflections.resize (static_cast<size_t> (maxReflections + 1));
    for (int n = 0; n <= maxReflections; ++n)
        keptPerReflections[static_cast<size_t> (n)] = ImageSource::keptAmplitude (1.0f - parameters.damping, n);
    encoder.prepare (parameters, kernel, maxReflections);

    float* channels[static_cast<size_t> (2 * numPairs)];
    // Pair p has its channels at 2p and 2p + 1. The pointers are taken after run has sized the
    // buffers, as resizing can move the samples.
    for (size_t pair = 0; pair < irBuffers.size(); ++pair)
        for (int channel = 0; channel < 2; ++channel)
            channels[2 * pair + static_cast<size_t> (channel)] = irBuffers[pair]->getWritePointer (channel);

    typename Encoder::Row row;

    for (int a = xStart; a < xEnd; ++a)
    {
        const float x = ImageSource::coordinate (a, room.sourceX, room.sizeX);
        row.dx = x - room.listenerX;

        for (int e = 1 - maxOrder; e <= maxOrder - 1; ++e)
        {
            if (threadShouldExit())
                return false;

            row.dy = ImageSource::coordinate (e, room.sourceY, room.sizeY) - room.listenerY;
            row.horizontal = std::sqrt (row.dx * row.dx + row.dy * row.dy);
            // The row's offsets and horizontal distance must be set by now; every height in the
            // row shares them.
            encoder.startRow (row);

            for (int g = 1 - heightOrder; g <= heightOrder - 1; ++g)
                if (a != 0 || e != 0 || g != 0 || includeDirect)
                    renderImage (std::abs (a) + std::abs (e) + std::abs (g), row,
                                 ImageSource::coordinate (g, room.sourceZ, room.sizeZ) - room.listenerZ, channels);
        }

        // The finished column is counted from 0, so a slice of four columns ends at 0.75, not 1;
        // completion is told by the finished flag.
        progress = static_cast<float> (a - xStart) / static_cast<float> (xEnd - xStart);
    }

    return true;
}

template <typename Variant>
void ImageCalculator<Variant>::renderImage (int reflections, typename Encoder::Row& row, float dz, float* const* channels)
{
    const float distance = std::sqrt (row.dx * row.dx + row.dy * row.dy + dz * dz);
    // One random number is drawn per image, before the bounds check, so dropped images do not
    // shift the sequence. run does not reseed: repeating a result needs setRandomSeed before each
    // start.
    const int delay = ImageSource::delaySamples (distance, random.nextFloat(), parameters.sampleRate,
                                                 Encoder::delaySpreadSeconds (parameters));
    const float k = ImageSource::overDistance (keptPerReflections[static_cast<size_t> (reflections)], distance);

    // The response length leaves room for every delay plus one kernel; this only guards memory.
    if (delay < 0 || delay + Encoder::kernelSize (kernel) > irLength)
    {
        jassertfalse;
        return;
    }

    // An image at the listener's own position has no direction to encode, so the centred call
    // takes neither row nor height.
    if (ImageSource::isCoincident (distance))
        encoder.addCentredImage (reflections, k, delay, channels);
    else
        encoder.addImage (reflections, row, dz, k, delay, channels);

    if (imageHook)
        imageHook();
}
