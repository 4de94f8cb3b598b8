#pragma once

#include "core/errors/api_exception.h"
#include "core/providers/observable.h"

#include <QJSValue>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <functional>
#include <optional>

class QQmlEngine;
class QJSEngine;

namespace orvane {

// The tone a caller gives a toast. Only coral (errors) is ever displayed.
enum class OrvaneTone { iris, aqua, coral, neutral };

// One toast on display.
struct OrvaneToastPayload {
    int sequence = 0;
    QString message;
    OrvaneTone tone = OrvaneTone::coral;
    std::optional<QString> detail;
    bool operator==(const OrvaneToastPayload &) const = default;
};

// The process-wide error toast: one short message at a time near the top of
// the window for 2.5 s. It is drawn by the root toast layer (OrvaneToastLayer)
// or, while a banner host is attached, published through activeToast() for
// the host to draw inline. All state is static and lives on the event loop.
//
// C++ controllers report a failure with OrvaneToast::error(std::current_exception()).
class OrvaneToast : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool overlayVisible READ overlayVisible NOTIFY toastChanged)
    Q_PROPERTY(int overlaySequence READ overlaySequence NOTIFY toastChanged)
    Q_PROPERTY(QString overlayMessage READ overlayMessage NOTIFY toastChanged)
    Q_PROPERTY(QString overlayDetail READ overlayDetail NOTIFY toastChanged)
    Q_PROPERTY(bool activeVisible READ activeVisible NOTIFY toastChanged)
    Q_PROPERTY(int activeSequence READ activeSequence NOTIFY toastChanged)
    Q_PROPERTY(QString activeMessage READ activeMessage NOTIFY toastChanged)
    Q_PROPERTY(QString activeDetail READ activeDetail NOTIFY toastChanged)

public:
    static constexpr qint64 durationMs = 2500;

    // OrvaneTone for QML.
    enum class Tone {
        Iris = int(OrvaneTone::iris),
        Aqua = int(OrvaneTone::aqua),
        Coral = int(OrvaneTone::coral),
        Neutral = int(OrvaneTone::neutral)
    };
    Q_ENUM(Tone)

    static void show(const QString &message, std::optional<QString> detail = std::nullopt,
                     OrvaneTone tone = OrvaneTone::iris);
    // Any thrown object as an error toast; network failures while offline are silent.
    static void error(std::exception_ptr error);
    static void error(const ApiException &error);
    static void dismiss();

    static void attachHost();
    static void detachHost();
    static int hostCount();
    // The payload a banner host draws, or none.
    static Observable<std::optional<OrvaneToastPayload>> &activeToast();

    // The root overlay: the toast layer attaches itself while it exists.
    static void attachOverlay();
    // The layer is torn down with its entry: the current toast's timer ends too.
    static void detachOverlay();
    // The toast drawn in the root overlay, or none.
    static const std::optional<OrvaneToastPayload> &overlayToast();
    static int sequenceCounter();

    // Tests: back to the state at start.
    static void resetForTesting();

    static OrvaneToast *instance();
    static OrvaneToast *create(QQmlEngine *, QJSEngine *);

    bool overlayVisible() const { return overlayToast().has_value(); }
    int overlaySequence() const { return overlayToast() ? overlayToast()->sequence : 0; }
    QString overlayMessage() const { return overlayToast() ? overlayToast()->message : QString(); }
    QString overlayDetail() const { return overlayToast() ? overlayToast()->detail.value_or(QString()) : QString(); }
    bool activeVisible() const { return activeToast().value().has_value(); }
    int activeSequence() const { return activeToast().value() ? activeToast().value()->sequence : 0; }
    QString activeMessage() const { return activeToast().value() ? activeToast().value()->message : QString(); }
    QString activeDetail() const
    {
        return activeToast().value() ? activeToast().value()->detail.value_or(QString()) : QString();
    }

    Q_INVOKABLE void showToast(const QString &message, const QString &detail = QString(), Tone tone = Tone::Iris);
    // QML: a caught script error (an Error object or any value) as an error toast.
    Q_INVOKABLE void errorFromScript(const QJSValue &error);
    Q_INVOKABLE void close() { dismiss(); }
    Q_INVOKABLE void attachAsHost() { attachHost(); }
    Q_INVOKABLE void detachAsHost() { detachHost(); }
    Q_INVOKABLE void attachAsOverlay() { attachOverlay(); }
    Q_INVOKABLE void detachAsOverlay() { detachOverlay(); }

signals:
    // The toast shown (or none), wherever it is drawn.
    void toastChanged();

private:
    OrvaneToast() = default;
};

// The process-wide undo snackbar: one message with "撤销" near the bottom of
// the window for four seconds after a reversible action. Independent of the toast.
class OrvaneSnackbar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY barChanged)
    Q_PROPERTY(int sequence READ sequence NOTIFY barChanged)
    Q_PROPERTY(QString message READ message NOTIFY barChanged)
    Q_PROPERTY(QString icon READ icon NOTIFY barChanged)

public:
    static constexpr qint64 durationMs = 4000;

    // Replaces the current bar; without a root overlay nothing changes.
    static void show(const QString &message, std::function<void()> undo,
                     const QString &icon = QStringLiteral("check_circle"));
    // Removes the bar without calling its undo action.
    static void dismiss();
    // "撤销": the bar goes, a light tap plays, then the undo action runs.
    static void undo();

    static void attachOverlay();
    static void detachOverlay();
    static void resetForTesting();

    static OrvaneSnackbar *instance();
    static OrvaneSnackbar *create(QQmlEngine *, QJSEngine *);

    bool visible() const;
    int sequence() const;
    QString message() const;
    QString icon() const;

    // QML: undo is a function (or undefined).
    Q_INVOKABLE void showBar(const QString &message, const QJSValue &undo,
                             const QString &icon = QStringLiteral("check_circle"));
    Q_INVOKABLE void close() { dismiss(); }
    Q_INVOKABLE void pressUndo() { undo(); }
    Q_INVOKABLE void attachAsOverlay() { attachOverlay(); }
    Q_INVOKABLE void detachAsOverlay() { detachOverlay(); }

signals:
    // The bar shown (or none).
    void barChanged();

private:
    OrvaneSnackbar() = default;
};

} // namespace orvane
