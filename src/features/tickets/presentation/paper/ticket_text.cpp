#include "features/tickets/presentation/paper/ticket_text.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace orvane::tickets {

TicketLabel ticketLabel(const TicketSkin &skin, double size, std::optional<QRgb> color, double height,
                        double spacing, int weight)
{
    const TicketSkin::Text text = skin.text(size, color, height, spacing, weight);
    TicketLabel label;
    label.font = text.font;
    label.color = text.color;
    label.size = size;
    label.lineHeight = height;
    return label;
}

double TicketLabel::width(const QString &text) const
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double TicketLabel::baseline() const
{
    const QFontMetricsF metrics(font);
    return (boxHeight() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
}

QString TicketLabel::elided(const QString &text, double maxWidth) const
{
    if (width(text) <= maxWidth)
        return text;
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, maxWidth));
}

void drawTicketLine(QPainter &painter, const TicketLabel &label, const QString &text, QPointF topLeft)
{
    if (text.isEmpty())
        return;
    painter.setFont(label.font);
    painter.setPen(label.color);
    painter.drawText(QPointF(topLeft.x(), topLeft.y() + label.baseline()), text);
}

double drawTicketLineIn(QPainter &painter, const TicketLabel &label, const QString &text, const QRectF &box,
                        Qt::Alignment alignment)
{
    const QString shown = label.elided(text, box.width());
    const double w = label.width(shown);
    double x = box.left();
    if (alignment & Qt::AlignHCenter)
        x = box.left() + (box.width() - w) / 2;
    else if (alignment & Qt::AlignRight)
        x = box.right() - w;
    double y = box.top();
    if (alignment & Qt::AlignVCenter)
        y = box.top() + (box.height() - label.boxHeight()) / 2;
    else if (alignment & Qt::AlignBottom)
        y = box.bottom() - label.boxHeight();
    drawTicketLine(painter, label, shown, {x, y});
    return w;
}

TicketParagraph layoutTicketParagraph(const TicketLabel &label, const QString &text, double width, int maxLines)
{
    TicketParagraph paragraph;
    if (text.isEmpty() || maxLines <= 0)
        return paragraph;
    QTextLayout layout(text, label.font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<QTextLine> lines;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        lines.append(line);
        if (lines.size() > maxLines)
            break;
    }
    layout.endLayout();
    const int shown = std::min<int>(int(lines.size()), maxLines);
    for (int i = 0; i < shown; ++i) {
        const QTextLine &line = lines[i];
        if (i == shown - 1 && lines.size() > maxLines) {
            // The last line carries the rest of the text, cut at the width.
            paragraph.lines.append(
                QFontMetricsF(label.font).elidedText(text.mid(line.textStart()), Qt::ElideRight, width));
        } else {
            paragraph.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    paragraph.height = shown * label.boxHeight();
    return paragraph;
}

void drawTicketParagraph(QPainter &painter, const TicketLabel &label, const TicketParagraph &paragraph,
                         QPointF topLeft)
{
    for (int i = 0; i < paragraph.lines.size(); ++i)
        drawTicketLine(painter, label, paragraph.lines[i], {topLeft.x(), topLeft.y() + i * label.boxHeight()});
}

} // namespace orvane::tickets
