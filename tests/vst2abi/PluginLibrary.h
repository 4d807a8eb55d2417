#pragma once

// Opens a plug-in's library and finds its entry point, as a host does on Linux and on Windows.

#ifdef _WIN32
 #define WIN32_LEAN_AND_MEAN
 #ifndef NOMINMAX
  #define NOMINMAX
 #endif
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#include <string>

class PluginLibrary
{
public:
    explicit PluginLibrary (const char* path)
    {
#ifdef _WIN32
        handle = LoadLibraryA (path);
        if (handle == nullptr)
            error = "LoadLibrary failed with error " + std::to_string (GetLastError());
#else
        handle = dlopen (path, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            error = dlerror();
#endif
    }

    ~PluginLibrary()
    {
        if (handle == nullptr)
            return;
#ifdef _WIN32
        FreeLibrary (handle);
#else
        dlclose (handle);
#endif
    }

    PluginLibrary (const PluginLibrary&) = delete;
    PluginLibrary& operator= (const PluginLibrary&) = delete;

    bool isOpen() const { return handle != nullptr; }
    const std::string& whyNotOpen() const { return error; }

    void* function (const char* name) const
    {
#ifdef _WIN32
        return reinterpret_cast<void*> (GetProcAddress (handle, name));
#else
        return dlsym (handle, name);
#endif
    }

    /** Delivers what the plug-in posted to the host's thread. On Windows a plug-in's notices
        wait in the message queue of the thread that opened it, for the host's message loop;
        on Linux JUCE's plug-ins run a message thread of their own. */
    static void dispatchPendingMessages()
    {
#ifdef _WIN32
        MSG message;
        while (PeekMessageA (&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage (&message);
            DispatchMessageA (&message);
        }
#endif
    }

private:
#ifdef _WIN32
    HMODULE handle = nullptr;
#else
    void* handle = nullptr;
#endif
    std::string error;
};
