#pragma once

namespace orvane {

// Hands the allocator's free pages back to the system, after much was let go
// at once (glibc keeps freed small blocks in its arenas otherwise); nothing
// where the C library has no such call.
void returnFreeMemory();

} // namespace orvane
