#include "CaseName.h"
#include "RealtimeProbe.h"

#include <juce_dsp/juce_dsp.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
class RealFftTransforms : public ::testing::TestWithParam<int> {};

TEST_P (RealFftTransforms, NeitherAllocateNorLock)
{
    // The convolutions run these, in place, on the audio thread in every block.
    const int order = GetParam();
    juce::dsp::FFT fft (order);
    std::vector<float> data (static_cast<size_t> (2) << order, 0.5f);

    RealtimeCounts counts;
    {
        RealtimeProbe probe;
        fft.performRealOnlyForwardTransform (data.data());
        fft.performRealOnlyInverseTransform (data.data());
        counts = probe.counts();
    }
    EXPECT_EQ (counts.allocations, 0);
    EXPECT_EQ (counts.frees, 0);
    EXPECT_EQ (counts.locks, 0);
}

// From a convolution's shortest transform (blocks of one sample) to the reflections' tail
// transform in blocks of 32768 samples.
INSTANTIATE_TEST_SUITE_P (Orders, RealFftTransforms, ::testing::Range (2, 21), CaseName());
} // namespace
