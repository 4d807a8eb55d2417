/*
 * Checks which edits to a request make it count as a new one. Each table row edits a copy of the
 * default request, which is then compared with the untouched original. Rounding noise of one ulp
 * must pass as equal, while a shift of 1 mm must not. The last test asks the same through
 * setParameters, whose answer depends on the calls before it.
 */
#include "CaseName.h"
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
struct FieldChange
{
    const char* name;
    std::function<void (IrParameters&)> change;
    // True when the edit must make sameRequest return false.
    bool counts;
};

class ChangeTest : public ::testing::TestWithParam<FieldChange> {};

TEST_P (ChangeTest, DecidesWhetherARequestDiffers)
{
    const auto base = defaultRequest();
    auto changed = base;
    GetParam().change (changed);
    EXPECT_EQ (! sameRequest (base, changed), GetParam().counts) << GetParam().name;
}

// nextafter steps to the adjacent float towards its second argument, the smallest change possible.
// The "nothing" row catches a comparison that always differs.
INSTANTIATE_TEST_SUITE_P (
    Fields, ChangeTest,
    ::testing::Values (
        FieldChange { "room x by one ulp", [] (IrParameters& p) { p.roomSizeX = std::nextafter (p.roomSizeX, 10.0f); }, false },
        FieldChange { "source z by one ulp", [] (IrParameters& p) { p.sourceZ = std::nextafter (p.sourceZ, 0.0f); }, false },
        FieldChange { "listener x by 1 mm", [] (IrParameters& p) { p.listenerX += 0.001f; }, true },
        FieldChange { "source y by 1 mm", [] (IrParameters& p) { p.sourceY -= 0.001f; }, true },
        FieldChange { "listener z by 1 mm", [] (IrParameters& p) { p.listenerZ += 0.001f; }, true },
        FieldChange { "reverb type", [] (IrParameters& p) { p.reverbType = 3; }, true },
        FieldChange { "orientation", [] (IrParameters& p) { p.listenerOrientation = -90.0f; }, true },
        FieldChange { "negative orientation by one ulp", [] (IrParameters& p) { p.listenerOrientation = std::nextafter (0.0f, -1.0f); }, false },
        FieldChange { "sample rate", [] (IrParameters& p) { p.sampleRate = 44100.0; }, true },
        FieldChange { "hf damping", [] (IrParameters& p) { p.hfDamping = 0.051f; }, true },
        FieldChange { "width", [] (IrParameters& p) { p.stereoWidth = 0.6f; }, true },
        FieldChange { "nothing", [] (IrParameters&) {}, false }),
    CaseName());

TEST (ChangeTest, NegativeOrientationsCompareByMagnitude)
{
    auto a = defaultRequest();
    auto b = a;
    a.listenerOrientation = -170.0f;
    // One ulp here is about 0.000015 degrees. A tolerance scaled by the signed angle would turn
    // negative, and even equal angles would differ.
    b.listenerOrientation = std::nextafter (-170.0f, -180.0f);
    EXPECT_TRUE (sameRequest (a, b));
    b.listenerOrientation = -171.0f;
    EXPECT_FALSE (sameRequest (a, b));
}

TEST (EngineChangeTest, FirstRequestCountsThenOnlyDifferencesDo)
{
    BoxRoomIR engine;
    const auto request = defaultRequest();

    EXPECT_TRUE (engine.setParameters (request));
    EXPECT_FALSE (engine.setParameters (request));

    auto moved = request;
    moved.roomSizeX = 3.5f;
    moved.listenerX = 0.5f * moved.roomSizeX;
    moved.sourceX = 0.25f * moved.roomSizeX;
    EXPECT_TRUE (engine.setParameters (moved));
    EXPECT_FALSE (engine.setParameters (moved));
    // The comparison is with the latest request, so returning to the first one counts again.
    EXPECT_TRUE (engine.setParameters (request));
}
} // namespace
