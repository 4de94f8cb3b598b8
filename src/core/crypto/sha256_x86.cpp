#include "core/crypto/sha256_x86.h"

#if defined(__x86_64__) || defined(__i386__)

#include <cpuid.h>
#include <immintrin.h>

namespace orvane::sha256_detail {

bool x86ShaAvailable()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (!__get_cpuid(1, &a, &b, &c, &d))
        return false;
    const bool ssse3 = c & (1u << 9);
    const bool sse41 = c & (1u << 19);
    if (!__get_cpuid_count(7, 0, &a, &b, &c, &d))
        return false;
    const bool sha = b & (1u << 29);
    return ssse3 && sse41 && sha;
}

// The state is kept as the instruction wants it: ABEF in one register, CDGH in
// the other. Each group of four rounds adds four constants to four schedule
// words and runs two double rounds; the schedule lives in a ring of four
// registers, W[q] = msg2(msg1(W[q-4], W[q-3]) + W[q-2..q-1 shifted], W[q-1]).
__attribute__((target("sha,sse4.1,ssse3"))) void compressX86Sha(std::uint32_t state[8], const unsigned char *blocks,
                                                                std::size_t count)
{
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    const __m128i *k = reinterpret_cast<const __m128i *>(kRoundConstants);

    __m128i tmp = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&state[0]));    // DCBA (high to low)
    __m128i state1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(&state[4])); // HGFE
    tmp = _mm_shuffle_epi32(tmp, 0xB1);                                             // CDAB
    state1 = _mm_shuffle_epi32(state1, 0x1B);                                       // EFGH
    __m128i state0 = _mm_alignr_epi8(tmp, state1, 8);                               // ABEF
    state1 = _mm_blend_epi16(state1, tmp, 0xF0);                                    // CDGH

    for (; count > 0; --count, blocks += 64) {
        const __m128i saved0 = state0;
        const __m128i saved1 = state1;
        __m128i w[4];

#pragma GCC unroll 16
        for (int q = 0; q < 16; ++q) {
            __m128i &cur = w[q & 3];
            if (q < 4) {
                cur = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(blocks + 16 * q)), byteSwap);
            } else {
                const __m128i prev1 = w[(q + 3) & 3];
                const __m128i prev2 = w[(q + 2) & 3];
                __m128i next = _mm_sha256msg1_epu32(cur, w[(q + 1) & 3]);
                next = _mm_add_epi32(next, _mm_alignr_epi8(prev1, prev2, 4));
                cur = _mm_sha256msg2_epu32(next, prev1);
            }
            __m128i msg = _mm_add_epi32(cur, _mm_loadu_si128(k + q));
            state1 = _mm_sha256rnds2_epu32(state1, state0, msg);
            msg = _mm_shuffle_epi32(msg, 0x0E);
            state0 = _mm_sha256rnds2_epu32(state0, state1, msg);
        }

        state0 = _mm_add_epi32(state0, saved0);
        state1 = _mm_add_epi32(state1, saved1);
    }

    tmp = _mm_shuffle_epi32(state0, 0x1B);       // FEBA
    state1 = _mm_shuffle_epi32(state1, 0xB1);    // DCHG
    state0 = _mm_blend_epi16(tmp, state1, 0xF0); // DCBA
    state1 = _mm_alignr_epi8(state1, tmp, 8);    // HGFE
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&state[0]), state0);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(&state[4]), state1);
}

} // namespace orvane::sha256_detail

#else

namespace orvane::sha256_detail {

bool x86ShaAvailable()
{
    return false;
}

void compressX86Sha(std::uint32_t *, const unsigned char *, std::size_t) {}

} // namespace orvane::sha256_detail

#endif
