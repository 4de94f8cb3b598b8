/*
 * Holds the logic behind text editors: line counts, scrolling a field into view, the online flag,
 * the refresh spinner and the copy button's check mark. The rules are plain calculations, and the
 * controllers keep state and tell QML through change signals. A refresh goes through begin() and
 * end(), with a minimum spin in between while ambient motion is on. It arrives either as a C++
 * action that is awaited or through startRefresh(), which just runs the timed spin.
 */
#include "shared/widgets/editor/v2_editor_rules.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "core/offline/offline_state.h"
#include "core/time/clock.h"
#include "shared/design/motion/ambient_motion.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <algorithm>
#include <stdexcept>

namespace orvane {

EditorFieldLines V2EditorRules::fieldLines(int maxLines, std::optional<int> minLines, bool obscure)
{
    if (obscure)
        return {1, 1};
    // Keeps the upper bound at 1 or more, as std::clamp below needs its bounds in order. Without a
    // given minimum, 6 lines yield 3 to 6 and 3 lines yield 3 to 3; a given minimum of 10 with 6
    // lines is cut to 6.
    const int maximum = std::max(1, maxLines);
    int minimum = 0;
    if (minLines)
        minimum = *minLines;
    else if (maximum < 2)
        minimum = 1;
    else if (maximum > 4)
        minimum = 3;
    else
        minimum = maximum;
    return {std::clamp(minimum, 1, maximum), maximum};
}

double V2EditorRules::revealOffset(double offset, double viewport, double minOffset, double maxOffset, double top,
                                   double bottom, double margin)
{
    const double from = top - margin;
    const double to = bottom + margin;
    double next = offset;
    // A target taller than the viewport is aligned at its top. Otherwise the view moves as little
    // as possible: at offset 0 with a viewport of 400, a rect from 380 to 420 and a margin of 20
    // need 440, so the result is 40.
    if (to - from > viewport || from < offset)
        next = from;
    else if (to > offset + viewport)
        next = to - viewport;
    // Content shorter than the viewport makes maxOffset smaller than minOffset, which std::clamp
    // does not allow; such content rests at minOffset.
    return std::clamp(next, minOffset, std::max(minOffset, maxOffset));
}

namespace {

bool isFlickable(const QObject *object)
{
    // QQuickFlickable has no public C++ header, so the type is found by its name. Walking up the
    // superclasses also finds types derived from it, such as ListView.
    for (const QMetaObject *m = object->metaObject(); m; m = m->superClass()) {
        if (qstrcmp(m->className(), "QQuickFlickable") == 0)
            return true;
    }
    return false;
}

} // namespace

bool V2EditorRules::revealInScroller(QQuickItem *item, const QRectF &rect, double margin)
{
    if (!item)
        return false;
    QQuickItem *scroller = item->parentItem();
    while (scroller && !isFlickable(scroller))
        scroller = scroller->parentItem();
    if (!scroller)
        return false;
    auto *content = scroller->property("contentItem").value<QQuickItem *>();
    // Something parented to the scroller itself, outside its content item, does not move when it
    // scrolls, so there is nothing to reveal.
    if (!content || !content->isAncestorOf(item))
        return false;
    // Content coordinates are the ones contentY counts in.
    const QRectF target = item->mapRectToItem(content, rect);
    // A ListView can have a non-zero originY, so the scroll range is counted from there and not
    // from 0.
    const double originY = scroller->property("originY").toDouble();
    const double minOffset = originY - scroller->property("topMargin").toDouble();
    const double maxOffset = originY + scroller->property("contentHeight").toDouble() +
                             scroller->property("bottomMargin").toDouble() - scroller->height();
    const double offset = scroller->property("contentY").toDouble();
    const double next =
        revealOffset(offset, scroller->height(), minOffset, maxOffset, target.top(), target.bottom(), margin);
    if (next != offset)
        scroller->setProperty("contentY", next);
    return true;
}

// ---- online gate ----

EditorOnline::EditorOnline()
{
    // The callbacks hold a bare this and are not unsubscribed here, so the object must outlive
    // them; instance() never deletes it.
    OfflineState::offline().subscribe([this](const bool &) { recompute(); });
    AppConnectivity::online().subscribe([this](const bool &) { recompute(); });
    m_online = AppConnectivity::isOnline();
}

EditorOnline *EditorOnline::instance()
{
    static EditorOnline *self = [] {
        auto *e = new EditorOnline();
        // Without this the QML engine would take ownership of the object that create() returns and
        // delete it along with itself.
        QQmlEngine::setObjectOwnership(e, QQmlEngine::CppOwnership);
        return e;
    }();
    return self;
}

EditorOnline *EditorOnline::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void EditorOnline::recompute()
{
    const bool next = AppConnectivity::isOnline();
    if (next == m_online)
        return;
    m_online = next;
    emit onlineChanged();
}

int EditorOnline::minLinesFor(int maxLines, int minLines, bool obscure)
{
    // An int from QML cannot be absent, so 0 or less stands for no minimum: maxLines 6 with
    // minLines 0 gives 3.
    return V2EditorRules::fieldLines(maxLines, minLines > 0 ? std::optional<int>(minLines) : std::nullopt, obscure)
        .minimum;
}

int EditorOnline::maxLinesFor(int maxLines, int minLines, bool obscure)
{
    return V2EditorRules::fieldLines(maxLines, minLines > 0 ? std::optional<int>(minLines) : std::nullopt, obscure)
        .maximum;
}

// ---- action bar ----

bool EditorOnline::revealFieldArea(QQuickItem *field, QQuickItem *area, const QRectF &rect)
{
    if (!field || !area)
        return false;
    return revealField(field, area->mapRectToItem(field, rect));
}

V2EditorActionsController::V2EditorActionsController(QObject *parent) : QObject(parent)
{
    m_motionToken = AmbientMotion::subscribe([this] {
        // spinning() also depends on the motion setting, so a change of that setting has to notify
        // QML. With no refresh running the answer is false either way.
        if (m_pageRefreshing || m_localRefreshing)
            emit refreshStateChanged();
    });
}

V2EditorActionsController::~V2EditorActionsController()
{
    AmbientMotion::unsubscribe(m_motionToken);
}

void V2EditorActionsController::setPageRefreshing(bool refreshing)
{
    if (m_pageRefreshing == refreshing)
        return;
    m_pageRefreshing = refreshing;
    emit refreshStateChanged();
}

bool V2EditorActionsController::spinning() const
{
    return (m_pageRefreshing || m_localRefreshing) && AmbientMotion::enabled();
}

void V2EditorActionsController::begin()
{
    Haptics::play(Haptics::Kind::selectionClick);
    m_localRefreshing = true;
    m_counterAtStart = OrvaneToast::sequenceCounter();
    m_startedMs = Clock::instance().monotonicMs();
    emit refreshStateChanged();
}

void V2EditorActionsController::end()
{
    m_localRefreshing = false;
    emit refreshStateChanged();
    Haptics::play(Haptics::Kind::lightImpact);
}

void V2EditorActionsController::refresh(RefreshAction action)
{
    if (!action || !refreshEnabled())
        return;
    // Must come before run(), which reads the toast counter that begin() records.
    begin();
    spawnDetached(this, run(QPointer<V2EditorActionsController>(this), std::move(action)), "editor refresh");
}

QCoro::Task<> V2EditorActionsController::run(QPointer<V2EditorActionsController> self, RefreshAction action)
{
    const qint64 spin = AmbientMotion::enabled() ? minimumSpinMs : 0;
    // Copied before the first suspension, because the controller may be gone afterwards. If the
    // toast counter has moved by the end, a toast has already appeared and the failure is not
    // reported again.
    const int counter = self->m_counterAtStart;
    const qint64 started = Clock::instance().monotonicMs();
    std::exception_ptr failure;
    try {
        auto work = action();
        co_await work;
    } catch (...) {
        // A catch block cannot contain co_await, so the exception is kept until the remaining spin
        // time is over.
        failure = std::current_exception();
    }
    const qint64 left = spin - (Clock::instance().monotonicMs() - started);
    if (left > 0) {
        auto wait = sleepFor(left);
        co_await wait;
    }
    // A failure the page did not report is reported here rather than lost.
    if (failure && OrvaneToast::sequenceCounter() == counter)
        ActionFeedback::reportError(failure);
    if (self)
        self->end();
}

bool V2EditorActionsController::startRefresh()
{
    if (!refreshEnabled())
        return false;
    begin();
    settle(++m_ticket);
    return true;
}

void V2EditorActionsController::settle(int ticket)
{
    // A call with an outdated ticket, or one that comes after end(), must not finish the current
    // refresh.
    if (ticket != m_ticket || !m_localRefreshing)
        return;
    const qint64 spin = AmbientMotion::enabled() ? minimumSpinMs : 0;
    const qint64 left = spin - (Clock::instance().monotonicMs() - m_startedMs);
    if (left > 0)
        m_jsDelay = singleShot(left, [this] { end(); });
    else
        end();
}

// ---- copy button ----

V2CopyController::V2CopyController(QObject *parent) : QObject(parent) {}
V2CopyController::~V2CopyController() = default;

void V2CopyController::copy(const QString &text)
{
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    Haptics::play(Haptics::Kind::lightImpact);
    // Drops the wait of an earlier copy, which would otherwise clear the check mark too soon. A
    // second copy while the mark is showing restarts the wait without another signal.
    m_reset.reset();
    if (!m_copied) {
        m_copied = true;
        emit copiedChanged();
    }
    m_reset = singleShot(resetMs, [this] {
        m_copied = false;
        emit copiedChanged();
    });
}

} // namespace orvane
