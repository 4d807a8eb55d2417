#pragma once

/** The kernel arithmetic of the renderers: high-frequency damping and scaled additions. */
namespace KernelMath
{
/** Pole of the one-pole low-pass whose cut-off, 20 kHz x exp(-hfDamping x order), falls with
    the reflection count. */
float hfDampingPole (int sampleRate, float hfDamping, int order) noexcept;

/** output = one-pole low-pass of input with the given pole, over `size` samples. */
void applyOnePole (const float* input, float* output, int size, float pole) noexcept;

/** destination[j] += gain x source[j] for j below size. */
void addScaled (float* destination, const float* source, float gain, int size) noexcept;

/** destinations[c][j] += gains[c] x source[j] for the four channels c and j below size. */
void addScaledToFour (const float* source, int size, float* const (&destinations)[4], const float (&gains)[4]) noexcept;

/** The one-pole low-pass of one pole, arranged to run eight samples at a time: within a block
    every output is a weighted sum of the block's inputs plus the previous block's last output. */
struct OnePoleBlock
{
    float pole = 0.0f;
    float columns[8][8] {}; ///< columns[j][k]: weight of input j of a block in its output k
    float carry[8] {};      ///< weight of the previous block's last output in output k
};

OnePoleBlock makeOnePoleBlock (float pole) noexcept;

/** Low-passes a left and a right response of `size` samples with `filter` and adds them,
    times gain, into the two destinations. */
void lowPassAndAddPair (const OnePoleBlock& filter, const float* leftInput, const float* rightInput, int size,
                        float gain, float* leftDestination, float* rightDestination) noexcept;
} // namespace KernelMath
