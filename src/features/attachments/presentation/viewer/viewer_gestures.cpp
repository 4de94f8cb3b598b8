/*
 * Keeps the state of an image viewer: the list and current index, a transform per page, the bars
 * and the swipe offset. Methods that change what is shown take a snapshot with shown(), alter the
 * members and hand the snapshot to signalFrom, which signals what moved. Pinch, scroll and double
 * tap write into m_transforms; pointer events start a swipe only with one pointer down and the
 * current page practically unzoomed.
 */
#include "features/attachments/presentation/viewer/viewer_gestures.h"

#include <algorithm>

namespace orvane {

AttachmentViewerState::AttachmentViewerState(QObject *parent) : QObject(parent) {}

// Must be taken before the first change to a member: a later snapshot would equal the new state
// and signalFrom would stay silent.
AttachmentViewerState::Shown AttachmentViewerState::shown() const
{
    return {m_scope, count(), m_index, m_barsVisible, m_dragging, m_dragOffset, currentScale(), transformFor(m_index)};
}

void AttachmentViewerState::signalFrom(const Shown &before, bool imagesReplaced)
{
    // A new list of images is news even when it is as long as the old one.
    if (imagesReplaced || before.scope != m_scope || before.count != count())
        Q_EMIT imagesChanged();
    if (imagesReplaced || before.index != m_index)
        Q_EMIT currentChanged();
    if (before.barsVisible != m_barsVisible)
        Q_EMIT barsChanged();
    if (before.dragging != m_dragging || before.dragOffset != m_dragOffset)
        Q_EMIT dragChanged();
    if (before.scale != currentScale())
        Q_EMIT zoomChanged();
    if (!(before.transform == transformFor(m_index)))
        Q_EMIT transformChanged();
}

void AttachmentViewerState::setMinScale(qreal scale)
{
    if (scale <= 0 || scale == m_minScale)
        return;
    m_minScale = scale;
    // The limits push each other so that the minimum never exceeds the maximum, which std::clamp
    // requires: with a maximum of 6, setting the minimum to 8 raises the maximum to 8.
    m_maxScale = std::max(m_maxScale, m_minScale);
    Q_EMIT limitsChanged();
}

void AttachmentViewerState::setMaxScale(qreal scale)
{
    if (scale <= 0 || scale == m_maxScale)
        return;
    m_maxScale = scale;
    m_minScale = std::min(m_minScale, m_maxScale);
    Q_EMIT limitsChanged();
}

void AttachmentViewerState::setScope(const QString &scope)
{
    const Shown before = shown();
    if (scope == m_scope)
        return;
    m_scope = scope;
    signalFrom(before);
}

void AttachmentViewerState::setImages(const attachments::AttachmentList &images)
{
    show(m_scope, images.records(), m_index);
}

void AttachmentViewerState::show(const QString &scope, const QList<AttachmentMeta> &images, int initialIndex)
{
    const Shown before = shown();
    m_scope = scope;
    m_images = images;
    m_imageValues = attachments::AttachmentList::of(images);
    // Transforms are keyed by page index, so old entries would otherwise apply to unrelated new
    // images.
    m_transforms.clear();
    m_index = images.isEmpty() ? 0 : std::clamp(initialIndex, 0, int(images.size()) - 1);
    signalFrom(before, true);
}

void AttachmentViewerState::setInitialIndex(int index)
{
    const Shown before = shown();
    const int clamped = m_images.isEmpty() ? 0 : std::clamp(index, 0, int(m_images.size()) - 1);
    if (clamped == m_index)
        return;
    m_index = clamped;
    signalFrom(before);
}

attachments::AttachmentValue AttachmentViewerState::current() const
{
    if (m_index < 0 || m_index >= m_imageValues.count())
        return {};
    return m_imageValues.items().at(m_index);
}

QString AttachmentViewerState::fileName() const
{
    return m_index < m_images.size() ? m_images.at(m_index).fileName : QString();
}

QString AttachmentViewerState::infoLine() const
{
    if (m_index >= m_images.size())
        return {};
    const AttachmentMeta &meta = m_images.at(m_index);
    QString line;
    if (m_images.size() > 1)
        line = QStringLiteral("%1 / %2 · ").arg(m_index + 1).arg(m_images.size());
    line += meta.originalExpired ? QStringLiteral("仅缩略图（原图已过期）") : formatByteSize(meta.byteSize);
    return line;
}

qreal AttachmentViewerState::scaleOf(int index) const
{
    const auto it = m_transforms.constFind(index);
    return it == m_transforms.constEnd() ? 1.0 : it->scale;
}

ViewerTransform AttachmentViewerState::transformOf(int index) const
{
    const Transform t = transformFor(index);
    return ViewerTransform{t.scale, t.x, t.y};
}

void AttachmentViewerState::pageChanged(int index)
{
    const Shown before = shown();
    if (index == m_index || index < 0 || index >= m_images.size())
        return;
    m_transforms.remove(m_index);
    m_index = index;
    signalFrom(before);
}

void AttachmentViewerState::setTransform(int index, qreal scale, qreal x, qreal y)
{
    const Shown before = shown();
    m_transforms[index] = Transform{std::clamp(scale, m_minScale, m_maxScale), x, y};
    signalFrom(before);
}

void AttachmentViewerState::pinch(int index, ViewerTransform start, qreal factor, qreal cx, qreal cy)
{
    if (start.scale <= 0 || factor <= 0)
        return;
    // The point under the fingers' centre stays under it.
    const qreal scale = std::clamp(start.scale * factor, m_minScale, m_maxScale);
    // k comes from the clamped scale, so the picture does not drift once a limit is reached. From
    // scale 1 at x 0, factor 2 about cx 100 gives x = 100 - 2 * 100 = -100, and page point 100
    // lands on 2 * 100 - 100 = 100 again.
    const qreal k = scale / start.scale;
    setTransform(index, scale, cx - k * (cx - start.x), cy - k * (cy - start.y));
}

void AttachmentViewerState::zoomAt(int index, qreal factor, qreal x, qreal y)
{
    const Shown before = shown();
    if (factor <= 0)
        return;
    const Transform t = transformFor(index);
    const qreal scale = std::min(t.scale * factor, m_maxScale);
    // Reaching the fitted size drops the entry and any pan with it: 1.2 times 0.8 is 0.96, so the
    // page returns to scale 1 at 0, 0. minScale plays no part here.
    if (scale <= 1) {
        m_transforms.remove(index);
    } else {
        // The point under the pointer stays where it is.
        const qreal k = scale / t.scale;
        m_transforms[index] = Transform{scale, x - k * (x - t.x), y - k * (y - t.y)};
    }
    signalFrom(before);
}

void AttachmentViewerState::interactionStarted()
{
    // A running spring stops where it is: the page's view drives it.
}

void AttachmentViewerState::interactionEnded()
{
    const Shown before = shown();
    const qreal s = currentScale();
    if (s >= 0.999)
        return;
    if (s < kDismissScale) {
        Q_EMIT closeRequested();
        return;
    }
    // From 0.72 up to 0.999 the stored transform is already the identity when springBack goes out;
    // transformChanged follows it.
    m_transforms[m_index] = Transform{};
    Q_EMIT springBack(m_index);
    signalFrom(before);
}

void AttachmentViewerState::doubleTap(int index, qreal x, qreal y)
{
    const Shown before = shown();
    if (scaleOf(index) > 1.2) {
        m_transforms[index] = Transform{};
    } else {
        // About the tap: move the origin there, scale 2.5, move back.
        const qreal k = std::min<qreal>(2.5, m_maxScale);
        m_transforms[index] = Transform{k, x - k * x, y - k * y};
    }
    signalFrom(before);
}

void AttachmentViewerState::toggleBars()
{
    const Shown before = shown();
    m_barsVisible = !m_barsVisible;
    signalFrom(before);
}

void AttachmentViewerState::pointerDown(qreal x, qreal y)
{
    const Shown before = shown();
    ++m_pointers;
    // A second finger means a pinch, so a swipe under way is abandoned and its offset returns to
    // 0.
    if (m_pointers > 1) {
        m_dragStart.reset();
        if (m_dragging) {
            m_dragging = false;
            m_dragOffset = 0;
            signalFrom(before);
        }
        return;
    }
    if (currentScale() <= kPanScale)
        m_dragStart = QPointF(x, y);
}

void AttachmentViewerState::pointerMove(qreal x, qreal y)
{
    const Shown before = shown();
    if (m_pointers != 1)
        return;
    if (!m_dragStart) {
        // The start is missing after a second finger lifted, or when the page was zoomed at the
        // press. Measuring from this move instead of the old press avoids a jump in the offset.
        if (currentScale() <= kPanScale)
            m_dragStart = QPointF(x, y);
        return;
    }
    const QPointF delta = QPointF(x, y) - *m_dragStart;
    if (!m_dragging) {
        // A swipe needs more than 12 down and at least 1.2 times as much down as sideways: (20,
        // 30) starts one since 30 >= 24, (30, 30) does not since 30 < 36. Once started, the
        // direction is not tested again.
        if (delta.y() <= kDragStart || std::abs(delta.y()) < 1.2 * std::abs(delta.x()))
            return;
        m_dragging = true;
        m_barsVisible = false;
    }
    m_dragOffset = std::clamp(delta.y(), 0.0, kMaxDrag);
    signalFrom(before);
}

void AttachmentViewerState::endDrag(bool mayClose)
{
    const Shown before = shown();
    // A release without a matching press cannot push the count below 0, which would break the
    // single-pointer test for the next touch.
    m_pointers = std::clamp(m_pointers - 1, 0, 10);
    m_dragStart.reset();
    if (!m_dragging)
        return;
    m_dragging = false;
    if (mayClose && m_dragOffset >= kCloseDrag) {
        // The offset is kept on closing, so the picture is not sent back to its place just before
        // closeRequested; a cancelled pointer does not get here.
        signalFrom(before);
        Q_EMIT closeRequested();
        return;
    }
    m_dragOffset = 0;
    signalFrom(before);
}

void AttachmentViewerState::pointerUp()
{
    endDrag(true);
}

void AttachmentViewerState::pointerCancel()
{
    endDrag(false);
}

} // namespace orvane
