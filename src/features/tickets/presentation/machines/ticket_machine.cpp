#include "features/tickets/presentation/machines/ticket_machine.h"

#include "features/tickets/presentation/outlines/ticket_outlines.h"
#include "features/tickets/presentation/paper/ticket_text.h"
#include "shared/design/canvas/blur.h"
#include "shared/design/canvas/color_alpha.h"
#include "shared/design/canvas/deterministic.h"
#include "shared/design/motion/spring_curve.h"
#include "shared/design/painted/painted_picture_item.h"
#include "shared/widgets/shapes/continuous_rect.h"

#include <QEasingCurve>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTransform>
#include <QVariantAnimation>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <numbers>
#include <optional>

namespace orvane::tickets {

// One layer of a machine: a painted picture of its box, drawn by a part
// painter in machine coordinates.
class MachinePartItem : public PaintedPictureItem {
public:
    MachinePartItem(QQuickItem *parent, QRectF box, std::function<void(QPainter &)> painter)
        : PaintedPictureItem(parent), m_box(box), m_painter(std::move(painter))
    {
        setPosition(box.topLeft());
        setSize(box.size());
        setAntialiasing(true);
    }
    void paint(QPainter *painter) override
    {
        ++m_paints;
        painter->translate(-m_box.topLeft());
        m_painter(*painter);
    }
    int paints() const { return m_paints; }

private:
    QRectF m_box;
    std::function<void(QPainter &)> m_painter;
    int m_paints = 0;
};

namespace {

constexpr QRectF machineBox{0, 0, machineWidth, machineHeight};

// A shadow as a box shadow gives it: offset, blur radius (the mask's sigma
// is 0.57735 of it plus a half pixel) and spread.
struct Shadow {
    QRgb color;
    QPointF offset;
    double blur;
    double spread = 0;
};

double blurSigma(double blur)
{
    return blur > 0 ? blur * 0.57735 + 0.5 : 0;
}

using ShapeAt = std::function<QPainterPath(double spread)>;

void paintShadows(QPainter &painter, const ShapeAt &shape, std::initializer_list<Shadow> shadows)
{
    for (const Shadow &s : shadows) {
        const QPainterPath path = shape(s.spread).translated(s.offset);
        const QColor color = QColor::fromRgba(s.color);
        if (s.blur > 0)
            canvas::fillPathBlurred(painter, path, color, blurSigma(s.blur));
        else
            painter.fillPath(path, color);
    }
}

// A rectangle with continuous corners: one radius at the top, another at the bottom.
QPainterPath continuousBox(const QRectF &r, double top, double bottom)
{
    if (top == bottom)
        return shapes::continuousRect(r, top);
    const double half = r.height() / 2 + 0.5;
    QPainterPath upper = shapes::continuousRect(QRectF(r.left(), r.top(), r.width(), half), top, true);
    // The lower half is the upper shape of its radius turned upside down.
    QPainterPath lower = shapes::continuousRect(QRectF(0, 0, r.width(), half), bottom, true);
    lower = QTransform(1, 0, 0, -1, r.left(), r.bottom()).map(lower);
    return upper.united(lower);
}

QPainterPath roundedBox(const QRectF &r, double radius)
{
    return radius > 0 ? shapes::continuousRect(r, radius) : [&] {
        QPainterPath p;
        p.addRect(r);
        return p;
    }();
}

void block(QPainter &painter, QRgb color, double left, double top, double width, double height, double radius = 0,
           std::initializer_list<Shadow> shadows = {})
{
    const QRectF rect(left, top, width, height);
    paintShadows(
        painter,
        [&](double spread) { return roundedBox(rect.adjusted(-spread, -spread, spread, spread), radius + spread); },
        shadows);
    painter.fillPath(roundedBox(rect, radius), QColor::fromRgba(color));
}

struct Border {
    double width;
    QRgb color;
};

void dot(QPainter &painter, QColor color, double left, double top, double size, std::optional<Border> border = {},
         std::initializer_list<Shadow> shadows = {})
{
    const QRectF rect(left, top, size, size);
    paintShadows(
        painter,
        [&](double spread) {
            QPainterPath p;
            p.addEllipse(rect.adjusted(-spread, -spread, spread, spread));
            return p;
        },
        shadows);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(rect);
    if (border) {
        // Borders lie inside the shape.
        const double half = border->width / 2;
        painter.setPen(QPen(QColor::fromRgba(border->color), border->width));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect.adjusted(half, half, -half, -half));
        painter.setPen(Qt::NoPen);
    }
}

void dot(QPainter &painter, QRgb color, double left, double top, double size, std::optional<Border> border = {},
         std::initializer_list<Shadow> shadows = {})
{
    dot(painter, QColor::fromRgba(color), left, top, size, border, shadows);
}

// The whole box filled with the body's shape, its children clipped to it.
template <typename Children>
void body(QPainter &painter, QRgb color, double top, double bottom, std::initializer_list<Shadow> shadows,
          const Children &children)
{
    paintShadows(
        painter,
        [&](double spread) {
            return continuousBox(machineBox.adjusted(-spread, -spread, spread, spread), top + spread, bottom + spread);
        },
        shadows);
    const QPainterPath shape = continuousBox(machineBox, top, bottom);
    painter.save();
    painter.setClipPath(shape, Qt::IntersectClip);
    painter.fillPath(shape, QColor::fromRgba(color));
    children();
    painter.restore();
}

void slot(QPainter &painter, QRgb color, double radius, double height = 12, double top = 198)
{
    block(painter, color, 11, top, 320, height, radius);
}

QRgb pick(const TicketSkin &skin, QRgb light, QRgb dark)
{
    return skin.isDark ? dark : light;
}

// Crest, gauge ticks, grille, matrix and monolith, each into its box.

void paintCrest(QPainter &painter, const QRectF &box)
{
    QPainterPath oval;
    const QPointF centre = box.center() + QPointF(0, 8);
    oval.addEllipse(centre, 35, 42);
    canvas::fillPathBlurred(painter, oval, QColor::fromRgba(0x73000000), 5);
    paintTicketCrest(painter, box);
}

void paintGaugeTicks(QPainter &painter, const QRectF &box)
{
    const QPointF c = box.center();
    painter.save();
    for (int i = 0; i <= 8; ++i) {
        const double theta = (15.0 * i - 60) * std::numbers::pi / 180;
        const QPointF direction(std::sin(theta), -std::cos(theta));
        const bool major = i == 0 || i == 4 || i == 8;
        QPen pen(QColor::fromRgba(0xFF2A2620), major ? 1.8 : 1.0);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.drawLine(c + 33 * direction, c + (major ? 26 : 28.5) * direction);
    }
    painter.restore();
}

void paintGrille(QPainter &painter, const QRectF &box, QRgb color)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(color));
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j)
            painter.drawEllipse(box.topLeft() + QPointF(3 + 11 * i, 3 + 11 * j), 2.2, 2.2);
    painter.restore();
}

void paintMatrix(QPainter &painter, const QRectF &box, QRgb lit, QRgb unlit)
{
    canvas::SeededRandom random(11);
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 8; ++j)
            painter.fillRect(QRectF(box.left() + 7 * i, box.top() + 7 * j, 4, 4),
                             QColor::fromRgba(random.nextDouble() < 0.42 ? lit : unlit));
}

void paintMonolith(QPainter &painter, const QRectF &box, bool dark)
{
    const double w = box.width(), h = box.height();
    QPainterPath outline;
    outline.moveTo(22, 0);
    outline.lineTo(w, 0);
    outline.lineTo(w, h - 22);
    outline.lineTo(w - 22, h);
    outline.lineTo(0, h);
    outline.lineTo(0, 22);
    outline.closeSubpath();
    outline.translate(box.topLeft());
    canvas::fillPathBlurred(painter, outline.translated(0, 22), QColor::fromRgba(dark ? 0x99000000 : 0x2E0B1A24), 20);
    painter.fillPath(outline, QColor::fromRgba(dark ? 0xFF131920 : 0xFFF6F9FC));
    if (!dark) {
        painter.save();
        painter.setPen(QPen(QColor::fromRgba(0x33009DBA), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(outline);
        painter.restore();
    }
}

// The machines' still bodies.

void medievalBody(QPainter &painter, const TicketSkin &skin)
{
    body(painter, 0xFF6A4325, 16, 10, {{0x4D000000, {0, 1}, 1}, {0x80000000, {0, 18}, 36}}, [&] {
        block(painter, 0xFF835631, 0, 0, 342, 2);
        block(painter, 0xFF4D2F18, 0, 228, 342, 4);
        for (double y : {62.0, 128.0}) {
            block(painter, 0xFF54341B, 0, y, 342, 2);
            block(painter, 0xFF7A4F2C, 0, y + 2, 342, 1);
        }
        for (double x : {34.0, 284.0}) {
            block(painter, 0xFF2A2623, x, 0, 24, 190);
            block(painter, 0xFF45403B, x, 0, 1, 190);
            block(painter, 0xFF1A1715, x + 23, 0, 1, 190);
            for (double y : {18.0, 90.0, 160.0})
                dot(painter, 0xFF5A544D, x + 7, y, 10, {}, {{0x99000000, {0, 1}, 1}});
        }
    });
    paintCrest(painter, QRectF(129, 30, 84, 98));
    drawTicketLineIn(painter, ticketLabel(skin, 13, 0xFFE8C88E, 1.3, 6, 600), QStringLiteral("回  执"),
                     QRectF(71, 142, 200, 20), Qt::AlignCenter);
    block(painter, 0xFF2A2623, 5, 190, 332, 28, 5, {{0x80000000, {0, 3}, 6}});
    block(painter, 0xFF4A443E, 5, 190, 332, 1, 5);
    slot(painter, 0xFF0B0806, 3);
}

void industrialBody(QPainter &painter, const TicketSkin &skin)
{
    body(painter, 0xFF1E4A3D, 22, 14, {{0x33000000, {0, 1}, 1}, {0x4D2A2620, {0, 16}, 30}}, [&] {
        block(painter, 0xFF2F6B59, 0, 0, 342, 2);
        block(painter, 0xFF153629, 0, 228, 342, 4);
        block(painter, 0xFFC99A3B, 16, 15, 310, 2, 1);
    });
    dot(painter, 0xFFF8F1E0, 28, 36, 96, Border{7, 0xFFC99A3B}, {{0x59000000, {0, 4}, 8}});
    paintGaugeTicks(painter, QRectF(35, 43, 82, 82));
    // The needle and the hub over it are layers of their own.

    block(painter, 0xFFC99A3B, 146, 38, 168, 42, 6, {{0x4D000000, {0, 2}, 4}});
    block(painter, 0xFFE6C272, 146, 38, 168, 1, 6);
    block(painter, 0xFFA0762A, 148, 78, 164, 2, 2);
    {
        const TicketLabel name = ticketLabel(skin, 10, 0xFF2A2010, 1.4, 1.4);
        const TicketLabel code = ticketLabel(skin, 12, 0xFF2A2010, 1.3, 3.6);
        const QString nameText = QStringLiteral("ORVANE TELEGRAPH");
        const QString codeText = QStringLiteral("回执电报");
        const QRectF plate(146, 38, 168, 42);
        const double w = std::max(name.width(nameText), code.width(codeText));
        const double h = name.boxHeight() + code.boxHeight();
        const double scale = std::min({1.0, plate.width() / w, plate.height() / h});
        painter.save();
        painter.translate(plate.center());
        painter.scale(scale, scale);
        drawTicketLine(painter, name, nameText, {-name.width(nameText) / 2, -h / 2});
        drawTicketLine(painter, code, codeText, {-code.width(codeText) / 2, -h / 2 + name.boxHeight()});
        painter.restore();
    }
    dot(painter, 0xFF7A5A1E, 152, 56, 5);
    dot(painter, 0xFF7A5A1E, 303, 56, 5);

    const TicketLabel key = ticketLabel(skin, 13, 0xFF2B2A28, 1.1);
    const QString letters = QStringLiteral("ORVN");
    for (int i = 0; i < 4; ++i) {
        const double x = 146 + 45 * i;
        dot(painter, 0xFF0F2A22, x, 101, 34);
        dot(painter, 0xFFF8F1E0, x, 98, 34, Border{3, 0xFFC99A3B}, {{0x4D000000, {0, 6}, 8}});
        drawTicketLineIn(painter, key, letters.mid(i, 1), QRectF(x, 98, 34, 34), Qt::AlignCenter);
    }

    block(painter, 0xFFC99A3B, 5, 190, 332, 28, 8, {{0x59000000, {0, 3}, 6}});
    block(painter, 0xFFE6C272, 8, 190, 326, 1, 8);
    block(painter, 0xFFA0762A, 8, 216, 326, 2, 2);
    slot(painter, 0xFF0F0D0B, 4);
}

void modernBody(QPainter &painter, const TicketSkin &skin)
{
    const QRgb line = pick(skin, 0xFFE1E4EA, 0xFF2D3340);
    const QRgb muted = pick(skin, 0xFF646978, 0xFF9AA0AE);
    const QRgb accent = pick(skin, 0xFF5B3CF5, 0xFF7A63FF);
    const auto children = [&] {
        if (skin.isDark)
            block(painter, 0xFF343B4B, 0, 0, 342, 1);
        block(painter, line, 0, 150, 342, 1);
        block(painter, line, 0, 229, 342, 3);
    };
    if (skin.isDark)
        body(painter, 0xFF1E222B, 40, 26, {{0x52000000, {0, 1}, 2}, {0x80000000, {0, 16}, 32}}, children);
    else
        body(painter, 0xFFFFFFFF, 40, 26,
             {{0x0D14161C, {0, 1}, 1}, {0x1214161C, {0, 10}, 24}, {0x1714161C, {0, 32}, 64}}, children);
    paintGrille(painter, QRectF(32, 38, 72, 72), pick(skin, 0xFFD3D7DF, 0xFF394152));
    drawTicketLine(painter, ticketLabel(skin, 22, pick(skin, 0xFF14161C, 0xFFF1F3F7), 1.27, 0.4, 600),
                   QStringLiteral("回执"), {126, 44});
    const QRgb shadow = canvas::withAlpha(QColor::fromRgba(accent), 0.34).rgba();
    dot(painter, accent, 248, 42, 64, {}, {{shadow, {0, 8}, 16}});
    drawTicketLine(painter, ticketLabel(skin, 10, muted, 1.4, 2), QStringLiteral("ORVANE · TR-1"), {32, 166});
    block(painter, pick(skin, 0xFFFFFFFF, 0xFF313847), 11, 212, 320, 1);
    slot(painter, pick(skin, 0xFF0E1014, 0xFF090B0E), 8, 16, 196);
}

void futureBody(QPainter &painter, const TicketSkin &skin)
{
    paintMonolith(painter, machineBox, skin.isDark);
    block(painter, pick(skin, 0xFFD0DCE5, 0xFF232E3A), 28, 150, 286, 1);
    const TicketLabel node = ticketLabel(skin, 10.5, pick(skin, 0xFF4F6573, 0xFF8FA3B0), 1.33, 2.3);
    drawTicketLine(painter, node, QStringLiteral("RECEIPT · NODE 07"), {28, 30});
    drawTicketLine(painter, ticketLabel(skin, 26, pick(skin, 0xFF0B1A24, 0xFFE8F1F5), 1.23, 0, 600),
                   QStringLiteral("回执"), {28, 30 + node.boxHeight() + 6});
    block(painter, pick(skin, 0xFF15222E, 0xFF06080B), 5, 194, 332, 20, 4);
    block(painter, pick(skin, 0xFFC5D4DF, 0xFF212B36), 5, 214, 332, 1);
    const QColor accent = QColor::fromRgba(skin.accent);
    block(painter, skin.accent, 11, 202, 320, 3, 2,
          {{canvas::withAlpha(accent, skin.isDark ? 0.90 : 0.65).rgba(), {0, 0}, 10, 1},
           {canvas::withAlpha(accent, skin.isDark ? 0.32 : 0.22).rgba(), {0, 0}, 34, 6}});
}

// The status row: where its lamp and text sit.
struct StatusRow {
    QPointF origin;
    double lampSide;
    double textSize, textHeight, spacing;
};
StatusRow statusRow(TicketEra era)
{
    switch (era) {
    case TicketEra::industrial:
        return {{30, 149}, 12, 11, 1.27, 1.8};
    case TicketEra::modern:
        return {{126, 44 + 22 * 1.27 + 6}, 8, 13, 1.38, 0};
    case TicketEra::future:
        return {{28, 112}, 6, 10.5, 1.33, 2.3};
    case TicketEra::medieval:
        break;
    }
    return {};
}
double statusRowHeight(const StatusRow &row)
{
    return std::max(row.lampSide, row.textSize * row.textHeight);
}
QColor statusTextColor(const TicketSkin &skin)
{
    switch (skin.era) {
    case TicketEra::industrial:
        return QColor::fromRgba(0xFFD7C9A6);
    case TicketEra::modern:
        return QColor::fromRgba(pick(skin, 0xFF646978, 0xFF9AA0AE));
    case TicketEra::future:
        return QColor::fromRgba(pick(skin, 0xFF4F6573, 0xFF8FA3B0));
    case TicketEra::medieval:
        break;
    }
    return {};
}

// The needle's curve: the entrance spring of the design foundation.
qreal needleEasing(qreal t)
{
    return SpringCurve::entrance.transform(t);
}

} // namespace

QString machineStatusText(TicketEra era, bool busy, bool sending)
{
    switch (era) {
    case TicketEra::medieval:
        return {};
    case TicketEra::modern:
        return busy ? (sending ? QStringLiteral("发送中…") : QStringLiteral("出票中…")) : QStringLiteral("待机");
    case TicketEra::industrial:
    case TicketEra::future:
        break;
    }
    return busy ? (sending ? QStringLiteral("SENDING") : QStringLiteral("PRINTING")) : QStringLiteral("READY");
}

MachinePose machineRestPose(const TicketSkin &skin, bool busy)
{
    MachinePose pose;
    pose.needleDegrees = busy ? 58 : -52;
    pose.matrixOpacity = busy ? 1 : 0.55;
    switch (skin.era) {
    case TicketEra::medieval:
        pose.lamp = 0;
        break;
    case TicketEra::industrial:
        pose.lamp = busy ? 0xFFFF4B3A : 0xFF6B1E17;
        break;
    case TicketEra::modern:
        pose.lamp = busy ? 0xFFFF8A00 : 0xFF00B386;
        break;
    case TicketEra::future:
        pose.lamp = busy ? skin.accent : 0xFFFFB020;
        break;
    }
    return pose;
}

MachineParts machineParts(TicketEra era)
{
    MachineParts parts;
    if (era == TicketEra::medieval)
        return parts;
    const StatusRow row = statusRow(era);
    const double h = statusRowHeight(row);
    parts.lamp = QRectF(row.origin, QSizeF(row.lampSide, h));
    parts.status = QRectF(row.origin.x() + row.lampSide + (era == TicketEra::modern ? 7 : 8), row.origin.y(), 140, h);
    if (era == TicketEra::industrial)
        parts.gauge = QRectF(35, 43, 82, 82);
    if (era == TicketEra::modern)
        parts.arrow = QRectF(248, 42, 64, 64);
    if (era == TicketEra::future)
        parts.matrix = QRectF(209, 32, 102, 53);
    return parts;
}

void paintTicketMachineBody(QPainter &painter, const TicketSkin &skin)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    switch (skin.era) {
    case TicketEra::medieval:
        medievalBody(painter, skin);
        break;
    case TicketEra::industrial:
        industrialBody(painter, skin);
        break;
    case TicketEra::modern:
        modernBody(painter, skin);
        break;
    case TicketEra::future:
        futureBody(painter, skin);
        break;
    }
    painter.restore();
}

void paintMachineNeedle(QPainter &painter, double degrees)
{
    const QRectF box = machineParts(TicketEra::industrial).gauge;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.center());
    painter.rotate(degrees);
    // A bar 2 × 29 standing from the centre upwards: aligned at (0, −0.547)
    // of the box, so its top is 12 below the box's top.
    const double top = (box.height() - 29) / 2 * (1 - 0.547) - box.height() / 2;
    painter.fillPath(shapes::continuousRect(QRectF(-1, top, 2, 29), 1), QColor::fromRgba(0xFFB8281E));
    painter.restore();
}

void paintMachineHub(QPainter &painter)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    dot(painter, 0xFF2A2620, 70, 78, 12);
    painter.restore();
}

void paintMachineLamp(QPainter &painter, const TicketSkin &skin, QColor color)
{
    const QRectF box = machineParts(skin.era).lamp;
    if (box.isEmpty())
        return;
    const double side = statusRow(skin.era).lampSide;
    const double top = box.top() + (box.height() - side) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (skin.era) {
    case TicketEra::industrial:
        dot(painter, color, box.left(), top, side, Border{2, 0xFFC99A3B});
        break;
    case TicketEra::modern:
        dot(painter, color, box.left(), top, side);
        break;
    case TicketEra::future:
        painter.fillRect(QRectF(box.left(), top, side, side), color);
        break;
    case TicketEra::medieval:
        break;
    }
    painter.restore();
}

void paintMachineStatus(QPainter &painter, const TicketSkin &skin, const QString &text)
{
    const QRectF box = machineParts(skin.era).status;
    if (box.isEmpty())
        return;
    const StatusRow row = statusRow(skin.era);
    const TicketLabel label =
        ticketLabel(skin, row.textSize, statusTextColor(skin).rgba(), row.textHeight, row.spacing);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    drawTicketLine(painter, label, text, {box.left(), box.top() + (box.height() - label.boxHeight()) / 2});
    painter.restore();
}

void paintMachineArrow(QPainter &painter, bool sending)
{
    const QRectF button = machineParts(TicketEra::modern).arrow;
    // A 28 px rounded glyph: a bar along the bottom and an arrow onto it.
    const QRectF icon(button.center() - QPointF(14, 14), QSizeF(28, 28));
    const double cx = icon.center().x();
    const double tip = sending ? icon.top() + 4.5 : icon.top() + 18;
    const double tail = sending ? icon.top() + 18 : icon.top() + 4.5;
    const double head = sending ? 6.5 : -6.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(Qt::white, 2.6);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLine(QPointF(cx, tail), QPointF(cx, tip));
    QPainterPath chevron;
    chevron.moveTo(cx - 6.5, tip + head);
    chevron.lineTo(cx, tip);
    chevron.lineTo(cx + 6.5, tip + head);
    painter.drawPath(chevron);
    painter.drawLine(QPointF(icon.left() + 6, icon.top() + 23.5), QPointF(icon.right() - 6, icon.top() + 23.5));
    painter.restore();
}

void paintMachineMatrix(QPainter &painter, const TicketSkin &skin)
{
    paintMatrix(painter, machineParts(TicketEra::future).matrix, skin.accent, pick(skin, 0xFFD5E1EA, 0xFF202B37));
}

void paintTicketMachine(QPainter &painter, const TicketSkin &skin, bool busy, bool sending, const MachinePose &pose)
{
    paintTicketMachineBody(painter, skin);
    switch (skin.era) {
    case TicketEra::medieval:
        return;
    case TicketEra::industrial:
        paintMachineNeedle(painter, pose.needleDegrees);
        paintMachineHub(painter);
        break;
    case TicketEra::modern:
        paintMachineArrow(painter, sending);
        break;
    case TicketEra::future:
        painter.save();
        painter.setOpacity(painter.opacity() * pose.matrixOpacity);
        paintMachineMatrix(painter, skin);
        painter.restore();
        break;
    }
    paintMachineLamp(painter, skin, QColor::fromRgba(pose.lamp));
    paintMachineStatus(painter, skin, machineStatusText(skin.era, busy, sending));
}

TicketMachineItem::TicketMachineItem(QQuickItem *parent) : QQuickItem(parent)
{
    setImplicitSize(machineWidth, machineHeight);
    rebuild();
}

TicketMachineItem::~TicketMachineItem() = default;

void TicketMachineItem::setEra(TicketEra era)
{
    if (era == m_era)
        return;
    m_era = era;
    rebuild();
    emit skinChanged();
}

void TicketMachineItem::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    rebuild();
    emit skinChanged();
}

void TicketMachineItem::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    animateTo(true);
    emit stateChanged();
}

void TicketMachineItem::setSending(bool sending)
{
    if (sending == m_sending)
        return;
    m_sending = sending;
    if (m_status)
        m_status->update();
    if (m_arrow)
        m_arrow->update();
    emit stateChanged();
}

void TicketMachineItem::rebuild()
{
    // A new skin is a new machine: its layers are made again at rest.
    for (QQuickItem *child :
         {static_cast<QQuickItem *>(m_body), static_cast<QQuickItem *>(m_needle), static_cast<QQuickItem *>(m_hub),
          static_cast<QQuickItem *>(m_lamp), static_cast<QQuickItem *>(m_status), static_cast<QQuickItem *>(m_arrow),
          static_cast<QQuickItem *>(m_matrix)})
        delete child;
    delete m_needleTurn;
    delete m_lampFade;
    delete m_matrixFade;
    m_body = m_needle = m_hub = m_lamp = m_status = m_arrow = m_matrix = nullptr;
    m_needleTurn = nullptr;
    m_lampFade = nullptr;
    m_matrixFade = nullptr;

    const TicketEra era = m_era;
    const bool dark = m_dark;
    const TicketSkin *skin = &TicketSkin::of(era, dark);
    const MachineParts parts = machineParts(era);
    // The body's shadows reach past the box: its picture covers them too.
    const QRectF bodyBox = machineBox.adjusted(-64, -64, 64, 96);
    m_body = new MachinePartItem(this, bodyBox, [skin](QPainter &p) { paintTicketMachineBody(p, *skin); });
    if (era == TicketEra::medieval)
        return;

    if (!parts.gauge.isEmpty()) {
        // The needle is painted upright; the item turns it.
        m_needle = new MachinePartItem(this, parts.gauge, [](QPainter &p) { paintMachineNeedle(p, 0); });
        m_needle->setTransformOrigin(QQuickItem::Center);
        m_hub = new MachinePartItem(this, QRectF(70, 78, 12, 12), [](QPainter &p) { paintMachineHub(p); });
        m_needleTurn = new QPropertyAnimation(m_needle, "rotation", this);
        m_needleTurn->setDuration(340);
        QEasingCurve curve;
        curve.setCustomType(&needleEasing);
        m_needleTurn->setEasingCurve(curve);
    }
    if (!parts.arrow.isEmpty())
        m_arrow = new MachinePartItem(this, parts.arrow, [this](QPainter &p) { paintMachineArrow(p, m_sending); });
    if (!parts.matrix.isEmpty()) {
        m_matrix = new MachinePartItem(this, parts.matrix, [skin](QPainter &p) { paintMachineMatrix(p, *skin); });
        m_matrixFade = new QPropertyAnimation(m_matrix, "opacity", this);
        m_matrixFade->setDuration(200);
    }
    m_lamp = new MachinePartItem(this, parts.lamp.adjusted(-1, -1, 1, 1),
                                 [this, skin](QPainter &p) { paintMachineLamp(p, *skin, m_lampColor); });
    m_lampFade = new QVariantAnimation(this);
    m_lampFade->setDuration(160);
    connect(m_lampFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_lampColor = value.value<QColor>();
        if (m_lamp)
            m_lamp->update();
    });
    m_status = new MachinePartItem(this, parts.status, [this, skin](QPainter &p) {
        paintMachineStatus(p, *skin, machineStatusText(skin->era, m_busy, m_sending));
    });
    animateTo(false);
}

void TicketMachineItem::animateTo(bool animate)
{
    if (m_era == TicketEra::medieval)
        return;
    const MachinePose rest = machineRestPose(skin(), m_busy);
    const QColor lamp = QColor::fromRgba(rest.lamp);
    if (m_status)
        m_status->update();
    if (!animate) {
        m_lampColor = lamp;
        if (m_needle)
            m_needle->setRotation(rest.needleDegrees);
        if (m_matrix)
            m_matrix->setOpacity(rest.matrixOpacity);
        return;
    }
    m_lampFade->stop();
    m_lampFade->setStartValue(m_lampColor);
    m_lampFade->setEndValue(lamp);
    m_lampFade->start();
    if (m_needleTurn) {
        m_needleTurn->stop();
        m_needleTurn->setStartValue(m_needle->rotation());
        m_needleTurn->setEndValue(rest.needleDegrees);
        m_needleTurn->start();
    }
    if (m_matrixFade) {
        m_matrixFade->stop();
        m_matrixFade->setStartValue(m_matrix->opacity());
        m_matrixFade->setEndValue(rest.matrixOpacity);
        m_matrixFade->start();
    }
}

void TicketMachineItem::finishAnimations()
{
    for (QVariantAnimation *animation :
         {static_cast<QVariantAnimation *>(m_needleTurn), m_lampFade, static_cast<QVariantAnimation *>(m_matrixFade)}) {
        if (animation && animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->duration());
    }
}

MachinePose TicketMachineItem::pose() const
{
    MachinePose pose = machineRestPose(skin(), m_busy);
    pose.lamp = m_era == TicketEra::medieval ? 0 : m_lampColor.rgba();
    if (m_needle)
        pose.needleDegrees = m_needle->rotation();
    if (m_matrix)
        pose.matrixOpacity = m_matrix->opacity();
    return pose;
}

int TicketMachineItem::bodyPaintCount() const
{
    return m_body ? m_body->paints() : 0;
}

} // namespace orvane::tickets
