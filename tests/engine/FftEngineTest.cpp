#include <juce_dsp/juce_dsp.h>

#include "CaseName.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <complex>
#include <vector>

namespace
{
std::atomic<int> fftwForwardTransforms { 0 };
}

// JUCE reaches FFTW through the symbols linked at build time: this definition comes first,
// counts the call and hands it on to FFTW's own. JUCE's run-time search for FFTW would look
// its entry points up in the library and pass by here.
extern "C" void fftwf_execute_dft_r2c (void* plan, float* input, void* output)
{
    using Execute = void (*) (void*, float*, void*);
    static const auto fftw = reinterpret_cast<Execute> (dlsym (RTLD_NEXT, "fftwf_execute_dft_r2c"));
    ++fftwForwardTransforms;
    fftw (plan, input, output);
}

namespace
{
TEST (FftEngine, JucesFftRunsOnFftwLinkedAtBuildTime)
{
    constexpr int order = 10, size = 1 << order;
    juce::dsp::FFT fft (order);

    // A unit impulse at sample 1: every bin k holds exp (-2 pi i k / size).
    std::vector<float> data (2 * size, 0.0f);
    data[1] = 1.0f;
    const int before = fftwForwardTransforms;
    fft.performRealOnlyForwardTransform (data.data(), true);

    EXPECT_EQ (fftwForwardTransforms - before, 1);
    for (const int k : { 0, 1, 100, size / 2 })
    {
        const double angle = -2.0 * juce::MathConstants<double>::pi * k / size;
        EXPECT_NEAR (data[static_cast<size_t> (2 * k)], std::cos (angle), 1e-6) << k;
        EXPECT_NEAR (data[static_cast<size_t> (2 * k + 1)], std::sin (angle), 1e-6) << k;
    }
}

class FftRoundTrip : public ::testing::TestWithParam<int> {};

TEST_P (FftRoundTrip, InPlaceTransformsInvertEachOther)
{
    const int order = GetParam();
    const auto size = static_cast<size_t> (1) << order;
    juce::dsp::FFT fft (order);
    juce::Random random (5);

    std::vector<float> signal (size);
    for (auto& sample : signal)
        sample = random.nextFloat() - 0.5f;
    std::vector<float> data (signal);
    data.resize (2 * size);
    fft.performRealOnlyForwardTransform (data.data());
    fft.performRealOnlyInverseTransform (data.data());
    for (size_t i = 0; i < size; ++i)
        ASSERT_NEAR (data[i], signal[i], 1e-5f) << i;

    std::vector<std::complex<float>> complex (size), spectrum (size);
    for (auto& value : complex)
        value = { random.nextFloat() - 0.5f, random.nextFloat() - 0.5f };
    fft.perform (complex.data(), spectrum.data(), false);
    auto inPlace = complex;
    fft.perform (inPlace.data(), inPlace.data(), false);
    for (size_t i = 0; i < size; ++i)
        ASSERT_EQ (inPlace[i], spectrum[i]) << i;
    fft.perform (inPlace.data(), inPlace.data(), true);
    for (size_t i = 0; i < size; ++i)
        ASSERT_NEAR (std::abs (inPlace[i] - complex[i]), 0.0f, 1e-5f) << i;
}

INSTANTIATE_TEST_SUITE_P (Orders, FftRoundTrip, ::testing::Values (2, 6, 7, 8, 10, 14, 17, 20), CaseName());
} // namespace
