/*
 * Keeps one process-wide error toast and one undo snackbar, each with static state, a timer and a
 * QML singleton that signals changes. A toast goes to an attached banner host through
 * activeToast(), or else to the root overlay through overlayEntry. Hosts and overlays are counted
 * as they attach and detach, and both toast and bar need a place to appear. Showing a new one
 * replaces the old and restarts the time.
 */
#include "shared/widgets/toast/orvane_toast.h"

#include "core/logging/redact.h"
#include "core/offline/offline_state.h"
#include "core/time/clock.h"
#include "shared/design/motion/haptics.h"
#include "shared/widgets/states/error_lines.h"

#include <QQmlEngine>
#include <memory>

namespace orvane {

namespace {

struct ToastState {
    int counter = 0;
    std::optional<OrvaneToastPayload> overlayEntry;
    std::unique_ptr<ClockTimer> timer;
    int hosts = 0;
    int overlays = 0;
};

ToastState &toastState()
{
    static ToastState state;
    return state;
}

void notifyToast()
{
    emit OrvaneToast::instance()->toastChanged();
}

} // namespace

Observable<std::optional<OrvaneToastPayload>> &OrvaneToast::activeToast()
{
    static Observable<std::optional<OrvaneToastPayload>> active{std::nullopt};
    return active;
}

OrvaneToast *OrvaneToast::instance()
{
    static OrvaneToast *self = [] {
        auto *t = new OrvaneToast();
        QQmlEngine::setObjectOwnership(t, QQmlEngine::CppOwnership);
        // Host toasts signal QML through this subscription, while changes to overlayEntry need an
        // explicit notifyToast().
        activeToast().subscribe([](const auto &) { notifyToast(); });
        return t;
    }();
    return self;
}

OrvaneToast *OrvaneToast::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void OrvaneToast::show(const QString &message, std::optional<QString> detail, OrvaneTone tone)
{
    // The default tone is iris, so a call without a tone shows nothing and leaves the current
    // toast in place.
    if (tone != OrvaneTone::coral)
        return;
    // Makes sure the subscription exists before activeToast() changes.
    instance();
    // Clears both places, since the previous toast may have gone to the overlay while this one
    // goes to a host, or the reverse.
    dismiss();
    ToastState &s = toastState();
    // The new sequence number makes two toasts with the same text compare as different. It
    // advances even if nothing is displayed.
    const OrvaneToastPayload payload{++s.counter, message, tone, std::move(detail)};
    Haptics::play(Haptics::Kind::lightImpact);
    if (s.hosts == 0) {
        if (s.overlays == 0)
            return; // no root overlay: nothing shown, no timer
        s.overlayEntry = payload;
        notifyToast();
    } else {
        activeToast().set(payload);
    }
    s.timer = singleShot(durationMs, [] { dismiss(); });
}

void OrvaneToast::error(std::exception_ptr error)
{
    const ErrorLines lines = ErrorLines::of(error);
    if (lines.code) {
        if (lines.isNetwork && OfflineState::isOffline())
            return; // the offline banner already says so
        // Unlike ErrorLines::viewDetail, the request id has no label here: code E12 with id r7
        // gives "错误码 E12 · r7".
        QString detail = QStringLiteral("错误码 ") + *lines.code;
        if (lines.requestId && !lines.requestId->isEmpty())
            detail += QStringLiteral(" · ") + *lines.requestId;
        show(lines.message, detail, OrvaneTone::coral);
        return;
    }
    show(lines.message, QStringLiteral("异常类型 ") + lines.typeName.value_or(QStringLiteral("unknown")),
         OrvaneTone::coral);
}

void OrvaneToast::error(const ApiException &e)
{
    // Wrapped so that an ApiException takes the same path, including the offline check.
    error(std::make_exception_ptr(e));
}

void OrvaneToast::dismiss()
{
    ToastState &s = toastState();
    s.timer.reset();
    // Remembered before the reset so that the overlay is notified only if it had a toast.
    // Dismissing with nothing on display sends no signal.
    const bool hadEntry = s.overlayEntry.has_value();
    s.overlayEntry.reset();
    if (activeToast().value())
        activeToast().set(std::nullopt);
    if (hadEntry)
        notifyToast();
}

void OrvaneToast::attachHost()
{
    // A toast already in the overlay stays there; only the next one goes to the host.
    ++toastState().hosts;
}

void OrvaneToast::detachHost()
{
    ToastState &s = toastState();
    if (s.hosts <= 0)
        return;
    --s.hosts;
    // When the last host leaves, its toast is dropped rather than moved to the overlay.
    if (s.hosts == 0 && activeToast().value())
        dismiss();
}

int OrvaneToast::hostCount()
{
    return toastState().hosts;
}

void OrvaneToast::attachOverlay()
{
    ++toastState().overlays;
}

void OrvaneToast::detachOverlay()
{
    ToastState &s = toastState();
    if (s.overlays > 0)
        --s.overlays;
    // The entry goes with the overlay: when it is the current toast, its
    // timer ends with it and the slot is forgotten (not removed again).
    if (s.overlays == 0 && s.overlayEntry && s.overlayEntry->sequence == s.counter) {
        s.timer.reset();
        s.overlayEntry.reset();
        notifyToast();
    }
}

const std::optional<OrvaneToastPayload> &OrvaneToast::overlayToast()
{
    return toastState().overlayEntry;
}

int OrvaneToast::sequenceCounter()
{
    return toastState().counter;
}

void OrvaneToast::resetForTesting()
{
    // The counter is kept, so sequence numbers continue after a reset.
    ToastState &s = toastState();
    s.timer.reset();
    s.overlayEntry.reset();
    s.hosts = 0;
    s.overlays = 0;
    activeToast().set(std::nullopt);
    notifyToast();
}

void OrvaneToast::showToast(const QString &message, const QString &detail, Tone tone)
{
    // The cast works because each Tone value is defined from its OrvaneTone counterpart. An empty
    // detail becomes an unset one.
    show(message, detail.isEmpty() ? std::nullopt : std::optional<QString>(detail), OrvaneTone(int(tone)));
}

void OrvaneToast::errorFromScript(const QJSValue &error)
{
    QString message;
    QString type;
    if (error.isError()) {
        message = error.property(QStringLiteral("message")).toString();
        type = error.property(QStringLiteral("name")).toString();
    } else {
        // A thrown "boom" shows as "boom" with type "string", and a thrown 42 as "42" with type
        // "value".
        message = error.toString();
        type = error.isString() ? QStringLiteral("string") : QStringLiteral("value");
    }
    // An Error without a message shows its name instead, so the toast has a sentence.
    if (message.isEmpty())
        message = type;
    show(redactSecrets(message), QStringLiteral("异常类型 ") + type, OrvaneTone::coral);
}

// ---- snackbar ----

namespace {

struct SnackbarState {
    int sequence = 0;
    bool visible = false;
    QString message;
    QString icon;
    std::function<void()> undo;
    std::unique_ptr<ClockTimer> timer;
    int overlays = 0;
};

SnackbarState &snackbarState()
{
    static SnackbarState state;
    return state;
}

} // namespace

OrvaneSnackbar *OrvaneSnackbar::instance()
{
    static OrvaneSnackbar *self = [] {
        auto *s = new OrvaneSnackbar();
        QQmlEngine::setObjectOwnership(s, QQmlEngine::CppOwnership);
        return s;
    }();
    return self;
}

OrvaneSnackbar *OrvaneSnackbar::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

void OrvaneSnackbar::show(const QString &message, std::function<void()> undo, const QString &icon)
{
    SnackbarState &s = snackbarState();
    // Returns before touching the state, so the given undo action is dropped without being run.
    if (s.overlays == 0)
        return;
    s.timer.reset();
    // Replacing a bar discards the earlier undo action; that earlier change can no longer be
    // undone from here.
    s.undo = std::move(undo);
    s.message = message;
    s.icon = icon;
    s.visible = true;
    ++s.sequence;
    s.timer = singleShot(durationMs, [] { dismiss(); });
    emit instance()->barChanged();
}

void OrvaneSnackbar::dismiss()
{
    SnackbarState &s = snackbarState();
    s.timer.reset();
    // Releases the action and whatever it captured, even if no bar is visible. The message and
    // icon keep their last values.
    s.undo = nullptr;
    if (!s.visible)
        return;
    s.visible = false;
    emit instance()->barChanged();
}

void OrvaneSnackbar::undo()
{
    SnackbarState &s = snackbarState();
    if (!s.visible)
        return;
    // Taken out first because dismiss() clears s.undo. The action runs last, so a new bar that it
    // shows is not removed by this dismiss. A second press finds the bar hidden and does nothing.
    auto action = std::move(s.undo);
    dismiss();
    Haptics::play(Haptics::Kind::lightImpact);
    if (action)
        action();
}

void OrvaneSnackbar::attachOverlay()
{
    ++snackbarState().overlays;
}

void OrvaneSnackbar::detachOverlay()
{
    SnackbarState &s = snackbarState();
    if (s.overlays > 0)
        --s.overlays;
    // Without an overlay the bar cannot be drawn, so it goes at once instead of waiting for its
    // timer.
    if (s.overlays == 0)
        dismiss();
}

void OrvaneSnackbar::resetForTesting()
{
    SnackbarState &s = snackbarState();
    s.timer.reset();
    s.undo = nullptr;
    s.visible = false;
    s.overlays = 0;
    emit instance()->barChanged();
}

bool OrvaneSnackbar::visible() const
{
    return snackbarState().visible;
}
int OrvaneSnackbar::sequence() const
{
    return snackbarState().sequence;
}
QString OrvaneSnackbar::message() const
{
    return snackbarState().message;
}
QString OrvaneSnackbar::icon() const
{
    return snackbarState().icon;
}

void OrvaneSnackbar::showBar(const QString &message, const QJSValue &undo, const QString &icon)
{
    std::function<void()> action;
    if (undo.isCallable()) {
        // The function is captured by value because it may be called seconds after this method
        // returns. Anything not callable leaves the action empty, which undo() checks.
        action = [fn = undo]() mutable { fn.call(); };
    }
    show(message, std::move(action), icon);
}

} // namespace orvane
