/*
 * Counts heap and mutex calls by defining the C functions themselves and forwarding each call to
 * the real implementation. A probe resets the counters and turns watching on, the replacements add
 * to them, and counts() copies them out. Flag and counters are thread-local, so a probe sees only
 * its own thread. Probes on one thread must not nest: the inner one resets the counters and ends
 * the watching.
 */
#include "RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cerrno>
#include <cstddef>

// The allocator entry points are replaced for the whole process (every library's calls land
// here); each forwards to glibc's own implementation and counts only on a watching thread.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);
    void __libc_free (void*);
}

namespace
{
// Both start from constants, so malloc can read them without running a constructor first.
thread_local bool watching = false;
thread_local RealtimeCounts current;

using MutexLock = int (*) (pthread_mutex_t*);
MutexLock realLock = nullptr;
MutexLock realTryLock = nullptr;

void countAllocation()
{
    if (watching)
        ++current.allocations;
}
} // namespace

extern "C"
{
    void* malloc (size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (size_t count, size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, size_t size)
    {
        // A resize counts as one allocation and no free, even if the block moves.
        countAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (size_t alignment, size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, size_t alignment, size_t size)
    {
        countAllocation();
        *result = __libc_memalign (alignment, size);
        // Failure is reported through the return value.
        return *result != nullptr ? 0 : ENOMEM;
    }

    void free (void* pointer)
    {
        // Freeing null does nothing, so it is not counted.
        if (watching && pointer != nullptr)
            ++current.frees;
        __libc_free (pointer);
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        if (watching)
            ++current.locks;
        // Looked up on first use. RTLD_NEXT skips this definition, which would otherwise call
        // itself without end.
        if (realLock == nullptr)
            realLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
        return realLock (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        // Counts the attempt, whether or not the mutex is obtained.
        if (watching)
            ++current.locks;
        if (realTryLock == nullptr)
            realTryLock = reinterpret_cast<MutexLock> (dlsym (RTLD_NEXT, "pthread_mutex_trylock"));
        return realTryLock (mutex);
    }
}

RealtimeProbe::RealtimeProbe()
{
    current = {};
    watching = true;
}

RealtimeProbe::~RealtimeProbe() { watching = false; }

RealtimeCounts RealtimeProbe::counts() const { return current; }
