// The sticker's texts, the seal painters' cached form against the plain
// one, the sticker item, and the strip that stamps the signers in.

#include "features/tickets/presentation/outlines/sticker_outlines.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "shared/design/render/render_harness.h"
#include "support/software_window.h"

#include <QPainter>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::tickets {
namespace {

using test::render::compare;
using test::render::paintImage;

TicketSigner signerOf(const QString &id, const QString &name, std::optional<boost::json::object> sticker = {},
                      bool bot = false)
{
    TicketSigner s;
    s.userId = id;
    s.name = name;
    s.sticker = SharedJsonObject(std::move(sticker));
    s.isBot = bot;
    return s;
}

boost::json::object withGlyph(const char *glyph)
{
    return {{"shape", 0}, {"border", 1}, {"angle", 0}, {"hue", 0}, {"glyph", glyph}};
}

TEST(StickerTextsTest, FourHanCharactersMakeASealBlockAndEveryGlyphFitsItsSquare)
{
    const struct {
        const char *glyph;
        QString text;
    } cases[] = {
        {"春夏秋冬", QStringLiteral("春夏\n秋冬")}, {"ABCD", QStringLiteral("ABCD")},
        {"春夏秋", QStringLiteral("春夏秋")},       {"春夏AB", QStringLiteral("春夏AB")},
        {"春夏秋🎉", QStringLiteral("春夏秋🎉")},     {"i", QStringLiteral("i")},
    };
    for (const auto &c : cases) {
        const StickerStyle style = StickerStyle::read(withGlyph(c.glyph), {});
        const StickerTexts texts = StickerTexts::forPerson(style);
        EXPECT_EQ(texts.glyphText, c.text) << c.glyph;
        const QSizeF box = texts.layout->glyph->size();
        EXPECT_LE(box.width() * texts.glyphScale, 52 + 1e-9) << c.glyph;
        EXPECT_LE(box.height() * texts.glyphScale, 52 + 1e-9) << c.glyph;
        EXPECT_GT(std::max(box.width(), box.height()) * texts.glyphScale, 40) << c.glyph << " fills its square";
    }
    // The line's height bounds a narrow glyph: "i" is never scaled above a
    // full-width character.
    const double narrow = StickerTexts::forPerson(StickerStyle::read(withGlyph("i"), {})).glyphScale;
    EXPECT_LE(narrow, 1);
    EXPECT_DOUBLE_EQ(narrow, StickerTexts::forPerson(StickerStyle::read(withGlyph("岚"), {})).glyphScale);
    EXPECT_LT(StickerTexts::forPerson(StickerStyle::read(withGlyph("WWWW"), {})).glyphScale, 0.6) << "shrunk";
    const StickerTexts block = StickerTexts::forPerson(StickerStyle::read(withGlyph("春夏秋冬"), {}));
    EXPECT_NEAR(block.layout->glyph->size().height() * block.glyphScale, 52, 1e-9) << "two lines, as tall as allowed";
}

TEST(StickerTextsTest, BotsShowTwoGraphemesOfTheirNameAndTheirOwnLabel)
{
    const struct {
        QString name, shown;
    } cases[] = {
        {QString(), QStringLiteral("AI")},
        {QStringLiteral("  \t "), QStringLiteral("AI")},
        {QStringLiteral("助手小岚"), QStringLiteral("助手")},
        {QStringLiteral("小岚机"), QStringLiteral("小岚")},
        {QStringLiteral(" Al "), QStringLiteral("Al")},
        {QStringLiteral("岚"), QStringLiteral("岚")},
        {QStringLiteral("e\u0301x\u0301y"), QStringLiteral("e\u0301x\u0301")},
        {QStringLiteral("👩\u200D👩\u200D👧bot"), QStringLiteral("👩\u200D👩\u200D👧b")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(botNameText(c.name), c.shown) << c.name.toStdString();
    EXPECT_EQ(StickerTexts::forBot(QStringLiteral("小")).nameScale, 1);

    EXPECT_EQ(stickerAccessibleName(signerOf(QStringLiteral("b"), QStringLiteral("助手"), {}, true)),
              QStringLiteral("助手的 Bot 确认印章"));
    EXPECT_EQ(stickerAccessibleName(signerOf(QStringLiteral("u"), QStringLiteral("林晓"))),
              QStringLiteral("林晓的确认贴纸"));
}

// The mask form is what every ticket shows; the plain form strokes the paths
// as they are. They must agree, tilted or not, on every kind of outline.
TEST(StickerSealTest, TheMaskedSealMatchesThePathsItStandsFor)
{
    const boost::json::object maps[] = {
        {{"shape", 0}, {"border", 6}, {"angle", 30}, {"hue", 120}, {"background", 4}, {"glyph", "岚"}},
        {{"shape", 11}, {"border", 4}, {"angle", 200}, {"hue", 300}, {"rgb", 0xF0E8D8}, {"glyph", "Mo"}},
        {{"shape", 6},
         {"border", 1},
         {"angle", 90},
         {"hue", 10},
         {"rgb", 0x102030},
         {"gradientRgb", 0xE0C080},
         {"gradientAngle", 45},
         {"glyph", "春夏秋冬"}},
    };
    // Untilted, the picture lands on the device pixels as painted; tilted it
    // is resampled, which softens its hairlines a little.
    const auto tolerance = [](QPointF tilt) { return tilt.isNull() ? 24 : 64; };
    const auto edgeAllowance = [](QPointF tilt) { return tilt.isNull() ? 0 : 60; };
    for (const auto &map : maps) {
        const StickerStyle style = StickerStyle::read(map, {});
        const StickerTexts texts = StickerTexts::forPerson(style);
        // As a receipt's strip paints them too: at DPR 3, turned on the paper.
        const struct {
            QPointF tilt;
            qreal dpr;
            double turn;
        } views[] = {{{}, 2, 0}, {{0.7, -0.4}, 2, 0}, {{-0.5, 0.9}, 3, 6}};
        for (const auto &view : views) {
            const QPointF tilt = view.tilt;
            const auto image = [&](bool masked) {
                return paintImage(QSizeF(60, 60), view.dpr, [&](QPainter &p) {
                    p.translate(30, 30);
                    p.rotate(view.turn);
                    p.translate(-30, -30);
                    if (masked)
                        paintStickerSeal(p, style, texts, 60, tilt);
                    else
                        paintStickerSealUncached(p, style, texts, 60, tilt);
                });
            };
            const QImage masked = image(true), plain = image(false);
            // The outline's own edge is left out: the plain form's clip
            // covers its edge pixels twice (fill, then clip), the mask once.
            int inside = 0, differing = 0, outlineMismatch = 0;
            for (int y = 0; y < masked.height(); ++y) {
                for (int x = 0; x < masked.width(); ++x) {
                    const QRgb a = masked.pixel(x, y), b = plain.pixel(x, y);
                    outlineMismatch +=
                        (qAlpha(a) == 255) != (qAlpha(b) == 255) && std::abs(qAlpha(a) - qAlpha(b)) > 128;
                    if (qAlpha(a) < 255 || qAlpha(b) < 255)
                        continue;
                    ++inside;
                    differing += std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                                           std::abs(qBlue(a) - qBlue(b))}) > tolerance(tilt);
                }
            }
            EXPECT_GT(inside, 60 * 60 * view.dpr * view.dpr / 4) << "most of the box is inside every outline";
            EXPECT_LE(outlineMismatch, edgeAllowance(tilt)) << "the same outline";
            EXPECT_LT(double(differing) / inside, 0.01) << boost::json::serialize(map) << " tilt " << tilt.x();
        }
    }
}

TEST(StickerSealTest, MasksAreKeptPerShapeBorderAndPixelSize)
{
    const StickerStyle style =
        StickerStyle::read({{"shape", 9}, {"border", 3}, {"angle", 0}, {"hue", 0}, {"glyph", "岚"}}, {});
    const StickerTexts texts = StickerTexts::forPerson(style);
    const auto paint = [&](double dpr, QPointF tilt) {
        paintImage(QSizeF(60, 60), dpr, [&](QPainter &p) { paintStickerSeal(p, style, texts, 60, tilt); });
    };
    paint(2, {});
    const int kept = stickerMaskCacheSize();
    paint(2, QPointF(0.5, 0.5));
    paint(2, QPointF(-1, 0));
    EXPECT_EQ(stickerMaskCacheSize(), kept) << "a new tilt recolours the same masks";
    paint(3, {});
    EXPECT_EQ(stickerMaskCacheSize(), kept + 1) << "another pixel size";

    // The light moves with the tilt.
    const QImage flat = paintImage(QSizeF(60, 60), 2, [&](QPainter &p) { paintStickerSeal(p, style, texts, 60, {}); });
    const QImage tilted =
        paintImage(QSizeF(60, 60), 2, [&](QPainter &p) { paintStickerSeal(p, style, texts, 60, QPointF(1, 0)); });
    EXPECT_GT(compare(flat, tilted, 8).fraction, 0.2);
}

TEST(TicketStickerItemTest, LaysOutItsTextsOnlyWhenTheirSourceChanges)
{
    TicketStickerItem item;
    item.setSigner(signerOf(QStringLiteral("u1"), QStringLiteral("林晓"), withGlyph("晓")));
    const auto *laidOut = item.texts().layout.get();
    int changes = 0;
    QObject::connect(&item, &TicketStickerItem::signerChanged, [&] { ++changes; });

    boost::json::object turned = withGlyph("晓");
    turned["angle"] = 90;
    item.setSigner(signerOf(QStringLiteral("u1"), QStringLiteral("林晓"), turned));
    EXPECT_EQ(item.style().angle, 90);
    EXPECT_EQ(item.texts().layout.get(), laidOut) << "the same glyph, font and colour";

    boost::json::object recoloured = turned;
    recoloured["textRgb"] = 0xFF0000;
    item.setSigner(signerOf(QStringLiteral("u1"), QStringLiteral("林晓"), recoloured));
    EXPECT_NE(item.texts().layout.get(), laidOut) << "a new colour";

    item.setSigner(item.signer());
    EXPECT_EQ(changes, 2) << "an equal signer changes nothing";

    item.setIsBot(true);
    const auto *botText = item.texts().layout.get();
    EXPECT_TRUE(item.texts().bot);
    EXPECT_EQ(item.accessibleName(), QStringLiteral("林晓的 Bot 确认印章"));
    item.setUserId(QStringLiteral("u2"));
    EXPECT_EQ(item.texts().layout.get(), botText) << "a bot's texts follow only its name";
    item.setName(QStringLiteral("小岚"));
    EXPECT_NE(item.texts().layout.get(), botText);
    EXPECT_EQ(item.texts().botName, QStringLiteral("小岚"));
}

TEST(TicketStickerItemTest, TheEditorsDraftMapArrivesAsNumbersOfQml)
{
    TicketStickerItem item;
    item.setName(QStringLiteral("林晓"));
    item.setUserId(QStringLiteral("u1"));
    const StickerStyle byDefault = item.style();
    // QML hands over whole numbers as doubles.
    item.setSticker(QVariantMap{{QStringLiteral("shape"), 7.0},
                                {QStringLiteral("border"), 2.0},
                                {QStringLiteral("angle"), 15},
                                {QStringLiteral("hue"), 40.0},
                                {QStringLiteral("glyph"), QStringLiteral("岚")},
                                {QStringLiteral("font"), QStringLiteral("script")}});
    EXPECT_EQ(item.style().shape, 0) << "a retired shape draws as the rounded square";
    EXPECT_EQ(item.style().border, 2);
    EXPECT_EQ(item.style().font, StickerFont::script);
    EXPECT_EQ(item.sticker().value(QStringLiteral("shape")).toInt(), 7) << "the draft keeps its value";

    item.setSticker(QVariantMap{{QStringLiteral("shape"), 1.5}, {QStringLiteral("glyph"), QStringLiteral("岚")}});
    EXPECT_EQ(item.style(), byDefault) << "a broken draft draws the default";
    item.setSticker({});
    EXPECT_EQ(item.style(), byDefault);
}

TEST(TicketStickerItemTest, NamesItselfForAssistiveTechnologyInQml)
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(
        "import QtQuick\nimport Orvane.Tickets\n"
        "Item { TicketSticker { objectName: \"one\"; name: \"林晓\"; userId: \"u1\"; width: 60; height: 60 }\n"
        "  TicketStickerStrip { objectName: \"strip\" } }",
        QUrl(QStringLiteral("qrc:/tickets-test/Stickers.qml")));
    ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root);
    auto *one = root->findChild<QQuickItem *>(QStringLiteral("one"));
    ASSERT_TRUE(one);
    const auto accessible = [&](QObject *item) {
        return QQmlProperty(item, QStringLiteral("Accessible.name"), qmlContext(root.get())).read().toString();
    };
    EXPECT_EQ(accessible(one), QStringLiteral("林晓的确认贴纸"));
    QQmlProperty(one, QStringLiteral("isBot")).write(true);
    EXPECT_EQ(accessible(one), QStringLiteral("林晓的 Bot 确认印章"));

    auto *strip = root->findChild<TicketStickerStripItem *>(QStringLiteral("strip"));
    ASSERT_TRUE(strip);
    strip->setSigners(
        {signerOf(QStringLiteral("a"), QStringLiteral("甲")), signerOf(QStringLiteral("b"), QStringLiteral("乙"))});
    ASSERT_EQ(strip->stickerItems().size(), 2);
    EXPECT_EQ(accessible(strip->stickerItems().at(1)), QStringLiteral("乙的确认贴纸")) << "stickers the strip made";
}

TEST(StickerStripTest, ShowsThreeAndABadgeOrEveryoneInRowsOfThree)
{
    const struct {
        int signers;
        bool showAll;
        int shown;
        QString badge;
        QSizeF size; // natural × k
    } cases[] = {
        {1, false, 1, {}, {72, 72}},
        {2, false, 2, {}, {(38 + 72) * 0.72, 72 * 0.72}},
        {3, false, 3, {}, {(2 * 38 + 72) * 0.72, 72 * 0.72}},
        {5, false, 3, QStringLiteral("+2"), {(2 * 38 + 72) * 0.72, 72 * 0.72}},
        {5, true, 5, {}, {(2 * 38 + 72) * 0.72, (2 * 60 + 12) * 0.72}},
        {12, false, 3, QStringLiteral("+9"), {(2 * 38 + 72) * 0.72, 72 * 0.72}},
        {7, true, 7, {}, {(2 * 38 + 72) * 0.72, (3 * 60 + 12) * 0.72}},
    };
    for (const auto &c : cases) {
        const StickerStripLayout layout = stickerStripLayout(c.signers, c.showAll, 1);
        EXPECT_EQ(layout.shown, c.shown) << c.signers;
        EXPECT_EQ(layout.badge, c.badge) << c.signers;
        EXPECT_NEAR(layout.natural.width() * layout.k, c.size.width(), 1e-9) << c.signers;
        EXPECT_NEAR(layout.natural.height() * layout.k, c.size.height(), 1e-9) << c.signers;
    }
    const StickerStripLayout all = stickerStripLayout(5, true, 1);
    EXPECT_EQ(all.stickers.at(3).topLeft, QPointF(6, 66)) << "the second row";
    EXPECT_EQ(all.stickers.at(2).topLeft, QPointF(82, 6)) << "neighbours overlap by 22";
    EXPECT_EQ(stickerStripLayout(0, false, 1).shown, 0);
}

TEST(StickerStripTest, StampsLandOneAfterAnotherAndRestAtTheirAngles)
{
    const StickerStripLayout before = stickerStripLayout(5, true, 0);
    for (const auto &p : before.stickers) {
        EXPECT_EQ(p.opacity, 0);
        EXPECT_DOUBLE_EQ(p.scale, 1.35);
    }
    EXPECT_EQ(before.badgeOpacity, 0);

    const StickerStripLayout rest = stickerStripLayout(5, false, 1);
    const double angles[] = {-4, 6, -8};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(rest.stickers.at(i).rotationDegrees, angles[i], 1e-9);
        EXPECT_NEAR(rest.stickers.at(i).scale, 1, 1e-9);
        EXPECT_EQ(rest.stickers.at(i).opacity, 1);
    }
    EXPECT_EQ(rest.badgeOpacity, 1);
    const StickerStripLayout six = stickerStripLayout(6, true, 1);
    EXPECT_NEAR(six.stickers.at(3).rotationDegrees, 4, 1e-9);
    EXPECT_NEAR(six.stickers.at(4).rotationDegrees, -6, 1e-9);
    EXPECT_NEAR(six.stickers.at(5).rotationDegrees, 8, 1e-9);

    // With three shown, span = 1 / 3.6: sticker i starts at 0.8 i span and
    // has landed one span later.
    const double span = 1 / 3.6;
    const StickerStripLayout start = stickerStripLayout(3, false, 0.8 * span);
    EXPECT_GT(start.stickers.at(0).opacity, 0.5) << "the first is coming down";
    EXPECT_LT(start.stickers.at(0).opacity, 1);
    EXPECT_EQ(start.stickers.at(1).opacity, 0) << "the second begins now";
    const StickerStripLayout mid = stickerStripLayout(3, false, span);
    EXPECT_EQ(mid.stickers.at(0).opacity, 1) << "the first has landed";
    EXPECT_GT(mid.stickers.at(1).opacity, 0);
    const StickerStripLayout later = stickerStripLayout(3, false, 1.8 * span);
    EXPECT_NEAR(later.stickers.at(1).scale, 1, 1e-9);
    EXPECT_GT(later.stickers.at(2).opacity, 0);
    EXPECT_LT(later.stickers.at(2).opacity, 1);
    EXPECT_GT(later.stickers.at(2).rotationDegrees, -8) << "still turning into place";
}

TEST(StickerStripTest, TheItemPlacesItsChildrenByTransformsAlone)
{
    TicketStickerStripItem strip;
    QList<TicketSigner> signers;
    for (int i = 0; i < 5; ++i)
        signers << signerOf(QStringLiteral("u%1").arg(i), QStringLiteral("名%1").arg(i), {}, i == 4);
    strip.setSigners(signers);
    ASSERT_EQ(strip.stickerItems().size(), 3);
    EXPECT_EQ(strip.badgeItem()->text(), QStringLiteral("+2"));
    EXPECT_NEAR(strip.implicitWidth(), 148 * 0.72, 1e-9);
    EXPECT_NEAR(strip.implicitHeight(), 72 * 0.72, 1e-9);
    EXPECT_FALSE(strip.stickerItems().at(0)->isVisible()) << "progress 0 shows nothing";
    EXPECT_FALSE(strip.badgeItem()->isVisible());

    strip.setProgress(1);
    const StickerStripLayout rest = stickerStripLayout(5, false, 1);
    for (int i = 0; i < 3; ++i) {
        const TicketStickerItem *sticker = strip.stickerItems().at(i);
        EXPECT_TRUE(sticker->isVisible());
        EXPECT_EQ(sticker->position(), rest.stickers.at(i).topLeft);
        EXPECT_DOUBLE_EQ(sticker->rotation(), rest.stickers.at(i).rotationDegrees);
        EXPECT_DOUBLE_EQ(sticker->scale(), rest.stickers.at(i).scale);
        EXPECT_EQ(sticker->signer(), signers.at(i));
    }
    EXPECT_TRUE(strip.badgeItem()->isVisible());
    EXPECT_EQ(strip.badgeItem()->opacity(), 1);
    EXPECT_NEAR(strip.badgeItem()->x() + strip.badgeItem()->width(), 148 + 4, 1e-9);
    EXPECT_NEAR(strip.badgeItem()->y() + strip.badgeItem()->height(), 72 + 4, 1e-9);

    strip.setShowAll(true);
    ASSERT_EQ(strip.stickerItems().size(), 5);
    EXPECT_TRUE(strip.stickerItems().at(4)->signer().isBot);
    EXPECT_FALSE(strip.badgeItem()->isVisible());
    EXPECT_NEAR(strip.implicitHeight(), 132 * 0.72, 1e-9);

    strip.setTilt(QPointF(0.3, 0.1));
    for (const TicketStickerItem *sticker : strip.stickerItems())
        EXPECT_EQ(sticker->tilt(), QPointF(0.3, 0.1));
}

// On screen (the software renderer): nothing before the stamps land, the
// stickers and the badge once they have, drawn by the children's pictures.
TEST(StickerStripTest, TheItemShowsTheStampsOnceTheyLand)
{
    auto window = test::showSoftwareWindow(QSize(200, 120));
    TicketStickerStripItem strip(window->contentItem());
    strip.setPosition(QPointF(20, 20));
    QList<TicketSigner> signers;
    for (int i = 0; i < 5; ++i)
        signers << signerOf(QStringLiteral("w%1").arg(i), QStringLiteral("名%1").arg(i));
    strip.setSigners(signers);
    strip.setSize(QSizeF(strip.implicitWidth(), strip.implicitHeight()));
    const auto inked = [&] {
        const QImage shot = window->grabWindow();
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += shot.pixel(x, y) != qRgb(255, 255, 255);
        return count;
    };
    EXPECT_EQ(inked(), 0) << "progress 0 shows nothing";
    strip.setProgress(1);
    const int shown = inked();
    EXPECT_GT(shown, 3 * 30 * 30) << "three stickers of 43 px and the badge";
    EXPECT_EQ(strip.stickerItems().at(0)->pictureSize(), QSize(60, 60)) << "each sticker is its own picture";
}

} // namespace
} // namespace orvane::tickets
