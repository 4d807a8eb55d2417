#include "RealFft.h"

#include <cstring>

AlignedFloats::AlignedFloats (size_t n) : floats (fftwf_alloc_real (n)), count (n)
{
    std::memset (floats.get(), 0, n * sizeof (float));
}

RealFft::RealFft (int n) : size (n)
{
    // Planned on arrays of the alignment every caller passes; FFTW's planner is serialised by
    // the wrappers every planning call goes through (FftwOutOfPlace.cpp).
    AlignedFloats time (static_cast<size_t> (n));
    AlignedFloats spectrum (static_cast<size_t> (n + 2));
    auto* complexes = reinterpret_cast<fftwf_complex*> (spectrum.data());
    forwardPlan = fftwf_plan_dft_r2c_1d (n, time.data(), complexes, FFTW_ESTIMATE);
    inversePlan = fftwf_plan_dft_c2r_1d (n, complexes, time.data(), FFTW_ESTIMATE);
}

RealFft::~RealFft()
{
    fftwf_destroy_plan (forwardPlan);
    fftwf_destroy_plan (inversePlan);
}

void RealFft::forward (float* timeDomain, float* spectrum) const noexcept
{
    fftwf_execute_dft_r2c (forwardPlan, timeDomain, reinterpret_cast<fftwf_complex*> (spectrum));
}

void RealFft::inverse (float* spectrum, float* timeDomain) const noexcept
{
    fftwf_execute_dft_c2r (inversePlan, reinterpret_cast<fftwf_complex*> (spectrum), timeDomain);
}
