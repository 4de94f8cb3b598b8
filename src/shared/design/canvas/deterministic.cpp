#include "shared/design/canvas/deterministic.h"

namespace orvane::canvas {

std::uint32_t hashTimes31(QStringView text, std::uint32_t seed)
{
    // Unsigned arithmetic wraps mod 2^32, of which 2^31 is a divisor.
    std::uint32_t h = seed;
    for (const QChar c : text)
        h = (h * 31u + c.unicode()) & 0x7FFFFFFFu;
    return h;
}

std::uint32_t hashTimes33Xor(QStringView text)
{
    std::uint32_t h = 5381;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        std::uint32_t c = text[i].unicode();
        // A surrogate pair is one code point; a lone surrogate counts as itself.
        if (QChar::isHighSurrogate(c) && i + 1 < n && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            ++i;
        }
        h = ((h * 33u) ^ c) & 0x7FFFFFFFu;
    }
    return h;
}

double Lcg31::next()
{
    m_state = (m_state * 1103515245u + 12345u) & 0x7FFFFFFFu;
    return m_state / 2147483647.0;
}

std::uint64_t SeededRandom::nextBits()
{
    std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double SeededRandom::nextDouble()
{
    // The top 53 bits, exactly representable, below 1.
    return double(nextBits() >> 11) * (1.0 / 9007199254740992.0);
}

int SeededRandom::nextInt(int max)
{
    if (max <= 1)
        return 0;
    // The top 32 bits scaled to 0 .. max − 1 by a multiply-shift.
    return int(((nextBits() >> 32) * std::uint64_t(max)) >> 32);
}

} // namespace orvane::canvas
