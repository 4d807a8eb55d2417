#pragma once

#include <memory>

/** Wakes a sleeping thread from any thread, the audio thread included: posting never blocks,
    locks or allocates (a POSIX semaphore; on Windows a semaphore of the system's own, since
    MinGW's POSIX semaphores take a lock). Posts while nobody waits are remembered, so a wake-up
    is never lost between a waiter's last look and its sleep. */
class WakeSignal
{
public:
    WakeSignal();
    ~WakeSignal();

    void post() noexcept;

    /** Sleeps until posted. */
    void wait() noexcept;

private:
    struct Native;
    std::unique_ptr<Native> native;

    WakeSignal (const WakeSignal&) = delete;
    WakeSignal& operator= (const WakeSignal&) = delete;
};
