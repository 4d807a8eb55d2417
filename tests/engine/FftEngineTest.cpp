#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <cmath>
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
} // namespace
