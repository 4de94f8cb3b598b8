#pragma once

#include "core/providers/observable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <optional>

namespace orvane {

// Where the application stands, from the most to the least present. Moving
// between two states passes every state in between, in this order.
enum class LifecycleState {
    resumed,  // on screen and focused
    inactive, // on screen, another application has the focus
    hidden,   // no window on screen (minimised, hidden, or the application is hidden)
    paused,   // suspended by the system
};

QString lifecycleStateName(LifecycleState state); // "resumed", "inactive", "hidden", "paused"

// The state for Qt's application state and whether a window of ours is on
// screen. Desktop platforms report only active and inactive for a minimised
// window, so hiding is judged by the windows.
LifecycleState lifecycleStateFor(Qt::ApplicationState state, bool windowOnScreen);

// The states entered on the way from one state to another, the target last;
// empty when they are equal. resumed -> hidden gives [inactive, hidden].
QList<LifecycleState> lifecycleSteps(LifecycleState from, LifecycleState to);

// What a lifecycle listener may be told. Each step between two states is
// reported on its own: hide and show frame every stretch off screen, and
// show carries how long that stretch lasted.
struct LifecycleCallbacks {
    std::function<void(LifecycleState)> onStateChange; // after every step
    std::function<void()> onResume;                    // inactive -> resumed
    std::function<void()> onInactive;                  // resumed -> inactive
    std::function<void()> onHide;                      // inactive -> hidden
    std::function<void(qint64 hiddenForMs)> onShow;    // hidden -> inactive
    std::function<void()> onPause;                     // hidden -> paused
    std::function<void()> onRestart;                   // paused -> hidden
};

// The application's lifecycle, followed from QGuiApplication and its windows.
// One process-wide instance on the event loop; times are read from Clock.
class ApplicationLifecycle : public QObject {
    Q_OBJECT

public:
    // Follows qGuiApp when there is one (none: stays resumed until overridden).
    ApplicationLifecycle();
    ~ApplicationLifecycle() override;

    static ApplicationLifecycle &instance();

    // Subscribe to follow it; only this class sets it.
    Observable<LifecycleState> &state() { return m_state; }
    bool isResumed() const { return m_state.value() == LifecycleState::resumed; }

    // Monotonic time (Clock::monotonicMs) at which the application left the
    // screen, while it is off screen (hidden or paused); none while shown.
    std::optional<qint64> hiddenSinceMs() const { return m_hiddenSinceMs; }

    // Tests and previews: pin the state (steps and hidden times are reported
    // as for real changes); none follows the platform again.
    void setOverride(std::optional<LifecycleState> state);

    int addListener(LifecycleCallbacks callbacks);
    void removeListener(int token);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleUpdate();
    void update();
    void moveTo(LifecycleState target);
    bool windowOnScreen();

    Observable<LifecycleState> m_state{LifecycleState::resumed};
    std::optional<LifecycleState> m_override;
    std::optional<qint64> m_hiddenSinceMs;
    std::map<int, LifecycleCallbacks> m_listeners;
    int m_nextToken = 0;
    bool m_updateQueued = false;
    bool m_windowSeen = false; // a window of ours was on screen at least once
};

// A listener that stops listening when destroyed.
class LifecycleListener {
public:
    explicit LifecycleListener(LifecycleCallbacks callbacks,
                               ApplicationLifecycle &lifecycle = ApplicationLifecycle::instance());
    ~LifecycleListener();
    LifecycleListener(const LifecycleListener &) = delete;
    LifecycleListener &operator=(const LifecycleListener &) = delete;

private:
    QPointer<ApplicationLifecycle> m_lifecycle;
    int m_token;
};

} // namespace orvane
