#pragma once

#include "shared/design/ornaments/theme_palette.h"
#include "shared/design/painted/painted_picture_item.h"
#include "shared/design/text_style.h"

#include <QRectF>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane {

// Where the parts of a labelled divider go in a row of a given width.
struct FleurRuleLayout {
    static constexpr qreal verticalPadding = 10;
    static constexpr qreal outerGap = 8; // line to fleur
    static constexpr qreal innerGap = 6; // fleur to label
    static constexpr QSizeF fleurBox{10, 12};

    QRectF leftLine;
    QRectF leftFleur;
    QRectF label;
    QRectF rightFleur;
    QRectF rightLine;
    qreal height = 0;

    // The label keeps its natural width; the two lines share what is left
    // (never less than nothing).
    static FleurRuleLayout compute(qreal width, QSizeF labelSize);
};

// A full-width divider with a centred label between two small gold fleurs,
// each side closed by a hairline that fades toward the outer edge. The chat
// uses it for its time separators. Colours come from the current palette.
class FleurRule : public orvane::PaintedPictureItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)

public:
    explicit FleurRule(QQuickItem *parent = nullptr);

    QString label() const { return m_label; }
    void setLabel(const QString &label);

    static TextStyle labelStyle(const AppV2Palette &palette);
    void paint(QPainter *painter) override;

signals:
    void labelChanged();

private:
    QSizeF labelSize() const;
    void relayout();

    QString m_label;
    std::unique_ptr<ThemePalette> m_palette;
};

} // namespace orvane
