#include "CaseName.h"
#include "ResponseLength.h"
#include "Vst2Library.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

// The tail as a VST2 host asks for it and learns of its changes, by the numbers hosts use.

namespace
{
/** The query hosts send for the tail in samples, and the notice after which they read the
    plug-in's processing properties again. */
constexpr int tailSizeQuery = 52;
constexpr int processingPropertiesChanged = 13;

constexpr float sampleRate = 48000.0f;
constexpr int blockSize = 512;

/** One edition's default room, which its tail starts from. */
struct TailEdition
{
    const char* name;
    float sizeX, sizeY, sizeZ; ///< no height in a floor plan
    float damping;
    bool microphones; ///< otherwise Ambisonics, with "Diffusion" 1 ms
};

const TailEdition editions[] = {
    { "Orvo3D_stereoin", 3.0f, 4.7f, 2.5f, 0.25f, true },  { "Orvo3DA_stereoin", 3.0f, 4.7f, 2.5f, 0.25f, false },
    { "Orvo2D_stereoin", 3.0f, 4.7f, 0.0f, 0.1f, true },   { "Orvo3D_monoin", 3.0f, 4.7f, 2.5f, 0.25f, true },
    { "Orvo2D_monoin", 3.0f, 4.7f, 0.0f, 0.05f, true },
};

int expectedTail (const TailEdition& edition, float sizeX)
{
    return ResponseLength::longest (sizeX, edition.sizeY, edition.sizeZ, edition.damping, sampleRate,
                                    edition.microphones ? ResponseLength::microphoneKernelTaps (sampleRate)
                                                        : ResponseLength::ambisonicKernelTaps,
                                    ResponseLength::microphoneSpreadSeconds);
}

std::atomic<int> noticesOfChange { 0 };

t_fstPtrInt recordingHost (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    if (opcode == processingPropertiesChanged)
        ++noticesOfChange;
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

bool waitFor (const std::function<bool()>& condition)
{
    for (int i = 0; i < 300 && ! condition(); ++i)
    {
        PluginLibrary::dispatchPendingMessages();
        std::this_thread::sleep_for (std::chrono::milliseconds (10));
    }
    return condition();
}

class Vst2Tail : public ::testing::TestWithParam<TailEdition> {};

TEST_P (Vst2Tail, IsAnsweredByNumberAndToldWhenItChanges)
{
    const auto& edition = GetParam();
    const OpenedEffect opened (edition.name, recordingHost);
    AEffect* effect = opened.effect;
    ASSERT_NE (effect, nullptr) << opened.error;

    // A plug-in flagged so may be stopped as soon as its input is silent, cutting the reverb off.
    EXPECT_EQ (effect->flags & effFlagsNoSoundInStop, 0);

    effect->dispatcher (effect, effSetSampleRate, 0, 0, nullptr, sampleRate);
    effect->dispatcher (effect, effSetBlockSize, 0, blockSize, nullptr, 0.0f);
    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0.0f);
    EXPECT_NEAR (static_cast<int> (effect->dispatcher (effect, tailSizeQuery, 0, 0, nullptr, 0.0f)), expectedTail (edition, 3.0f),
                 blockSize)
        << "before the host resumes the plug-in";

    effect->dispatcher (effect, effMainsChanged, 0, 1, nullptr, 0.0f);
    EXPECT_NEAR (static_cast<int> (effect->dispatcher (effect, tailSizeQuery, 0, 0, nullptr, 0.0f)), expectedTail (edition, 3.0f),
                 blockSize);

    // The change of rate may be told first; then nothing more is until the room changes.
    std::this_thread::sleep_for (std::chrono::milliseconds (600));
    const int noticesBefore = noticesOfChange;

    // "Room Size X" is the first parameter of every edition; 1 is its end, 10 m.
    effect->setParameter (effect, 0, 1.0f);
    EXPECT_NEAR (static_cast<int> (effect->dispatcher (effect, tailSizeQuery, 0, 0, nullptr, 0.0f)), expectedTail (edition, 10.0f),
                 blockSize)
        << "a larger room";
    EXPECT_TRUE (waitFor ([&] { return noticesOfChange > noticesBefore; })) << "the host is told";

    effect->dispatcher (effect, effMainsChanged, 0, 0, nullptr, 0.0f);
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0.0f);
}

INSTANTIATE_TEST_SUITE_P (Editions, Vst2Tail, ::testing::ValuesIn (editions), CaseName());
} // namespace
