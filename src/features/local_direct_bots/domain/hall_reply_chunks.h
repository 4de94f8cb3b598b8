#pragma once

// A bot's hall answer split into hall messages of at most 1950 UTF-16 units:
// a cut at the last line feed when it lies in the second half of the window,
// never between the halves of a surrogate pair; chunks are trimmed at the cut
// and empty ones dropped. A short answer (also an empty one) is one chunk.

#include <QString>
#include <QStringList>

namespace orvane::localdirect {

inline constexpr qsizetype kHallChunkLimit = 1950;

QStringList splitHallChunks(const QString &text);

} // namespace orvane::localdirect
