#pragma once

// Decoding the picture to annotate: the first frame through QImageReader with
// the file's orientation applied, HEIC/HEIF through libheif. Safe on any thread.

#include <QImage>
#include <QString>

namespace orvane::imagepainter {

// A null image on failure, with the reason in *error.
QImage decodeAnnotationImage(const QString &path, QString *error = nullptr);

} // namespace orvane::imagepainter
