#pragma once

// The bytes the process's allocator holds in use now: for tests that compare
// what two ways of doing one thing keep (under ASan, its allocator's count).

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_HEAP_FROM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_HEAP_FROM_ASAN 1
#endif
#endif

#ifdef ORVANE_HEAP_FROM_ASAN
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

namespace orvane::test {

inline size_t heapInUse()
{
#ifdef ORVANE_HEAP_FROM_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

} // namespace orvane::test
