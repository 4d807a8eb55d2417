#pragma once

#include <fftw3.h>

#include <memory>

/** Floats in FFTW's SIMD alignment, zeroed. */
class AlignedFloats
{
public:
    AlignedFloats() = default;
    explicit AlignedFloats (size_t count);

    float* data() noexcept { return floats.get(); }
    const float* data() const noexcept { return floats.get(); }
    size_t size() const noexcept { return count; }

private:
    struct Release
    {
        void operator() (float* p) const noexcept { fftwf_free (p); }
    };

    std::unique_ptr<float, Release> floats;
    size_t count = 0;
};

/** FFTW's real transforms of one size, planned once on aligned scratch; spectra are size / 2 + 1
    interleaved complex values. One object transforms on one thread at a time. The inverse is
    not normalised. */
class RealFft
{
public:
    explicit RealFft (int size);
    ~RealFft();

    int getSize() const noexcept { return size; }

    /** `timeDomain`: size samples; `spectrum`: size + 2 floats. Both in FFTW's alignment. */
    void forward (float* timeDomain, float* spectrum) const noexcept;

    /** Overwrites `spectrum`; `timeDomain` in FFTW's alignment. */
    void inverse (float* spectrum, float* timeDomain) const noexcept;

private:
    int size;
    fftwf_plan forwardPlan = nullptr;
    fftwf_plan inversePlan = nullptr;

    RealFft (const RealFft&) = delete;
    RealFft& operator= (const RealFft&) = delete;
};
