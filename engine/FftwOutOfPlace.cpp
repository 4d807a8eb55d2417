// JUCE's FFT, linked with FFTW at build time, plans its real transforms in place. For those
// FFTW's planner picks solvers that allocate a buffer on every execution: on the audio thread,
// in every block a convolution renders. The linker hands JUCE's calls of FFTW's entry points to
// the wrappers below (--wrap, see cmake/JuceLibrary.cmake), which plan every transform out of
// place into scratch memory allocated with the plan, and copy the result where JUCE wants it.
// JUCE's flags, which say the arrays may be unaligned, are kept. The scratch memory belongs to
// the plan, so one FFT object transforms on one thread at a time, as each convolution's do.
// FFTW's planner is not thread-safe: JUCE's loaders and the far part's threads plan at the same
// time, so planning and destroying plans is serialised here, where every such call arrives.

#include <fftw3.h>

#include <algorithm>
#include <mutex>

namespace
{
/** What JUCE holds as a plan: FFTW's plan into the scratch memory, and that memory. */
struct OutOfPlacePlan
{
    fftwf_plan plan;
    float* scratch;
    int scratchFloats;
};

fftwf_plan wrapped (fftwf_plan plan, fftwf_complex* scratch, int scratchComplexes)
{
    return reinterpret_cast<fftwf_plan> (new OutOfPlacePlan { plan, reinterpret_cast<float*> (scratch), 2 * scratchComplexes });
}

OutOfPlacePlan& unwrapped (fftwf_plan plan) { return *reinterpret_cast<OutOfPlacePlan*> (plan); }

std::mutex& plannerLock()
{
    static std::mutex lock;
    return lock;
}

fftwf_complex* complexes (float* data) { return reinterpret_cast<fftwf_complex*> (data); }
} // namespace

extern "C"
{
    fftwf_plan __real_fftwf_plan_dft_1d (int, fftwf_complex*, fftwf_complex*, int, unsigned);
    fftwf_plan __real_fftwf_plan_dft_r2c_1d (int, float*, fftwf_complex*, unsigned);
    fftwf_plan __real_fftwf_plan_dft_c2r_1d (int, fftwf_complex*, float*, unsigned);
    void __real_fftwf_destroy_plan (fftwf_plan);
    void __real_fftwf_execute_dft (fftwf_plan, fftwf_complex*, fftwf_complex*);
    void __real_fftwf_execute_dft_r2c (fftwf_plan, float*, fftwf_complex*);
    void __real_fftwf_execute_dft_c2r (fftwf_plan, fftwf_complex*, float*);

    fftwf_plan __wrap_fftwf_plan_dft_1d (int n, fftwf_complex* input, fftwf_complex*, int sign, unsigned flags)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        auto* scratch = fftwf_alloc_complex (static_cast<size_t> (n));
        return wrapped (__real_fftwf_plan_dft_1d (n, input, scratch, sign, flags), scratch, n);
    }

    fftwf_plan __wrap_fftwf_plan_dft_r2c_1d (int n, float* input, fftwf_complex*, unsigned flags)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        auto* scratch = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
        return wrapped (__real_fftwf_plan_dft_r2c_1d (n, input, scratch, flags), scratch, n / 2 + 1);
    }

    // Reads the spectrum from the scratch memory, where each execution copies it first: the
    // transform destroys its input, and JUCE's output is its input.
    fftwf_plan __wrap_fftwf_plan_dft_c2r_1d (int n, fftwf_complex*, float* output, unsigned flags)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        auto* scratch = fftwf_alloc_complex (static_cast<size_t> (n / 2 + 1));
        return wrapped (__real_fftwf_plan_dft_c2r_1d (n, scratch, output, flags), scratch, n / 2 + 1);
    }

    void __wrap_fftwf_destroy_plan (fftwf_plan plan)
    {
        const std::lock_guard<std::mutex> lock (plannerLock());
        auto* outOfPlace = &unwrapped (plan);
        __real_fftwf_destroy_plan (outOfPlace->plan);
        fftwf_free (outOfPlace->scratch);
        delete outOfPlace;
    }

    void __wrap_fftwf_execute_dft (fftwf_plan plan, fftwf_complex* input, fftwf_complex* output)
    {
        auto& outOfPlace = unwrapped (plan);
        __real_fftwf_execute_dft (outOfPlace.plan, input, complexes (outOfPlace.scratch));
        std::copy_n (outOfPlace.scratch, outOfPlace.scratchFloats, reinterpret_cast<float*> (output));
    }

    void __wrap_fftwf_execute_dft_r2c (fftwf_plan plan, float* input, fftwf_complex* output)
    {
        auto& outOfPlace = unwrapped (plan);
        __real_fftwf_execute_dft_r2c (outOfPlace.plan, input, complexes (outOfPlace.scratch));
        std::copy_n (outOfPlace.scratch, outOfPlace.scratchFloats, reinterpret_cast<float*> (output));
    }

    void __wrap_fftwf_execute_dft_c2r (fftwf_plan plan, fftwf_complex* input, float* output)
    {
        auto& outOfPlace = unwrapped (plan);
        std::copy_n (reinterpret_cast<const float*> (input), outOfPlace.scratchFloats, outOfPlace.scratch);
        __real_fftwf_execute_dft_c2r (outOfPlace.plan, complexes (outOfPlace.scratch), output);
    }
}
