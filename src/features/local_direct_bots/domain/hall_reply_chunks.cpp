/*
 * Cuts a long text into pieces that each fit one hall message, in one forward pass over a view of
 * the trimmed text.
 */
#include "features/local_direct_bots/domain/hall_reply_chunks.h"

namespace orvane::localdirect {

QStringList splitHallChunks(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() <= kHallChunkLimit)
        return {trimmed};
    const QStringView all(trimmed);
    QStringList chunks;
    chunks.reserve(all.size() / kHallChunkLimit + 2);
    qsizetype begin = 0;
    const qsizetype end = all.size();
    while (begin < end) {
        const QStringView rest = all.mid(begin);
        if (rest.size() <= kHallChunkLimit) {
            chunks << rest.toString();
            break;
        }
        // The window is one unit wider than the limit, so a line feed right after 1950 units still
        // gives a full chunk. One at 974 is below 975, and the cut then falls at 1950.
        const qsizetype lf = rest.left(kHallChunkLimit + 1).lastIndexOf(u'\n');
        qsizetype cut = lf >= kHallChunkLimit / 2 ? lf : kHallChunkLimit;
        if (rest[cut - 1].isHighSurrogate())
            --cut;
        const QStringView chunk = rest.left(cut).trimmed();
        if (!chunk.isEmpty())
            chunks << chunk.toString();
        begin += cut;
        while (begin < end && all[begin].isSpace())
            ++begin;
    }
    return chunks;
}

} // namespace orvane::localdirect
