/*
 * Calls malloc_trim only where __GLIBC__ is defined; otherwise the function is empty.
 */
#include "core/platform/free_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace orvane {

void returnFreeMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace orvane
