#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <pthread.h>
#include <sched.h>

#include <fstream>
#include <string>
#include <thread>
#include <utility>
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
    // Shorter partitions a step above longer ones, so that a long step never holds up a short
    // period; all at the lowest real-time priorities: above every calculator, below any real-time
    // audio thread.
    const bool allowed = realTimeAllowed();
    const int lowest = sched_get_priority_min (SCHED_RR);
    for (const auto& [name, priority] :
         { std::pair { "far part", lowest + 2 }, std::pair { "far part mid", lowest + 1 }, std::pair { "far part long", lowest } })
    {
        SCOPED_TRACE (name);
        const auto threads = threadsNamed (name);
        ASSERT_EQ (threads.size(), 1u);
        if (allowed)
        {
            EXPECT_EQ (sched_getscheduler (threads.front()), SCHED_RR);
            sched_param parameters {};
            sched_getparam (threads.front(), &parameters);
            EXPECT_EQ (parameters.sched_priority, priority);
        }
        else
        {
            EXPECT_EQ (sched_getscheduler (threads.front()), SCHED_OTHER) << "an ordinary thread where the system refuses";
        }
    }

    // Either way it renders: an impulse's far part comes through.
    const auto out = impulseResponseOf (engine, 20'000, 512);
    EXPECT_GT (out.getMagnitude (0, 5000, 15'000), 0.0f);
}

TEST_F (FarPartThread, SleepsWithoutInput)
{
    // With a room in use and no audio, as while the host is stopped, nothing wakes the threads.
    ASSERT_TRUE (loaded);
    std::vector<pid_t> threads;
    for (const auto* name : { "far part", "far part mid", "far part long" })
        for (const auto id : threadsNamed (name))
            threads.push_back (id);
    ASSERT_EQ (threads.size(), 3u);
    const auto switches = [&threads] {
        long sum = 0;
        for (const auto id : threads)
            sum += voluntarySwitches (id);
        return sum;
    };
    juce::Thread::sleep (100);
    const long before = switches();
    juce::Thread::sleep (500);
    EXPECT_LE (switches() - before, 1);

    // Input wakes them: a period of input brings the work of a period.
    playSilence (engine, 40);
    juce::Thread::sleep (50);
    EXPECT_GT (switches() - before, 0);
}
} // namespace
