#pragma once

// The in-process host side of "orvane/photo_annotate": previews of local
// photos. A JPEG or PNG is read at the reduced size directly (a JPEG's
// decoder scales by its DCT, never holding the full picture); HEIC/HEIF goes
// through libheif and is scaled after. The preview is a JPEG in the cache
// folder, named after the photo's path, size and modification time.

#include <QImage>
#include <QSize>
#include <QString>
#include <memory>

namespace orvane::photoannotate {

struct WrittenPreview {
    QString path;
    QSize originalSize; // as shown (the orientation applied)
};

// The photo fitted within maxEdge × maxEdge (never enlarged), the orientation
// applied; a null image on failure with the reason in *error.
QImage decodePhotoPreview(const QString &sourcePath, int maxEdge, QSize *originalSize, QString *error = nullptr);

// Decodes and writes the preview; throws PlatformException DECODE_FAILED or
// WRITE_FAILED. Safe on any thread.
WrittenPreview writePhotoPreview(const QString &sourcePath, int maxEdge, const QString &cacheDir);

} // namespace orvane::photoannotate
