#pragma once

#include "engine/KernelMath.h"

/** The renderers' hot loops (KernelMath's scaled additions and paired low-pass), compiled once
    for every x86-64 processor and once more for AVX2. The processor is asked once, when the
    library is loaded, and KernelMath's functions call the chosen variant from then on. (GCC's
    target_clones chooses through ifunc, which only ELF has: Windows DLLs need this.) */
namespace KernelMath
{
struct HotLoops
{
    void (*addScaled) (float* destination, const float* source, float gain, int size) noexcept;
    void (*addScaledToFour) (const float* source, int size, float* const (&destinations)[4], const float (&gains)[4]) noexcept;
    void (*lowPassAndAddPair) (const OnePoleBlock& filter, const float* leftInput, const float* rightInput, int size, float gain,
                               float* leftDestination, float* rightDestination) noexcept;
};

/** For any x86-64 processor. */
const HotLoops& baselineLoops() noexcept;

/** The AVX2 variant, or nullptr when this processor lacks AVX2. */
const HotLoops* avx2Loops() noexcept;

/** The variant in use: AVX2 where the processor has it. */
const HotLoops& chosenLoops() noexcept;
} // namespace KernelMath
