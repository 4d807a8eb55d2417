/*
 * Loads each edition's VST2 library, makes its effect through the entry point and checks what it
 * answers against a table of expected values. The identity and channel counts are read from the
 * effect's own fields, the rest is asked through its dispatcher. The calls follow a host's order:
 * entry point, open, queries, close, and the library stays loaded until the test returns.
 */
#include "CaseName.h"
#include "EditionLibraries.h"
#include "PluginLibrary.h"
// The fst headers mark the codes of the surround arrangements and speakers as not known for
// certain (deprecated, with stand-in values); the plug-ins are built with the same values.
#define FST_DONT_DEPRECATE_UNKNOWN
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// Hosts lay the arrangement out with eight speakers inline; so must the plug-in's build.
static_assert (sizeof (VstSpeakerArrangement) >= 8 + 8 * sizeof (VstSpeakerProperties));

struct Arrangement
{
    // The order of the speakers counts, since expectArrangement compares them by channel index;
    // their number is also the expected channel count.
    int type;
    std::vector<int> speakers;
};

/** What the plain VST2 interface must answer for one edition. */
struct Vst2Edition
{
    // The key that libraryOf looks up; the name the plug-in reports is pluginName.
    const char* name;
    const char* pluginName;
    // Has to hold four characters, as the test reads indices 0 to 3.
    const char* code;
    Arrangement inputs;
    Arrangement outputs;
};

const Arrangement mono { kSpeakerArrMono, { kSpeakerC } };
const Arrangement stereo { kSpeakerArrStereo, { kSpeakerL, kSpeakerR } };
const Arrangement quadraphonic { kSpeakerArr40Music, { kSpeakerL, kSpeakerR, kSpeakerLs, kSpeakerRs } };

const Vst2Edition editions[] = {
    { "Orvo3D_stereoin", "Orvo3D stereo in", "OV32", stereo, stereo },
    { "Orvo3DA_stereoin", "Orvo3D Ambisonics stereo in", "OA32", stereo, quadraphonic },
    { "Orvo2D_stereoin", "Orvo2D stereo in", "OV22", stereo, stereo },
    { "Orvo3D_monoin", "Orvo3D mono in", "OV31", mono, stereo },
    { "Orvo2D_monoin", "Orvo2D mono in", "OV21", mono, stereo },
};

const char* libraryOf (const char* edition)
{
    for (const auto& library : editionLibraries)
        if (std::strcmp (library.name, edition) == 0)
            return library.vst2;
    return "";
}

t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    // The effect argument goes unused, so this can answer while the entry point is still making
    // the effect. Other opcodes get 0.
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

using EntryPoint = AEffect* (*) (audioMasterCallback);

void expectArrangement (const VstSpeakerArrangement& actual, const Arrangement& expected, const char* what)
{
    EXPECT_EQ (actual.type, expected.type) << what;
    // A wrong count ends this helper before the loop, but the calling test goes on.
    ASSERT_EQ (actual.numChannels, static_cast<int> (expected.speakers.size())) << what;
    for (size_t i = 0; i < expected.speakers.size(); ++i)
        EXPECT_EQ (actual.speakers[i].type, expected.speakers[i]) << what << " speaker " << i;
}

class Vst2Interface : public ::testing::TestWithParam<Vst2Edition> {};

TEST_P (Vst2Interface, AnswersWithItsIdentityAndSpeakerArrangements)
{
    const auto& edition = GetParam();
    const PluginLibrary library (libraryOf (edition.name));
    ASSERT_TRUE (library.isOpen()) << library.whyNotOpen();
    auto entry = reinterpret_cast<EntryPoint> (library.function ("VSTPluginMain"));
    ASSERT_NE (entry, nullptr);

    AEffect* effect = entry (hostCallback);
    ASSERT_NE (effect, nullptr);
    const auto* code = edition.code;
    // The first character lands in the top byte: "OV32" gives 0x4F563332.
    EXPECT_EQ (effect->uniqueID, (code[0] << 24) | (code[1] << 16) | (code[2] << 8) | code[3]);
    EXPECT_EQ (effect->version, 5);
    EXPECT_EQ (effect->numInputs, static_cast<int> (edition.inputs.speakers.size()));
    EXPECT_EQ (effect->numOutputs, static_cast<int> (edition.outputs.speakers.size()));
    EXPECT_EQ (effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0), kPlugCategEffect);

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0);

    VstSpeakerArrangement* inputs = nullptr;
    VstSpeakerArrangement* outputs = nullptr;
    // Both arguments are addresses of pointers, the first passed as an integer. The plug-in points
    // them at arrangements of its own, so they are read before effClose.
    EXPECT_EQ (effect->dispatcher (effect, effGetSpeakerArrangement, 0, reinterpret_cast<t_fstPtrInt> (&inputs), &outputs, 0), 1);
    ASSERT_NE (inputs, nullptr);
    ASSERT_NE (outputs, nullptr);
    expectArrangement (*inputs, edition.inputs, "inputs");
    expectArrangement (*outputs, edition.outputs, "outputs");

    char name[256] {};
    effect->dispatcher (effect, effGetEffectName, 0, 0, name, 0);
    EXPECT_STREQ (name, edition.pluginName);
    char vendor[256] {};
    effect->dispatcher (effect, effGetVendorString, 0, 0, vendor, 0);
    EXPECT_STREQ (vendor, "Zentravo");

    // Closing ends the effect's life, so nothing may use it afterwards; the library is unloaded
    // later, when it goes out of scope.
    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0);
}

INSTANTIATE_TEST_SUITE_P (Editions, Vst2Interface, ::testing::ValuesIn (editions), CaseName());
} // namespace
