/*
 * Draws a labelled divider in a single row. FleurRuleLayout places the parts from left to right,
 * and both relayout() and paint() use it, so the implicit height matches what is drawn. A new
 * label or the ThemePalette callback runs relayout(), which measures the text again and requests a
 * repaint. Colours are read from the current palette at each paint rather than stored.
 */
#include "shared/design/ornaments/fleur_rule.h"

#include "shared/design/app_v2_palette.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/ornaments/perforation.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace orvane {
namespace {

QColor withAlpha(QColor c, qreal alpha)
{
    c.setAlphaF(float(alpha));
    return c;
}

} // namespace

FleurRuleLayout FleurRuleLayout::compute(qreal width, QSizeF labelSize)
{
    FleurRuleLayout l;
    // The taller of label and fleur sets the row: a label 14 high gives 14 + 20 = 34 in all, one 9
    // high gives 12 + 20 = 32.
    const qreal rowHeight = std::max(labelSize.height(), fleurBox.height());
    l.height = rowHeight + 2 * verticalPadding;
    const qreal midY = verticalPadding + rowHeight / 2;
    const qreal middle = 2 * (outerGap + fleurBox.width() + innerGap) + labelSize.width();
    // A label 52 wide makes the middle 2 * (8 + 10 + 6) + 52 = 100, so a width of 300 leaves 100
    // for each line. If the middle is wider than the row, both lines get zero width and the parts
    // run on past the right edge.
    const qreal side = std::max(0.0, (width - middle) / 2);

    qreal x = 0;
    l.leftLine = QRectF(x, midY - 0.5, side, 1);
    x += side + outerGap;
    l.leftFleur = QRectF(QPointF(x, midY - fleurBox.height() / 2), fleurBox);
    x += fleurBox.width() + innerGap;
    l.label = QRectF(QPointF(x, midY - labelSize.height() / 2), labelSize);
    x += labelSize.width() + innerGap;
    l.rightFleur = QRectF(QPointF(x, midY - fleurBox.height() / 2), fleurBox);
    x += fleurBox.width() + outerGap;
    l.rightLine = QRectF(x, midY - 0.5, side, 1);
    return l;
}

FleurRule::FleurRule(QQuickItem *parent) : PaintedPictureItem(parent)
{
    setAntialiasing(true);
    m_palette = std::make_unique<ThemePalette>([this] { relayout(); });
    relayout();
}

void FleurRule::setLabel(const QString &label)
{
    if (label == m_label)
        return;
    m_label = label;
    relayout();
    emit labelChanged();
}

TextStyle FleurRule::labelStyle(const AppV2Palette &palette)
{
    TextStyle s = AppV2Tokens(palette).label(11.5, palette.textTertiary, 600);
    s.letterSpacing = 0.6;
    return s;
}

QSizeF FleurRule::labelSize() const
{
    const TextStyle style = labelStyle(ThemePalette::current());
    const QFontMetricsF fm(style.font());
    // Rounded up to whole units so that the label's box is not narrower than its measured advance.
    return QSizeF(std::ceil(fm.horizontalAdvance(m_label)), std::ceil(style.size * style.lineHeight()));
}

void FleurRule::relayout()
{
    // The height does not depend on the width, so 0 will do here.
    const FleurRuleLayout l = FleurRuleLayout::compute(0, labelSize());
    setImplicitHeight(l.height);
    update();
}

void FleurRule::paint(QPainter *p)
{
    const AppV2Palette &palette = ThemePalette::current();
    const TextStyle style = labelStyle(palette);
    const FleurRuleLayout l = FleurRuleLayout::compute(width(), labelSize());
    const qreal bright = palette.isDark() ? 0.45 : 0.55;
    p->setRenderHint(QPainter::Antialiasing);

    // Each line is brightest at its end next to the label.
    QLinearGradient left(l.leftLine.topLeft(), l.leftLine.topRight());
    left.setColorAt(0, withAlpha(palette.gold, 0));
    left.setColorAt(1, withAlpha(palette.gold, bright));
    p->fillRect(l.leftLine, left);
    // Runs from the outer corner inwards, the reverse of the left one, so that stop 0 is the
    // transparent outer end on both sides.
    QLinearGradient right(l.rightLine.topRight(), l.rightLine.topLeft());
    right.setColorAt(0, withAlpha(palette.gold, 0));
    right.setColorAt(1, withAlpha(palette.gold, bright));
    p->fillRect(l.rightLine, right);

    const MiniFleurPainter fleur{withAlpha(palette.gold, 0.85)};
    for (const QRectF &box : {l.leftFleur, l.rightFleur}) {
        p->save();
        // The fleur is drawn from the origin of its box, so the origin moves there; restoring
        // keeps the first shift from adding to the second.
        p->translate(box.topLeft());
        fleur.paint(*p, box.size());
        p->restore();
    }

    p->setFont(style.font());
    p->setPen(style.colorOrInvalid());
    // The label is plain text from the caller, never markup.
    p->drawText(l.label, Qt::AlignCenter | Qt::TextSingleLine, m_label);
}

} // namespace orvane
