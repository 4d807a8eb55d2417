#pragma once

#include "EditionLibraries.h"
// The fst headers mark the codes of the surround arrangements and speakers as not known for
// certain (deprecated, with stand-in values); the plug-ins are built with the same values.
#define FST_DONT_DEPRECATE_UNKNOWN
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <dlfcn.h>

#include <cstring>
#include <string>

/** An edition's VST2 library opened as a host opens it, and the effect its entry point makes
    with the host's callback; the library is closed again at the end. */
class OpenedEffect
{
public:
    OpenedEffect (const char* edition, audioMasterCallback host)
    {
        for (const auto& entry : editionLibraries)
            if (std::strcmp (entry.name, edition) == 0)
                library = dlopen (entry.vst2, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
        {
            error = std::string ("cannot open the VST2 library of ") + edition;
            return;
        }

        using EntryPoint = AEffect* (*) (audioMasterCallback);
        if (auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain")))
            effect = entry (host);
        else
            error = "no VSTPluginMain";
    }

    ~OpenedEffect()
    {
        if (library != nullptr)
            dlclose (library);
    }

    OpenedEffect (const OpenedEffect&) = delete;
    OpenedEffect& operator= (const OpenedEffect&) = delete;

    AEffect* effect = nullptr;
    std::string error;

private:
    void* library = nullptr;
};
