#pragma once

#include <QBrush>
#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <array>

class QPainter;

namespace orvane {

// The eight hall colours, in table order.
inline constexpr std::array<quint32, 8> kTinctureTable = {
    0xFF5B3CF5, 0xFF2F6BFF, 0xFF00A57C, 0xFFF27A00, 0xFFF0285A, 0xFF7A4DFF, 0xFF0088E0, 0xFFE02E92,
};

// A stable colour per identifier: a 31-bit string hash over the UTF-16 code
// units picks one of the table entries.
quint32 guildTincture(QStringView text);

// The guild-hall drawing primitives. Every drawing takes the fill from the
// caller (a colour or a gradient brush) and leaves the painter as it found it.
//
// QML sees the singleton for guildTincture().
class Heraldry : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    Q_INVOKABLE QColor guildTincture(const QString &id) const;

    // The lily in unit space (y down, spanning y -50..42), built once.
    static const QPainterPath &fleurPath();
    // The band across the lily, in the same unit space.
    static QRectF fleurBand() { return QRectF(QPointF(-18, 12), QPointF(18, 19)); }

    // A lily scaled by size / 50 about centre (the tip of the centre petal
    // lies `size` above it), then its band.
    static void fleur(QPainter &p, QPointF centre, const QBrush &fill, qreal size);
    // One leaf from base, pointing along angle (radians), length L, width W.
    static void leaf(QPainter &p, QPointF base, const QBrush &fill, qreal angle, qreal length, qreal width);
    // The leaf outline with its base at the origin pointing along +x.
    static QPainterPath leafPath(qreal length, qreal width);
    // A laurel branch along the quadratic start -> end with the given control.
    static void laurel(QPainter &p, QPointF start, QPointF control, QPointF end, const QBrush &fill, qreal leafSize,
                       qreal stemWidth);
    // Six leaves around the painter's origin.
    static void rosette(QPainter &p, const QBrush &fill, qreal size);

    // Where a laurel's leaves sit: seven pairs along the curve, then the tip.
    struct LaurelLeaf {
        QPointF base;
        qreal angle;
        qreal length;
        qreal width;
    };
    static std::array<LaurelLeaf, 15> laurelLeaves(QPointF start, QPointF control, QPointF end, qreal leafSize);
};

} // namespace orvane
