#pragma once

#include "core/time/clock.h"

#include <QColor>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

namespace orvane::identity {

// The slow drift of the sign-in backdrop's glows: a phase that advances by
// 0.72 per second of ticks (33 ms apart) while motion is allowed, the layer
// is shown and the application is in the foreground. The stopwatch stands
// while the timer is stopped, so after minutes in the background the glows
// go on from where they stopped; a tick 0.25 s or more after the one before
// (a stalled event loop) leaves the phase as it is.
class BackdropPhase {
public:
    static constexpr double start = 0.35;
    static constexpr double period = 628.3185307179587; // 200 π
    static constexpr qint64 tickMs = 33;

    explicit BackdropPhase(std::function<void()> onPhase = {});
    ~BackdropPhase();

    double phase() const { return m_phase; }
    bool running() const { return m_timer && m_timer->isActive(); }

    void setMotionAllowed(bool allowed);
    void setTickersEnabled(bool enabled);
    void setForeground(bool foreground);

    // The phase after dt seconds of drift from `phase`.
    static double advance(double phase, double dtSeconds);

private:
    void syncTimer();
    void onTick();
    qint64 stopwatchMs() const;

    std::function<void()> m_onPhase;
    double m_phase = start;
    bool m_motionAllowed = true;
    bool m_tickersEnabled = true;
    bool m_foreground = true;
    std::unique_ptr<ClockTimer> m_timer;
    // The stopwatch: time counted only while it runs.
    qint64 m_stopwatchElapsed = 0;
    std::optional<qint64> m_stopwatchSince;
    qint64 m_lastTickMs = 0;
};

// The sign-in backdrop's atmosphere: two soft glows (accent and green) that
// drift with the phase. Follows the reduced-motion gate, its own visibility
// and the application's activity.
//
// Each glow is a small picture of its gradient, stretched over its circle by
// the scene graph: a drift step moves two rectangles, and the window keeps no
// picture of its own size for them.
class AuthAtmosphere : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor accent READ accent WRITE setAccent NOTIFY looksChanged FINAL)
    Q_PROPERTY(QColor green READ green WRITE setGreen NOTIFY looksChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY looksChanged FINAL)
    Q_PROPERTY(double phase READ phase NOTIFY phaseChanged FINAL)
    Q_PROPERTY(bool running READ running NOTIFY phaseChanged FINAL)

public:
    explicit AuthAtmosphere(QQuickItem *parent = nullptr);
    ~AuthAtmosphere() override;

    QColor accent() const { return m_accent; }
    void setAccent(const QColor &c);
    QColor green() const { return m_green; }
    void setGreen(const QColor &c);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    double phase() const { return m_phase.phase(); }
    bool running() const { return m_phase.running(); }

    // The picture a glow of `color` at `alpha` is drawn from (`side` pixels
    // square): the gradient over the whole circle, clear outside it.
    static QImage glowPicture(const QColor &color, double alpha, int side);
    static constexpr int glowSide = 128;

signals:
    void looksChanged();
    void phaseChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *) override;

private:
    void lookChanged();

    BackdropPhase m_phase;
    QColor m_accent = QColor(0x4f, 0x6b, 0xff);
    QColor m_green = QColor(0x34, 0xc7, 0x59);
    bool m_dark = false;
    bool m_lookDirty = true;
    int m_motionToken = -1;
    QMetaObject::Connection m_appState;
};

// One glow of the atmosphere for a W × H area at phase φ.
struct AtmosphereGlow {
    double cx = 0;
    double cy = 0;
    double radius = 0;
    double alpha = 0;
};
AtmosphereGlow atmosphereGlow(int index, double width, double height, double phase, bool dark);

} // namespace orvane::identity
