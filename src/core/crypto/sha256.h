#pragma once

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

#include <cstdint>

namespace orvane {

// SHA-256 (FIPS 180-4), fed incrementally, result as 64 lower-case hex digits.
// Uses the processor's SHA instructions when it has them (x86 SHA extensions,
// detected at run time) and a portable implementation otherwise; both give the
// same digest. A hasher is used once: after closeHex(), add() and closeHex()
// throw std::logic_error("摘要已结束"). Memory stays at one 64-byte block
// whatever the input size, so files are hashed chunk by chunk as they are read.
class Sha256 {
public:
    enum class Engine {
        best,     // hardware when available, else portable
        portable, // always the portable implementation
    };

    explicit Sha256(Engine engine = Engine::best);

    void add(const char *data, qsizetype size);
    void add(QByteArrayView bytes) { add(bytes.data(), bytes.size()); }

    // Completes the message (0x80, zero padding, the bit length) and returns the digest.
    QString closeHex();

    // The digest of one byte sequence.
    static QString hex(QByteArrayView bytes);

    // Whether this processor has the SHA instructions Engine::best would use.
    static bool hardwareAvailable();
    // Whether this hasher runs on the SHA instructions.
    bool usesHardware() const { return m_compress != &compressPortable; }

private:
    using CompressFn = void (*)(std::uint32_t state[8], const unsigned char *blocks, std::size_t count);

    static void compressPortable(std::uint32_t state[8], const unsigned char *blocks, std::size_t count);
    void checkOpen() const;

    std::uint32_t m_state[8];
    unsigned char m_block[64];
    std::size_t m_fill = 0;
    std::uint64_t m_total = 0;
    bool m_finished = false;
    CompressFn m_compress;
};

} // namespace orvane
