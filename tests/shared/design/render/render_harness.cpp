/*
 * Renders painter code and painted items into off-screen images, arranges such images on sheets,
 * and compares an image pixel by pixel with a stored one. matchesGolden ties the parts together:
 * it saves the image, loads the golden of the same name, has compare count the differing pixels
 * and judges their share. paintImage tags its result with a device pixel ratio, while sheets,
 * files and comparisons count in real pixels, so the ratio is reset on copies where it would
 * matter. Both folders come from build macros.
 */
#include "render_harness.h"

#include "shared/design/painted/painted_picture_item.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QQuickPaintedItem>
#include <algorithm>
#include <cstdlib>

namespace orvane::test::render {

QImage paintImage(QSizeF logicalSize, qreal dpr, const std::function<void(QPainter &)> &paint, const QColor &background)
{
    const QSize pixels = (logicalSize * dpr).toSize();
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Has to be set before the painter is opened, because QPainter takes its scale from the device
    // when it begins.
    image.setDevicePixelRatio(dpr);
    image.fill(background);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    paint(painter);
    return image;
}

namespace {

// Asks of the item just size() and paint(QPainter *), so both public overloads can share it. The
// caller must have sized the item, as its size decides the image's.
template <typename Item> QImage paintAtItsSize(Item &item, qreal dpr, const QColor &background)
{
    return paintImage(
        item.size(), dpr, [&item](QPainter &p) { item.paint(&p); }, background);
}

} // namespace

QImage paintItem(QQuickPaintedItem &item, qreal dpr, const QColor &background)
{
    return paintAtItsSize(item, dpr, background);
}

QImage paintItem(PaintedPictureItem &item, qreal dpr, const QColor &background)
{
    return paintAtItsSize(item, dpr, background);
}

QImage contactSheet(const std::vector<QImage> &cells, int columns, const QStringList &captions,
                    const QColor &background)
{
    if (cells.empty() || columns <= 0)
        return {};
    int cellW = 0, cellH = 0;
    for (const auto &c : cells) {
        cellW = std::max(cellW, c.width());
        cellH = std::max(cellH, c.height());
    }
    const int captionH = captions.isEmpty() ? 0 : 18;
    const int pad = 6;
    // Rounds up so that a partly filled last row gets its space: 7 cells in 3 columns give (7 + 2)
    // / 3 = 3 rows.
    const int rows = (int(cells.size()) + columns - 1) / columns;
    // Each slot is followed by one gap, and one more leads: three columns of 480 pixels need 3 ×
    // 486 + 6 = 1464.
    QImage sheet(columns * (cellW + pad) + pad, rows * (cellH + captionH + pad) + pad,
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(background);
    QPainter p(&sheet);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setPixelSize(11);
    p.setFont(font);
    for (int i = 0; i < int(cells.size()); ++i) {
        const int x = pad + (i % columns) * (cellW + pad);
        const int y = pad + (i / columns) * (cellH + captionH + pad);
        QImage cell = cells[i];
        // The layout counts in pixels. With a ratio of 2 the cell would be drawn at half its size;
        // the change is made on a copy, so the caller's image keeps its ratio.
        cell.setDevicePixelRatio(1);
        p.drawImage(x + (cellW - cell.width()) / 2, y, cell);
        if (i < captions.size()) {
            p.setPen(background.lightness() > 128 ? Qt::black : Qt::white);
            p.drawText(QRect(x, y + cellH, cellW, captionH), Qt::AlignCenter, captions[i]);
        }
    }
    return sheet;
}

QString outputDir()
{
    const QString dir = QStringLiteral(ORVANE_RENDER_OUT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString goldenDir()
{
    return QStringLiteral(ORVANE_GOLDEN_DIR);
}

QString save(const QImage &image, const QString &name)
{
    const QString path = outputDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    QImage plain = image;
    plain.setDevicePixelRatio(1);
    plain.save(path);
    return path;
}

// On a size mismatch this returns early with differing at 0 and fraction at 1.0, so a zero in
// differing means equality just when sameSize holds.
ImageDiff compare(const QImage &actualIn, const QImage &expectedIn, int tolerance)
{
    ImageDiff diff;
    // Brings both images to one QRgb per pixel with plain, not premultiplied, channels. The casts
    // below rely on that layout, and a golden read from disk may arrive in another format.
    const QImage actual = actualIn.convertToFormat(QImage::Format_ARGB32);
    const QImage expected = expectedIn.convertToFormat(QImage::Format_ARGB32);
    diff.sameSize = actual.size() == expected.size();
    if (!diff.sameSize || actual.isNull())
        return diff;
    diff.visual = QImage(expected.size(), QImage::Format_ARGB32);
    for (int y = 0; y < expected.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        const auto *e = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        auto *v = reinterpret_cast<QRgb *>(diff.visual.scanLine(y));
        for (int x = 0; x < expected.width(); ++x) {
            // Takes the largest channel difference, not the sum: a pixel off by 20 in all four
            // channels stays within a tolerance of 24, one off by 30 in red alone does not.
            const int d = std::max({std::abs(qRed(a[x]) - qRed(e[x])), std::abs(qGreen(a[x]) - qGreen(e[x])),
                                    std::abs(qBlue(a[x]) - qBlue(e[x])), std::abs(qAlpha(a[x]) - qAlpha(e[x]))});
            diff.maxDelta = std::max(diff.maxDelta, d);
            if (d > tolerance) {
                ++diff.differing;
                v[x] = qRgba(255, 0, 0, 255);
            } else {
                v[x] = qRgba(qRed(e[x]), qGreen(e[x]), qBlue(e[x]), qAlpha(e[x]) / 4);
            }
        }
    }
    diff.fraction = double(diff.differing) / double(expected.width() * expected.height());
    return diff;
}

::testing::AssertionResult matchesGolden(const QImage &image, const QString &name, int tolerance, double maxFraction)
{
    // Comes first, so that the message about a missing golden can name a picture to look at.
    const QString actualPath = save(image, name);
    const QString goldenPath = goldenDir() + QLatin1Char('/') + name + QStringLiteral(".png");
    // Any non-empty value switches to rewriting, even 0. The image then replaces the golden
    // without being compared with it.
    const bool update = !qEnvironmentVariableIsEmpty("ORVANE_UPDATE_GOLDEN");
    if (update) {
        QDir().mkpath(goldenDir());
        QImage plain = image;
        plain.setDevicePixelRatio(1);
        if (!plain.save(goldenPath))
            return ::testing::AssertionFailure() << "could not write golden " << goldenPath.toStdString();
        return ::testing::AssertionSuccess() << "golden rewritten: " << goldenPath.toStdString();
    }
    const QImage golden(goldenPath);
    if (golden.isNull())
        return ::testing::AssertionFailure()
               << "no golden image " << goldenPath.toStdString()
               << " (run with ORVANE_UPDATE_GOLDEN=1 to create it from " << actualPath.toStdString() << ")";
    const ImageDiff diff = compare(image, golden, tolerance);
    if (!diff.sameSize)
        return ::testing::AssertionFailure()
               << name.toStdString() << ": size " << image.width() << "x" << image.height()
               << " differs from the golden's " << golden.width() << "x" << golden.height();
    // The limit itself still passes: at 0.01, an image of 100 × 100 may have 100 differing pixels,
    // but not 101.
    if (diff.fraction > maxFraction) {
        const QString diffPath = save(diff.visual, name + QStringLiteral(".diff"));
        return ::testing::AssertionFailure()
               << name.toStdString() << ": " << diff.differing << " pixels (" << diff.fraction * 100
               << " %) differ by more than " << tolerance << "; see " << actualPath.toStdString() << " and "
               << diffPath.toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace orvane::test::render
