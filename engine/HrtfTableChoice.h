#pragma once

#include <atomic>

/** The kernel settings of the microphone models: the length of every rendering kernel and the
    rate of the head-related table set that "Binaural" reads. */
struct HrtfKernel
{
    int size = 128;
    float tableRate = 44100.0f;
};

/** Chooses, when the engine is prepared, the head-related table set nearest to the host's rate
    and says which. Written on the preparing thread, read when a calculation starts. */
class HrtfTableChoice
{
public:
    void prepare (double sampleRate);
    /** The kernel that a preparation at this rate chooses, without choosing it. */
    static HrtfKernel kernelFor (double sampleRate) noexcept;
    HrtfKernel current() const { return { size, tableRate }; }

    int getSize() const { return size; }
    float getSampleRate() const { return tableRate; }

private:
    std::atomic<int> size { 128 };
    std::atomic<float> tableRate { 44100.0f };
};
