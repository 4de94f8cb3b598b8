#pragma once

#include <cstddef>
#include <cstdint>

namespace orvane::sha256_detail {

// The round constants K of FIPS 180-4.
extern const std::uint32_t kRoundConstants[64];

// True when the processor has the SHA extensions with SSSE3 and SSE4.1.
bool x86ShaAvailable();

// Compresses count 64-byte blocks into state with the SHA instructions. Only
// call when x86ShaAvailable(); defined on x86 only.
void compressX86Sha(std::uint32_t state[8], const unsigned char *blocks, std::size_t count);

} // namespace orvane::sha256_detail
