#pragma once
// Counts heap allocations: include in exactly one file of a benchmark
// program, and link the program with trijump_count_allocations()
// (bench/CMakeLists.txt). It replaces the program's global operator new,
// and wraps malloc, calloc and realloc at link time (--wrap), so the C code
// built into the program (the image decoder, the font packer) is counted
// too. Allocations made inside shared libraries (SDL, the C++ library's own
// internals) are not seen.

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<long long> allocations{0};  // operator new
inline std::atomic<long long> mallocs{0};      // malloc, calloc, realloc

struct AllocationCount {
    long long news = 0;
    long long mallocs = 0;
    AllocationCount operator-(const AllocationCount& o) const { return {news - o.news, mallocs - o.mallocs}; }
    AllocationCount& operator+=(const AllocationCount& o) {
        news += o.news;
        mallocs += o.mallocs;
        return *this;
    }
    long long total() const { return news + mallocs; }
};

inline AllocationCount allocationsNow() {
    return {allocations.load(std::memory_order_relaxed), mallocs.load(std::memory_order_relaxed)};
}

}  // namespace bench

// The linker's names for the wrapped functions: calls to malloc anywhere in
// the program land in __wrap_malloc, which reaches the C library's through
// __real_malloc.
extern "C" {
void* __real_malloc(std::size_t n);
void* __real_calloc(std::size_t count, std::size_t n);
void* __real_realloc(void* p, std::size_t n);

void* __wrap_malloc(std::size_t n) {
    bench::mallocs.fetch_add(1, std::memory_order_relaxed);
    return __real_malloc(n);
}
void* __wrap_calloc(std::size_t count, std::size_t n) {
    bench::mallocs.fetch_add(1, std::memory_order_relaxed);
    return __real_calloc(count, n);
}
void* __wrap_realloc(void* p, std::size_t n) {
    bench::mallocs.fetch_add(1, std::memory_order_relaxed);
    return __real_realloc(p, n);
}
}

// Straight to the C library's malloc: a new is counted once, as a new.
void* operator new(std::size_t n) {
    bench::allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __real_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
