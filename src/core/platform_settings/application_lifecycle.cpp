/*
 * Derives one state from Qt's application state and the visible windows, then leads the listeners
 * through each step towards it. Events only queue an update; when it runs, it reads the situation
 * afresh and passes the result to moveTo, which after construction is the one place that changes
 * the state, keeps the hidden time and calls listeners. An override goes through moveTo too, and
 * while it is set queued updates change nothing.
 */
#include "core/platform_settings/application_lifecycle.h"

#include "core/time/clock.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWindow>

namespace orvane {
namespace {

bool isMainWindowType(const QWindow *w)
{
    // Window types share bits (a popup carries the Window bit too), so the masked value is
    // compared whole instead of testing single bits.
    const auto type = w->type() & Qt::WindowType_Mask;
    return type == Qt::Window || type == Qt::Dialog;
}

} // namespace

QString lifecycleStateName(LifecycleState state)
{
    switch (state) {
    case LifecycleState::resumed:
        return QStringLiteral("resumed");
    case LifecycleState::inactive:
        return QStringLiteral("inactive");
    case LifecycleState::hidden:
        return QStringLiteral("hidden");
    case LifecycleState::paused:
        return QStringLiteral("paused");
    }
    return QString();
}

LifecycleState lifecycleStateFor(Qt::ApplicationState state, bool windowOnScreen)
{
    switch (state) {
    case Qt::ApplicationSuspended:
        return LifecycleState::paused;
    case Qt::ApplicationHidden:
        return LifecycleState::hidden;
    case Qt::ApplicationInactive:
        return windowOnScreen ? LifecycleState::inactive : LifecycleState::hidden;
    case Qt::ApplicationActive:
        // An application Qt calls active still counts as hidden when its windows are all
        // minimised.
        return windowOnScreen ? LifecycleState::resumed : LifecycleState::hidden;
    }
    return LifecycleState::inactive;
}

QList<LifecycleState> lifecycleSteps(LifecycleState from, LifecycleState to)
{
    QList<LifecycleState> steps;
    int at = int(from);
    const int end = int(to);
    while (at != end) {
        // Relies on the enum values being consecutive and in order of presence. From paused (3) to
        // inactive (1) it visits 2 and 1, giving [hidden, inactive].
        at += at < end ? 1 : -1;
        steps.append(LifecycleState(at));
    }
    return steps;
}

ApplicationLifecycle::ApplicationLifecycle()
{
    auto *app = qGuiApp;
    if (!app)
        return;
    connect(app, &QGuiApplication::applicationStateChanged, this, [this] { scheduleUpdate(); });
    // Window shows, hides and minimising reach every window's event queue;
    // watching them on the application sees windows made later too.
    app->installEventFilter(this);
    // Set directly, not through moveTo: nobody can be listening yet, so the starting state is not
    // reported as steps.
    m_state.set(lifecycleStateFor(QGuiApplication::applicationState(), windowOnScreen()));
    // Starting off screen counts as hidden from now, so that the first onShow has a time to
    // measure from.
    if (m_state.value() == LifecycleState::hidden || m_state.value() == LifecycleState::paused)
        m_hiddenSinceMs = Clock::instance().monotonicMs();
}

ApplicationLifecycle::~ApplicationLifecycle()
{
    // The application object may already be gone, and its filter list with it.
    if (auto *app = qGuiApp)
        app->removeEventFilter(this);
}

ApplicationLifecycle &ApplicationLifecycle::instance()
{
    static ApplicationLifecycle *lifecycle = new ApplicationLifecycle; // lives as long as the process
    return *lifecycle;
}

bool ApplicationLifecycle::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Noted at once and not in the queued update: a window shown and hidden again before that
        // update runs would otherwise not count as seen.
        if (auto *w = qobject_cast<QWindow *>(watched); w && isMainWindowType(w))
            m_windowSeen = true;
        scheduleUpdate();
        break;
    case QEvent::Hide:
    case QEvent::WindowStateChange:
    case QEvent::Close:
        if (watched->isWindowType())
            scheduleUpdate();
        break;
    default:
        break;
    }
    // The filter only watches; returning false lets the event go on to its receiver.
    return false;
}

void ApplicationLifecycle::scheduleUpdate()
{
    // A minimise arrives as focus-out, then a state change: judge once both
    // have landed, so that the steps are not reported twice.
    if (m_updateQueued)
        return;
    m_updateQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { update(); }, Qt::QueuedConnection);
}

bool ApplicationLifecycle::windowOnScreen()
{
    bool anyOnScreen = false;
    const auto windows = QGuiApplication::topLevelWindows();
    for (QWindow *w : windows) {
        if (!isMainWindowType(w))
            continue; // menus, tool tips and the like never decide
        if (!w->isVisible())
            continue;
        if (w->visibility() != QWindow::Minimized && !(w->windowStates() & Qt::WindowMinimized))
            anyOnScreen = true;
    }
    // Finds windows that were already up before the event filter was installed and so sent no Show
    // through it.
    if (anyOnScreen)
        m_windowSeen = true;
    // Before the first window is up, Qt's own state alone decides.
    if (!m_windowSeen)
        return true;
    return anyOnScreen;
}

void ApplicationLifecycle::update()
{
    // Cleared first, so an event that arrives while listeners run queues another update.
    m_updateQueued = false;
    // Changes skipped while pinned are not lost: setOverride reads the platform again when the pin
    // is lifted.
    if (m_override)
        return;
    moveTo(lifecycleStateFor(QGuiApplication::applicationState(), windowOnScreen()));
}

void ApplicationLifecycle::setOverride(std::optional<LifecycleState> state)
{
    m_override = state;
    if (state)
        moveTo(*state);
    else if (qGuiApp)
        moveTo(lifecycleStateFor(QGuiApplication::applicationState(), windowOnScreen()));
}

void ApplicationLifecycle::moveTo(LifecycleState target)
{
    const auto steps = lifecycleSteps(m_state.value(), target);
    for (LifecycleState next : steps) {
        const LifecycleState previous = m_state.value();
        // Set before the callbacks, so a listener that reads the state sees the step it is being
        // told about.
        m_state.set(next);
        std::optional<qint64> shownAfterMs;
        if (previous == LifecycleState::inactive && next == LifecycleState::hidden) {
            m_hiddenSinceMs = Clock::instance().monotonicMs();
        } else if (previous == LifecycleState::hidden && next == LifecycleState::inactive) {
            const qint64 now = Clock::instance().monotonicMs();
            // Hidden at 5000 and shown at 8200 gives 3200. A spell in paused in between leaves the
            // start time untouched, so it is included; without a start time the result is 0.
            shownAfterMs = m_hiddenSinceMs ? std::max<qint64>(0, now - *m_hiddenSinceMs) : 0;
            m_hiddenSinceMs.reset();
        }
        // Copy: a callback may add or remove listeners.
        const auto listeners = m_listeners;
        for (const auto &[token, cb] : listeners) {
            // An earlier callback in this round may have removed this listener. One added during
            // the round is absent from the copy and hears from the next step on.
            if (!m_listeners.count(token))
                continue;
            if (previous == LifecycleState::inactive && next == LifecycleState::resumed && cb.onResume)
                cb.onResume();
            else if (previous == LifecycleState::resumed && next == LifecycleState::inactive && cb.onInactive)
                cb.onInactive();
            else if (previous == LifecycleState::inactive && next == LifecycleState::hidden && cb.onHide)
                cb.onHide();
            else if (previous == LifecycleState::hidden && next == LifecycleState::inactive && cb.onShow)
                cb.onShow(*shownAfterMs);
            else if (previous == LifecycleState::hidden && next == LifecycleState::paused && cb.onPause)
                cb.onPause();
            else if (previous == LifecycleState::paused && next == LifecycleState::hidden && cb.onRestart)
                cb.onRestart();
            // Looked up again because the listener's own callback just above may have removed it.
            if (m_listeners.count(token) && cb.onStateChange)
                cb.onStateChange(next);
        }
    }
}

int ApplicationLifecycle::addListener(LifecycleCallbacks callbacks)
{
    // Tokens count up from 1, and the map is ordered by token, so listeners are called in the
    // order they were added.
    const int token = ++m_nextToken;
    m_listeners.emplace(token, std::move(callbacks));
    return token;
}

void ApplicationLifecycle::removeListener(int token)
{
    m_listeners.erase(token);
}

LifecycleListener::LifecycleListener(LifecycleCallbacks callbacks, ApplicationLifecycle &lifecycle)
    : m_lifecycle(&lifecycle), m_token(lifecycle.addListener(std::move(callbacks)))
{}

LifecycleListener::~LifecycleListener()
{
    // The QPointer is null when the lifecycle was destroyed first; there is then nothing to
    // unsubscribe from.
    if (m_lifecycle)
        m_lifecycle->removeListener(m_token);
}

} // namespace orvane
