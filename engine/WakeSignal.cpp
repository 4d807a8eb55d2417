/*
 * Implements the wake-up as a counting semaphore starting at 0, once for Windows and once for
 * POSIX: a post adds one, a wait takes one off and sleeps while there is none.
 */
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

#else
 #include <cerrno>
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
    // A signal handler can interrupt the sleep with EINTR; without the retry, wait would return
    // with nothing posted.
    while (sem_wait (&native->semaphore) != 0 && errno == EINTR)
    {
    }
}

#endif
