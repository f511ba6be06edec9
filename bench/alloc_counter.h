// Counts every heap allocation the process makes, through operator new and
// through the C allocator, so that a benchmark can report allocations per pass.
#ifndef BENCH_ALLOC_COUNTER_H
#define BENCH_ALLOC_COUNTER_H

#include <cstdint>

// Allocations (operator new, malloc, calloc, realloc) since the process began.
uint64_t allocationsSoFar();

#endif
