#pragma once

#include "shared/design/doodle_pattern/doodle_pattern.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QSize>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::settings {

// The doodle layouts of the wallpaper tiles, by whole-pixel size: every tile
// of the grid has the same size, so twelve tiles lay out once and each paint
// only strokes. Process-wide, a few sizes kept, the least recently used
// dropped first.
class WallpaperLayoutCache {
public:
    static constexpr double patternScale = 0.55;
    static constexpr int capacity = 4;

    static WallpaperLayoutCache &instance();

    // The layout for the size rounded to whole pixels (empty for a size the
    // pattern does not lay out).
    std::shared_ptr<const doodle::DoodleLayout> obtain(QSizeF size);
    // How many layouts were made (tests and benches).
    int layoutsMade() const { return m_made; }
    void clear();

private:
    struct Entry {
        QSize size;
        std::shared_ptr<const doodle::DoodleLayout> layout;
    };
    QList<Entry> m_entries;
    int m_made = 0;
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

    // The tile's picture over (0, 0)–size, with the doodle strokes of a kept
    // layout (null: laid out for this paint).
    static void paintTile(QPainter &painter, QSizeF size, const QString &presetId, bool dark, QColor pageBackground,
                          double radius, const doodle::DoodleLayout *layout);

signals:
    void lookChanged();

private:
    QString m_presetId = QStringLiteral("canvas");
    bool m_dark = false;
    QColor m_pageBackground = Qt::white;
    double m_radius = 14;
};

} // namespace orvane::settings
