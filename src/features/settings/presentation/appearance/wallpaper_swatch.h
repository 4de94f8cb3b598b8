#pragma once

#include "shared/design/doodle_pattern/doodle_pattern.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickPaintedItem>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::settings {

// The doodle patterns of the wallpaper tiles. Every tile of the grid has the
// same size, so the twelve lay the pattern out once for that size (rounded to
// whole pixels) and stroke it once per ink and pixel ratio into a bitmap that
// each later paint only draws. Process-wide; a few sizes and the bitmaps of
// two grids (both brightnesses) kept, the least recently used dropped first.
class WallpaperLayoutCache {
public:
    static constexpr double patternScale = 0.55;
    static constexpr int layoutCapacity = 4;
    static constexpr int bitmapCapacity = 24;

    static WallpaperLayoutCache &instance();

    // The layout for the size rounded to whole pixels (empty for a size the
    // pattern does not lay out).
    std::shared_ptr<const doodle::DoodleLayout> obtain(QSizeF size);
    // The pattern of that layout stroked in `ink` at the pixel ratio.
    QImage pattern(QSizeF size, double ratio, QColor ink);
    // How many layouts and bitmaps were made (tests and benches).
    int layoutsMade() const { return m_layoutsMade; }
    int bitmapsMade() const { return m_bitmapsMade; }
    void clear();

private:
    struct Laid {
        QSize size;
        std::shared_ptr<const doodle::DoodleLayout> layout;
    };
    struct Stroked {
        QString key;
        QImage image;
    };
    QList<Laid> m_layouts;
    QList<Stroked> m_bitmaps;
    int m_layoutsMade = 0;
    int m_bitmapsMade = 0;
};

// One wallpaper tile's picture: the preset's colours for the brightness (one
// fills it, two or more run from the top left to the bottom right; the plain
// preset takes the page background), the doodle pattern in the preset's ink at
// scale 0.55 over them, in a rounded square of `radius`.
class AppearanceWallpaperSwatch : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString presetId READ presetId WRITE setPresetId NOTIFY lookChanged FINAL)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY lookChanged FINAL)
    Q_PROPERTY(QColor pageBackground READ pageBackground WRITE setPageBackground NOTIFY lookChanged FINAL)
    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY lookChanged FINAL)

public:
    explicit AppearanceWallpaperSwatch(QQuickItem *parent = nullptr);

    QString presetId() const { return m_presetId; }
    void setPresetId(const QString &id);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QColor pageBackground() const { return m_pageBackground; }
    void setPageBackground(const QColor &color);
    double radius() const { return m_radius; }
    void setRadius(double radius);

    void paint(QPainter *painter) override;

    // The tile's picture over (0, 0)–size: the doodle drawn from the kept
    // pattern of the painter's pixel ratio, or (`kept` false) laid out and
    // stroked for this paint.
    static void paintTile(QPainter &painter, QSizeF size, const QString &presetId, bool dark, QColor pageBackground,
                          double radius, bool kept);

signals:
    void lookChanged();

private:
    QString m_presetId = QStringLiteral("canvas");
    bool m_dark = false;
    QColor m_pageBackground = Qt::white;
    double m_radius = 14;
};

} // namespace orvane::settings
