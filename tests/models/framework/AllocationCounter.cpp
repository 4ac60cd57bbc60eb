/*
 * Each global new, whether plain, array or nothrow, adds one to a single atomic counter that
 * allocation::count reads. The array forms forward to the plain ones, so an allocation is counted
 * once. Every delete form hands the block to free and leaves the count alone.
 */
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Replaces the global allocation functions of the test binary with counting ones.

namespace
{
std::atomic<std::size_t> allocations{ 0 };
} // namespace

std::size_t allocation::count() noexcept
{
    return allocations.load();
}

void* operator new (std::size_t size)
{
    ++allocations;
    // A zero-byte request asks malloc for one byte, so that a null from malloc(0) does not turn
    // into bad_alloc.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void* operator new[] (std::size_t size)
{
    return ::operator new (size);
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}

void* operator new[] (std::size_t size, const std::nothrow_t& tag) noexcept
{
    return ::operator new (size, tag);
}

void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, const std::nothrow_t&) noexcept
{
    std::free (p);
}
