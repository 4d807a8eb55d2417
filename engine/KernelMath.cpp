/*
 * Low-passes responses and adds them, scaled, into destination buffers. A pole from hfDampingPole
 * goes either to applyOnePole, which filters sample by sample, or through makeOnePoleBlock into
 * the weights that lowPassAndAddPair applies eight samples at a time. A macro wraps each loop body
 * in a baseline and an AVX2 function and gathers them in a table; static initialisation picks one
 * table, and the public functions forward through it.
 */
#include "KernelVariants.h"

#include <cmath>
#include <cstring>

// The hot loops are written once, inlined into each instruction set's variant below.
#define ORVO_LOOP inline __attribute__ ((always_inline))

namespace KernelMath
{
namespace
{
using Vec8 = float __attribute__ ((vector_size (32)));

// By reference: passing eight-float vectors by value would tie the baseline build to an ABI
// that only AVX builds have.
ORVO_LOOP void load8 (Vec8& v, const float* source) noexcept
{
    // A byte copy works at any float address, whereas dereferencing a Vec8 pointer would require
    // 32-byte alignment.
    std::memcpy (&v, source, sizeof (v));
}

ORVO_LOOP void addScaled8 (float* destination, const Vec8& v, float gain) noexcept
{
    Vec8 sum;
    load8 (sum, destination);
    sum += gain * v;
    std::memcpy (destination, &sum, sizeof (sum));
}
} // namespace

float hfDampingPole (int sampleRate, float hfDamping, int order) noexcept
{
    // The factor is 2 pi times 20000. At order 0 and 48000 samples per second the exponent is
    // about -2.618, so the pole is about 0.073; with a positive hfDamping, higher orders push the
    // pole towards 1 and the sound gets duller.
    const float cutOffTimesTwoPi = 125663.7f * std::exp (-hfDamping * static_cast<float> (order));
    return std::exp (-cutOffTimesTwoPi / static_cast<float> (sampleRate));
}

void applyOnePole (const float* input, float* output, int size, float pole) noexcept
{
    // Feed and pole add up to 1, so a constant input settles at its own level whatever the pole.
    const float feed = 1.0f - pole;
    // Each call starts from silence, so a response has to be filtered in one call. Input and
    // output may be the same array, since each sample is read before its place is written.
    float previous = 0.0f;

    for (int i = 0; i < size; ++i)
    {
        previous = pole * previous + feed * input[i];
        output[i] = previous;
    }
}

namespace
{
ORVO_LOOP void addScaledLoop (float* __restrict destination, const float* __restrict source, float gain, int size) noexcept
{
    // The restrict qualifiers promise that the two arrays don't overlap, which lets the compiler
    // vectorise without checking.
    for (int j = 0; j < size; ++j)
        destination[j] += gain * source[j];
}

ORVO_LOOP void addScaledToFourLoop (const float* __restrict source, int size, float* const (&destinations)[4],
                                    const float (&gains)[4]) noexcept
{
    // Local restrict copies make the same promise for all four destinations: they must be distinct
    // from each other and from the source.
    float* __restrict first = destinations[0];
    float* __restrict second = destinations[1];
    float* __restrict third = destinations[2];
    float* __restrict fourth = destinations[3];

    for (int j = 0; j < size; ++j)
    {
        const float sample = source[j];
        first[j] += gains[0] * sample;
        second[j] += gains[1] * sample;
        third[j] += gains[2] * sample;
        fourth[j] += gains[3] * sample;
    }
}

ORVO_LOOP void lowPassAndAddPairLoop (const OnePoleBlock& filter, const float* leftInput, const float* rightInput, int size,
                                      float gain, float* leftDestination, float* rightDestination) noexcept
{
    Vec8 columns[8];
    for (int j = 0; j < 8; ++j)
        load8 (columns[j], filter.columns[j]);
    Vec8 carry;
    load8 (carry, filter.carry);

    float lastLeft = 0.0f, lastRight = 0.0f;
    int i = 0;

    // With size 20, blocks start at 0 and 8, and samples 16 to 19 are left to the loop below.
    for (; i + 8 <= size; i += 8)
    {
        Vec8 left {}, right {};
        for (int j = 0; j < 8; ++j)
        {
            // One input is spread over all eight lanes at once; its weights are zero in lanes
            // before j, so no output depends on a later input.
            left += leftInput[i + j] * columns[j];
            right += rightInput[i + j] * columns[j];
        }

        // Adds the decaying remainder of the previous block, so it must run before lastLeft and
        // lastRight are replaced.
        left += lastLeft * carry;
        right += lastRight * carry;
        // The last lane is the filter's state for the next block. It is kept without the gain,
        // which is applied only when adding to the destination.
        lastLeft = left[7];
        lastRight = right[7];

        addScaled8 (leftDestination + i, left, gain);
        addScaled8 (rightDestination + i, right, gain);
    }

    // The remaining samples, fewer than eight, continue the plain recurrence from the state the
    // blocks left.
    const float feed = 1.0f - filter.pole;
    for (; i < size; ++i)
    {
        lastLeft = filter.pole * lastLeft + feed * leftInput[i];
        lastRight = filter.pole * lastRight + feed * rightInput[i];
        leftDestination[i] += gain * lastLeft;
        rightDestination[i] += gain * lastRight;
    }
}

// The always-inline bodies are compiled for the target of the function that encloses them, so the
// attribute here decides the instruction set. The table's entries must follow the member order of
// HotLoops.
#define ORVO_LOOP_VARIANT(name, attributes)                                                                                    \
    attributes void name##AddScaled (float* destination, const float* source, float gain, int size) noexcept                \
    {                                                                                                                        \
        addScaledLoop (destination, source, gain, size);                                                                     \
    }                                                                                                                        \
    attributes void name##AddScaledToFour (const float* source, int size, float* const (&destinations)[4],                  \
                                           const float (&gains)[4]) noexcept                                                 \
    {                                                                                                                        \
        addScaledToFourLoop (source, size, destinations, gains);                                                             \
    }                                                                                                                        \
    attributes void name##LowPassAndAddPair (const OnePoleBlock& filter, const float* leftInput, const float* rightInput,    \
                                             int size, float gain, float* leftDestination, float* rightDestination) noexcept \
    {                                                                                                                        \
        lowPassAndAddPairLoop (filter, leftInput, rightInput, size, gain, leftDestination, rightDestination);                \
    }                                                                                                                        \
    const HotLoops name##Variant { name##AddScaled, name##AddScaledToFour, name##LowPassAndAddPair };

// The empty argument leaves the baseline functions on the file's own compiler settings.
ORVO_LOOP_VARIANT (baseline, )
ORVO_LOOP_VARIANT (avx2, __attribute__ ((target ("avx2"))))

bool processorHasAvx2() noexcept
{
    // Also runs from static initialisation, possibly before the run-time library has asked.
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

// These two stay in this order: objects in one file are initialised from top to bottom, and the
// choice below reads this pointer.
const HotLoops* const availableAvx2Variant = processorHasAvx2() ? &avx2Variant : nullptr;
const HotLoops& loopsInUse = availableAvx2Variant != nullptr ? *availableAvx2Variant : baselineVariant;
} // namespace

const HotLoops& baselineLoops() noexcept { return baselineVariant; }
const HotLoops* avx2Loops() noexcept { return availableAvx2Variant; }
const HotLoops& chosenLoops() noexcept { return loopsInUse; }

void addScaled (float* destination, const float* source, float gain, int size) noexcept
{
    loopsInUse.addScaled (destination, source, gain, size);
}

void addScaledToFour (const float* source, int size, float* const (&destinations)[4], const float (&gains)[4]) noexcept
{
    loopsInUse.addScaledToFour (source, size, destinations, gains);
}

void lowPassAndAddPair (const OnePoleBlock& filter, const float* leftInput, const float* rightInput, int size, float gain,
                        float* leftDestination, float* rightDestination) noexcept
{
    loopsInUse.lowPassAndAddPair (filter, leftInput, rightInput, size, gain, leftDestination, rightDestination);
}

// Unrolls the recurrence over eight samples: output k is the previous output times pole^(k+1),
// plus each input j up to k times feed times pole^(k-j).
OnePoleBlock makeOnePoleBlock (float pole) noexcept
{
    OnePoleBlock block;
    block.pole = pole;

    // Nine powers, because the last carry weight needs pole^8.
    float powers[9];
    powers[0] = 1.0f;
    for (int i = 1; i < 9; ++i)
        powers[i] = powers[i - 1] * pole;

    const float feed = 1.0f - pole;
    // Starting k at j leaves the earlier entries at their initial zero. With a pole of 0.5, column
    // 0 is 0.5, 0.25, 0.125 and so on, and column 1 is the same shifted by one place.
    for (int j = 0; j < 8; ++j)
        for (int k = j; k < 8; ++k)
            block.columns[j][k] = feed * powers[k - j];

    // Even the first output is one step past the previous block's last, hence k + 1.
    for (int k = 0; k < 8; ++k)
        block.carry[k] = powers[k + 1];

    return block;
}
} // namespace KernelMath
