/*
 * Turns raw reads into lines by carrying three things from one read to the next: the unfinished
 * bytes, whether they overflowed, and whether the last read ended in "\r". Bytes are decoded only
 * when their line ends. Reads must be fed in stream order, with finish called after the last.
 */
#include "features/local_hosts/domain/daemon_line_splitter.h"

#include <algorithm>

namespace orvane::localhosts {

void DaemonLineSplitter::endLine(QList<Line> &out)
{
    out.append(Line{QString::fromUtf8(m_line), m_truncated});
    m_line.clear();
    m_truncated = false;
}

QList<DaemonLineSplitter::Line> DaemonLineSplitter::feed(QByteArrayView bytes)
{
    QList<Line> out;
    const char *at = bytes.data();
    const char *const end = at + bytes.size();
    // After a read of "ab\r", a read of "\ncd" skips the "\n" here; otherwise it would count as an
    // extra empty line. An empty read leaves the flag set.
    if (m_afterCr && at != end) {
        if (*at == '\n')
            ++at;
        m_afterCr = false;
    }
    while (at != end) {
        const char *stop = std::find_if(at, end, [](char c) { return c == '\n' || c == '\r'; });
        const qsizetype room = maxLineBytes - m_line.size();
        const qsizetype run = stop - at;
        // Once the line is full, room is 0 and its further bytes are dropped until a line end.
        if (run > room) {
            m_line.append(at, room);
            m_truncated = true;
        } else {
            m_line.append(at, run);
        }
        if (stop == end)
            break;
        endLine(out);
        at = stop + 1;
        if (*stop == '\r') {
            if (at == end)
                m_afterCr = true;
            else if (*at == '\n')
                ++at;
        }
    }
    return out;
}

QList<DaemonLineSplitter::Line> DaemonLineSplitter::finish()
{
    QList<Line> out;
    if (!m_line.isEmpty() || m_truncated)
        endLine(out);
    m_afterCr = false;
    return out;
}

} // namespace orvane::localhosts
