/*
 * Cuts text at grapheme cluster boundaries found by QTextBoundaryFinder and returns the leading
 * part. Positions are UTF-16 indexes into the QString, so a supplementary-plane character counts
 * as two. Taking several clusters walks forward and checks each boundary with a flag test of its
 * own, while the length limit works backwards from the limit.
 */
#include "core/text/first_grapheme.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace orvane {

QString firstGrapheme(const QString &text)
{
    if (text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    const qsizetype end = finder.toNextBoundary();
    if (end <= 0)
        return text;
    return text.left(end);
}

QString graphemesWithinUnits(const QString &text, int units)
{
    if (text.size() <= units)
        return text;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(units);
    // A limit inside a cluster moves back to that cluster's start: "ab" plus a two-unit emoji with
    // a limit of 3 gives 2, so "ab" is returned.
    const qsizetype end = finder.isAtBoundary() ? units : finder.toPreviousBoundary();
    return text.left(end < 0 ? 0 : end);
}

namespace {

bool isRegionalIndicator(char32_t c)
{
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}

// The code point that ends just before `at` (a surrogate pair read whole).
char32_t codePointBefore(const QString &text, qsizetype at, qsizetype *start)
{
    // Needs `at` to be at least 1; the loop in splitsFlag ensures it by stopping at cursor 0.
    qsizetype from = at - 1;
    if (from > 0 && text.at(from).isLowSurrogate() && text.at(from - 1).isHighSurrogate())
        --from;
    *start = from;
    return QStringView(text).mid(from, at - from).toUcs4().value(0);
}

// A boundary between two regional indicators that pairs them wrongly: the
// finder may lose the pairs' count after an emoji sequence and split a flag.
bool splitsFlag(const QString &text, qsizetype at)
{
    if (at <= 0 || at >= text.size())
        return false;
    if (!isRegionalIndicator(QStringView(text).mid(at, 2).toUcs4().value(0)))
        return false;
    // Counts the unbroken run of indicators that ends at `at`. Flags pair up from the start of the
    // run, so an odd count means that the last one still waits for its partner. With two flags in
    // a row (eight units), `at` 2 counts 1 and splits a flag, while `at` 4 counts 2 and is a real
    // boundary.
    int before = 0;
    qsizetype cursor = at;
    while (cursor > 0) {
        qsizetype start = 0;
        if (!isRegionalIndicator(codePointBefore(text, cursor, &start)))
            break;
        ++before;
        cursor = start;
    }
    return before % 2 == 1;
}

} // namespace

QString firstGraphemes(const QString &text, int count, bool *cut)
{
    qsizetype end = 0;
    if (count > 0 && !text.isEmpty()) {
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
        for (int taken = 0; taken < count && end < text.size(); ++taken) {
            qsizetype next = finder.toNextBoundary();
            while (next > 0 && splitsFlag(text, next))
                next = finder.toNextBoundary();
            // The finder returns -1 when it has no further boundary; the rest of the text then
            // counts as the last cluster, which also ends the loop.
            if (next <= end) {
                end = text.size();
                break;
            }
            end = next;
        }
    }
    if (cut)
        *cut = end < text.size();
    return text.left(end);
}

QString initialOf(const QString &name, const QString &fallback)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    return firstGrapheme(trimmed);
}

} // namespace orvane
