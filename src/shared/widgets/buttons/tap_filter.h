#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane {

// Taps closer than this to the previous accepted one are dropped.
inline constexpr qint64 tapDebounceUs = 220'000;

// Whether a tap at `nowUs` passes after the last accepted one (none before
// the first tap).
bool tapDebounceAccepts(std::optional<qint64> lastAcceptedUs, qint64 nowUs);

// The tap filter of a Pressable: a tap is delivered only while the
// control's route is the current one, and not within 220 ms of the previous
// accepted tap. QML: `TapFilter { id: filter; target: root }` and
// `if (filter.accept()) root.tapped()`.
class TapFilter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit TapFilter(QObject *parent = nullptr) : QObject(parent) {}

    QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *item);

    // Records and accepts the tap, or drops it.
    Q_INVOKABLE bool accept();
    // The target lies on a route that is not the top one, or inside a
    // navigator that lies on such a route.
    Q_INVOKABLE bool onCoveredRoute() const;

signals:
    void targetChanged();

private:
    QPointer<QQuickItem> m_target;
    std::optional<qint64> m_lastUs;
};

} // namespace orvane
