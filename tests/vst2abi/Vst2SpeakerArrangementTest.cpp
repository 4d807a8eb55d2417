#include "pluginterfaces/vst2.x/aeffectx.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
// Hosts lay the arrangement out with eight speakers inline; so must the plug-in's build.
static_assert (sizeof (VstSpeakerArrangement) >= 8 + 8 * sizeof (VstSpeakerProperties));

t_fstPtrInt hostCallback (AEffect*, int opcode, int, t_fstPtrInt, void*, float)
{
    return opcode == audioMasterVersion ? kVstVersion : 0;
}

using EntryPoint = AEffect* (*) (audioMasterCallback);

TEST (Vst2Interface, AnswersWithItsStereoSpeakerArrangements)
{
    void* library = dlopen (ORVO_VST2_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (library, nullptr) << dlerror();
    auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));
    ASSERT_NE (entry, nullptr);

    AEffect* effect = entry (hostCallback);
    ASSERT_NE (effect, nullptr);
    EXPECT_EQ (effect->uniqueID, ('O' << 24) | ('V' << 16) | ('3' << 8) | '2');
    EXPECT_EQ (effect->version, 5);
    EXPECT_EQ (effect->numInputs, 2);
    EXPECT_EQ (effect->numOutputs, 2);
    EXPECT_EQ (effect->dispatcher (effect, effGetPlugCategory, 0, 0, nullptr, 0), kPlugCategEffect);

    effect->dispatcher (effect, effOpen, 0, 0, nullptr, 0);

    VstSpeakerArrangement* inputs = nullptr;
    VstSpeakerArrangement* outputs = nullptr;
    EXPECT_EQ (effect->dispatcher (effect, effGetSpeakerArrangement, 0, reinterpret_cast<t_fstPtrInt> (&inputs), &outputs, 0), 1);
    ASSERT_NE (inputs, nullptr);
    ASSERT_NE (outputs, nullptr);
    for (auto* arrangement : { inputs, outputs })
    {
        EXPECT_EQ (arrangement->type, kSpeakerArrStereo);
        ASSERT_EQ (arrangement->numChannels, 2);
        EXPECT_EQ (arrangement->speakers[0].type, kSpeakerL);
        EXPECT_EQ (arrangement->speakers[1].type, kSpeakerR);
    }

    char name[256] {};
    effect->dispatcher (effect, effGetEffectName, 0, 0, name, 0);
    EXPECT_STREQ (name, "Orvo3D stereo in");
    char vendor[256] {};
    effect->dispatcher (effect, effGetVendorString, 0, 0, vendor, 0);
    EXPECT_STREQ (vendor, "Zentravo");

    effect->dispatcher (effect, effClose, 0, 0, nullptr, 0);
    dlclose (library);
}
} // namespace
