#include "editions/ambisonic/AmbisonicBoxRoomIR.h"
#include "editions/stereo2d/BoxRoomIR2D.h"
#include "engine/BoxRoomIR.h"
#include "engine/PhysicalCores.h"

#include <gtest/gtest.h>

namespace
{
int logicalProcessors()
{
    return juce::SystemStats::getNumCpus();
}

TEST (PhysicalCores, AreBetweenHalfTheLogicalProcessorsAndAllOfThem)
{
    // An x86-64 core runs one or two hardware threads.
    const int cores = orvo::physicalCoreCount();
    EXPECT_GE (2 * cores, logicalProcessors());
    EXPECT_LE (cores, logicalProcessors());
}

template <typename Engine>
class WorkerCount : public ::testing::Test {};

using Engines = ::testing::Types<BoxRoomIR, BoxRoomIR2D, AmbisonicBoxRoomIR>;
TYPED_TEST_SUITE (WorkerCount, Engines);

TYPED_TEST (WorkerCount, IsMoreThanOneOnAMachineOfSeveralCores)
{
    // Five logical processors are at least three cores: enough for two workers and the host's
    // own core in every engine.
    if (logicalProcessors() < 5)
        GTEST_SKIP() << "only " << logicalProcessors() << " logical processors";

    TypeParam engine;
    testing::internal::CaptureStdout();
    engine.initialize();
    const auto printed = testing::internal::GetCapturedStdout();

    EXPECT_GT (engine.getNumThreads(), 1) << printed;
}
} // namespace
