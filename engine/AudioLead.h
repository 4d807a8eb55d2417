#pragma once

/** How far the audio a host has asked for runs ahead of the wall clock, and so how long the
    audio thread may wait without the host missing its deadline.

    A host that plays in real time asks for each block about when the one before has been heard,
    or asks for a device buffer's blocks back to back: the audio then runs ahead by at most a
    device buffer. A host that renders ahead of playback (anticipative processing, catching up
    after a late callback) or exports without saying so runs further ahead. Beyond a margin that
    no device buffer reaches, the lead beyond the margin is time the host has to spare, and the
    audio thread may spend it waiting; within it, never. */
class AudioLead
{
public:
    static constexpr double marginSeconds = 0.1;

    /** Forgets the audio asked for so far: after a preparation. */
    void reset() noexcept { due = 0.0; }

    /** Audio thread, before a block of `numSamples` at `sampleRate`, at `nowSeconds` on a
        steady clock: the seconds it may wait for this block, 0 when the host is not far
        enough ahead. */
    double allowedWait (double nowSeconds, int numSamples, double sampleRate) noexcept;

private:
    double due = 0.0; ///< when the audio asked for so far has been heard
};
