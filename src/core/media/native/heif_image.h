#pragma once

#include <QImage>
#include <QString>

namespace orvane {

// Decodes the primary image of a HEIC/HEIF file with libheif, with the
// container's rotation and mirroring applied. A null image on failure, with
// the reason in *error. Safe on any thread.
QImage decodeHeifImage(const QString &path, QString *error = nullptr);

// Whether the path names a HEIC/HEIF file (by its suffix, in any case).
bool hasHeifSuffix(const QString &path);

} // namespace orvane
