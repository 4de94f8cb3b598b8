#include "features/chat/presentation/room/actions/room_list_viewport.h"

#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/room_row_model.h"
#include "features/chat/presentation/room/actions/room_list_accessible.h"

#include <QEasingCurve>
#include <QHash>
#include <QMetaObject>
#include <algorithm>
#include <chrono>
#include <cmath>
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
// A jump sets the view from the row on the reading line at most this many times more.
constexpr int kSettleRounds = 3;
// An animation that has not ended after its length and this is stopped.
constexpr int kAnimationSlackMs = 250;

double number(const QQuickItem *item, const char *name)
{
    return item ? item->property(name).toDouble() : 0;
}

// Positioners (Column, Row, Grid, Flow) and layouts place their children
// when the window polishes them, just before it draws.
bool placesChildrenOnPolish(const QQuickItem *item)
{
    static QHash<const QMetaObject *, bool> known;
    const QMetaObject *type = item->metaObject();
    const auto it = known.constFind(type);
    if (it != known.cend())
        return *it;
    bool places = false;
    for (const QMetaObject *m = type; m && m != &QQuickItem::staticMetaObject; m = m->superClass()) {
        if (qstrcmp(m->className(), "QQuickBasePositioner") == 0 || qstrcmp(m->className(), "QQuickLayout") == 0) {
            places = true;
            break;
        }
    }
    known.insert(type, places);
    return places;
}

// Innermost first, so that each one places children whose sizes are final.
void polishPlacements(QQuickItem *item)
{
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        polishPlacements(child);
    if (placesChildrenOnPolish(item))
        item->ensurePolished();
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
        speakRowsInView(m_view);
        connect(m_view.data(), SIGNAL(contentYChanged()), this, SLOT(noteRowsMoved()));
        m_animation = std::make_unique<QPropertyAnimation>(m_view.data(), "contentY");
        m_animation->setEasingCurve(roomCurve());
        connect(m_animation.get(), &QAbstractAnimation::stateChanged, this, &RoomListViewport::movingChanged);
    }
    emit wiringChanged();
    emit movingChanged();
}

void RoomListViewport::noteRowsMoved()
{
    noteRowsInViewChanged(m_view);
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

QQuickItem *RoomListViewport::itemAt(int modelIndex) const
{
    if (!m_view || modelIndex < 0)
        return nullptr;
    QQuickItem *item = nullptr;
    QMetaObject::invokeMethod(m_view.data(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, modelIndex));
    return item;
}

int RoomListViewport::modelIndexOfSlot(int slot) const
{
    if (!m_rows || !m_actions)
        return -1;
    RowHeightIndex &h = m_actions->heights();
    if (slot >= h.rowCount())
        return m_rows->indexOfKey(ChatRoomRowModel::historyEndKey());
    return m_rows->indexOfKey(h.row(slot).key);
}

// Where row 0 is built the ListView knows the newest end exactly.
bool RoomListViewport::newestBuilt() const
{
    return itemAt(0) != nullptr;
}

bool RoomListViewport::oldestBuilt() const
{
    return m_rows && itemAt(m_rows->count() - 1) != nullptr;
}

double RoomListViewport::readingLine(double offset) const
{
    return offset + kJumpViewportShare * viewportHeight();
}

std::optional<RoomListViewport::Anchor> RoomListViewport::anchorNear(double y) const
{
    if (!m_view || !m_rows || !m_actions)
        return std::nullopt;
    QQuickItem *content = m_view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return std::nullopt;
    RowHeightIndex &h = m_actions->heights();
    std::optional<Anchor> best;
    double bestDistance = 0;
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *item : children) {
        const QVariant row = item->property("row");
        if (!row.isValid() || !row.canConvert<ChatMessageRowData>())
            continue;
        const QString key = row.value<ChatMessageRowData>().key;
        std::optional<int> slot;
        if (key == ChatRoomRowModel::historyEndKey())
            slot = h.rowCount();
        else if (!key.isEmpty())
            slot = h.indexOfKey(key);
        if (!slot || item->height() <= 0)
            continue;
        const double top = item->y();
        const double bottom = item->y() + item->height();
        const double distance = y < top ? top - y : (y > bottom ? y - bottom : 0.0);
        if (best && distance >= bestDistance)
            continue;
        // A row the list has let go of may linger until it is deleted.
        if (itemAt(m_rows->indexOfKey(key)) != item)
            continue;
        best = Anchor{item, *slot, h.edgeOf(*slot, m_freeSpace), bottom};
        bestDistance = distance;
    }
    return best;
}

double RoomListViewport::offset() const
{
    const double bottom = contentY() + viewportHeight();
    if (!newestBuilt()) {
        const std::optional<Anchor> a = anchorNear(bottom - kJumpViewportShare * viewportHeight());
        if (a)
            return std::max(0.0, a->edge + a->lowerY - bottom);
    }
    return std::max(0.0, newestEnd() - bottom);
}

double RoomListViewport::maxExtent() const
{
    if (!m_view)
        return 0;
    if (newestBuilt() && oldestBuilt()) {
        const double extent = number(m_view, "contentHeight") + number(m_view, "topMargin") +
                              number(m_view, "bottomMargin") - viewportHeight();
        return std::max(0.0, extent);
    }
    // The rows as the height index sums them, the history end row and the top margin.
    double history = m_historyEndHeight;
    if (m_rows) {
        if (QQuickItem *end = itemAt(m_rows->count() - 1))
            history = end->height();
    }
    const double rows =
        m_actions ? m_actions->heights().edgeOf(m_actions->heights().rowCount(), m_freeSpace) : m_freeSpace;
    return std::max(0.0, rows + history + number(m_view, "topMargin") - viewportHeight());
}

bool RoomListViewport::settleOldestEnd()
{
    if (!attached() || moving() || m_view->property("moving").toBool())
        return false;
    QQuickItem *oldest = itemAt(m_rows->count() - 1);
    if (!oldest)
        return false;
    const double margin = number(m_view, "topMargin");
    const double gap = oldest->y() - contentY();
    if (gap >= margin - 0.5 || gap < margin - kOldestEndReach)
        return false;
    m_view->setProperty("contentY", std::min(oldest->y() - margin, newestEnd() - viewportHeight()));
    return true;
}

// The ListView's ends are its own estimates until their rows are built (and
// stale right after it builds rows elsewhere): only a built end bounds a move.
double RoomListViewport::clampContentY(double y) const
{
    const double top = number(m_view, "originY") - number(m_view, "topMargin");
    const double bottom = newestEnd() - viewportHeight();
    // Rows that do not fill the view stay at the bottom, where the view keeps them.
    if (oldestBuilt() && newestBuilt())
        return bottom < top ? bottom : std::clamp(y, top, bottom);
    if (oldestBuilt())
        return std::max(y, top);
    if (newestBuilt())
        return std::min(y, bottom);
    return y;
}

QQuickItem *RoomListViewport::builtItem(const QString &rowKey) const
{
    if (!m_view || !m_rows)
        return nullptr;
    return itemAt(m_rows->indexOfKey(rowKey));
}

bool RoomListViewport::isRowBuilt(const QString &rowKey) const
{
    return attached() && builtItem(rowKey) != nullptr;
}

std::optional<double> RoomListViewport::contentYFor(double offset, bool build)
{
    if (!attached() || !m_actions)
        return std::nullopt;
    const double h = viewportHeight();
    const double line = readingLine(offset);
    // Near the newest row the ListView's own geometry holds, as far as rows are built.
    if (newestBuilt()) {
        const double y = newestEnd() - h - offset;
        const double lineY = y + h - kJumpViewportShare * h;
        const std::optional<Anchor> a = anchorNear(lineY);
        const double gap = number(m_view, "spacing") + 1;
        if (a && lineY >= a->item->y() - gap && lineY <= a->lowerY + gap)
            return y;
    }
    // Else through the row on the reading line, built first when it is not.
    // The offset was reckoned with the heights known now: the rows this
    // builds are measured after the view is set (the next frame), else the
    // estimate would move under the offset it is reaching.
    RowHeightIndex &index = m_actions->heights();
    const int slot = index.rowAtHeight(line, m_freeSpace);
    const double edge = index.edgeOf(slot, m_freeSpace);
    const int modelIndex = modelIndexOfSlot(slot);
    QQuickItem *item = itemAt(modelIndex);
    if (!item && build && modelIndex >= 0) {
        // ListView.Beginning: in a bottom-to-top list, the row's lower edge at the view's bottom.
        QMetaObject::invokeMethod(m_view.data(), "positionViewAtIndex", Q_ARG(int, modelIndex), Q_ARG(int, 0));
        settleBuiltRows();
        item = itemAt(modelIndex);
    }
    if (item)
        return item->y() + item->height() + edge - offset - h;
    // Nothing built there yet: as far as the nearest built row tells.
    const std::optional<Anchor> a = anchorNear(contentY() + h - kJumpViewportShare * h);
    if (a)
        return a->lowerY + a->edge - offset - h;
    return newestEnd() - h - offset;
}

void RoomListViewport::jumpTo(double offset)
{
    if (!attached())
        return;
    if (m_animation)
        m_animation->stop();
    ++m_glides;
    const bool newest = newestBuilt();
    std::optional<double> y = contentYFor(offset, true);
    if (!y)
        return;
    m_view->setProperty("contentY", clampContentY(*y));
    // The move builds the rows it brings into reach, and their final heights
    // move the rows above them; a move of more than a page makes the ListView
    // drop its rows and place new ones by its own estimate. Either way the
    // row on the reading line is found (or built) where the view is now, and
    // the view set from it once more, until it stays.
    for (int round = 0; round < kSettleRounds; ++round) {
        settleBuiltRows();
        y = contentYFor(offset, true);
        if (!y)
            break;
        const double next = clampContentY(*y);
        if (std::abs(next - contentY()) < 0.5)
            break;
        m_view->setProperty("contentY", next);
    }
    // Landing near enough to the newest end to build its row, the ListView
    // knows that end exactly now: the offset is taken from it.
    if (!newest && newestBuilt()) {
        QMetaObject::invokeMethod(m_view.data(), "forceLayout");
        measureBuiltRows();
        if (const std::optional<double> again = contentYFor(offset, false))
            m_view->setProperty("contentY", clampContentY(*again));
    }
}

void RoomListViewport::settleBuiltRows()
{
    if (!m_view)
        return;
    QMetaObject::invokeMethod(m_view.data(), "forceLayout");
    QQuickItem *content = m_view->property("contentItem").value<QQuickItem *>();
    if (!content)
        return;
    const QList<QQuickItem *> children = content->childItems();
    for (QQuickItem *item : children)
        if (item->isVisible())
            polishPlacements(item);
    QMetaObject::invokeMethod(m_view.data(), "forceLayout");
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
        if (key == ChatRoomRowModel::historyEndKey()) {
            m_historyEndHeight = item->height();
            continue;
        }
        if (key.isEmpty())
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
    settleBuiltRows();
    measureBuiltRows();
    co_await QCoro::sleepFor(std::chrono::milliseconds(kFrameMs));
    if (!self || self->m_dying)
        co_return;
    self->settleBuiltRows();
    self->measureBuiltRows();
}

QCoro::Task<> RoomListViewport::glide(std::function<std::optional<double>()> target, int ms)
{
    QPointer<RoomListViewport> self(this);
    if (!m_animation || !attached())
        co_return;
    m_animation->stop();
    const std::optional<double> first = target();
    if (!first)
        co_return;
    double end = clampContentY(*first);
    const double from = contentY();
    const int serial = ++m_glides;
    if (std::abs(from - end) < 0.5) {
        m_view->setProperty("contentY", end);
        co_return;
    }
    m_animation->setStartValue(from);
    m_animation->setEndValue(end);
    m_animation->setDuration(ms);
    m_animation->start();
    // Frame by frame until the animation ends (or another move takes over);
    // rows built on the way may move the target, and the animation follows.
    QPropertyAnimation *animation = m_animation.get();
    for (int waited = 0; waited < ms + kAnimationSlackMs; waited += kFrameMs) {
        co_await QCoro::sleepFor(std::chrono::milliseconds(kFrameMs));
        if (!self || self->m_dying || self->m_animation.get() != animation || self->m_glides != serial)
            co_return;
        if (animation->state() != QAbstractAnimation::Running)
            break;
        self->measureBuiltRows();
        if (const std::optional<double> next = target()) {
            const double clamped = self->clampContentY(*next);
            if (std::abs(clamped - end) >= 0.5) {
                end = clamped;
                animation->setEndValue(end);
            }
        }
    }
    if (animation->state() == QAbstractAnimation::Running)
        animation->stop();
    if (!self->attached())
        co_return;
    if (self->m_view)
        QMetaObject::invokeMethod(self->m_view.data(), "forceLayout");
    self->measureBuiltRows();
    // Ends on the target as it is now.
    if (const std::optional<double> last = target())
        self->m_view->setProperty("contentY", self->clampContentY(*last));
}

QCoro::Task<> RoomListViewport::revealRow(QString rowKey, double alignment, int ms)
{
    if (!attached() || !m_rows)
        co_return;
    if (!builtItem(rowKey)) {
        // Not built where the estimate led: the ListView builds it, its lower edge at the view's bottom.
        const int modelIndex = m_rows->indexOfKey(rowKey);
        if (modelIndex < 0)
            co_return;
        QMetaObject::invokeMethod(m_view.data(), "positionViewAtIndex", Q_ARG(int, modelIndex), Q_ARG(int, 0));
        settleBuiltRows();
        if (!builtItem(rowKey))
            co_return;
    }
    // The row's lower edge `alignment` of the view above the view's bottom.
    QPointer<RoomListViewport> self(this);
    const auto target = [self, rowKey, alignment]() -> std::optional<double> {
        if (!self)
            return std::nullopt;
        QQuickItem *item = self->builtItem(rowKey);
        if (!item)
            return std::nullopt;
        const double h = self->viewportHeight();
        return item->y() + item->height() - h + alignment * h;
    };
    co_await glide(target, ms);
}

QCoro::Task<> RoomListViewport::animateTo(double offset, int ms)
{
    QPointer<RoomListViewport> self(this);
    if (!attached())
        co_return;
    const std::optional<double> there = contentYFor(offset, false);
    // A glide across rows that are not built would have the ListView build
    // and drop rows every frame by its own estimate: it starts one view
    // before the target instead.
    if (there && std::abs(*there - contentY()) > 2 * viewportHeight()) {
        const double before = *there < contentY() ? offset - viewportHeight() : offset + viewportHeight();
        jumpTo(std::max(0.0, before));
    }
    const auto target = [self, offset]() -> std::optional<double> {
        if (!self)
            return std::nullopt;
        return self->contentYFor(offset, false);
    };
    co_await glide(target, ms);
    if (!self || !self->attached() || self->m_dying)
        co_return;
    // Where the rows on the way were only estimated, the landing is made exact.
    if (std::abs(self->offset() - offset) >= 1)
        self->jumpTo(offset);
}

} // namespace orvane::chat
