#pragma once

#include <string>
#include <vector>

// One elevation row of the file's measurements, ordered by the file's azimuth, which grows
// counter-clockwise (toward the listener's left).
struct MeasuredRow
{
    float elevation = 0;
    std::vector<float> azimuths;
    std::vector<std::vector<float>> leftEar;
};

struct KemarMeasurements
{
    double sampleRate = 0;
    std::vector<MeasuredRow> rows; // in the order of Hrtf::elevations
};

// Reads the left-ear responses of a SOFA file whose directions form the rows of
// Hrtf::elevations, each row evenly spaced from azimuth 0. Throws if the file is not like that.
KemarMeasurements readKemarMeasurements (const std::string& sofaPath);

void printSummary (const KemarMeasurements& measurements);
