// The log redactor on long texts: time per MB at 100 KB, 1 MB and 4 MB, and
// how the time grows from 1 MB to 4 MB (4x the text: about 4x the time when
// the redactor is linear, 16x when it rescans the rest of the text per URL or
// quote). Two kinds of text: ordinary log lines with URLs, JSON bodies and
// secrets, and one long run of "https://" (URLs inside URLs).
//
// One run; prints a table with each figure's target and writes the figures
// for the summary (support/bench_figures.h).
#include "core/logging/redact.h"
#include "support/bench_figures.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

using namespace orvane;

namespace {

QString logLines(qsizetype size)
{
    const QString line = QStringLiteral(
        "GET https://api.orvane.cn/api/v1/orvanes/o-42/tasks/{id}?cursor=c-99&access_token=abc 完成（200，38 ms） "
        "响应 {\"accessToken\":\"eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1MSJ9.c2ln\",\"user\":{\"id\":\"u1\"}} "
        "a\"b authorization: Bearer ovt_3kd9Q2 botToken: Qz,YF(?2:S QMap((\"refreshToken\", QVariant(QString, "
        "\"r1\")))\n");
    QString out;
    out.reserve(size + line.size());
    while (out.size() < size)
        out += line;
    out.truncate(size);
    return out;
}

QString nestedUrls(qsizetype size)
{
    QString out;
    out.reserve(size + 16);
    while (out.size() < size - 16)
        out += QStringLiteral("https://");
    out += QStringLiteral("?token=S");
    return out;
}

// Milliseconds per MB, the fastest of a few runs: on a loaded machine the
// fastest run is the one least disturbed.
double msPerMb(const QString &text)
{
    std::vector<double> runs;
    const int count = text.size() > 2'000'000 ? 5 : 9;
    for (int i = 0; i < count; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        const QString out = redactSecrets(text);
        const auto t1 = std::chrono::steady_clock::now();
        if (out.isEmpty())
            std::puts("(empty)");
        runs.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    return *std::min_element(runs.begin(), runs.end()) / (double(text.size()) / (1024.0 * 1024.0));
}

} // namespace

int main()
{
    bench::Figures figures("redact_bench");
    std::printf("One run; the machine may be loaded (times move with load, ratios much less).\n");
    std::printf("%-22s %12s %12s %12s %10s  %s\n", "text", "100 KB", "1 MB", "4 MB", "4MB/1MB", "target");
    struct Kind {
        const char *name;
        QString (*make)(qsizetype);
    };
    for (const Kind kind : {Kind{"log lines", logLines}, Kind{"nested URLs", nestedUrls}}) {
        const double small = msPerMb(kind.make(100 * 1024));
        const double one = msPerMb(kind.make(1024 * 1024));
        const double four = msPerMb(kind.make(4 * 1024 * 1024));
        // Total time of 4 MB against 1 MB.
        const double growth = four * 4 / one;
        std::printf("%-22s %9.1f ms %9.1f ms %9.1f ms %9.2fx  at most 4.5x (linear), per MB\n", kind.name, small, one,
                    four, growth);
        const std::string name = kind.name;
        figures.lower("redact " + name + " 1 MB", one, "ms/MB");
        figures.lower("redact " + name + " 4 MB", four, "ms/MB");
        figures.lower("redact " + name + " growth 4MB/1MB", growth, "x", 4.5);
    }
    return 0;
}
