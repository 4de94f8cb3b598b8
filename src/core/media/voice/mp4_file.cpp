/*
 * Walks the top-level boxes of an MP4 file from header to header, skipping their contents, to tell
 * whether it was written to the end.
 */
#include "core/media/voice/mp4_file.h"

#include <QFile>
#include <QtEndian>

namespace orvane {

bool isCompleteMp4(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    qint64 at = 0;
    bool sawIndex = false;
    bool sawType = false;
    while (at < size) {
        if (size - at < 8 || !file.seek(at))
            return false;
        uchar header[16];
        if (file.read(reinterpret_cast<char *>(header), 8) != 8)
            return false;
        quint64 boxSize = qFromBigEndian<quint32>(header);
        const QByteArray type(reinterpret_cast<const char *>(header + 4), 4);
        qint64 headerSize = 8;
        // A size of 1 means that the real size follows as 64 bits, which makes the header 16 bytes
        // long.
        if (boxSize == 1) {
            if (file.read(reinterpret_cast<char *>(header + 8), 8) != 8)
                return false;
            boxSize = qFromBigEndian<quint64>(header + 8);
            headerSize = 16;
        } else if (boxSize == 0) {
            boxSize = quint64(size - at); // runs to the end of the file
        }
        // The lower bound also keeps the position moving forward, so the loop ends.
        if (boxSize < quint64(headerSize) || boxSize > quint64(size - at))
            return false;
        // The type box counts only at offset 0.
        if (at == 0)
            sawType = type == "ftyp";
        if (type == "moov")
            sawIndex = true;
        at += qint64(boxSize);
    }
    return sawType && sawIndex && at == size;
}

} // namespace orvane
