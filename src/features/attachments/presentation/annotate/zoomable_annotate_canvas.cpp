/*
 * Shows a picture with its annotation and turns mouse, touch and touchpad pinches into strokes,
 * caption moves, taps, panning and zooming. Mouse and touch share one table of pointers, which
 * drives a phase from Idle over Pressed to Scaling; scaleStart, scaleUpdate and scaleEnd then act
 * by paint mode and pointer count. Gestures do not change the view transform themselves: they emit
 * transformRequested, and the picture moves once setViewTransform is called. Positions go through
 * imagePointAt before they reach the controller, while contentTransform maps the other way for
 * painting.
 */
#include "features/attachments/presentation/annotate/zoomable_annotate_canvas.h"

#include <QEventPoint>
#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTouchEvent>
#include <algorithm>
#include <cmath>

namespace orvane::attachments {

namespace {

using imagepainter::PaintMode;

// Key of the mouse in m_pointers, next to the ids of the touch points.
constexpr int kMousePointer = -1;
// Limits for the whole view transform, where 1 is the fitted picture.
constexpr qreal kMinScale = 1.0;
constexpr qreal kMaxScale = 6.0;
// At or below this scale a gesture snaps back to the fitted picture.
constexpr qreal kSnapScale = 1.02;
// Above this scale a double tap returns to the fitted picture; at or below it zooms in.
constexpr qreal kZoomedScale = 1.05;
constexpr qreal kDoubleTapZoom = 2.5;

// The largest scale along an axis of the view's plane (the length of the longer basis vector).
qreal maxScaleOnAxis(const QMatrix4x4 &m)
{
    // Column lengths measure the scale whatever the translation: a zoom of 2.5 gives columns of
    // length 2.5.
    return std::max(m.column(0).toVector3D().length(), m.column(1).toVector3D().length());
}

} // namespace

ZoomableAnnotateCanvas::ZoomableAnnotateCanvas(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    // Painting goes to a QImage, whose format the layer cache takes over for its own layer.
    setRenderTarget(QQuickPaintedItem::Image);
    setFillColor(Qt::transparent);
    // A zoomed picture is larger than the item and would otherwise be drawn over its neighbours.
    setClip(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void ZoomableAnnotateCanvas::setController(imagepainter::ImagePainterController *controller)
{
    if (m_controller == controller)
        return;
    // Must run while m_controller is still the old one, so that the old controller gets the
    // cancelStroke.
    cancelGesture();
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    m_layer.clear();
    if (m_controller)
        connect(m_controller, &imagepainter::ImagePainterController::changed, this, [this] { update(); });
    Q_EMIT controllerChanged();
    update();
}

void ZoomableAnnotateCanvas::setImageSize(QSizeF size)
{
    if (m_imageSize == size)
        return;
    m_imageSize = size;
    Q_EMIT imageSizeChanged();
    update();
}

void ZoomableAnnotateCanvas::setViewTransform(const QMatrix4x4 &transform)
{
    if (m_transform == transform)
        return;
    m_transform = transform;
    Q_EMIT viewTransformChanged();
    update();
}

QRectF ZoomableAnnotateCanvas::fitRect() const
{
    const qreal vw = width(), vh = height(), iw = m_imageSize.width(), ih = m_imageSize.height();
    if (vw <= 0 || vh <= 0 || iw <= 0 || ih <= 0)
        return {};
    // The smaller ratio makes the whole picture fit, centred on the other axis. A view of 400x300
    // and an image of 800x400 give s = 0.5, a picture of 400x200 and a top of 50.
    const qreal s = std::min(vw / iw, vh / ih);
    const qreal left = (vw - iw * s) / 2, top = (vh - ih * s) / 2;
    return QRectF(QPointF(left, top), QPointF(left + iw * s, top + ih * s));
}

bool ZoomableAnnotateCanvas::hasFit() const
{
    const QRectF fit = fitRect();
    return fit.left() < fit.right() && fit.top() < fit.bottom();
}

std::optional<QPointF> ZoomableAnnotateCanvas::imagePointAt(QPointF position) const
{
    const QRectF fit = fitRect();
    if (!(fit.left() < fit.right() && fit.top() < fit.bottom()))
        return std::nullopt;
    // Undoes the view transform first, then the fit. In a 400x300 view of an 800x400 image without
    // zoom, (200, 150) gives x = 200 / 400 * 800 = 400 and y = (150 - 50) / 200 * 400 = 200. A
    // transform that cannot be inverted is left out.
    bool invertible = false;
    const QMatrix4x4 inverse = m_transform.inverted(&invertible);
    const QPointF p = invertible ? inverse.map(position) : position;
    const qreal iw = m_imageSize.width(), ih = m_imageSize.height();
    const qreal x = (p.x() - fit.left()) / (fit.right() - fit.left()) * iw;
    const qreal y = (p.y() - fit.top()) / (fit.bottom() - fit.top()) * ih;
    // A position beside the picture becomes the nearest point on its edge, so a stroke dragged
    // outside runs along the border.
    return QPointF(std::clamp(x, 0.0, iw), std::clamp(y, 0.0, ih));
}

QTransform ZoomableAnnotateCanvas::contentTransform() const
{
    const QRectF fit = fitRect();
    if (fit.isEmpty())
        return {};
    const QTransform fitting(fit.width() / m_imageSize.width(), 0, 0, fit.height() / m_imageSize.height(), fit.left(),
                             fit.top());
    // QTransform applies the left factor first: image pixels to the fitted rectangle, then the
    // zoom and pan.
    return fitting * m_transform.toTransform();
}

void ZoomableAnnotateCanvas::paint(QPainter *painter)
{
    if (!m_controller || !hasFit())
        return;
    m_layer.paint(*painter, *m_controller, m_imageSize, contentTransform(), fillColor());
}

void ZoomableAnnotateCanvas::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Only a new size changes the fit; a mere move needs no repaint.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void ZoomableAnnotateCanvas::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged)
        update();
}

// ---- events ------------------------------------------------------------------

void ZoomableAnnotateCanvas::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    pointerPressed(kMousePointer, event->position(), event->timestamp(), false);
}

void ZoomableAnnotateCanvas::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    // After cancelGesture the button may still be down, but the mouse is no longer tracked and its
    // moves do nothing.
    const auto it = m_pointers.find(kMousePointer);
    if (it == m_pointers.end())
        return;
    *it = event->position();
    pointersMoved();
}

void ZoomableAnnotateCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton || !m_pointers.contains(kMousePointer))
        return;
    // The last position is stored first, because pointerReleased reads the tap position from the
    // table.
    m_pointers[kMousePointer] = event->position();
    pointerReleased(kMousePointer, event->timestamp());
}

void ZoomableAnnotateCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press has come as a press as well; taps are counted there.
    event->accept();
}

void ZoomableAnnotateCanvas::mouseUngrabEvent()
{
    // After a release the mouse is no longer tracked; otherwise the grab was taken away.
    if (m_pointers.contains(kMousePointer))
        cancelGesture();
}

void ZoomableAnnotateCanvas::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        cancelGesture();
        return;
    }
    if (event->type() == QEvent::TouchBegin && !m_pointers.isEmpty() && !m_pointers.contains(kMousePointer)) {
        // A new sequence while fingers of an earlier one never lifted: that one is over.
        cancelGesture();
    }
    // Moves are gathered so that pointersMoved runs once with all fingers in their new places; a
    // call per finger would measure the span from a mix of old and new positions. Releases wait
    // for the second loop, so the gesture still takes in these moves before it ends.
    bool moved = false;
    for (const QEventPoint &point : event->points()) {
        if (point.state() == QEventPoint::Pressed) {
            event->setExclusiveGrabber(point, this);
            pointerPressed(point.id(), point.position(), event->timestamp(), true);
        } else if (point.state() == QEventPoint::Updated) {
            const auto it = m_pointers.find(point.id());
            if (it != m_pointers.end() && *it != point.position()) {
                *it = point.position();
                moved = true;
            }
        }
    }
    if (moved)
        pointersMoved();
    for (const QEventPoint &point : event->points()) {
        if (point.state() == QEventPoint::Released && m_pointers.contains(point.id())) {
            m_pointers[point.id()] = point.position();
            pointerReleased(point.id(), event->timestamp());
        }
    }
}

void ZoomableAnnotateCanvas::touchUngrabEvent()
{
    // Qt lets go of the fingers after the last one lifted, when none is tracked
    // any more; fingers still tracked now belong to someone else.
    if (std::any_of(m_pointers.keyBegin(), m_pointers.keyEnd(), [](int id) { return id != kMousePointer; }))
        cancelGesture();
}

bool ZoomableAnnotateCanvas::event(QEvent *event)
{
    if (event->type() != QEvent::NativeGesture)
        return QQuickPaintedItem::event(event);
    auto *gesture = static_cast<QNativeGestureEvent *>(event);
    switch (gesture->gestureType()) {
    case Qt::BeginNativeGesture:
        // A pinch about to start; it takes over when its first zoom comes.
        m_pinching = false;
        break;
    case Qt::ZoomNativeGesture:
        // Without a picture or controller the zoom is swallowed: the break still leads to accept
        // below.
        if (!hasFit() || !m_controller)
            break;
        if (!m_pinching) {
            m_pinching = true;
            m_pinchScale = 1;
            beginTransforming(gesture->position());
        }
        // value() is the change since the last event, so two steps of 0.1 give 1.1 * 1.1 = 1.21.
        // The product is relative to the transform saved by beginTransforming, as requestTransform
        // expects.
        m_pinchScale *= 1 + gesture->value();
        requestTransform(gesture->position(), m_pinchScale);
        break;
    case Qt::EndNativeGesture:
        if (m_pinching) {
            m_pinching = false;
            // Pointers still down (a mouse button held) keep panning from where the pinch left.
            if (m_pointers.isEmpty())
                m_transforming = false;
            else
                beginTransforming(focalPoint());
        }
        break;
    default:
        return QQuickPaintedItem::event(event);
    }
    event->accept();
    return true;
}

// ---- pointers ----------------------------------------------------------------

void ZoomableAnnotateCanvas::pointerPressed(int id, QPointF position, quint64 timestamp, bool touch)
{
    m_pointers.insert(id, position);
    // The first pointer is merely recorded. Whether it is a tap or a drag shows when it lifts,
    // travels far enough or is joined by another.
    if (m_pointers.size() == 1) {
        m_phase = Phase::Pressed;
        m_pressPosition = position;
        m_pressTime = timestamp;
        m_pressByTouch = touch;
        m_multiPointer = false;
        return;
    }
    // Another pointer: from now on this gesture pans and zooms.
    m_multiPointer = true;
    if (!m_controller || !hasFit()) {
        m_phase = Phase::Scaling;
        return;
    }
    // Before any drag, scaleStart sees at least two pointers and begins to transform. If a drag is
    // already running, beginTransforming drops the unfinished stroke or takes a new starting
    // point, so the picture does not jump when a finger is added.
    if (m_phase == Phase::Pressed) {
        m_phase = Phase::Scaling;
        scaleStart(focalPoint(), int(m_pointers.size()));
    } else {
        beginTransforming(focalPoint());
    }
    // Measured with the new pointer included, so the next scale starts from 1.
    m_startSpan = span();
}

void ZoomableAnnotateCanvas::pointersMoved()
{
    // While a touchpad pinch zooms, the pointer does not pan.
    if (m_pointers.isEmpty() || !m_controller || !hasFit() || m_pinching)
        return;
    if (m_phase == Phase::Pressed) {
        // In the Pressed phase there is just one pointer, as a second one moves the phase on.
        const qreal moved = QLineF(m_pressPosition, m_pointers.first()).length();
        if (moved <= QGuiApplication::styleHints()->startDragDistance())
            return;
        m_phase = Phase::Scaling;
        // Starts at the press position, not the current one, so the stroke does not lose its first
        // stretch. The scaleUpdate below adds the current position in the same call.
        scaleStart(m_pressPosition, 1);
        m_startSpan = 0;
    }
    if (m_phase != Phase::Scaling)
        return;
    const qreal current = span();
    // A span growing from 100 to 150 gives 1.5. One pointer has a span of 0, which leaves the
    // scale at 1 and makes the gesture a pure pan.
    const qreal scale = m_startSpan > 0 && current > 0 ? current / m_startSpan : 1.0;
    scaleUpdate(focalPoint(), int(m_pointers.size()), scale);
}

void ZoomableAnnotateCanvas::pointerReleased(int id, quint64 timestamp)
{
    // Read before the removal, since tap needs it afterwards.
    const QPointF position = m_pointers.value(id);
    m_pointers.remove(id);
    if (!m_pointers.isEmpty()) {
        // Fingers left down carry on panning and zooming from where the gesture is now.
        if (m_phase == Phase::Scaling && m_transforming && !m_pinching) {
            beginTransforming(focalPoint());
            m_startSpan = span();
        }
        return;
    }
    const Phase phase = m_phase;
    m_phase = Phase::Idle;
    if (!m_controller || !hasFit())
        return;
    if (phase == Phase::Scaling) {
        scaleEnd();
        return;
    }
    // A gesture that ever had a second pointer does not count as a tap.
    if (phase != Phase::Pressed || m_multiPointer)
        return;
    tap(position);
    // Double taps count only in Pan mode. Forgetting the last tap elsewhere keeps it from pairing
    // with one made after a switch to Pan.
    if (m_controller->mode() != PaintMode::Pan) {
        m_lastTapPosition.reset();
        return;
    }
    const QStyleHints *hints = QGuiApplication::styleHints();
    const qreal slop = m_pressByTouch ? hints->touchDoubleTapDistance() : hints->mouseDoubleClickDistance();
    // Measured from the release of the first tap to the press of the second: with an interval of
    // 400, a release at 1000 and a press at 1250 belong together. The order test keeps the
    // unsigned difference from wrapping.
    const bool soon = m_lastTapPosition && m_pressTime >= m_lastTapTime &&
                      m_pressTime - m_lastTapTime < quint64(hints->mouseDoubleClickInterval());
    if (soon && QLineF(*m_lastTapPosition, m_pressPosition).length() <= slop) {
        // Forgotten so that a third quick tap starts a new pair instead of making a second double
        // tap.
        m_lastTapPosition.reset();
        m_doubleTapPosition = m_pressPosition;
        doubleTap();
        return;
    }
    m_lastTapPosition = m_pressPosition;
    m_lastTapTime = timestamp;
}

void ZoomableAnnotateCanvas::cancelGesture()
{
    // Must be read before the table and the pinch flag are cleared. With nothing under way, the
    // controller is left alone.
    const bool active = !m_pointers.isEmpty() || m_pinching;
    m_pointers.clear();
    m_phase = Phase::Idle;
    m_pinching = false;
    if (!active)
        return;
    m_dragTextIndex.reset();
    // beginTransforming has already cancelled any stroke, so only the flag is left to reset.
    // Transforms requested so far are not taken back.
    if (m_transforming)
        m_transforming = false;
    else if (m_controller)
        m_controller->cancelStroke();
}

QPointF ZoomableAnnotateCanvas::focalPoint() const
{
    QPointF sum;
    for (const QPointF &p : m_pointers)
        sum += p;
    return m_pointers.isEmpty() ? QPointF() : sum / qreal(m_pointers.size());
}

qreal ZoomableAnnotateCanvas::span() const
{
    if (m_pointers.size() < 2)
        return 0;
    // Mean distance to the centre: fingers at (0, 0) and (100, 0) have their centre at (50, 0) and
    // a span of 50.
    const QPointF focal = focalPoint();
    qreal sum = 0;
    for (const QPointF &p : m_pointers)
        sum += QLineF(focal, p).length();
    return sum / qreal(m_pointers.size());
}

// ---- the gesture rules ---------------------------------------------------------

void ZoomableAnnotateCanvas::scaleStart(QPointF focal, int pointerCount)
{
    const PaintMode mode = m_controller->mode();
    if (mode == PaintMode::Pan || pointerCount >= 2) {
        beginTransforming(focal);
        return;
    }
    m_transforming = false;
    m_dragTextIndex.reset();
    const std::optional<QPointF> p = imagePointAt(focal);
    if (!p)
        return;
    if (mode == PaintMode::Text) {
        // The offset between pointer and caption centre is kept, so the caption does not jump
        // under the pointer. Grabbed at (110, 60) with its centre at (100, 50), the offset is (10,
        // 10), and a pointer at (210, 60) puts the centre at (200, 50).
        if (const std::optional<int> hit = m_controller->textAt(*p, m_imageSize)) {
            m_dragTextIndex = *hit;
            const std::optional<QPointF> anchor = m_controller->textCenter(*hit);
            m_dragGrab = anchor ? *p - *anchor : QPointF();
        }
        // A drag that misses every caption does nothing in Text mode; it must not fall through to
        // beginStroke.
        return;
    }
    m_controller->beginStroke(*p);
}

void ZoomableAnnotateCanvas::scaleUpdate(QPointF focal, int pointerCount, qreal scale)
{
    const PaintMode mode = m_controller->mode();
    // The m_transforming test matters after a pinch: the one finger left goes on panning instead
    // of drawing.
    if (mode != PaintMode::Pan && pointerCount == 1 && !m_transforming) {
        const std::optional<QPointF> p = imagePointAt(focal);
        if (!p)
            return;
        if (m_dragTextIndex) {
            // The list may have shrunk since the drag began, so the index is checked on every
            // move.
            if (*m_dragTextIndex < m_controller->items().size())
                m_controller->moveText(*m_dragTextIndex, *p - m_dragGrab, m_imageSize);
            else
                m_dragTextIndex.reset(); // the caption went away under the drag
        } else if (mode != PaintMode::Text) {
            m_controller->updateStroke(*p);
        }
        return;
    }
    // Reached without a start when the mode changes to Pan during a drag; panning then begins from
    // here.
    if (!m_transforming)
        beginTransforming(focal);
    requestTransform(focal, scale);
}

void ZoomableAnnotateCanvas::scaleEnd()
{
    // A transform or a caption drag has no stroke to finish, so both leave before endStroke.
    if (m_transforming) {
        m_transforming = false;
        return;
    }
    if (m_dragTextIndex) {
        m_dragTextIndex.reset();
        return;
    }
    const PaintMode mode = m_controller->mode();
    if (mode != PaintMode::Text && mode != PaintMode::Pan)
        m_controller->endStroke();
}

void ZoomableAnnotateCanvas::beginTransforming(QPointF focal)
{
    // Skipped when already transforming, as the stroke was dropped at the first call and later
    // calls only set a new starting point.
    if (!m_transforming && m_controller)
        m_controller->cancelStroke();
    m_dragTextIndex.reset();
    m_transforming = true;
    // Later requests are worked out from this snapshot and not from the previous request, so
    // rounding errors do not add up.
    m_startTransform = m_transform;
    m_startFocal = focal;
}

void ZoomableAnnotateCanvas::requestTransform(QPointF focal, qreal scale)
{
    const qreal s0 = maxScaleOnAxis(m_startTransform);
    // The limits apply to the total, not to the gesture: a start of 4 with a scale of 2 would be
    // 8, is held at 6, and the factor used below is 6 / 4 = 1.5.
    const qreal target = std::clamp(s0 * scale, kMinScale, kMaxScale);
    // (A flat start, which shows nothing, goes back to the fit as well.)
    if (target <= kSnapScale || !(s0 > 0)) {
        Q_EMIT transformRequested(QMatrix4x4(), false);
        return;
    }
    const QPointF d = focal - m_startFocal;
    // About the focal point: the content under the starting focal point follows the pointers.
    QMatrix4x4 gesture;
    // The last call acts first: the starting focal point moves to the origin, is scaled, then
    // moves to the current focal point. With a start of (100, 100), a focal point of (120, 100)
    // and a factor of 2, the content at (100, 100) lands on (120, 100).
    gesture.translate(float(focal.x()), float(focal.y()));
    gesture.scale(float(target / s0), float(target / s0));
    gesture.translate(float(d.x() - focal.x()), float(d.y() - focal.y()));
    Q_EMIT transformRequested(gesture * m_startTransform, true);
}

void ZoomableAnnotateCanvas::tap(QPointF position)
{
    if (m_controller->mode() != PaintMode::Text)
        return;
    const std::optional<QPointF> p = imagePointAt(position);
    if (!p)
        return;
    // A tap on an existing caption edits it; only a free spot asks for a new one.
    if (const std::optional<int> hit = m_controller->textAt(*p, m_imageSize))
        Q_EMIT editTextRequested(*hit);
    else
        Q_EMIT placeTextRequested(*p);
}

void ZoomableAnnotateCanvas::doubleTap()
{
    if (maxScaleOnAxis(m_transform) > kZoomedScale) {
        Q_EMIT transformRequested(QMatrix4x4(), false);
        return;
    }
    // Zooms about the tapped point, which stays in place: around (200, 150) the point (210, 150)
    // moves to (225, 150). The result replaces the current transform, whose scale is at most
    // kZoomedScale here.
    const QPointF c = m_doubleTapPosition.value_or(QPointF(width() / 2, height() / 2));
    QMatrix4x4 zoom;
    zoom.translate(float(c.x()), float(c.y()));
    zoom.scale(float(kDoubleTapZoom), float(kDoubleTapZoom));
    zoom.translate(float(-c.x()), float(-c.y()));
    Q_EMIT transformRequested(zoom, true);
}

} // namespace orvane::attachments
