#pragma once

// The avatar crop: the square the user frames the photo in, the image laid
// out under it (its shorter side filling the square, zoom 1 to 5, never
// uncovering the square), and the 512 × 512 PNG drawn from the decoded image
// with QPainter, so what is written is exactly what the square shows.

#include "core/media/media_bridge.h"
#include "core/media/prepared_upload.h"

#include <QImage>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::identity {

inline constexpr int avatarPixels = 512;
inline constexpr int avatarDecodeLimit = 1600;
inline constexpr qreal avatarMaxZoom = 5.0;

// clamp(min(available width − 32, 360), 160, 360).
qreal avatarCropSide(qreal availableWidth);

// The size an image of `original` pixels is decoded at: within 1600 × 1600,
// its aspect ratio kept, never enlarged.
QSize avatarDecodedSize(QSize original);

// Decodes the file scaled down to fit 1600 × 1600; a null image when it
// cannot be read.
QImage decodeAvatarImage(const QString &path);

// Where the decoded image lies under the square, in the square's logical
// pixels: `offset` is the image's top-left corner, `zoom` the viewer's scale.
struct AvatarCropGeometry {
    QSizeF image; // decoded pixels
    qreal side = 0;
    qreal zoom = 1;
    QPointF offset;

    // The image centred, its shorter side filling the square.
    static AvatarCropGeometry centred(QSizeF image, qreal side);

    // k = s ÷ min(w, h): the scale of the first layout.
    qreal baseFactor() const;
    QSizeF shownSize() const;
    // Moves the image by `delta`; it stops where an edge meets the square's.
    void pan(QPointF delta);
    // Scales by `factor` about `anchor` (a point of the square), within 1..5.
    void zoomBy(qreal factor, QPointF anchor);
    // A new square side keeps the same part of the image centred.
    void resize(qreal newSide);

private:
    void clamp();
};

// The square as 512 × 512 pixels, drawn from the decoded image.
QImage renderAvatarCrop(const QImage &decoded, const AvatarCropGeometry &geometry);

// Writes the image as PNG to <workDirectory>/avatar-<micros>.png (creating the
// folder), flushed; the file's path. Fails with ApiException
// AVATAR_CROP_FAILED "无法处理这张图片，请换一张再试。".
QString writeAvatarPng(const QImage &image, const QString &workDirectory, qint64 microsSinceEpoch);

// The cropped file as an upload: named avatar.png (image/png) and handed to
// the media bridge's preparation; a bridge failure becomes an ApiException
// with the same code and message.
QCoro::Task<PreparedUpload> prepareAvatarImage(std::shared_ptr<MediaBridge> bridge, QString workDirectory,
                                               QString path);

} // namespace orvane::identity
