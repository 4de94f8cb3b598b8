/*
 * Renders the default card picture and inspects it by pixels, and checks the line breaking
 * separately through the layout function, which returns the texts without drawing them. The pixel
 * tests recompute the background gradient and count what differs from it, so they can tell whether
 * an area has text without depending on glyph shapes. The last test converts other image formats
 * to PNG. Fonts are used throughout, so a QGuiApplication must exist before these tests run.
 */
#include "features/character_cards/domain/character_card_codec.h"
#include "features/character_cards/domain/default_card_face.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using charactercards::layOutDefaultCardFace;
using charactercards::renderDefaultCardPng;
using charactercards::transcodeToPng;

QImage decodedPng(const QByteArray &png)
{
    // The expectations do not stop the test; if decoding fails, the caller gets a null image with
    // size 0 by 0.
    EXPECT_TRUE(charactercards::isPngBytes(png));
    QImage image;
    EXPECT_TRUE(image.loadFromData(png, "PNG"));
    return image;
}

// The background alone at (x, y): the diagonal gradient #1E2235 → #111422.
QColor backgroundAt(int x, int y)
{
    // Position along the diagonal, 0 at the top left and 1 at (512, 768). In the middle, (256,
    // 384), t is 0.5 and the colour is (24, 27, 44), halves rounded up.
    const double t = (x * 512.0 + y * 768.0) / (512.0 * 512.0 + 768.0 * 768.0);
    auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QColor(mix(0x1E, 0x11), mix(0x22, 0x14), mix(0x35, 0x22));
}

// How many pixels of the rectangle differ from the bare background.
int paintedPixels(const QImage &image, QRect area)
{
    int painted = 0;
    // QRect's bottom and right are the last row and column inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor have = image.pixelColor(x, y), want = backgroundAt(x, y);
            // A difference of up to 2 in a channel still counts as background, which leaves room
            // for the painter rounding the gradient differently from the formula above.
            if (std::abs(have.red() - want.red()) > 2 || std::abs(have.green() - want.green()) > 2 ||
                std::abs(have.blue() - want.blue()) > 2)
                ++painted;
        }
    return painted;
}

TEST(DefaultCardFace, IsA512By768PngWithItsTextsInTheirAreas)
{
    const QImage bare = decodedPng(renderDefaultCardPng("林夕", "", ""));
    EXPECT_EQ(bare.size(), QSize(512, 768));
    const QImage full = decodedPng(renderDefaultCardPng("林夕", "档案员", "守夜的档案员"));
    EXPECT_EQ(full.size(), QSize(512, 768));

    // Below the name, inside the frame: the background alone without role
    // tag and description, their text with them.
    const QRect roleTagArea(48, 466, 416, 40), descriptionArea(56, 520, 400, 200);
    // Zero also shows that no placeholder is drawn for an empty role tag or description.
    EXPECT_EQ(paintedPixels(bare, roleTagArea), 0);
    EXPECT_EQ(paintedPixels(bare, descriptionArea), 0);
    EXPECT_GT(paintedPixels(full, roleTagArea), 50);
    EXPECT_GT(paintedPixels(full, descriptionArea), 50);
    // The name and the monogram are there in both; the corners outside the
    // frame are background.
    EXPECT_GT(paintedPixels(bare, QRect(48, 410, 416, 40)), 50);
    // An 80-pixel square centred on x = 256, the middle of the card.
    EXPECT_GT(paintedPixels(bare, QRect(216, 220, 80, 80)), 200);
    EXPECT_EQ(paintedPixels(bare, QRect(0, 0, 16, 16)), 0);
    EXPECT_EQ(paintedPixels(bare, QRect(496, 752, 16, 16)), 0);
}

TEST(DefaultCardFace, MonogramIsTheFirstCharacterAndChineseHasGlyphs)
{
    // The emoji is a surrogate pair, so taking the first QChar of the name would give half a
    // character.
    const struct {
        QString name, monogram;
    } cases[] = {{"林夕", "林"}, {"Ada", "A"}, {"😀笑", "😀"}};
    for (const auto &c : cases)
        EXPECT_EQ(layOutDefaultCardFace(c.name, "", "").monogram, c.monogram);

    // The default font reaches a Chinese face (fonts-noto-cjk): no missing glyphs.
    QFont font = QGuiApplication::font();
    font.setPixelSize(72);
    font.setWeight(QFont::Bold);
    QTextLayout layout(QStringLiteral("林夕资深架构师"), font);
    // The glyph runs exist only after a line has been created between beginLayout and endLayout.
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    ASSERT_FALSE(runs.isEmpty());
    // Glyph index 0 is the font's missing-glyph box. The family name in the message tells which
    // font lacked the character.
    for (const QGlyphRun &run : runs)
        for (quint32 glyph : run.glyphIndexes())
            EXPECT_NE(glyph, 0u) << run.rawFont().familyName().toStdString();
}

TEST(DefaultCardFace, DescriptionKeepsFourLinesTheLastEndedWithAnEllipsis)
{
    // At 18 pixels a Chinese character is about 18 wide, so some 22 fit into 400 and four lines
    // hold at most about 88 of the 140. The space offers an early break that the wrapping has to
    // cope with.
    const QString longText = QString(60, u'字') + QStringLiteral(" ") + QString(80, u'字');
    const QString fourHardLines = QStringLiteral("一\n二\n三\n四");
    const QString fiveHardLines = fourHardLines + QStringLiteral("\n五");
    const struct {
        const char *name;
        QString description;
        int lines;
        bool ellipsis;
    } cases[] = {
        {"one line", "守夜的档案员", 1, false},
        {"four lines fit", fourHardLines, 4, false},
        {"a fifth hard line", fiveHardLines, 4, true},
        {"a long paragraph", longText, 4, true},
        {"empty", "", 0, false},
    };
    // Must match the font the layout uses for descriptions, or the measured widths say nothing
    // about its lines.
    QFont font = QGuiApplication::font();
    font.setPixelSize(18);
    const QFontMetricsF metrics(font);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = layOutDefaultCardFace("名", "", c.description).descriptionLines;
        ASSERT_EQ(lines.size(), c.lines);
        // The half pixel above 400 allows for fractional advances.
        for (const QString &line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), 400.5) << line.toStdString();
        // An empty description has no last line to look at.
        if (c.lines == 0)
            continue;
        EXPECT_EQ(lines.last().endsWith(u'…'), c.ellipsis);
        for (qsizetype i = 0; i + 1 < lines.size(); ++i)
            EXPECT_FALSE(lines[i].endsWith(u'…'));
    }
    // The cut line runs as far as the width allows: the hard line "四" ends
    // with the ellipsis, the long paragraph fills its fourth line.
    EXPECT_EQ(layOutDefaultCardFace("名", "", fiveHardLines).descriptionLines.last(), "四…");
    const QStringList lines = layOutDefaultCardFace("名", "", longText).descriptionLines;
    // Less than two characters of room may be left, so the line was not cut back further than the
    // ellipsis needs.
    EXPECT_GT(metrics.horizontalAdvance(lines.last()), 400 - 2 * metrics.horizontalAdvance(u'字'));
    QString shown = lines.join(QString());
    // Takes off the ellipsis. Spaces are removed on both sides of the comparison, so it does not
    // matter whether the break kept the one in the text.
    shown.chop(1);
    shown.remove(u' ');
    EXPECT_TRUE(QString(longText).remove(u' ').startsWith(shown))
        << "the lines follow the text without gaps: " << lines.join('|').toStdString();
}

TEST(DefaultCardFace, NamesAndRoleTagsWrapWithoutALimit)
{
    // 40 and 48 characters. Joining the name's lines gives back the full text, so wrapping neither
    // drops characters nor adds an ellipsis, unlike in descriptions.
    const charactercards::DefaultCardFaceText face =
        layOutDefaultCardFace(QString(40, u'名'), QString(24, u'标') + QString(24, u'签'), "");
    EXPECT_GE(face.nameLines.size(), 2);
    EXPECT_EQ(face.nameLines.join(QString()), QString(40, u'名'));
    EXPECT_GE(face.roleTagLines.size(), 2);
    EXPECT_TRUE(face.descriptionLines.isEmpty());
}

TEST(DefaultCardFace, OtherFormatsAreTranscodedToPngAtTheirSize)
{
    QImage picture(123, 77, QImage::Format_RGB32);
    picture.fill(QColor(200, 100, 50));
    for (const char *format : {"JPEG", "WEBP", "PNG"}) {
        SCOPED_TRACE(format);
        // Qt lists its format names in lower case. Without this check a missing plugin would show
        // up only as a failed save.
        ASSERT_TRUE(QImageWriter::supportedImageFormats().contains(QByteArray(format).toLower()))
            << "qt6-image-formats-plugins is installed by scripts/install-deps.sh";
        QByteArray encoded;
        QBuffer buffer(&encoded);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(picture.save(&buffer, format));
        const QImage back = decodedPng(transcodeToPng(encoded));
        EXPECT_EQ(back.size(), QSize(123, 77));
        // JPEG and WEBP may change colours slightly, hence the tolerance of 8 on a pixel near the
        // middle.
        EXPECT_NEAR(back.pixelColor(60, 40).red(), 200, 8);
    }
    // Undecodable and empty input must both throw and not return an empty array that a caller
    // could take for a picture.
    EXPECT_THROW(transcodeToPng(QByteArray("not an image at all")), std::runtime_error);
    EXPECT_THROW(transcodeToPng(QByteArray()), std::runtime_error);
}

} // namespace
} // namespace orvane::test
