#pragma once

// The view an annotation is drawn in: the painter of an ImagePainterController
// laid out at the image's pixel size, fitted (contain, centred) into the box
// and drawn under the pan-and-zoom transform its page keeps. It turns mouse,
// touch and touchpad-pinch events into controller calls in image pixels:
// strokes in the drawing modes, placing, moving and editing captions in text
// mode, pan and zoom (1 to 6) in pan mode or with two fingers. It never keeps
// a changed transform itself: it asks the page (transformRequested).
//
// Gestures: a press that is released without moving past the platform's drag
// distance is a tap; moving past it starts a scale gesture at the press
// position (so a stroke begins where the pointer went down). A second pointer
// turns the gesture into pan and zoom until every pointer has lifted. A
// touchpad pinch is a two-pointer zoom about the cursor. Double taps count in
// pan mode only.
//
// Drawing: the picture and the finished items are kept drawn at the item's
// device size (CommittedLayerCache), so a pointer sample redraws only the
// stroke in progress and the watermark.

#include "features/attachments/presentation/annotate/committed_layer_cache.h"
#include "image_painter/image_painter_controller.h"

#include <QMap>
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
    // (Not `transform`: Item's own list of transforms has that name, and QML
    // keeps to it.)
    Q_PROPERTY(QMatrix4x4 viewTransform READ viewTransform WRITE setViewTransform NOTIFY viewTransformChanged FINAL)

public:
    explicit ZoomableAnnotateCanvas(QQuickItem *parent = nullptr);

    imagepainter::ImagePainterController *controller() const { return m_controller; }
    void setController(imagepainter::ImagePainterController *controller);
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF size);
    QMatrix4x4 viewTransform() const { return m_transform; }
    void setViewTransform(const QMatrix4x4 &transform);
    // The box's size at the last layout.
    QSizeF viewportSize() const { return size(); }

    // The fit rectangle of the box; empty before the first layout or without an image size.
    QRectF fitRect() const;
    // A position in the box's coordinates as an image point (clamped to the image); none without a fit.
    std::optional<QPointF> imagePointAt(QPointF position) const;
    // Image pixels to the box's coordinates: the fit, then the view transform.
    QTransform contentTransform() const;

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

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent *event) override;
    void touchUngrabEvent() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    enum class Phase { Idle, Pressed, Scaling };

    // Pointer level: a pointer went down, moved (positions already stored) or lifted.
    void pointerPressed(int id, QPointF position, quint64 timestamp, bool touch);
    void pointersMoved();
    void pointerReleased(int id, quint64 timestamp);
    // Every pointer gone without a release (cancelled or grabbed away).
    void cancelGesture();

    // The scale gesture and the tap, in the view's coordinates.
    void scaleStart(QPointF focal, int pointerCount);
    void scaleUpdate(QPointF focal, int pointerCount, qreal scale);
    void scaleEnd();
    void tap(QPointF position);
    void doubleTap();
    // Starts (or re-anchors) a pan or zoom at focal: drops a stroke or a caption drag.
    void beginTransforming(QPointF focal);
    // The requested transform for a gesture at focal with this scale relative to its start.
    void requestTransform(QPointF focal, qreal scale);

    QPointF focalPoint() const;
    qreal span() const;
    bool hasFit() const;

    QPointer<imagepainter::ImagePainterController> m_controller;
    QSizeF m_imageSize;
    QMatrix4x4 m_transform;

    // The pointers down, by id (the mouse has an id of its own), in the view's coordinates.
    QMap<int, QPointF> m_pointers;
    Phase m_phase = Phase::Idle;
    QPointF m_pressPosition;
    quint64 m_pressTime = 0;
    bool m_pressByTouch = false;
    bool m_multiPointer = false; // a second pointer joined: no tap at the end
    qreal m_startSpan = 0;

    std::optional<int> m_dragTextIndex;
    QPointF m_dragGrab;
    bool m_transforming = false;
    QMatrix4x4 m_startTransform;
    QPointF m_startFocal;
    std::optional<QPointF> m_doubleTapPosition;

    // The last tap in pan mode, which a second one soon after makes a double tap.
    std::optional<QPointF> m_lastTapPosition;
    quint64 m_lastTapTime = 0;

    // A touchpad pinch: its scale so far.
    bool m_pinching = false;
    qreal m_pinchScale = 1;

    CommittedLayerCache m_layer;
};

} // namespace orvane::attachments
