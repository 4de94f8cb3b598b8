/*
 * Computes SHA-256 digests incrementally, as lower-case hex. The constructor picks a compression
 * function, portable or x86, and add() feeds it whole 64-byte blocks while keeping the remainder
 * in m_block. closeHex() pads that remainder, compresses it and formats the eight state words. An
 * object serves one digest: after closeHex(), further calls to add() or closeHex() throw.
 */
#include "core/crypto/sha256.h"

#include "core/crypto/sha256_x86.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace orvane {

namespace sha256_detail {

// One constant per round, indexed by t in the loop below; changing a digit changes the digests.
alignas(16) const std::uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2,
};

} // namespace sha256_detail

namespace {

constexpr std::uint32_t kInitialHash[8] = {
    0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19,
};

// n must lie between 1 and 31, because a shift by 32 is undefined for a 32-bit value.
inline std::uint32_t rotr(std::uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Builds the word byte by byte, so neither host byte order nor alignment matters: 61 62 63 80
// gives 0x61626380.
inline std::uint32_t loadBigEndian(const unsigned char *p)
{
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | std::uint32_t(p[3]);
}

bool hardwareDetected()
{
    // Detection runs once; later calls reuse the result.
    static const bool available = sha256_detail::x86ShaAvailable();
    return available;
}

} // namespace

// Folds count consecutive 64-byte blocks into state. It reads exactly count * 64 bytes, so callers
// pass whole blocks only.
void Sha256::compressPortable(std::uint32_t state[8], const unsigned char *blocks, std::size_t count)
{
    using sha256_detail::kRoundConstants;
    for (; count > 0; --count, blocks += 64) {
        std::uint32_t w[64];
        for (int t = 0; t < 16; ++t)
            w[t] = loadBigEndian(blocks + 4 * t);
        // Extends the 16 input words to 64, each from earlier ones: w[16] uses w[0], w[1], w[9]
        // and w[14]. Sums wrap modulo 2^32, as the algorithm requires.
        for (int t = 16; t < 64; ++t) {
            const std::uint32_t s0 = rotr(w[t - 15], 7) ^ rotr(w[t - 15], 18) ^ (w[t - 15] >> 3);
            const std::uint32_t s1 = rotr(w[t - 2], 17) ^ rotr(w[t - 2], 19) ^ (w[t - 2] >> 10);
            w[t] = w[t - 16] + s0 + w[t - 7] + s1;
        }

        std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        std::uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int t = 0; t < 64; ++t) {
            const std::uint32_t s1 = rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25);
            const std::uint32_t ch = (e & f) ^ (~e & g);
            const std::uint32_t t1 = h + s1 + ch + kRoundConstants[t] + w[t];
            const std::uint32_t s0 = rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22);
            const std::uint32_t maj = (a & b) ^ (a & c) ^ (b & c);
            const std::uint32_t t2 = s0 + maj;
            // The variables shift from h downwards, so each is copied before it is overwritten. e
            // and a take the new sums.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added to the previous state, which chains each block to those
        // before it.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

Sha256::Sha256(Engine engine)
    : m_compress(engine == Engine::best && hardwareDetected() ? &sha256_detail::compressX86Sha : &compressPortable)
{
    // m_compress is already chosen; both engines start from the same state, so the choice affects
    // speed, not the digest.
    std::memcpy(m_state, kInitialHash, sizeof m_state);
}

bool Sha256::hardwareAvailable()
{
    return hardwareDetected();
}

void Sha256::checkOpen() const
{
    if (m_finished)
        throw std::logic_error("摘要已结束");
}

void Sha256::add(const char *data, qsizetype size)
{
    // Checked before the size, so even an empty add() throws once the digest is closed.
    checkOpen();
    if (size <= 0)
        return;
    auto in = reinterpret_cast<const unsigned char *>(data);
    std::size_t left = std::size_t(size);
    m_total += left;

    // Top up a partly filled block first.
    if (m_fill > 0) {
        // With m_fill at 60 and 100 new bytes, run is 4 and completes the block. Of the 96 left,
        // one block is compressed directly and 32 bytes stay buffered.
        const std::size_t run = std::min(left, sizeof m_block - m_fill);
        std::memcpy(m_block + m_fill, in, run);
        m_fill += run;
        in += run;
        left -= run;
        // The input ran out before the block was full, so nothing is compressed yet.
        if (m_fill < sizeof m_block)
            return;
        m_compress(m_state, m_block, 1);
        m_fill = 0;
    }
    // Whole blocks straight from the input, without copying.
    if (left >= 64) {
        const std::size_t blocks = left / 64;
        m_compress(m_state, in, blocks);
        in += blocks * 64;
        left -= blocks * 64;
    }
    // Fewer than 64 bytes remain and the buffer is empty here, so m_fill stays below 64 between
    // calls.
    if (left > 0) {
        std::memcpy(m_block, in, left);
        m_fill = left;
    }
}

QString Sha256::closeHex()
{
    checkOpen();
    m_finished = true;

    // Taken from the message bytes alone; the padding goes straight into m_block and is not
    // counted.
    const std::uint64_t bits = m_total * 8;
    // There is room for this byte because m_fill is at most 63.
    m_block[m_fill++] = 0x80;
    // The length needs the last 8 bytes. With 55 buffered bytes the marker makes 56 and one block
    // is enough; with 56 it makes 57, so this block is zero-filled and compressed, and the length
    // goes into a second one.
    if (m_fill > 56) {
        std::memset(m_block + m_fill, 0, sizeof m_block - m_fill);
        m_compress(m_state, m_block, 1);
        m_fill = 0;
    }
    std::memset(m_block + m_fill, 0, 56 - m_fill);
    // Most significant byte first: i = 0 shifts by 56 and i = 7 by 0.
    for (int i = 0; i < 8; ++i)
        m_block[56 + i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    m_compress(m_state, m_block, 1);

    static const char digits[] = "0123456789abcdef";
    // Eight words of eight hex digits fill all 64 characters, so the uninitialized string is fully
    // written.
    QString out(64, Qt::Uninitialized);
    QChar *p = out.data();
    for (std::uint32_t word : m_state) {
        for (int shift = 28; shift >= 0; shift -= 4)
            *p++ = QLatin1Char(digits[(word >> shift) & 0xf]);
    }
    return out;
}

// One-shot form for data already in memory; each call uses a fresh hasher, so no state is shared.
QString Sha256::hex(QByteArrayView bytes)
{
    Sha256 hasher;
    hasher.add(bytes);
    return hasher.closeHex();
}

} // namespace orvane
