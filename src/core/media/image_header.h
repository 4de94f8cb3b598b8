#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace orvane {

// The width and height an image file declares, read from its header without
// decoding the pixels (a quarter turn from the file's orientation tag is
// applied). HEIC and HEIF are read with libheif. Nothing when the file is not
// a readable image.
std::optional<QSize> imageHeaderSize(const QString &path);

// Whether the file's first bytes are those of a HEIF container (HEIC, HEIF).
bool looksLikeHeif(const QString &path);

} // namespace orvane
