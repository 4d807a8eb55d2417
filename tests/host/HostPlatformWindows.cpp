/*
 * Guards the desktop with a named mutex, pins the process with an affinity mask and copies a
 * window's pixels into a PNG through GDI. JuceLogOnStandardError registers copyToStandardError as
 * an exception handler for as long as it lives, so debug text also reaches standard error.
 * pluginArea finds the HWNDComponent whose native child pluginWindowSize measures.
 */
#include "HostPlatform.h"

#include <gtest/gtest.h>

#ifndef NOMINMAX
 #define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstdio>
#include <vector>

DisplayLock::DisplayLock()
{
    // One mutex for the desktop: the tests under one Wine server share it.
    const auto mutex = CreateMutexA (nullptr, FALSE, "Local\\orvo-display");
    // Waits without a time limit. A mutex abandoned by a test that died holding it counts as taken
    // too; a failed wait leaves handle at -1, so the destructor has nothing to release.
    if (mutex != nullptr && WaitForSingleObject (mutex, INFINITE) != WAIT_FAILED)
        handle = reinterpret_cast<std::intptr_t> (mutex);
    else if (mutex != nullptr)
        CloseHandle (mutex);
}

DisplayLock::~DisplayLock()
{
    if (handle == -1)
        return;
    const auto mutex = reinterpret_cast<HANDLE> (handle);
    // Windows lets only the owning thread release a mutex, so the lock must be destroyed on the
    // thread that made it.
    ReleaseMutex (mutex);
    CloseHandle (mutex);
}

struct OneCore::Previous
{
    DWORD_PTR process;
};

OneCore::OneCore() : previous (std::make_unique<Previous>())
{
    // Windows applies a process's affinity to every thread it has and starts.
    DWORD_PTR system = 0;
    GetProcessAffinityMask (GetCurrentProcess(), &previous->process, &system);
    // A number and its two's complement share just the lowest set bit: binary 1100 becomes 0100,
    // the first core allowed.
    SetProcessAffinityMask (GetCurrentProcess(), previous->process & (~previous->process + 1));
}

OneCore::~OneCore()
{
    SetProcessAffinityMask (GetCurrentProcess(), previous->process);
}

namespace
{
// OutputDebugString raises these for a debugger to see, with the text's length and address.
constexpr DWORD printException = 0x40010006;
constexpr DWORD widePrintException = 0x4001000A;

// Runs on the raising thread for exceptions of every kind, so it prints for two codes and passes
// each exception on to the next handler.
LONG CALLBACK copyToStandardError (EXCEPTION_POINTERS* pointers)
{
    const auto& record = *pointers->ExceptionRecord;
    if (record.NumberParameters >= 2)
    {
        if (record.ExceptionCode == printException)
            std::fputs (reinterpret_cast<const char*> (record.ExceptionInformation[1]), stderr);
        else if (record.ExceptionCode == widePrintException)
            std::fputws (reinterpret_cast<const wchar_t*> (record.ExceptionInformation[1]), stderr);
        std::fflush (stderr);
    }
    return EXCEPTION_CONTINUE_SEARCH;
}
} // namespace

JuceLogOnStandardError::JuceLogOnStandardError() : handler (AddVectoredExceptionHandler (1, copyToStandardError)) {}

JuceLogOnStandardError::~JuceLogOnStandardError()
{
    RemoveVectoredExceptionHandler (handler);
}

double threadCpuSeconds()
{
    FILETIME creation {}, exit {}, kernel {}, user {};
    GetThreadTimes (GetCurrentThread(), &creation, &exit, &kernel, &user);
    const auto ticks = [] (FILETIME time) { return (static_cast<ULONGLONG> (time.dwHighDateTime) << 32) | time.dwLowDateTime; };
    // Kernel and user time are added: 156250 ticks make 0.015625 seconds.
    return 1e-7 * static_cast<double> (ticks (kernel) + ticks (user)); // in units of 100 ns
}

juce::Component* pluginArea (juce::Component& hostSideEditor)
{
    for (auto* child : hostSideEditor.getChildren())
        if (auto* area = dynamic_cast<juce::HWNDComponent*> (child))
            return area;
    return nullptr;
}

juce::Point<int> pluginWindowSize (juce::Component& area)
{
    const auto host = static_cast<HWND> (dynamic_cast<juce::HWNDComponent&> (area).getHWND());
    const auto plugin = GetWindow (host, GW_CHILD);
    RECT bounds {};
    if (plugin == nullptr || ! GetWindowRect (plugin, &bounds))
    {
        ADD_FAILURE() << "no plug-in window inside the host's embedding window";
        return {};
    }
    // The right and bottom edges lie one past the last pixel, so edges at 100 and 750 make a width
    // of 650.
    return { bounds.right - bounds.left, bounds.bottom - bounds.top };
}

bool saveScreenshot (const juce::Component& component, const juce::File& file)
{
    // Read from the host window's own drawing, which other programs' windows on the screen,
    // even on top of it, leave as it is.
    auto* peer = component.getPeer();
    if (peer == nullptr)
        return false;
    const auto window = static_cast<HWND> (peer->getNativeHandle());
    RECT windowArea {};
    GetWindowRect (window, &windowArea);
    const auto area = component.getScreenBounds();
    juce::Image image (juce::Image::ARGB, area.getWidth(), area.getHeight(), false);

    const auto source = GetWindowDC (window);
    const auto memory = CreateCompatibleDC (source);
    const auto bitmap = CreateCompatibleBitmap (source, area.getWidth(), area.getHeight());
    const auto previous = SelectObject (memory, bitmap);
    // The window's device context starts at its outer corner, title bar included, so screen
    // positions are made relative to that: 130 in a window at 100 is read from 30.
    bool copied = BitBlt (memory, 0, 0, area.getWidth(), area.getHeight(), source, area.getX() - windowArea.left,
                          area.getY() - windowArea.top, SRCCOPY)
                  != 0;
    // GetDIBits requires that the bitmap is not selected into a device context, so the old one
    // goes back first.
    SelectObject (memory, previous);

    // Top-down rows of 32-bit pixels, blue, green and red, as JUCE's ARGB images hold them.
    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = area.getWidth();
    // A negative height puts the top row first. Rows of 32-bit pixels need no padding, so y *
    // width + x finds a pixel below.
    format.bmiHeader.biHeight = -area.getHeight();
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<juce::uint32> rows (static_cast<size_t> (area.getWidth() * area.getHeight()));
    const auto height = static_cast<UINT> (area.getHeight());
    copied = copied && GetDIBits (memory, bitmap, 0, height, rows.data(), &format, DIB_RGB_COLORS) == static_cast<int> (height);
    // The alpha is forced to opaque, because GDI does not keep a meaningful value in the fourth
    // byte.
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
            image.setPixelAt (x, y, juce::Colour (0xff000000 | rows[static_cast<size_t> (y * area.getWidth() + x)]));

    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (window, source);

    // FileOutputStream appends to an existing file, so an earlier screenshot has to go first.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return copied && out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
