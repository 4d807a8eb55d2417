#include "KernelMath.h"

#include <cmath>
#include <cstring>

// The hot loops get an AVX2 variant beside the baseline one, chosen when the library loads.
#if defined(__x86_64__) && defined(__GNUC__) && ! defined(__SANITIZE_THREAD__) && ! defined(__SANITIZE_ADDRESS__)
 #define ORVO_MULTIVERSION __attribute__ ((target_clones ("avx2", "default")))
#else
 #define ORVO_MULTIVERSION
#endif

namespace KernelMath
{
namespace
{
using Vec8 = float __attribute__ ((vector_size (32)));

// By reference: passing eight-float vectors by value would tie the baseline build to an ABI
// that only AVX builds have.
void load8 (Vec8& v, const float* source) noexcept
{
    std::memcpy (&v, source, sizeof (v));
}

void addScaled8 (float* destination, const Vec8& v, float gain) noexcept
{
    Vec8 sum;
    load8 (sum, destination);
    sum += gain * v;
    std::memcpy (destination, &sum, sizeof (sum));
}
} // namespace

float hfDampingPole (int sampleRate, float hfDamping, int order) noexcept
{
    const float cutOffTimesTwoPi = 125663.7f * std::exp (-hfDamping * static_cast<float> (order));
    return std::exp (-cutOffTimesTwoPi / static_cast<float> (sampleRate));
}

void applyOnePole (const float* input, float* output, int size, float pole) noexcept
{
    const float feed = 1.0f - pole;
    float previous = 0.0f;

    for (int i = 0; i < size; ++i)
    {
        previous = pole * previous + feed * input[i];
        output[i] = previous;
    }
}

ORVO_MULTIVERSION void addScaled (float* __restrict destination, const float* __restrict source, float gain, int size) noexcept
{
    for (int j = 0; j < size; ++j)
        destination[j] += gain * source[j];
}

ORVO_MULTIVERSION void addScaledToFour (const float* __restrict source, int size, float* const (&destinations)[4],
                                        const float (&gains)[4]) noexcept
{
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

OnePoleBlock makeOnePoleBlock (float pole) noexcept
{
    OnePoleBlock block;
    block.pole = pole;

    float powers[9];
    powers[0] = 1.0f;
    for (int i = 1; i < 9; ++i)
        powers[i] = powers[i - 1] * pole;

    const float feed = 1.0f - pole;
    for (int j = 0; j < 8; ++j)
        for (int k = j; k < 8; ++k)
            block.columns[j][k] = feed * powers[k - j];

    for (int k = 0; k < 8; ++k)
        block.carry[k] = powers[k + 1];

    return block;
}

ORVO_MULTIVERSION void lowPassAndAddPair (const OnePoleBlock& filter, const float* leftInput, const float* rightInput, int size,
                                          float gain, float* leftDestination, float* rightDestination) noexcept
{
    Vec8 columns[8];
    for (int j = 0; j < 8; ++j)
        load8 (columns[j], filter.columns[j]);
    Vec8 carry;
    load8 (carry, filter.carry);

    float lastLeft = 0.0f, lastRight = 0.0f;
    int i = 0;

    for (; i + 8 <= size; i += 8)
    {
        Vec8 left {}, right {};
        for (int j = 0; j < 8; ++j)
        {
            left += leftInput[i + j] * columns[j];
            right += rightInput[i + j] * columns[j];
        }

        left += lastLeft * carry;
        right += lastRight * carry;
        lastLeft = left[7];
        lastRight = right[7];

        addScaled8 (leftDestination + i, left, gain);
        addScaled8 (rightDestination + i, right, gain);
    }

    const float feed = 1.0f - filter.pole;
    for (; i < size; ++i)
    {
        lastLeft = filter.pole * lastLeft + feed * leftInput[i];
        lastRight = filter.pole * lastRight + feed * rightInput[i];
        leftDestination[i] += gain * lastLeft;
        rightDestination[i] += gain * lastRight;
    }
}
} // namespace KernelMath
