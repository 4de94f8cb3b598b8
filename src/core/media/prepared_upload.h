#pragma once

#include <QString>
#include <optional>

namespace orvane {

// A local file made ready for upload: re-encoded when it is an image, with
// its digest and, for images, dimensions and a thumbnail.
struct PreparedUpload {
    QString path;
    QString fileName;
    QString mimeType;
    qint64 byteSize = 0;
    QString sha256; // hexadecimal; lower case when the client computes it
    std::optional<int> width;
    std::optional<int> height;
    std::optional<QString> thumbPath;
    std::optional<qint64> thumbByteSize;
    std::optional<QString> thumbSha256;
};

} // namespace orvane
