// The painted stickers held to pictures: every offered shape with every
// engraving, and bots and defaults turned by a tilt.

#include "../paper/ticket_fixture.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "shared/design/render/render_harness.h"
#include "shared/widgets/avatar/sticker_spec.h"

#include <QDir>
#include <QPainter>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using test::render::contactSheet;
using test::render::paintImage;

using test_fixture::matchesTicketGolden;

TicketSigner person(const QString &id, const QString &name, std::optional<boost::json::object> sticker = {})
{
    TicketSigner s;
    s.userId = id;
    s.name = name;
    s.sticker = SharedJsonObject(std::move(sticker));
    return s;
}

QImage sealImage(const TicketSigner &signer, QPointF tilt = {}, double side = 60)
{
    return paintImage(QSizeF(side, side), 2, [&](QPainter &p) {
        if (signer.isBot) {
            paintBotChipSeal(p, signer.userId, StickerTexts::forBot(signer.name), side, tilt);
        } else {
            const StickerStyle style = StickerStyle::of(signer);
            paintStickerSeal(p, style, StickerTexts::forPerson(style), side, tilt);
        }
    });
}

TEST(StickerGoldenTest, EveryOfferedShapeWithEveryEngraving)
{
    std::vector<QImage> cells;
    for (int border = 0; border < 8; ++border) {
        for (int shape : StickerSpec::offeredShapes()) {
            boost::json::object map{{"shape", shape}, {"border", border}, {"angle", 35},
                                    {"hue", 200},     {"background", 1},  {"glyph", "岚"}};
            cells.push_back(sealImage(person(QStringLiteral("u-sheet"), QStringLiteral("岚"), map)));
        }
    }
    EXPECT_TRUE(matchesTicketGolden(contactSheet(cells, 9, {}, Qt::white), QStringLiteral("sticker_sheet"), 24, 0.004));
}

TEST(StickerGoldenTest, BotsAndDefaultsUnderATilt)
{
    TicketSigner bot = person(QStringLiteral("bot-7"), QStringLiteral("助手小岚"));
    bot.isBot = true;
    TicketSigner blankBot = person(QStringLiteral("bot-8"), QStringLiteral("  "));
    blankBot.isBot = true;
    boost::json::object gradient{{"shape", 6},          {"border", 6},         {"angle", 0},
                                 {"hue", 30},           {"rgb", 0xF4E9D0},     {"gradientRgb", 0xC9A36B},
                                 {"gradientAngle", 90}, {"glyph", "春夏秋冬"}, {"font", "cursive"}};
    boost::json::object emoji{{"shape", 8},      {"border", 7},  {"angle", 300},    {"hue", 280},
                              {"background", 5}, {"glyph", "🎉"}, {"font", "script"}};
    const std::vector<TicketSigner> signers{person(QStringLiteral("3f2a"), QStringLiteral("林晓")),
                                            person(QStringLiteral("9c1d"), QStringLiteral("Amy")),
                                            person(QStringLiteral("77e0"), QStringLiteral("🎉🎉")),
                                            person(QStringLiteral("x"), QString(), gradient),
                                            person(QStringLiteral("y"), QString(), emoji),
                                            bot,
                                            blankBot};
    std::vector<QImage> cells;
    for (QPointF tilt : {QPointF(0, 0), QPointF(0.8, -0.5)})
        for (const TicketSigner &s : signers)
            cells.push_back(sealImage(s, tilt));
    EXPECT_TRUE(matchesTicketGolden(contactSheet(cells, int(signers.size()), {}, Qt::white),
                                    QStringLiteral("sticker_bots_defaults"), 24, 0.004));
}

// A receipt's strip as the paper stamps it: five signers (a bot among
// them) with the badge, and everyone in two rows, mid-landing and at rest.
TEST(StickerGoldenTest, TheStripOfFiveSigners)
{
    QList<TicketSigner> signers;
    const QStringList names{QStringLiteral("林晓"), QStringLiteral("Amy"), QStringLiteral("周"), QStringLiteral("助手"),
                            QStringLiteral("陈一")};
    for (int i = 0; i < names.size(); ++i) {
        TicketSigner s = person(QStringLiteral("strip-%1").arg(i), names.at(i));
        s.isBot = i == 3;
        signers << s;
    }
    std::vector<QImage> cells;
    for (bool showAll : {false, true}) {
        for (double progress : {0.55, 1.0}) {
            const StickerStripLayout layout = stickerStripLayout(int(signers.size()), showAll, progress);
            const QSizeF size(layout.natural.width() * layout.k + 12, layout.natural.height() * layout.k + 12);
            cells.push_back(paintImage(
                size, 2,
                [&](QPainter &p) {
                    p.translate(6, 6);
                    paintStickerStrip(p, signers, progress, QPointF(0.3, 0.2), showAll);
                },
                QColor(0xF3, 0xEC, 0xDD)));
        }
    }
    EXPECT_TRUE(matchesTicketGolden(contactSheet(cells, 2, {}, Qt::white), QStringLiteral("sticker_strip"), 24, 0.004));
}

} // namespace
} // namespace orvane::tickets
