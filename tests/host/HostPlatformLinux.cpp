/*
 * Pins threads, reads CPU time, locks the display and inspects plug-in windows through Linux
 * system calls and the X11 tools xwininfo and import. The lock and the pinning are taken in
 * constructors and given back in destructors, so their scope decides how long they hold.
 * pluginArea finds the XEmbedComponent that pluginWindowSize then needs to reach the native
 * window.
 */
#include "HostPlatform.h"
#include "PluginHost.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>

struct OneCore::Previous
{
    cpu_set_t cores;
};

OneCore::OneCore() : previous (std::make_unique<Previous>())
{
    // Process ID 0 means the calling thread, whose mask the destructor later gives to every thread
    // it finds.
    sched_getaffinity (0, sizeof (previous->cores), &previous->cores);
    cpu_set_t one;
    CPU_ZERO (&one);
    // The lowest core in the mask, as core 0 can be missing from it: with cores 2 and 3 allowed,
    // core 2 is taken.
    for (size_t cpu = 0; cpu < static_cast<size_t> (CPU_SETSIZE); ++cpu)
        if (CPU_ISSET (cpu, &previous->cores))
        {
            CPU_SET (cpu, &one);
            break;
        }

    // Linux keeps affinity per thread, so each thread ID listed here is set in turn; threads
    // started later inherit their creator's mask.
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        sched_setaffinity (task.getFileName().getIntValue(), sizeof (one), &one);
}

OneCore::~OneCore()
{
    // Listed anew, because threads started in the meantime inherited the single core.
    for (const auto& task : juce::File ("/proc/self/task").findChildFiles (juce::File::findDirectories, false))
        sched_setaffinity (task.getFileName().getIntValue(), sizeof (previous->cores), &previous->cores);
}

double threadCpuSeconds()
{
    timespec now {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double> (now.tv_sec) + 1e-9 * static_cast<double> (now.tv_nsec);
}

JuceLogOnStandardError::JuceLogOnStandardError() = default;
JuceLogOnStandardError::~JuceLogOnStandardError() = default;

DisplayLock::DisplayLock()
{
    // One lock file per X display.
    const auto display = juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789.");
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("orvo-display-" + display + ".lock");
    handle = ::open (file.getFullPathName().toRawUTF8(), O_CREAT | O_RDWR, 0666);
    // Waits until the holder closes its descriptor. If the file could not be opened, handle stays
    // -1 and the test goes on without the lock.
    if (handle >= 0)
        ::flock (static_cast<int> (handle), LOCK_EX);
}

DisplayLock::~DisplayLock()
{
    if (handle >= 0)
        ::close (static_cast<int> (handle));
}

juce::Component* pluginArea (juce::Component& hostSideEditor)
{
    for (auto* child : hostSideEditor.getChildren())
        if (auto* area = dynamic_cast<juce::XEmbedComponent*> (child))
            return area;
    return nullptr;
}

juce::Point<int> pluginWindowSize (juce::Component& area)
{
    const auto window = dynamic_cast<juce::XEmbedComponent&> (area).getHostWindowID();
    const auto tree = runToItsEnd ({ "xwininfo", "-children", "-id", juce::String (window) }).value_or ("");
    for (const auto& line : juce::StringArray::fromLines (tree))
    {
        // A child's line: "     0x1a00007 "name": ("class" "class")  820x560+0+0  +40+62"
        if (! line.trimStart().startsWith ("0x"))
            continue;
        // The line above gives 820 and 560: the ID is passed over for its 0x, +40+62 for having no
        // x, and a quoted name stays one token despite spaces.
        for (const auto& token : juce::StringArray::fromTokens (line, " ", "\""))
            if (token.containsChar ('x') && token.containsChar ('+') && ! token.startsWith ("0x"))
                return { token.upToFirstOccurrenceOf ("x", false, false).getIntValue(),
                         token.fromFirstOccurrenceOf ("x", false, false).upToFirstOccurrenceOf ("+", false, false).getIntValue() };
    }
    ADD_FAILURE() << "no plug-in window inside the host's embedding window:\n" << tree;
    return {};
}

bool saveScreenshot (const juce::Component& component, const juce::File& file)
{
    const auto area = component.getScreenBounds();
    const auto geometry = juce::String (area.getWidth()) + "x" + juce::String (area.getHeight()) + "+" + juce::String (area.getX())
                        + "+" + juce::String (area.getY());
    return runToItsEnd ({ "import", "-window", "root", "-crop", geometry, "+repage", file.getFullPathName() }).has_value() && file.existsAsFile();
}
