// Replaces the global allocation functions of the benchmark binary. malloc and
// friends are interposed for every library in the process (SDL included) and
// passed on to glibc's own entry points, which need no dlsym at start-up.
#include "alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

extern "C"
{
void *__libc_malloc(size_t size);
void *__libc_calloc(size_t count, size_t size);
void *__libc_realloc(void *p, size_t size);
void __libc_free(void *p);
}

namespace
{

std::atomic<uint64_t> allocations{0};

void *counted(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size ? size : 1);
}

} // namespace

uint64_t allocationsSoFar()
{
    return allocations.load(std::memory_order_relaxed);
}

extern "C"
{

void *malloc(size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void *calloc(size_t count, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void *realloc(void *p, size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}

void free(void *p)
{
    __libc_free(p);
}

} // extern "C"

void *operator new(size_t size)
{
    void *p = counted(size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void *operator new[](size_t size)
{
    return operator new(size);
}

void *operator new(size_t size, const std::nothrow_t &) noexcept
{
    return counted(size);
}

void *operator new[](size_t size, const std::nothrow_t &) noexcept
{
    return counted(size);
}

void operator delete(void *p) noexcept
{
    __libc_free(p);
}

void operator delete[](void *p) noexcept
{
    __libc_free(p);
}

void operator delete(void *p, size_t) noexcept
{
    __libc_free(p);
}

void operator delete[](void *p, size_t) noexcept
{
    __libc_free(p);
}
