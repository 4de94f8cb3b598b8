#include "features/tickets/presentation/paper/ticket_text.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace orvane::tickets {

namespace {

// One line of text shaped once: its glyph runs from the line's top-left and
// its advance. Painting a ticket shapes each text the first time it is seen
// (measuring, eliding and drawing all read the same runs).
struct ShapedLine {
    QList<QGlyphRun> runs;
    double width = 0;
    double ascent = 0;
};

constexpr int shapedLimit = 4096;

std::shared_ptr<const ShapedLine> shaped(const TicketLabel &label, const QString &text)
{
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const ShapedLine>> lines;
    const QString key = label.key + QChar(0x1F) + text;
    {
        QMutexLocker lock(&mutex);
        if (auto it = lines.constFind(key); it != lines.constEnd())
            return *it;
    }
    auto line = std::make_shared<ShapedLine>();
    QTextLayout layout(text, label.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine textLine = layout.createLine();
    if (textLine.isValid()) {
        // One line as wide as the text: a line has no glyphs until it has a width.
        textLine.setLineWidth(1e6);
        textLine.setPosition({0, 0});
        line->width = textLine.naturalTextWidth();
        line->ascent = textLine.ascent();
    }
    layout.endLayout();
    line->runs = layout.glyphRuns();
    QMutexLocker lock(&mutex);
    if (lines.size() >= shapedLimit)
        lines.clear();
    lines.insert(key, line);
    return line;
}

} // namespace

TicketLabel ticketLabel(const TicketSkin &skin, double size, std::optional<QRgb> color, double height, double spacing,
                        int weight)
{
    const TicketSkin::Text text = skin.text(size, color, height, spacing, weight);
    TicketLabel label;
    label.font = text.font;
    label.color = text.color;
    label.size = size;
    label.lineHeight = height;
    label.metrics = QFontMetricsF(label.font);
    label.key = label.font.toString() + QChar(0x1E) + label.font.families().join(QChar(0x1D));
    return label;
}

double TicketLabel::width(const QString &text) const
{
    return text.isEmpty() ? 0 : shaped(*this, text)->width;
}

double TicketLabel::baseline() const
{
    return (boxHeight() - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
}

namespace {

// Where a text breaks its line by itself (a task's text may hold newlines).
qsizetype firstBreak(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return i;
    }
    return -1;
}

} // namespace

QString TicketLabel::elided(const QString &text, double maxWidth) const
{
    // One line: a text that goes on past a line break ends in an ellipsis there.
    if (const qsizetype at = firstBreak(text); at >= 0)
        return metrics.elidedText(text.left(at) + QChar(0x2026), Qt::ElideRight, std::max(0.0, maxWidth));
    if (width(text) <= maxWidth)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, std::max(0.0, maxWidth));
}

void drawTicketLine(QPainter &painter, const TicketLabel &label, const QString &text, QPointF topLeft)
{
    if (text.isEmpty())
        return;
    const std::shared_ptr<const ShapedLine> line = shaped(label, text);
    painter.setPen(label.color);
    const QPointF origin(topLeft.x(), topLeft.y() + label.baseline() - line->ascent);
    for (const QGlyphRun &run : line->runs)
        painter.drawGlyphRun(origin, run);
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

namespace {

TicketParagraph wrapParagraph(const TicketLabel &label, const QString &given, double width, int maxLines)
{
    TicketParagraph paragraph;
    // Newlines break lines as they do where the text was written.
    QString text = given;
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(u'\n', QChar::LineSeparator);
    text.replace(u'\r', QChar::LineSeparator);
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
            // The last line carries the rest of the text, cut at the width
            // (or at its next break, which ends it in an ellipsis).
            paragraph.lines.append(label.elided(text.mid(line.textStart()), width));
        } else {
            paragraph.lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
        }
    }
    paragraph.height = shown * label.boxHeight();
    return paragraph;
}

} // namespace

TicketParagraph layoutTicketParagraph(const TicketLabel &label, const QString &text, double width, int maxLines)
{
    if (text.isEmpty() || maxLines <= 0)
        return {};
    // Wrapped once per text, style, width and line count.
    static QMutex mutex;
    static QHash<QString, TicketParagraph> wrapped;
    const QString key = label.key + QChar(0x1F) + QString::number(width, 'g', 17) + QChar(0x1F) +
                        QString::number(maxLines) + QChar(0x1F) + text;
    {
        QMutexLocker lock(&mutex);
        if (auto it = wrapped.constFind(key); it != wrapped.constEnd())
            return *it;
    }
    const TicketParagraph paragraph = wrapParagraph(label, text, width, maxLines);
    QMutexLocker lock(&mutex);
    if (wrapped.size() >= shapedLimit)
        wrapped.clear();
    wrapped.insert(key, paragraph);
    return paragraph;
}

void drawTicketParagraph(QPainter &painter, const TicketLabel &label, const TicketParagraph &paragraph, QPointF topLeft)
{
    for (int i = 0; i < paragraph.lines.size(); ++i)
        drawTicketLine(painter, label, paragraph.lines[i], {topLeft.x(), topLeft.y() + i * label.boxHeight()});
}

} // namespace orvane::tickets
