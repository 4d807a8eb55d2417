#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

// The far-part thread as the system sees it: its scheduling, and how often it wakes.

namespace
{
/** The system ids of this process's threads of that name. */
std::vector<pid_t> threadsNamed (const std::string& name)
{
    std::vector<pid_t> ids;
    if (auto* tasks = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (tasks))
        {
            std::ifstream comm (std::string ("/proc/self/task/") + entry->d_name + "/comm");
            std::string threadName;
            if (std::getline (comm, threadName) && threadName == name)
                ids.push_back (static_cast<pid_t> (std::stoi (entry->d_name)));
        }
        closedir (tasks);
    }
    return ids;
}

/** How often the thread has gone to sleep of its own accord. */
long voluntarySwitches (pid_t thread)
{
    std::ifstream status ("/proc/self/task/" + std::to_string (thread) + "/status");
    for (std::string line; std::getline (status, line);)
        if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
            return std::stol (line.substr (line.find (':') + 1));
    return -1;
}

/** Whether this process may run a thread at a real-time priority. */
bool realTimeAllowed()
{
    bool allowed = false;
    std::thread probe ([&allowed] {
        const sched_param lowest { sched_get_priority_min (SCHED_RR) };
        allowed = pthread_setschedparam (pthread_self(), SCHED_RR, &lowest) == 0;
    });
    probe.join();
    return allowed;
}

struct FarPartThread : ::testing::Test
{
    FarPartThread()
    {
        testing::internal::CaptureStdout();
        engine.initialize();
        engine.prepare (specFor<BoxRoomIR> (48000.0, 512));
        loaded = calculateAndWait (engine, defaultRequest (48000.0, 3));
        testing::internal::GetCapturedStdout();
    }

    BoxRoomIR engine { BoxRoomIR::Options { 3, 1 } };
    bool loaded = false;
};

TEST_F (FarPartThread, RunsAtARealTimePriorityWhereTheSystemAllows)
{
    ASSERT_TRUE (loaded);
    const auto threads = threadsNamed ("far part");
    ASSERT_EQ (threads.size(), 1u);
    const int policy = sched_getscheduler (threads.front());
    if (realTimeAllowed())
    {
        // The lowest real-time priority: above every calculator, below any real-time audio thread.
        EXPECT_EQ (policy, SCHED_RR);
        sched_param parameters {};
        sched_getparam (threads.front(), &parameters);
        EXPECT_EQ (parameters.sched_priority, sched_get_priority_min (SCHED_RR));
    }
    else
    {
        EXPECT_EQ (policy, SCHED_OTHER) << "an ordinary thread where the system refuses";
    }

    // Either way it renders: an impulse's far part comes through.
    const auto out = impulseResponseOf (engine, 20'000, 512);
    EXPECT_GT (out.getMagnitude (0, 5000, 15'000), 0.0f);
}

TEST_F (FarPartThread, SleepsWithoutInput)
{
    // With a room in use and no audio, as while the host is stopped, nothing wakes the thread.
    ASSERT_TRUE (loaded);
    const auto threads = threadsNamed ("far part");
    ASSERT_EQ (threads.size(), 1u);
    juce::Thread::sleep (100);
    const long before = voluntarySwitches (threads.front());
    juce::Thread::sleep (500);
    EXPECT_LE (voluntarySwitches (threads.front()) - before, 1);

    // Input wakes it: a period of input brings the work of a period.
    playSilence (engine, 40);
    juce::Thread::sleep (50);
    EXPECT_GT (voluntarySwitches (threads.front()) - before, 0);
}
} // namespace
