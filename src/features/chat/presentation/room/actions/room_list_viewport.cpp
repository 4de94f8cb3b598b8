#include "features/chat/presentation/room/actions/room_list_viewport.h"

#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/room_row_model.h"

#include <QEasingCurve>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <qcoro/qcorotimer.h>

namespace orvane::chat {
namespace {

// The room's scroll curve, Cubic(0.2, 0.9, 0.25, 1.0).
QEasingCurve roomCurve()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 0.9), QPointF(0.25, 1.0), QPointF(1.0, 1.0));
    return curve;
}

constexpr int kFrameMs = 16;
// An animation that has not ended after its length and this is stopped.
constexpr int kAnimationSlackMs = 250;

double number(const QQuickItem *item, const char *name)
{
    return item ? item->property(name).toDouble() : 0;
}

} // namespace

RoomListViewport::RoomListViewport(QObject *parent) : QObject(parent) {}

RoomListViewport::~RoomListViewport()
{
    m_dying = true;
    if (m_actions)
        m_actions->setViewport(nullptr);
    if (m_animation)
        m_animation->stop();
}

void RoomListViewport::setView(QQuickItem *view)
{
    if (view == m_view)
        return;
    if (m_animation)
        m_animation->stop();
    m_view = view;
    m_animation.reset();
    if (m_view) {
        m_animation = std::make_unique<QPropertyAnimation>(m_view.data(), "contentY");
        m_animation->setEasingCurve(roomCurve());
        connect(m_animation.get(), &QAbstractAnimation::stateChanged, this, &RoomListViewport::movingChanged);
    }
    emit wiringChanged();
    emit movingChanged();
}

void RoomListViewport::setRows(ChatRoomRowModel *rows)
{
    if (rows == m_rows)
        return;
    m_rows = rows;
    emit wiringChanged();
}

void RoomListViewport::setActions(ChatRoomActionsController *actions)
{
    if (actions == m_actions)
        return;
    if (m_actions)
        m_actions->setViewport(nullptr);
    m_actions = actions;
    attach();
    emit wiringChanged();
}

void RoomListViewport::attach()
{
    if (m_actions)
        m_actions->setViewport(this);
}

void RoomListViewport::setFreeSpace(double space)
{
    if (space == m_freeSpace)
        return;
    m_freeSpace = space;
    emit wiringChanged();
}

bool RoomListViewport::moving() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

bool RoomListViewport::attached() const
{
    return !m_dying && m_view && m_rows && m_view->height() > 0;
}

double RoomListViewport::contentY() const
{
    return number(m_view, "contentY");
}

double RoomListViewport::newestEnd() const
{
    return number(m_view, "originY") + number(m_view, "contentHeight") + number(m_view, "bottomMargin");
}

double RoomListViewport::viewportHeight() const
{
    return m_view ? m_view->height() : 0;
}

double RoomListViewport::offset() const
{
    return std::max(0.0, newestEnd() - (contentY() + viewportHeight()));
}

double RoomListViewport::maxExtent() const
{
    const double extent = number(m_view, "contentHeight") + number(m_view, "topMargin") +
                          number(m_view, "bottomMargin") - viewportHeight();
    return std::max(0.0, extent);
}

double RoomListViewport::clampContentY(double y) const
{
    const double top = number(m_view, "originY") - number(m_view, "topMargin");
    const double bottom = newestEnd() - viewportHeight();
    return std::clamp(y, top, std::max(top, bottom));
}

QQuickItem *RoomListViewport::builtItem(const QString &rowKey) const
{
    if (!m_view || !m_rows)
        return nullptr;
    const int index = m_rows->indexOfKey(rowKey);
    if (index < 0)
        return nullptr;
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(m_view.data(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
    return item;
}

bool RoomListViewport::isRowBuilt(const QString &rowKey) const
{
    return attached() && builtItem(rowKey) != nullptr;
}

void RoomListViewport::jumpTo(double offset)
{
    if (!attached())
        return;
    if (m_animation)
        m_animation->stop();
    ++m_glides;
    m_view->setProperty("contentY", clampContentY(newestEnd() - viewportHeight() - offset));
}

void RoomListViewport::measureBuiltRows()
{
    if (!m_view || !m_rows || !m_actions)
        return;
    QQuickItem *content = m_view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const double spacing = number(m_view, "spacing");
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *item : children) {
        const QVariant row = item->property("row");
        if (!row.isValid() || !row.canConvert<ChatMessageRowData>())
            continue;
        const QString key = row.value<ChatMessageRowData>().key;
        if (key.isEmpty() || key == ChatRoomRowModel::historyEndKey())
            continue;
        // An album's later images are drawn by its first row and take no room.
        if (item->height() <= 0)
            continue;
        m_actions->noteRowHeight(key, item->height() + spacing);
    }
}

QCoro::Task<> RoomListViewport::nextFrame()
{
    QPointer<RoomListViewport> self(this);
    if (m_view)
        QMetaObject::invokeMethod(m_view.data(), "forceLayout");
    measureBuiltRows();
    co_await QCoro::sleepFor(std::chrono::milliseconds(kFrameMs));
    if (!self || self->m_dying)
        co_return;
    if (self->m_view)
        QMetaObject::invokeMethod(self->m_view.data(), "forceLayout");
    self->measureBuiltRows();
}

QCoro::Task<> RoomListViewport::glide(double target, int ms)
{
    QPointer<RoomListViewport> self(this);
    if (!m_animation || !attached())
        co_return;
    m_animation->stop();
    const double from = contentY();
    if (std::abs(from - target) < 0.5) {
        m_view->setProperty("contentY", target);
        co_return;
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(target);
    m_animation->setDuration(ms);
    m_animation->start();
    // Frame by frame until the animation ends (or another move takes over).
    const int serial = ++m_glides;
    QPropertyAnimation *animation = m_animation.get();
    for (int waited = 0; waited < ms + kAnimationSlackMs; waited += kFrameMs) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kFrameMs));
        if (!self || self->m_dying || self->m_animation.get() != animation || self->m_glides != serial)
            co_return;
        if (animation->state() != QAbstractAnimation::Running)
            break;
    }
    if (animation->state() == QAbstractAnimation::Running)
        animation->stop();
    if (self && !self->m_dying) {
        if (self->m_view)
            QMetaObject::invokeMethod(self->m_view.data(), "forceLayout");
        self->measureBuiltRows();
    }
}

QCoro::Task<> RoomListViewport::revealRow(QString rowKey, double alignment, int ms)
{
    QPointer<RoomListViewport> self(this);
    QQuickItem *item = builtItem(rowKey);
    if (!item || !attached())
        co_return;
    // The row's lower edge `alignment` of the view above the view's bottom.
    const double h = viewportHeight();
    const double target = clampContentY(item->y() + item->height() - h + alignment * h);
    co_await glide(target, ms);
}

QCoro::Task<> RoomListViewport::animateTo(double offset, int ms)
{
    if (!attached())
        co_return;
    const double target = clampContentY(newestEnd() - viewportHeight() - offset);
    co_await glide(target, ms);
}

} // namespace orvane::chat
