// SHA-256 throughput on a 256 MiB buffer: ours (hardware and portable paths)
// against OpenSSL's EVP digest measured in the same run. The ratio to OpenSSL
// is printed at the end.
#include "core/crypto/sha256.h"

#include "support/bench_main.h"
#include <QByteArray>

#include <benchmark/benchmark.h>
#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>

using namespace orvane;

namespace {

// Hashes one shared block of pseudo-random bytes with three digest implementations and reports the
// other two as multiples of the OpenSSL rate. All three read the same static buffer in equal 1 MiB
// steps, so the feeding pattern is not what sets them apart. The summary finds the reference by
// its name as text, so renaming that benchmark means changing the strings in printRatios too.
constexpr qsizetype kSize = qsizetype(256) << 20;

const QByteArray &buffer()
{
    static const QByteArray data = [] {
        // Zero filling is skipped because the loop overwrites every byte: the size is a multiple
        // of 8, so whole words leave no tail.
        QByteArray d(kSize, Qt::Uninitialized);
        // The fixed seed gives the same bytes on each run.
        std::mt19937_64 rng(1);
        auto *words = reinterpret_cast<std::uint64_t *>(d.data());
        for (qsizetype i = 0; i < kSize / 8; ++i)
            words[i] = rng();
        return d;
    }();
    return data;
}

// Fed in 1 MiB chunks, as a file is read.
void hashOurs(benchmark::State &state, Sha256::Engine engine)
{
    const QByteArray &data = buffer();
    constexpr qsizetype chunk = 1 << 20;
    for (auto _ : state) {
        Sha256 hasher(engine);
        for (qsizetype pos = 0; pos < data.size(); pos += chunk)
            hasher.add(data.constData() + pos, std::min(chunk, data.size() - pos));
        benchmark::DoNotOptimize(hasher.closeHex());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_Sha256_Ours(benchmark::State &state)
{
    // The skip does not return from here; hashOurs is still called, but its timing loop then runs
    // no iterations.
    if (!Sha256::hardwareAvailable())
        state.SkipWithError("no SHA instructions; see the portable figure");
    hashOurs(state, Sha256::Engine::best);
}

void BM_Sha256_OursPortable(benchmark::State &state)
{
    hashOurs(state, Sha256::Engine::portable);
}

void BM_Sha256_OpenSSL(benchmark::State &state)
{
    const QByteArray &data = buffer();
    constexpr qsizetype chunk = 1 << 20;
    EVP_MD_CTX *ctx = EVP_MD_CTX_new();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    for (auto _ : state) {
        // Initialising again resets the context, so one allocation serves all iterations and stays
        // outside the timing.
        EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
        for (qsizetype pos = 0; pos < data.size(); pos += chunk)
            EVP_DigestUpdate(ctx, data.constData() + pos, size_t(std::min(chunk, data.size() - pos)));
        EVP_DigestFinal_ex(ctx, digest, &length);
        benchmark::DoNotOptimize(digest);
    }
    EVP_MD_CTX_free(ctx);
    state.SetBytesProcessed(state.iterations() * data.size());
}

BENCHMARK(BM_Sha256_OpenSSL)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Sha256_Ours)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_Sha256_OursPortable)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void printRatios(const orvane::bench::FigureReporter &reporter, orvane::bench::Figures &figures)
{
    const double reference = reporter.rateOf("BM_Sha256_OpenSSL");
    // Without a reference rate, for instance when a filter left that benchmark out, there is
    // nothing to divide by.
    if (reference <= 0)
        return;
    for (const auto &run : reporter.runs()) {
        const std::string &name = run.name;
        const double rate = reporter.rateOf(name);
        // A prefix test, so the reference is also recognised when its run name carries a suffix.
        if (name.rfind("BM_Sha256_OpenSSL", 0) == 0 || rate <= 0)
            continue;
        figures.higher(name + " vs OpenSSL", rate / reference, "x");
        std::printf("%-36s %7.0f MiB/s  %.2fx OpenSSL (%.0f MiB/s)\n", name.c_str(), rate / (1 << 20), rate / reference,
                    reference / (1 << 20));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Fills the buffer up front, so no benchmark has to generate it.
    buffer();
    return orvane::bench::runBenchmarks(argc, argv, "crypto_bench", {.summary = printRatios});
}
