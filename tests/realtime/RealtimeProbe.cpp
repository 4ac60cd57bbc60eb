/*
 * Counts heap allocations and mutex locks per thread by defining malloc, calloc, realloc,
 * memalign, aligned_alloc, posix_memalign, pthread_mutex_lock and pthread_mutex_trylock in the
 * test binary. Each of these bumps a thread-local counter and then forwards the call. Allocations
 * forward to glibc's internal entry points, and locks forward to the next definition found through
 * dlsym. A Probe records the counters when built and raises a thread-local activity level, so
 * counting happens only while at least one probe lives on that thread. Its results are differences
 * from those readings.
 */
#include "RealtimeProbe.h"

#include <dlfcn.h>
#include <pthread.h>

#include <cstddef>

// The test binary interposes glibc's allocation and mutex entry points; every call still goes
// to glibc, and only calls on a thread with an active probe are counted.
extern "C"
{
    void* __libc_malloc (std::size_t);
    void* __libc_calloc (std::size_t, std::size_t);
    void* __libc_realloc (void*, std::size_t);
    void* __libc_memalign (std::size_t, std::size_t);
}

namespace
{
// A depth rather than a flag, so nested probes keep counting until the outermost one ends.
thread_local int activeProbes = 0;
// Thread-local, so allocations made by other threads never show in a probe on this one.
thread_local std::size_t allocationCount = 0;
thread_local std::size_t lockCount = 0;

void countAllocation() noexcept
{
    if (activeProbes > 0)
        ++allocationCount;
}

using MutexFunction = int (*) (pthread_mutex_t*);

MutexFunction nextMutexFunction (const char* name) noexcept
{
    // RTLD_NEXT finds the definition after this binary's, so locking still reaches the real
    // implementation.
    return reinterpret_cast<MutexFunction> (dlsym (RTLD_NEXT, name));
}
} // namespace

extern "C"
{
    void* malloc (std::size_t size)
    {
        countAllocation();
        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        countAllocation();
        return __libc_calloc (count, size);
    }

    void* realloc (void* pointer, std::size_t size)
    {
        countAllocation();
        return __libc_realloc (pointer, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    void* aligned_alloc (std::size_t alignment, std::size_t size)
    {
        countAllocation();
        return __libc_memalign (alignment, size);
    }

    int posix_memalign (void** result, std::size_t alignment, std::size_t size)
    {
        countAllocation();
        *result = __libc_memalign (alignment, size);
        return *result == nullptr ? 12 : 0;
    }

    int pthread_mutex_lock (pthread_mutex_t* mutex)
    {
        // Looked up once, on the first lock anywhere, and reused afterwards.
        static const MutexFunction next = nextMutexFunction ("pthread_mutex_lock");
        if (activeProbes > 0)
            ++lockCount;
        return next (mutex);
    }

    int pthread_mutex_trylock (pthread_mutex_t* mutex)
    {
        static const MutexFunction next = nextMutexFunction ("pthread_mutex_trylock");
        if (activeProbes > 0)
            ++lockCount;
        return next (mutex);
    }
}

namespace realtime
{
// The counters are read before activeProbes is raised, so constructing the probe itself is never
// counted.
Probe::Probe() noexcept
    : allocationsAtStart (allocationCount)
    , locksAtStart (lockCount)
{
    ++activeProbes;
}

Probe::~Probe()
{
    --activeProbes;
}

std::size_t Probe::allocations() const noexcept
{
    // Unsigned difference from the construction reading; counting continues past this call while
    // the probe lives.
    return allocationCount - allocationsAtStart;
}

std::size_t Probe::locks() const noexcept
{
    return lockCount - locksAtStart;
}
} // namespace realtime
