#pragma once

// The view an annotation is drawn in: the painter of an ImagePainterController
// laid out at the image's pixel size, fitted (contain, centred) into the box
// and drawn under the pan-and-zoom transform its page keeps. It turns mouse,
// touch and touchpad-pinch events into controller calls in image pixels:
// strokes in the drawing modes, placing, moving and editing captions in text
// mode, pan and zoom (1 to 6) in pan mode or with two fingers. It never keeps
// a changed transform itself: it asks the page (transformRequested).

#include "image_painter/image_painter_controller.h"

#include <QMatrix4x4>
#include <QPointF>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::attachments {

class ZoomableAnnotateCanvas : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(orvane::imagepainter::ImagePainterController *controller READ controller WRITE setController NOTIFY
                   controllerChanged FINAL)
    // The pixel size of the item space (the full-size image).
    Q_PROPERTY(QSizeF imageSize READ imageSize WRITE setImageSize NOTIFY imageSizeChanged FINAL)
    // The page's pan and zoom over the fitted picture, in the box's coordinates.
    Q_PROPERTY(QMatrix4x4 transform READ viewTransform WRITE setViewTransform NOTIFY viewTransformChanged FINAL)

public:
    explicit ZoomableAnnotateCanvas(QQuickItem *parent = nullptr);

    imagepainter::ImagePainterController *controller() const { return m_controller; }
    void setController(imagepainter::ImagePainterController *controller);
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF size);
    QMatrix4x4 viewTransform() const { return m_transform; }
    void setViewTransform(const QMatrix4x4 &transform);

    // The fit rectangle of the box; empty before the first layout or without an image size.
    QRectF fitRect() const;
    // A position in the box's coordinates as an image point (clamped to the image); none without a fit.
    std::optional<QPointF> imagePointAt(QPointF position) const;

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void controllerChanged();
    void imageSizeChanged();
    void viewTransformChanged();
    // Adopt this transform; zoomed is false for the identity.
    void transformRequested(const QMatrix4x4 &matrix, bool zoomed);
    // Text mode: a tap on empty image area, at this image point.
    void placeTextRequested(QPointF imagePoint);
    // Text mode: a tap on the caption at this index.
    void editTextRequested(int index);

private:
    QPointer<imagepainter::ImagePainterController> m_controller;
    QSizeF m_imageSize;
    QMatrix4x4 m_transform;
};

} // namespace orvane::attachments
