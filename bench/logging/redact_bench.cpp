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

double mb(const QString &text)
{
    return double(text.size()) / (1024.0 * 1024.0);
}

// Milliseconds per MB of each text, the fastest of several rounds. A round
// runs every size once, so that a change in the machine's load falls on all
// sizes alike; the fastest run is the one least disturbed.
std::vector<double> msPerMb(const std::vector<QString> &texts, int rounds)
{
    std::vector<double> best(texts.size(), 1e300);
    for (int r = 0; r < rounds; ++r) {
        for (std::size_t k = 0; k < texts.size(); ++k) {
            const auto t0 = std::chrono::steady_clock::now();
            const QString out = redactSecrets(texts[k]);
            const auto t1 = std::chrono::steady_clock::now();
            if (out.isEmpty())
                std::puts("(empty)");
            best[k] = std::min(best[k], std::chrono::duration<double, std::milli>(t1 - t0).count() / mb(texts[k]));
        }
    }
    return best;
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
        const std::vector<double> perMb =
            msPerMb({kind.make(100 * 1024), kind.make(1024 * 1024), kind.make(4 * 1024 * 1024)}, 9);
        const double small = perMb[0];
        const double one = perMb[1];
        const double four = perMb[2];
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
