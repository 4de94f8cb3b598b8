#pragma once

// The host daemon's standard output and error as lines: bytes arrive in
// reads of any size, lines end with "\n", "\r\n" or "\r" (a "\r\n" may be
// split between two reads), and a multi-byte UTF-8 character split between
// reads decodes whole. A line is kept to its first MiB: a daemon that never
// ends a line cannot grow the client's memory without bound.

#include <QByteArray>
#include <QList>
#include <QString>

namespace orvane::localhosts {

class DaemonLineSplitter {
public:
    static constexpr qsizetype maxLineBytes = qsizetype(1) << 20;

    struct Line {
        QString text;
        // The line held more than maxLineBytes; text is its first MiB (a
        // character cut there decodes as U+FFFD).
        bool truncated = false;
        bool operator==(const Line &) const = default;
    };

    // Every line `bytes` completes, in order (empty lines included).
    QList<Line> feed(QByteArrayView bytes);
    // At the end of the stream: what is left as a last line, if anything.
    QList<Line> finish();

private:
    void endLine(QList<Line> &out);

    QByteArray m_line;
    bool m_afterCr = false; // the last byte seen ended a line with "\r"
    bool m_truncated = false;
};

} // namespace orvane::localhosts
