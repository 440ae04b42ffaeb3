#pragma once
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZUN_HEAP_USAGE_FROM_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZUN_HEAP_USAGE_FROM_SANITIZER 1
#endif

#ifdef ZUN_HEAP_USAGE_FROM_SANITIZER
#include <sanitizer/allocator_interface.h>
#else
#include <malloc.h>
#endif

// Bytes the process holds on the heap now (asked of the sanitizer's allocator
// where one replaces malloc, else of glibc's): for tests that bound how much
// memory a piece of work keeps.
inline std::size_t heapBytesInUse() {
#ifdef ZUN_HEAP_USAGE_FROM_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}
