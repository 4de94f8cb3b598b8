#pragma once

#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

namespace orvane {

struct ImagePrepareRequest {
    QString path;
    int maxEdge = 2560;
    int thumbEdge = 480;
    double quality = 0.82; // 0..1
    QString outDir;
};

// A re-encoded image and its thumbnail, both JPEG files in the request's folder.
struct PreparedImage {
    QString path;
    qint64 byteSize = 0;
    QString sha256;
    int width = 0;
    int height = 0;
    QString thumbPath;
    qint64 thumbByteSize = 0;
    QString thumbSha256;

    // The prepareImage answer: path, byteSize, sha256, width, height,
    // thumbPath, thumbByteSize, thumbSha256.
    QVariantMap toMap() const;
};

// Decodes the image (HEIC/HEIF through libheif, every other format through
// Qt's image plugins, the orientation tag applied), fits it within maxEdge
// (never enlarging), puts transparent areas on white, and writes it as JPEG at
// the given quality, with a thumbnail within thumbEdge. Files are written
// atomically, owner-only, under fresh names. Throws PlatformException with
// DECODE_FAILED, WRITE_FAILED or BAD_ARGUMENT. Runs on the calling thread.
PreparedImage prepareImageFile(const ImagePrepareRequest &request);

// The same on a background worker.
QCoro::Task<PreparedImage> prepareImageOnWorker(ImagePrepareRequest request);

} // namespace orvane
