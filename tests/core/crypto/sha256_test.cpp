/*
 * Checks the SHA-256 hasher against known digests, against itself and against the system's
 * sha256sum. The parameterised tests run once per engine and feed the same bytes whole, one at a
 * time or in random runs, so a digest may depend only on the bytes and not on how they were split.
 * A hasher takes its add calls first and then one closeHex, after which both calls are refused.
 * Random data comes from fixed seeds, so a failure can be repeated.
 */
#include "core/crypto/sha256.h"

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

using namespace orvane;

namespace {

// The digest is lower-case hex, the form closeHex returns; the name only labels a failure.
struct Vector {
    const char *name;
    QByteArray message;
    const char *digest;
};

// Padding adds one marker byte and an 8-byte length, so 55 bytes fill one 64-byte block exactly
// (55 + 1 + 8), 56 spill into a second block, and 64 are followed by a block that holds padding
// alone.
std::vector<Vector> standardVectors()
{
    return {
        {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"448 bits", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"896 bits",
         "abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqr"
         "stu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        // The lengths at which completion needs one or two final blocks.
        {"55 bytes", QByteArray(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {"56 bytes", QByteArray(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {"64 bytes", QByteArray(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {"one million a", QByteArray(1'000'000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
}

// The same seed gives the same bytes on every run, because the standard fixes the sequence of
// mt19937.
QByteArray randomBytes(qsizetype size, unsigned seed)
{
    std::mt19937 rng(seed);
    // Leaving the buffer unset is fine only because the loop below writes every byte of it.
    QByteArray out(size, Qt::Uninitialized);
    for (char &c : out)
        c = char(rng() & 0xff);
    return out;
}

// Takes the generator by reference, so each call goes on with its sequence and splits the data
// differently from the call before. Empty data skips the loop and closes a hasher that was never
// fed.
QString hashInChunks(Sha256::Engine engine, const QByteArray &data, std::mt19937 &rng, int maxChunk)
{
    Sha256 hasher(engine);
    qsizetype pos = 0;
    while (pos < data.size()) {
        // The draw lies between 1 and maxChunk, so the loop always advances, and the minimum stops
        // it at the end of the data: with 100 bytes left, a draw of 120 becomes 100.
        const qsizetype n = std::min<qsizetype>(data.size() - pos, qsizetype(rng() % maxChunk) + 1);
        hasher.add(data.constData() + pos, n);
        pos += n;
    }
    return hasher.closeHex();
}

} // namespace

// Every case runs on both engines; the hardware one is skipped on processors
// without the SHA instructions.
class Sha256EngineTest : public ::testing::TestWithParam<Sha256::Engine> {
protected:
    void SetUp() override
    {
        // Without this skip the usesHardware check in the first test would fail on such a
        // processor. A skip in SetUp also keeps the test body from running.
        if (GetParam() == Sha256::Engine::best && !Sha256::hardwareAvailable())
            GTEST_SKIP() << "no SHA instructions on this processor";
    }
};

TEST_P(Sha256EngineTest, StandardVectorsAtOnceAndByteByByte)
{
    for (const Vector &v : standardVectors()) {
        SCOPED_TRACE(v.name);
        Sha256 once(GetParam());
        // The engine called best must really use the hardware once SetUp has let it through, and
        // the portable one must not, or both runs could test the same code unnoticed.
        EXPECT_EQ(once.usesHardware(), GetParam() == Sha256::Engine::best);
        once.add(QByteArrayView(v.message));
        EXPECT_EQ(once.closeHex(), QString::fromLatin1(v.digest));

        Sha256 bytewise(GetParam());
        // Each call gets the address of the loop's own copy, which is gone after the iteration, so
        // add must be done with the byte when it returns. The empty vector closes without any add.
        for (char c : v.message)
            bytewise.add(&c, 1);
        EXPECT_EQ(bytewise.closeHex(), QString::fromLatin1(v.digest));
    }
}

// Every length around the block boundaries, fed in random runs, must give the
// one-call digest of the other engine: catches buffer-fill and padding faults.
TEST_P(Sha256EngineTest, AnyChunkingMatchesOneCall)
{
    std::mt19937 rng(7);
    const QByteArray data = randomBytes(1200, 42);
    // Steps by 1 up to 300 and by 37 from there (337, 374 and so on), ending at 1188.
    for (qsizetype length = 0; length <= 1200; length += (length < 300 ? 1 : 37)) {
        SCOPED_TRACE(length);
        const QByteArray prefix = data.left(length);
        Sha256 reference(Sha256::Engine::portable);
        reference.add(prefix);
        const QString expected = reference.closeHex();
        // Runs of up to 130 bytes can cover two whole 64-byte blocks and still leave a remainder.
        // In the Portable run the reference is the same engine, so there only the chunking
        // differs.
        EXPECT_EQ(hashInChunks(GetParam(), prefix, rng, 130), expected);
    }
}

// The suffix in the test name says what is exercised, so best appears as Hardware.
INSTANTIATE_TEST_SUITE_P(Engines, Sha256EngineTest, ::testing::Values(Sha256::Engine::best, Sha256::Engine::portable),
                         [](const auto &info) {
                             return info.param == Sha256::Engine::best ? std::string("Hardware")
                                                                       : std::string("Portable");
                         });

TEST(Sha256Test, HexIsOneCallAndLowerCase)
{
    const QString digest = Sha256::hex("abc");
    EXPECT_EQ(digest, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::hex(QByteArrayView()), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST(Sha256Test, FinishedHasherRefusesMoreWork)
{
    Sha256 hasher;
    hasher.add("abc");
    const QString first = hasher.closeHex();

    // A call that returns normally is reported as a failure. An exception outside std::logic_error
    // is not caught here and fails the test through the framework.
    auto expectFinished = [](auto &&call) {
        try {
            call();
            ADD_FAILURE() << "expected a state error";
        } catch (const std::logic_error &e) {
            EXPECT_STREQ(e.what(), "摘要已结束");
        }
    };
    expectFinished([&] { hasher.add("more"); });
    // Even an add of no bytes is refused, so the state is checked whatever the length.
    expectFinished([&] { hasher.add(QByteArrayView()); });
    expectFinished([&] { hasher.closeHex(); });
    EXPECT_EQ(first, Sha256::hex("abc"));
}

// A file hashed chunk by chunk as it is read equals the system's sha256sum.
TEST(Sha256Test, FileDigestMatchesSha256sum)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("transfer.bin");
    {
        // The inner scope closes the file, which flushes Qt's buffer before the file is opened
        // again for reading.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (unsigned seed = 0; seed < 12; ++seed)
            f.write(randomBytes(262'144 + 17 * seed, seed));
    }

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    Sha256 hasher;
    // 65537 is 1024 blocks of 64 bytes plus one, so each full read shifts the position inside the
    // hasher's block by a byte.
    while (!f.atEnd())
        hasher.add(f.read(65'537));
    const QString ours = hasher.closeHex();

    QProcess sha256sum;
    sha256sum.start("sha256sum", {path});
    // Also false when the program could not be started, so a system without sha256sum fails here.
    ASSERT_TRUE(sha256sum.waitForFinished(30'000));
    ASSERT_EQ(sha256sum.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(sha256sum.exitCode(), 0);
    // The tool prints the digest, then spaces and the path; the first section is the digest.
    const QString theirs = QString::fromLatin1(sha256sum.readAllStandardOutput()).section(u' ', 0, 0);
    EXPECT_EQ(ours, theirs);
}
