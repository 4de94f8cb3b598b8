#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane {

// One QR code found in a frame.
struct QrDetection {
    QString text;     // the content as text (UTF-8 unless the code says otherwise)
    QByteArray bytes; // the content as stored, before any character set conversion
    // False when the code holds binary data that has no text form (`text`
    // is then only a rendering of the bytes).
    bool hasText = true;
    // Corners in the frame's pixel coordinates: top-left, top-right,
    // bottom-right, bottom-left of the symbol as printed (so a rotated code
    // keeps its own corner order).
    QPolygonF corners;

    QRectF bounds() const { return corners.boundingRect(); }
    QPointF center() const { return bounds().center(); }
};

// Reads QR codes from camera frames and still images. Holds no state, so
// one decoder may serve several threads at once.
class QrDecoder {
public:
    struct Options {
        // Slower, finds small, blurred or rotated codes more often.
        bool tryHarder = true;
        // At most this many codes per frame (0: no limit).
        int maxCodes = 0;
    };

    QrDecoder() = default;
    explicit QrDecoder(Options options) : m_options(options) {}

    // Every readable code in the image. Grey, RGB(A) and BGR(A) frames are
    // read in place; other formats are converted to grey first. A null
    // image gives an empty list.
    QList<QrDetection> decode(const QImage &image) const;

    // A luminance plane, one byte a pixel. A mapped camera frame in a YUV
    // format (NV12, NV21, YUV420P, ...) has it as plane 0, so it is read
    // without converting the frame: decodeLuminance(frame.bits(0),
    // frame.width(), frame.height(), frame.bytesPerLine(0)).
    QList<QrDetection> decodeLuminance(const uchar *data, int width, int height, int bytesPerLine) const;

    // decode() on a worker thread, so that the event loop keeps drawing the preview.
    QCoro::Task<QList<QrDetection>> decodeInBackground(QImage image) const;

private:
    Options m_options;
};

} // namespace orvane
