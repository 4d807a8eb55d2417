#include "ResponseResampler.h"

#include <cmath>
#include <vector>

namespace
{
/** Zero crossings of the sinc on each side, and the window's shape: images stay below about
    -80 dB, more than the quietest part of a reverb needs. */
constexpr int halfWidth = 16;
constexpr double kaiserBeta = 8.0;
constexpr int phasesPerCrossing = 512;

double besselI0 (double x)
{
    double sum = 1.0, term = 1.0;
    for (int k = 1; k < 50 && term > 1e-12 * sum; ++k)
    {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

/** The windowed sinc at distances 0 to halfWidth zero crossings, finely tabulated. */
std::vector<float> kernelTable()
{
    std::vector<float> table (static_cast<size_t> (halfWidth * phasesPerCrossing + 2), 0.0f);
    for (int i = 0; i <= halfWidth * phasesPerCrossing; ++i)
    {
        const double u = static_cast<double> (i) / phasesPerCrossing;
        const double sinc = i == 0 ? 1.0 : std::sin (juce::MathConstants<double>::pi * u) / (juce::MathConstants<double>::pi * u);
        const double x = u / halfWidth;
        table[static_cast<size_t> (i)] = static_cast<float> (sinc * besselI0 (kaiserBeta * std::sqrt (std::max (0.0, 1.0 - x * x)))
                                                             / besselI0 (kaiserBeta));
    }
    return table;
}
} // namespace

juce::AudioBuffer<float> resampleResponse (const juce::AudioBuffer<float>& response, double fromRate, double toRate)
{
    static const auto table = kernelTable();
    const int channels = response.getNumChannels();
    const int inputLength = response.getNumSamples();
    const double step = fromRate / toRate;                 // input samples per output sample
    const double cutoff = std::min (1.0, toRate / fromRate); // of the input's Nyquist frequency
    const double reach = halfWidth / cutoff;               // input samples on each side
    const int outputLength = std::max (1, juce::roundToInt (inputLength / step));

    // Each output sample's weights serve every channel. The scale keeps a response's sum.
    juce::AudioBuffer<float> output (channels, outputLength);
    output.clear();
    std::vector<float> weights;
    for (int n = 0; n < outputLength; ++n)
    {
        const double t = n * step;
        const int first = std::max (0, static_cast<int> (std::ceil (t - reach)));
        const int last = std::min (inputLength - 1, static_cast<int> (std::floor (t + reach)));
        if (first > last)
            continue;
        weights.resize (static_cast<size_t> (last - first + 1));
        for (int k = first; k <= last; ++k)
        {
            const double position = std::abs (t - k) * cutoff * phasesPerCrossing;
            const auto index = static_cast<size_t> (position);
            const auto fraction = static_cast<float> (position - static_cast<double> (index));
            const float value = index + 1 < table.size() ? table[index] + fraction * (table[index + 1] - table[index]) : 0.0f;
            weights[static_cast<size_t> (k - first)] = static_cast<float> (cutoff * step) * value;
        }
        for (int channel = 0; channel < channels; ++channel)
        {
            const float* in = response.getReadPointer (channel, first);
            float sum = 0.0f;
            for (size_t j = 0; j < weights.size(); ++j)
                sum += weights[j] * in[j];
            output.setSample (channel, n, sum);
        }
    }
    return output;
}
