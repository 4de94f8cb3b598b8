#pragma once

#include "shared/design/motion/animation_controller.h"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <vector>

class QQmlEngine;
class QJSEngine;

namespace orvane {

class AppV2Palette;

// One piece of confetti, fixed at the burst's start.
struct ConfettiParticle {
    double angle = 0; // radians; straight up is −π/2
    double speed = 0; // logical pixels per second
    double spin = 0;  // radians per second
    double size = 0;  // logical pixels
    bool isDot = false;
    double phase = 0; // radians
    QColor color;
};

// A burst of confetti drawn over the whole window, fired from an item.
// QML: ConfettiBurst.fire(item) or ConfettiBurst.fire(item, 20).
class ConfettiBurst : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static constexpr int defaultCount = 28;
    static constexpr qint64 durationMs = 1500;

    // Fires one burst from `context` and returns at once. Nothing happens
    // while accent motion is off or when the item is in no window.
    Q_INVOKABLE static void fire(QQuickItem *context, int count = defaultCount);

    // The burst's origin in window coordinates: the centre of the item when it
    // has a size, else half the window's width and 45 % of its height.
    static QPointF originFor(const QQuickItem *context);
    // accent, success, warning, danger, violet.
    static std::vector<QColor> colorsOf(const AppV2Palette &palette);
    // `count` particles from one random source of numbers in [0, 1), drawn
    // field by field in declaration order; colours cycle by index.
    static std::vector<ConfettiParticle> makeParticles(int count, const std::vector<QColor> &colors,
                                                       const std::function<double()> &random);

    // Frame geometry at t (0..1 over 1.5 s).
    static double opacityAt(double t);
    static QPointF positionAt(const ConfettiParticle &particle, QPointF origin, double t);
    static void paintFrame(QPainter &painter, QPointF origin, const std::vector<ConfettiParticle> &particles, double t);

    static ConfettiBurst *create(QQmlEngine *, QJSEngine *);

private:
    // Private, so that QML takes the one instance from create().
    ConfettiBurst() = default;
};

// The overlay that draws one burst and removes itself when it is done. It
// accepts no pointer input, so the page beneath stays usable.
class ConfettiLayer : public QQuickPaintedItem {
    Q_OBJECT

public:
    ConfettiLayer(QQuickItem *overlay, QPointF origin, std::vector<ConfettiParticle> particles);

    void paint(QPainter *painter) override;
    double progress() const { return m_controller.value(); }
    QPointF origin() const { return m_origin; }
    const std::vector<ConfettiParticle> &particles() const { return m_particles; }

private:
    AnimationController m_controller;
    QPointF m_origin;
    std::vector<ConfettiParticle> m_particles;
};

} // namespace orvane
