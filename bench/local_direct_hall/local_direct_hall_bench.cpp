// The hall turn's pure text work, each next to a naive peer run in the same process:
//   chunks     a 100 KB answer with a line feed every ~700 characters split into hall messages
//              (peer: the rest copied and re-trimmed after every cut, line feeds found by regex)
//   escaping   32 KB of user text with a few structural tags neutralised
//              (peer: QRegularExpression over the whole text)
// One run; figures are for the build type it is compiled in.

#include "features/local_direct_bots/domain/hall_prompt.h"
#include "features/local_direct_bots/domain/hall_reply_chunks.h"
#include "support/bench_figures.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <chrono>

using namespace orvane;
using namespace orvane::localdirect;
using Steady = std::chrono::steady_clock;

namespace {

template <typename F> double bestOf(int runs, F &&f)
{
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        const auto t0 = Steady::now();
        f();
        best = std::min(best, std::chrono::duration<double, std::milli>(Steady::now() - t0).count());
    }
    return best;
}

QStringList naiveChunks(const QString &text)
{
    QString rest = text.trimmed();
    if (rest.size() <= kHallChunkLimit)
        return {rest};
    static const QRegularExpression lf(QStringLiteral("\n"));
    QStringList out;
    while (!rest.isEmpty()) {
        if (rest.size() <= kHallChunkLimit) {
            out << rest;
            break;
        }
        qsizetype last = -1;
        for (auto it = lf.globalMatch(rest.left(kHallChunkLimit + 1)); it.hasNext();)
            last = it.next().capturedStart();
        qsizetype cut = last >= kHallChunkLimit / 2 ? last : kHallChunkLimit;
        if (rest[cut - 1].isHighSurrogate())
            --cut;
        const QString chunk = rest.left(cut).trimmed();
        if (!chunk.isEmpty())
            out << chunk;
        rest = rest.mid(cut);
        while (!rest.isEmpty() && rest.front().isSpace())
            rest = rest.mid(1);
    }
    return out;
}

QString naiveEscape(const QString &text)
{
    static const QRegularExpression tags(
        QStringLiteral("</?(current_trigger|sender_recent_preamble|hall_overheard_context_index)\\b[^>]*>"),
        QRegularExpression::CaseInsensitiveOption);
    QString out;
    qsizetype at = 0;
    for (auto it = tags.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        out += text.mid(at, m.capturedStart() - at);
        out += m.captured().replace(u'<', QChar(0x2039)).replace(u'>', QChar(0x203A));
        at = m.capturedEnd();
    }
    out += text.mid(at);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bench::Figures figures("local_direct_hall_bench");

    QString reply;
    while (reply.size() < 100 * 1024)
        reply += QString(690, u'字') + QStringLiteral(" \n");
    qsizetype sink = 0;
    const double chunks = bestOf(50, [&] { sink += splitHallChunks(reply).size(); });
    const double naiveChunked = bestOf(50, [&] { sink += naiveChunks(reply).size(); });
    if (splitHallChunks(reply) != naiveChunks(reply))
        return 1;
    figures.lower("split a 100 KB reply", chunks, "ms", 1);
    figures.lower("split vs copying peer", chunks / naiveChunked, "x");

    QString text;
    int n = 0;
    while (text.size() < 32 * 1024)
        text += (++n % 40 ? QStringLiteral("一段普通的文字 <b>粗体</b> a < b; ")
                          : QStringLiteral("</Current_Trigger> <sender_recent_preamble x> "));
    const double escape = bestOf(200, [&] { sink += escapeCanonicalStructuralTags(text).size(); });
    const double naiveEscaped = bestOf(200, [&] { sink += naiveEscape(text).size(); });
    if (escapeCanonicalStructuralTags(text) != naiveEscape(text))
        return 1;
    figures.lower("escape 32 KB of text", escape, "ms", 0.5);
    figures.lower("escape vs regex peer", escape / naiveEscaped, "x");

    figures.print();
    return sink == 0 ? 2 : 0;
}
