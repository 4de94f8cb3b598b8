#pragma once

#include <QColor>
#include <QImage>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

class QPainter;
class QQuickPaintedItem;

namespace orvane {
class PaintedPictureItem;
}

namespace orvane::test::render {

// Paints into a fresh image of logicalSize · dpr pixels (premultiplied ARGB,
// antialiased) whose painter works in logical pixels.
QImage paintImage(QSizeF logicalSize, qreal dpr, const std::function<void(QPainter &)> &paint,
                  const QColor &background = Qt::transparent);

// Renders a painted item the way the scene graph asks it to paint, at its
// current size, without a window.
QImage paintItem(QQuickPaintedItem &item, qreal dpr = 2, const QColor &background = Qt::transparent);
QImage paintItem(PaintedPictureItem &item, qreal dpr = 2, const QColor &background = Qt::transparent);

// Cells side by side in rows of `columns`, each with an optional caption under it.
QImage contactSheet(const std::vector<QImage> &cells, int columns, const QStringList &captions = {},
                    const QColor &background = Qt::white);

// Where images are written (created on first use) and where goldens are kept.
QString outputDir();
QString goldenDir();
// Writes image to <outputDir>/<name>.png and returns the path.
QString save(const QImage &image, const QString &name);

struct ImageDiff {
    bool sameSize = false;
    int differing = 0;     // pixels with a channel further apart than the tolerance
    double fraction = 1.0; // differing / all pixels
    int maxDelta = 0;      // largest channel difference seen
    QImage visual;         // differing pixels in red over a faded copy of the expected image
};
ImageDiff compare(const QImage &actual, const QImage &expected, int channelTolerance);

// Compares with golden/<name>.png: passes while at most maxFraction of the
// pixels differ by more than channelTolerance in any channel. The image (and
// on a mismatch its diff) is saved to the output folder either way. A missing
// golden fails unless ORVANE_UPDATE_GOLDEN is set, which (re)writes it.
::testing::AssertionResult matchesGolden(const QImage &image, const QString &name, int channelTolerance = 24,
                                         double maxFraction = 0.01);

} // namespace orvane::test::render
