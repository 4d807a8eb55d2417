#include "WakeSignal.h"

#if defined(_WIN32)
 #include <windows.h>

struct WakeSignal::Native
{
    HANDLE semaphore = CreateSemaphoreW (nullptr, 0, LONG_MAX, nullptr);
    ~Native() { CloseHandle (semaphore); }
};

WakeSignal::WakeSignal() : native (std::make_unique<Native>()) {}
WakeSignal::~WakeSignal() = default;

void WakeSignal::post() noexcept { ReleaseSemaphore (native->semaphore, 1, nullptr); }

void WakeSignal::wait() noexcept { WaitForSingleObject (native->semaphore, INFINITE); }

bool WakeSignal::waitFor (int milliseconds) noexcept
{
    return WaitForSingleObject (native->semaphore, static_cast<DWORD> (milliseconds)) == WAIT_OBJECT_0;
}
#else
 #include <cerrno>
 #include <ctime>
 #include <semaphore.h>

struct WakeSignal::Native
{
    sem_t semaphore {};
    Native() { sem_init (&semaphore, 0, 0); }
    ~Native() { sem_destroy (&semaphore); }
};

WakeSignal::WakeSignal() : native (std::make_unique<Native>()) {}
WakeSignal::~WakeSignal() = default;

void WakeSignal::post() noexcept { sem_post (&native->semaphore); }

void WakeSignal::wait() noexcept
{
    while (sem_wait (&native->semaphore) != 0 && errno == EINTR)
    {
    }
}

bool WakeSignal::waitFor (int milliseconds) noexcept
{
    timespec until {};
    clock_gettime (CLOCK_REALTIME, &until);
    const long nanoseconds = until.tv_nsec + static_cast<long> (milliseconds % 1000) * 1'000'000L;
    until.tv_sec += milliseconds / 1000 + nanoseconds / 1'000'000'000L;
    until.tv_nsec = nanoseconds % 1'000'000'000L;
    for (;;)
    {
        if (sem_timedwait (&native->semaphore, &until) == 0)
            return true;
        if (errno != EINTR)
            return false;
    }
}
#endif
