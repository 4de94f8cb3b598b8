#pragma once

#include <QStringView>
#include <cstdint>

namespace orvane::canvas {

// Reproducible numbers for decorations that must look the same every time.
// Everything here is unsigned or 64-bit arithmetic: the signed 32-bit spelling
// of these recipes overflows, which C++ leaves undefined.

// h = (h × 31 + c) mod 2^31 over the UTF-16 code units, starting from seed.
std::uint32_t hashTimes31(QStringView text, std::uint32_t seed);

// h = ((h × 33) XOR c) AND 0x7FFFFFFF over the code points, starting from 5381.
std::uint32_t hashTimes33Xor(QStringView text);

// A 31-bit linear congruential generator: state ← (state × 1103515245 + 12345)
// mod 2^31; next() returns state / 2147483647.0, in [0, 1].
class Lcg31 {
public:
    explicit Lcg31(std::uint32_t seed) : m_state(seed & 0x7FFFFFFFu) {}
    double next();
    std::uint32_t state() const { return m_state; }

private:
    std::uint32_t m_state;
};

// A seeded uniform generator (SplitMix64) for draws that need only be the same
// for the same seed on every run and machine.
class SeededRandom {
public:
    explicit SeededRandom(std::int64_t seed) : m_state(std::uint64_t(seed)) {}
    // Uniform in [0, 1).
    double nextDouble();
    // Uniform in 0..max − 1 (max ≥ 1).
    int nextInt(int max);

private:
    std::uint64_t nextBits();
    std::uint64_t m_state;
};

} // namespace orvane::canvas
