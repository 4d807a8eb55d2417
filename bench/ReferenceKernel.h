#pragma once

#include "engine/IrParameters.h"

#include <vector>

/** The machine's yardstick for the renderers: the lattice and the slicing of a request, as the
    engine's workers cover them, each image adding one fixed kernel into every channel at the
    delay of its distance. It leaves out all per-image directional and damping work. */
class ReferenceKernel
{
public:
    static constexpr int maxKernelSize = 279;

    /** Two channels of 279 taps, as the microphone models render at 96 kHz, or four channels
        of 128 taps, as the Ambisonic encoder renders at every rate. */
    ReferenceKernel (const IrParameters& request, int numWorkers, int numChannels = 2, int kernelSize = maxKernelSize);

    /** Renders every slice on its own thread and returns when all are done. */
    void render();

    int getNumWorkers() const { return numWorkers; }

private:
    void renderSlice (int worker);

    IrParameters request;
    int order = 0;
    int numWorkers = 0;
    int numChannels = 2;
    int kernelSize = maxKernelSize;
    int length = 0;
    std::vector<std::vector<float>> buffers; ///< per worker: each channel in turn, `length` each
    float kernel[maxKernelSize] {};
};
