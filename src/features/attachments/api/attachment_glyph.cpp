/*
 * Keeps a table from icon name to a small drawing function and paints the icon a name selects. The
 * functions use coordinates of a 24-unit square and set no pen, brush or scale, so the painter has
 * to arrive prepared. strokeOf and draw override GlyphItem and look names up in the same table as
 * names(), so one new table entry is enough for an icon to be listed, given a stroke and drawn.
 * The size property works apart from the table: it sets the item's implicit size and asks for a
 * repaint.
 */
#include "features/attachments/api/attachment_glyph.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace orvane {

namespace {

using Draw = std::function<void(QPainter &)>;

// The "file", "pdf", "document" and "zip" entries draw their marks on this sheet by fixed
// coordinates, so moving an edge here means checking all four. The sheet spans x 6 to 19 and y 3
// to 21, with its top right corner cut from (14, 3) to (19, 8); the polyline adds the fold.
void page(QPainter &p)
{
    QPainterPath path;
    path.moveTo(6, 3);
    path.lineTo(14, 3);
    path.lineTo(19, 8);
    path.lineTo(19, 21);
    path.lineTo(6, 21);
    path.closeSubpath();
    p.drawPath(path);
    p.drawPolyline(QPolygonF{{14, 3}, {14, 8}, {19, 8}});
}

// The ridge and the disc follow the frame's width and height, which lets one drawing serve three
// frame sizes. In the 18 by 16 frame of "image" the first peak lies at x = 3 + 18 * 0.38 = 9.84, y
// = 4 + 8 = 12. The ridge ends keep a fixed inset of one unit from the sides and three from the
// bottom.
void picture(QPainter &p, QRectF frame)
{
    p.drawRoundedRect(frame, 2.5, 2.5);
    const qreal x = frame.left(), y = frame.top(), w = frame.width(), h = frame.height();
    p.drawPolyline(QPolygonF{{x + 1, y + h - 3},
                             {x + w * 0.38, y + h * 0.5},
                             {x + w * 0.62, y + h * 0.72},
                             {x + w * 0.78, y + h * 0.58},
                             {x + w - 1, y + h - 3}});
    p.drawEllipse(QPointF(x + w * 0.7, y + h * 0.3), 1.4, 1.4);
}

// The table is built on the first call and then shared by all items. Its functions capture
// nothing, so no state passes from one item to another.
const QHash<QString, Draw> &glyphs()
{
    static const QHash<QString, Draw> table{
        {QStringLiteral("camera"),
         [](QPainter &p) {
             QPainterPath body;
             body.addRoundedRect(QRectF(3, 7, 18, 13), 2.5, 2.5);
             p.drawPath(body);
             // The bump starts and ends at y 7, on the top edge of the body, so it joins the
             // outline without a gap.
             p.drawPolyline(QPolygonF{{8, 7}, {9.5, 4.5}, {14.5, 4.5}, {16, 7}});
             p.drawEllipse(QPointF(12, 13.5), 3.5, 3.5);
         }},
        {QStringLiteral("photo-library"),
         [](QPainter &p) {
             picture(p, QRectF(6, 3, 15, 14));
             // Only the left and bottom edges of the rear picture are drawn, three units outside
             // the front frame, so no line crosses that frame.
             p.drawPolyline(QPolygonF{{3, 7}, {3, 20}, {17, 20}});
         }},
        {QStringLiteral("add-photo"),
         [](QPainter &p) {
             picture(p, QRectF(3, 6, 15, 15));
             // The plus is centred on (19, 5), outside the frame: its upright is one unit right of
             // the frame's edge at x 18 and its bar one unit above the top at y 6.
             p.drawLine(QPointF(19, 2), QPointF(19, 8));
             p.drawLine(QPointF(16, 5), QPointF(22, 5));
         }},
        {QStringLiteral("folder"),
         [](QPainter &p) {
             QPainterPath path;
             path.moveTo(3, 6);
             path.lineTo(9, 6);
             path.lineTo(11, 8);
             path.lineTo(21, 8);
             path.lineTo(21, 19);
             path.lineTo(3, 19);
             path.closeSubpath();
             p.drawPath(path);
         }},
        {QStringLiteral("image"), [](QPainter &p) { picture(p, QRectF(3, 4, 18, 16)); }},
        {QStringLiteral("file"), [](QPainter &p) { page(p); }},
        {QStringLiteral("pdf"),
         [](QPainter &p) {
             page(p);
             p.drawLine(QPointF(9, 13), QPointF(16, 13));
             p.drawLine(QPointF(9, 16.5), QPointF(13.5, 16.5));
         }},
        {QStringLiteral("document"),
         [](QPainter &p) {
             page(p);
             for (qreal y : {11.0, 14.0, 17.0})
                 p.drawLine(QPointF(9, y), QPointF(16, y));
         }},
        {QStringLiteral("table"),
         [](QPainter &p) {
             p.drawRoundedRect(QRectF(3, 4, 18, 16), 2, 2);
             p.drawLine(QPointF(3, 9.5), QPointF(21, 9.5));
             p.drawLine(QPointF(3, 14.5), QPointF(21, 14.5));
             p.drawLine(QPointF(9.5, 4), QPointF(9.5, 20));
         }},
        {QStringLiteral("zip"),
         [](QPainter &p) {
             page(p);
             for (qreal y : {6.0, 9.0, 12.0})
                 p.drawLine(QPointF(11, y), QPointF(12.5, y));
             p.drawRect(QRectF(10, 14, 3, 3.5));
         }},
        {QStringLiteral("film"),
         [](QPainter &p) {
             p.drawRoundedRect(QRectF(3, 5, 18, 14), 2, 2);
             p.drawLine(QPointF(7, 5), QPointF(7, 19));
             p.drawLine(QPointF(17, 5), QPointF(17, 19));
             p.drawLine(QPointF(3, 12), QPointF(7, 12));
             p.drawLine(QPointF(17, 12), QPointF(21, 12));
         }},
        {QStringLiteral("wave"),
         [](QPainter &p) {
             // Six bars stand three units apart, from x 4.5 to 19.5, each centred on y 12; the
             // third, of height 16, runs from y 4 to 20. The loop's bound has to match the number
             // of heights.
             const qreal heights[] = {4, 10, 16, 8, 13, 6};
             for (int i = 0; i < 6; ++i) {
                 const qreal x = 4.5 + i * 3;
                 p.drawLine(QPointF(x, 12 - heights[i] / 2), QPointF(x, 12 + heights[i] / 2));
             }
         }},
        {QStringLiteral("cloud-off"),
         [](QPainter &p) {
             QPainterPath path;
             path.moveTo(7, 18);
             path.cubicTo(3, 18, 2.5, 12, 6.5, 11.5);
             path.cubicTo(7, 6, 15, 5, 16.5, 9.5);
             path.cubicTo(21, 9.5, 22, 17, 17.5, 18);
             path.closeSubpath();
             p.drawPath(path);
             p.drawLine(QPointF(4, 4), QPointF(20, 20));
         }},
        {QStringLiteral("broken-image"),
         [](QPainter &p) {
             // The two outlines stop three units short of each other on both sides: y 11 to 14 on
             // the right, 12 to 15 on the left. The zigzag closes the lower piece between (3, 15)
             // and (21, 14).
             p.drawPolyline(QPolygonF{{3, 12}, {3, 4}, {21, 4}, {21, 11}});
             p.drawPolyline(QPolygonF{{21, 14}, {21, 20}, {3, 20}, {3, 15}});
             p.drawPolyline(QPolygonF{{3, 15}, {8, 11}, {12, 14}, {16, 10}, {21, 14}});
         }},
        {QStringLiteral("microphone"),
         [](QPainter &p) {
             p.drawRoundedRect(QRectF(9, 3, 6, 11), 3, 3);
             QPainterPath arc;
             arc.moveTo(5.5, 11);
             // Halfway along, this curve reaches its lowest point at y = (11 + 3 * 19.5 + 3 * 19.5
             // + 11) / 8 = 17.375, which is why the stem below starts at 17.5.
             arc.cubicTo(5.5, 19.5, 18.5, 19.5, 18.5, 11);
             p.drawPath(arc);
             p.drawLine(QPointF(12, 17.5), QPointF(12, 21));
         }},
        {QStringLiteral("play-circle"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9, 9);
             p.drawPolygon(QPolygonF{{10, 8.5}, {16, 12}, {10, 15.5}});
         }},
        {QStringLiteral("pause-circle"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9, 9);
             p.drawLine(QPointF(10, 8.5), QPointF(10, 15.5));
             p.drawLine(QPointF(14, 8.5), QPointF(14, 15.5));
         }},
        {QStringLiteral("stop-circle"),
         [](QPainter &p) {
             p.drawEllipse(QPointF(12, 12), 9, 9);
             p.drawRect(QRectF(9, 9, 6, 6));
         }},
        {QStringLiteral("open-in-new"),
         [](QPainter &p) {
             p.drawPolyline(QPolygonF{{11, 4}, {4, 4}, {4, 20}, {20, 20}, {20, 13}});
             p.drawPolyline(QPolygonF{{14, 4}, {20, 4}, {20, 10}});
             p.drawLine(QPointF(20, 4), QPointF(11, 13));
         }},
        {QStringLiteral("cleaning"),
         [](QPainter &p) {
             p.drawLine(QPointF(15, 3), QPointF(11, 11));
             QPainterPath brush;
             brush.moveTo(6, 11);
             brush.lineTo(16, 11);
             brush.lineTo(18, 21);
             brush.lineTo(4, 21);
             brush.closeSubpath();
             p.drawPath(brush);
             p.drawLine(QPointF(9, 16), QPointF(9, 21));
             p.drawLine(QPointF(13, 16), QPointF(13, 21));
         }},
        {QStringLiteral("history-off"),
         [](QPainter &p) {
             // drawArc counts in sixteenths of a degree, counterclockwise from three o'clock.
             // Starting at 30 and sweeping 300 degrees leaves a 60 degree opening centred on the
             // right side.
             p.drawArc(QRectF(4, 4, 16, 16), 30 * 16, 300 * 16);
             p.drawPolyline(QPolygonF{{12, 8}, {12, 12}, {15, 14}});
             p.drawLine(QPointF(3, 3), QPointF(21, 21));
         }},
        {QStringLiteral("paperclip"),
         [](QPainter &p) {
             QPainterPath path;
             path.moveTo(16, 7);
             path.lineTo(9, 14);
             path.cubicTo(7.5, 15.5, 9.5, 17.5, 11, 16);
             path.lineTo(18, 9);
             path.cubicTo(21, 6, 17, 2, 14, 5);
             path.lineTo(7, 12);
             path.cubicTo(2.5, 16.5, 8, 22, 12.5, 17.5);
             path.lineTo(19, 11);
             p.drawPath(path);
         }},
        {QStringLiteral("refresh"),
         [](QPainter &p) {
             // The arc runs from 60 to 340 degrees. Its start lies near (15.5, 5.9), and the
             // arrowhead is placed around that end.
             p.drawArc(QRectF(5, 5, 14, 14), 60 * 16, 280 * 16);
             p.drawPolyline(QPolygonF{{15.5, 3}, {16.5, 6.5}, {13, 7.5}});
         }},
        {QStringLiteral("close"),
         [](QPainter &p) {
             p.drawLine(QPointF(6, 6), QPointF(18, 18));
             p.drawLine(QPointF(18, 6), QPointF(6, 18));
         }},
        {QStringLiteral("edit"),
         [](QPainter &p) {
             QPainterPath path;
             path.moveTo(4, 20);
             path.lineTo(5, 15);
             path.lineTo(15, 5);
             path.lineTo(19, 9);
             path.lineTo(9, 19);
             path.closeSubpath();
             p.drawPath(path);
         }},
    };
    return table;
}

} // namespace

// The implicit size is set here because setSize returns early for an unchanged value: setting size
// to the default 16 would otherwise leave the item without one.
AttachmentGlyph::AttachmentGlyph(QQuickItem *parent) : GlyphItem(parent, Qt::black)
{
    setImplicitSize(m_size, m_size);
}

void AttachmentGlyph::setSize(double size)
{
    if (qFuzzyCompare(m_size, size))
        return;
    m_size = size;
    // The new value is stored before the signal goes out, so a handler that reads size sees it.
    setImplicitSize(size, size);
    update();
    emit sizeChanged();
}

QStringList AttachmentGlyph::names()
{
    // QHash keeps no order, so the keys are sorted to give callers a stable list.
    QStringList out = glyphs().keys();
    out.sort();
    return out;
}

// The value -1 marks a name without a drawing; draw paints nothing for the same names.
double AttachmentGlyph::strokeOf(const QString &name) const
{
    return glyphs().contains(name) ? 1.8 : -1;
}

// The colour argument is unused: lines take the pen already set on the painter.
void AttachmentGlyph::draw(QPainter *painter, const QString &name, const QColor &) const
{
    const auto it = glyphs().constFind(name);
    if (it != glyphs().constEnd())
        it.value()(*painter);
}

} // namespace orvane
