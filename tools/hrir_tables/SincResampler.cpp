#include "SincResampler.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace
{
// Long and steep enough to keep every response's DC gain within 0.3 percent across rates
// and to leave no images above the measured band at the up-sampled rates.
constexpr int halfWidth = 32;
constexpr double kaiserBeta = 12.0;

// The kernel at distance numerator / denominator input samples. Exact fractions keep it
// exactly 1 at 0 and exactly 0 at the other whole samples.
double kernel (std::int64_t numerator, std::int64_t denominator)
{
    if (numerator == 0)
        return 1.0;
    if (numerator % denominator == 0)
        return 0.0;

    const double t = static_cast<double> (numerator) / static_cast<double> (denominator);
    const double x = t / halfWidth;
    if (std::abs (x) >= 1.0)
        return 0.0;

    const double sinc = std::sin (M_PI * t) / (M_PI * t);
    const double kaiser = std::cyl_bessel_i (0.0, kaiserBeta * std::sqrt (1.0 - x * x)) / std::cyl_bessel_i (0.0, kaiserBeta);
    return sinc * kaiser;
}
} // namespace

SincResampler::SincResampler (int inputRate, int inputTapCount, int outputRate, int outputTapCount)
    : inputTaps (inputTapCount),
      outputTaps (outputTapCount),
      scale (static_cast<double> (inputRate) / outputRate),
      weights (static_cast<size_t> (inputTapCount) * static_cast<size_t> (outputTapCount))
{
    for (int n = 0; n < outputTaps; ++n)
        for (int k = 0; k < inputTaps; ++k)
        {
            // Distance from input tap k to t, in input samples: (n * inputRate - k * outputRate) / outputRate.
            const auto numerator = std::int64_t { n } * inputRate - std::int64_t { k } * outputRate;
            weights[static_cast<size_t> (n * inputTaps + k)] = kernel (numerator, outputRate);
        }
}

std::vector<float> SincResampler::operator() (const std::vector<float>& input) const
{
    if (static_cast<int> (input.size()) != inputTaps)
        throw std::invalid_argument ("response of the wrong length");

    std::vector<float> output (static_cast<size_t> (outputTaps));
    for (int n = 0; n < outputTaps; ++n)
    {
        double sum = 0;
        for (int k = 0; k < inputTaps; ++k)
            sum += input[static_cast<size_t> (k)] * weights[static_cast<size_t> (n * inputTaps + k)];
        output[static_cast<size_t> (n)] = static_cast<float> (scale * sum);
    }
    return output;
}
