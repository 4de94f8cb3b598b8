#pragma once

// The in-process host side of "orvane/photo_annotate": previews of local
// photos. A JPEG is read at a reduced size directly (its decoder scales by
// its DCT, never holding the full picture); other types, HEIC/HEIF through
// libheif, are decoded and then scaled. The preview is a JPEG in the cache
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
// applied; a null image on failure with the reason in *error. A JPEG may
// come a little smaller, at a size its decoder makes directly (a 4032 × 3024
// photo gives 2016 × 1512).
QImage decodePhotoPreview(const QString &sourcePath, int maxEdge, QSize *originalSize, QString *error = nullptr);

// Decodes and writes the preview; throws PlatformException DECODE_FAILED or
// WRITE_FAILED. Safe on any thread.
WrittenPreview writePhotoPreview(const QString &sourcePath, int maxEdge, const QString &cacheDir);

} // namespace orvane::photoannotate
