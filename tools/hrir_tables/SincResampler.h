#pragma once

#include <vector>

// Band-limited change of sample rate of short responses: windowed-sinc interpolation, cut off
// at the input's Nyquist frequency, evaluated at t = n * inputRate / outputRate input samples
// for n < outputTaps and scaled by inputRate / outputRate so that gains stay put. Samples
// outside the input count as zero. An output instant that falls on an input sample reproduces
// it exactly (times the scale).
class SincResampler
{
public:
    SincResampler (int inputRate, int inputTapCount, int outputRate, int outputTapCount);

    std::vector<float> operator() (const std::vector<float>& input) const;

private:
    int inputTaps;
    int outputTaps;
    double scale;
    std::vector<double> weights; // [output tap][input tap], the same for every response
};
