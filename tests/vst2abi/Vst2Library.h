#pragma once

#include "EditionLibraries.h"
#include "PluginLibrary.h"
// The fst headers mark the codes of the surround arrangements and speakers as not known for
// certain (deprecated, with stand-in values); the plug-ins are built with the same values.
#define FST_DONT_DEPRECATE_UNKNOWN
#include "pluginterfaces/vst2.x/aeffectx.h"

#include <cstring>
#include <memory>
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
                library = std::make_unique<PluginLibrary> (entry.vst2);
        if (library == nullptr || ! library->isOpen())
        {
            error = std::string ("cannot open the VST2 library of ") + edition + (library != nullptr ? ": " + library->whyNotOpen() : "");
            return;
        }

        using EntryPoint = AEffect* (*) (audioMasterCallback);
        if (auto entry = reinterpret_cast<EntryPoint> (library->function ("VSTPluginMain")))
            effect = entry (host);
        else
            error = "no VSTPluginMain";
    }

    OpenedEffect (const OpenedEffect&) = delete;
    OpenedEffect& operator= (const OpenedEffect&) = delete;

    AEffect* effect = nullptr;
    std::string error;

private:
    std::unique_ptr<PluginLibrary> library;
};
