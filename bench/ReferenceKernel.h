#pragma once

#include "engine/IrParameters.h"

#include <vector>

/** The machine's yardstick for the renderers: the lattice and the slicing of a request, as the
    engine's workers cover them, each image adding one fixed kernel into two channels at the
    delay of its distance. It leaves out all per-image directional and damping work. */
class ReferenceKernel
{
public:
    static constexpr int kernelSize = 279;

    ReferenceKernel (const IrParameters& request, int numWorkers);

    /** Renders every slice on its own thread and returns when all are done. */
    void render();

    int getNumWorkers() const { return numWorkers; }

private:
    void renderSlice (int worker);

    IrParameters request;
    int order = 0;
    int numWorkers = 0;
    int length = 0;
    std::vector<std::vector<float>> buffers; ///< per worker: left then right, `length` each
    float kernel[kernelSize] {};
};
