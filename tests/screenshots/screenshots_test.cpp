#include "screenshot_runner.h"

#include "shared/design/app_theme.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/widgets/qr_scanner/multimedia_leaks.h" // the gallery holds the QR scanner

#include <QDir>
#include <QFontDatabase>
#include <QImage>
#include <QQuickWindow>
#include <QRawFont>
#include <QSGRendererInterface>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane {
namespace {

int distinctColours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

// The gallery renders in light and dark at every listed size, and the
// Chinese text of the kit has real glyphs in the font it is drawn with.
TEST(Screenshots, GalleryInLightAndDarkWithChineseGlyphs)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto shots = screenshots::renderAll(dir.path(), QStringLiteral("kit-gallery"));
    ASSERT_EQ(shots.size(), 4u); // two sizes, light and dark
    QImage light, dark;
    for (const auto &shot : shots) {
        ASSERT_TRUE(shot.ok) << shot.path.toStdString() << " " << shot.error.toStdString();
        const QImage image(shot.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(distinctColours(image), 40) << shot.path.toStdString();
        if (shot.path.contains(QLatin1String("1280x900_light")))
            light = image;
        if (shot.path.contains(QLatin1String("1280x900_dark")))
            dark = image;
    }
    // The whole page, not just the first screen.
    EXPECT_GT(light.height(), 900);
    // Dark is dark: the top-left corner is the page background.
    EXPECT_LT(qGray(dark.pixel(4, 4)), 80);
    EXPECT_GT(qGray(light.pixel(4, 4)), 180);

    AppTheme::appliedTokens().set(AppV2Tokens(AppV2Palette::of(Brightness::light)));
    const QFont font = AppV2Tokens(AppV2Palette::of(Brightness::light)).label(16).font();
    const QRawFont raw = QRawFont::fromFont(font, QFontDatabase::SimplifiedChinese);
    ASSERT_TRUE(raw.isValid());
    const QString text = QStringLiteral("组件库按钮对话框弹性底部面板放弃修改");
    const auto glyphs = raw.glyphIndexesForString(text);
    ASSERT_EQ(glyphs.size(), text.size());
    for (const quint32 g : glyphs)
        EXPECT_NE(g, 0u) << raw.familyName().toStdString(); // glyph 0 is the tofu box
    AppTheme::appliedTokens().set(std::nullopt);
}

// The photo tool's pages render at every listed size in both themes: the hub
// (with its marks and banner), the hub selecting, the queue sheet, and the
// continuous page with its watermark sheet, which stays dark in the light theme.
TEST(Screenshots, PhotoAnnotatePagesInLightAndDark)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto shots = screenshots::renderAll(dir.path(), QStringLiteral("photo-"));
    const auto continuous = screenshots::renderAll(dir.path(), QStringLiteral("continuous-annotate"));
    shots.insert(shots.end(), continuous.begin(), continuous.end());
    ASSERT_EQ(shots.size(), 22u); // hub 3 sizes, selecting 2, queue sheet 2, continuous 2 + 2; light and dark
    for (const auto &shot : shots) {
        ASSERT_TRUE(shot.ok) << shot.path.toStdString() << " " << shot.error.toStdString();
        const QImage image(shot.path);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(distinctColours(image), 40) << shot.path.toStdString();
        const bool darkPage =
            shot.path.contains(QLatin1String("_dark")) || shot.path.contains(QLatin1String("continuous-annotate_"));
        if (darkPage) {
            EXPECT_LT(qGray(image.pixel(4, 4)), 60) << shot.path.toStdString();
        } else if (!shot.path.contains(QLatin1String("continuous-annotate"))) {
            // Light, also under a sheet's scrim.
            EXPECT_GT(qGray(image.pixel(4, 4)), 140) << shot.path.toStdString();
        }
    }
}

} // namespace
} // namespace orvane
