// The ticket paper's rules: the long height, the crowded title, the stamp
// and its stand-ins, the face's optional rows, the stub's lines, the QR code
// as two decoders read it, and the card's layers.

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/qr/qr_decoder.h"
#include "features/tasks/api/task_models.h"
#include "features/tasks/api/task_revision_models.h"
#include "features/tickets/presentation/outlines/ticket_outlines.h"
#include "features/tickets/presentation/paper/ticket_paper.h"
#include "features/tickets/presentation/paper/ticket_text.h"
#include "features/tickets/presentation/sticker/ticket_sticker.h"
#include "support/software_window.h"
#include "ticket_fixture.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::tickets {
namespace {

using test::render::paintImage;
using test_fixture::listRowReceipt;
using test_fixture::orderTicket;
using test_fixture::receiptTicket;

TicketCardSpec cardSpec(TicketData data, TicketEra era = TicketEra::modern, bool dark = false, double height = 410)
{
    TicketCardSpec spec;
    spec.data = std::move(data);
    spec.skin = &TicketSkin::of(era, dark);
    spec.height = height;
    return spec;
}

TicketData withLines(TicketData data, int lines)
{
    data.lines.clear();
    for (int i = 0; i < lines; ++i)
        data.lines.append({QStringLiteral("条目 %1").arg(i + 1), {}, false});
    return data;
}

TEST(TicketLongHeight, GrowsByLineAndByStickerRow)
{
    struct Case {
        int lines, signers;
        double height;
    } cases[] = {
        {2, 0, 438}, {3, 0, 438},        {0, 0, 438},
        {3, 1, 438},                                                      // one signer: no sticker term
        {3, 3, 438}, {3, 4, 438 + 43.2}, {8, 7, 438 + 5 * 26 + 2 * 43.2}, // 654.4
    };
    for (const Case &c : cases) {
        const TicketData data = [&] {
            TicketData d = withLines(receiptTicket(std::min(c.signers, 7)), c.lines);
            return d;
        }();
        EXPECT_NEAR(ticketLongHeight(data), c.height, 1e-9) << c.lines << " lines, " << c.signers << " signers";
    }
}

TEST(TicketFace, TheTitleStopsEarlierOnACrowdedShortCard)
{
    TicketData base = orderTicket();
    base.title = QStringLiteral(
        "把客厅、卧室、厨房、书房、阳台和储物间的所有东西都分类打包，贴好标签，写清楚每一箱里装的是什么，"
        "再按房间搬到新家的对应位置，最后把旧房子打扫干净交还钥匙");
    struct Case {
        double height;
        int lines;
        bool crowded;
        int titleLines;
    } cases[] = {
        {410, 3, true, 2}, {410, 2, false, 4}, {410, 0, false, 4}, {438, 3, false, 4}, {410.4, 5, false, 4},
    };
    for (const Case &c : cases) {
        const TicketFaceLayout layout =
            ticketFaceLayout(cardSpec(withLines(base, c.lines), TicketEra::modern, false, c.height));
        SCOPED_TRACE(testing::Message() << "height " << c.height << ", " << c.lines << " lines");
        EXPECT_EQ(layout.crowded, c.crowded);
        ASSERT_EQ(layout.titleLines.size(), c.titleLines);
        EXPECT_TRUE(layout.titleLines.last().endsWith(QStringLiteral("…"))) << "the cut title ends in an ellipsis";
        EXPECT_EQ(layout.lineRows, c.lines);
    }
    // A title that fits is not cut.
    base.title = QStringLiteral("短标题");
    const TicketFaceLayout shortTitle = ticketFaceLayout(cardSpec(withLines(base, 3)));
    EXPECT_EQ(shortTitle.titleLines, QList<QString>{QStringLiteral("短标题")});
}

TEST(TicketStamp, DropsFromLargeAndClearToItsSizeAndOpaque)
{
    struct Case {
        double progress, opacity, scale;
    } cases[] = {{0, 0, 1.8}, {0.5, 0.5, 1.4}, {1, 1, 1}, {1.7, 1, 1}, {-0.3, 0, 1.8}};
    for (const Case &c : cases) {
        const TicketStampPose pose = ticketStampPose(c.progress);
        EXPECT_DOUBLE_EQ(pose.opacity, c.opacity) << c.progress;
        EXPECT_DOUBLE_EQ(pose.scale, c.scale) << c.progress;
    }
    EXPECT_EQ(ticketStampTurn(TicketEra::medieval), -10);
    EXPECT_EQ(ticketStampTurn(TicketEra::industrial), -8);
    EXPECT_EQ(ticketStampTurn(TicketEra::modern), 0);
    EXPECT_EQ(ticketStampTurn(TicketEra::future), 0);
}

TEST(TicketStamp, SignersReplaceTheStampAndAnOrderAlwaysShowsTheSlot)
{
    for (TicketEra era : allTicketEras()) {
        SCOPED_TRACE(ticketEraTexts(era).id.toStdString());
        const TicketFaceLayout signedReceipt = ticketFaceLayout(cardSpec(receiptTicket(2), era));
        EXPECT_EQ(signedReceipt.mark, TicketStampMark::none);
        EXPECT_TRUE(signedReceipt.strip);
        const TicketFaceLayout receipt = ticketFaceLayout(cardSpec(receiptTicket(0), era));
        EXPECT_EQ(receipt.mark, TicketStampMark::stamp);
        EXPECT_FALSE(receipt.strip);
        TicketData order = orderTicket();
        order.signers = receiptTicket(3).signers; // an order never shows stickers
        const TicketFaceLayout slip = ticketFaceLayout(cardSpec(order, era));
        EXPECT_EQ(slip.mark, TicketStampMark::slot);
        EXPECT_FALSE(slip.strip);
    }
    // The slots' sizes, 18 from the right and 20 from the bottom.
    const QSizeF slotSizes[] = {{58, 58}, {104, 46}, {86, 30}, {100, 28}};
    for (TicketEra era : allTicketEras()) {
        const QRectF box = ticketStampRect(cardSpec(orderTicket(), era));
        EXPECT_EQ(box.size(), slotSizes[int(era)]);
        EXPECT_DOUBLE_EQ(box.right(), 300 - 18);
        EXPECT_DOUBLE_EQ(box.bottom(), 410 - 20);
    }
}

TEST(TicketStamp, TheStampFadesInOnTheCardAtItsProgress)
{
    // Painted: the receipt's stamp area shows nothing at 0, some ink at 0.5, all at 1.
    const auto stampInk = [](double progress) {
        TicketCardSpec spec = cardSpec(receiptTicket(0), TicketEra::modern);
        spec.progress = progress;
        const QImage bare = paintImage({300, 410}, 1, [&](QPainter &p) { paintTicketFace(p, spec); });
        const QImage stamped = paintImage({300, 410}, 1, [&](QPainter &p) {
            paintTicketFace(p, spec);
            paintTicketStamp(p, spec);
        });
        return test::render::compare(stamped, bare, 8).differing;
    };
    EXPECT_EQ(stampInk(0), 0);
    const int half = stampInk(0.5), full = stampInk(1);
    EXPECT_GT(half, 0);
    EXPECT_GT(full, 300) << "the pill and its text";
    EXPECT_EQ(stampInk(3), full) << "progress past 1 counts as 1";
}

TEST(TicketFace, OnlyTheIndustrialEraHasTheRedRule)
{
    for (TicketEra era : allTicketEras())
        for (bool dark : {false, true})
            EXPECT_EQ(ticketFaceLayout(cardSpec(receiptTicket(0), era, dark)).redRule, era == TicketEra::industrial);

    // And it is drawn: red under the kind row, 7 below it.
    const TicketCardSpec spec = cardSpec(receiptTicket(0), TicketEra::industrial, false);
    const QImage image = paintImage({300, 410}, 1, [&](QPainter &p) { paintTicketFace(p, spec); });
    const double ruleTop = 54 + 2 + 14 + 10.5 * 1.33 + 7;
    EXPECT_EQ(image.pixelColor(150, int(ruleTop + 1)).rgb(), QColor::fromRgba(0xFFB8483B).rgb());
}

TEST(TicketFace, PlaceholderRowsStandInForUnknownLinesAndHideTheNote)
{
    TicketData row = listRowReceipt();
    TicketCardSpec spec = cardSpec(row, TicketEra::modern, false, 438);
    TicketFaceLayout layout = ticketFaceLayout(spec);
    EXPECT_EQ(layout.lineRows, 0);
    EXPECT_EQ(layout.placeholderRows, 0);
    EXPECT_FALSE(layout.noteShown) << "no description, no note";

    spec.placeholderLines = 3;
    layout = ticketFaceLayout(spec);
    EXPECT_EQ(layout.placeholderRows, 3);

    spec.data.note = QStringLiteral("写完发群里");
    EXPECT_FALSE(ticketFaceLayout(spec).noteShown) << "placeholder rows come before the note";
    spec.placeholderLines = 0;
    EXPECT_TRUE(ticketFaceLayout(spec).noteShown);

    spec.data = receiptTicket(0);
    spec.placeholderLines = 3;
    layout = ticketFaceLayout(spec);
    EXPECT_EQ(layout.placeholderRows, 0) << "known lines need no placeholders";
    EXPECT_FALSE(layout.noteShown);

    spec.data.moreCount = 4;
    EXPECT_EQ(ticketFaceLayout(spec).moreText, QStringLiteral("还有 4 条"));
}

TEST(TicketStub, AListRowReceiptReadsExecutorsCountAndCompletion)
{
    // Built the way the wallet builds it: from a task list row.
    const JsonDocument doc = JsonDocument::parse(std::string_view(R"({
        "id": "7c1d2e3f-4a5b-4c6d-8e9f-0a1b2c3d4e5f", "title": "整理共享文件夹", "description": "",
        "scope": "ORVANE", "visibility": "PUBLIC", "executionStatus": "COMPLETED", "taskVersion": 4,
        "completedAt": "2026-12-30T10:20:00Z", "updatedAt": "2026-12-30T10:20:00Z",
        "counts": {"preconditionsTotal": 2, "preconditionsConfirmed": 2, "actionsTotal": 4,
                   "actionsConfirmed": 2, "finalConfirmed": true},
        "assignees": [{"id": "u1", "displayName": "甲"}, {"id": "u2", "displayName": "乙"}],
        "isAssignedToMe": true, "priority": "NORMAL", "lifecycleStatus": "PUBLISHED"
    })"));
    const TaskListItem item = TaskListItem::fromJson(jsonMap(doc.root(), "row"));
    const TicketData data = TicketData::fromListItem(item);
    const TicketStubTexts texts = ticketStubTexts(data);
    EXPECT_EQ(texts.title, QStringLiteral("整理共享文件夹"));
    EXPECT_EQ(texts.meta, QStringLiteral("甲、乙 · 5/7 已确认"));
    EXPECT_EQ(texts.completion, QStringLiteral("完成于 ") + data.meta.at(1).second);
    EXPECT_FALSE(data.meta.at(1).second.isEmpty());
    EXPECT_EQ(texts.date, data.dateLabel);
    EXPECT_EQ(texts.number, QStringLiteral("No.") + data.number()) << "no space after No. on the stub";

    // Empty cells are left out; without a completion the line names the kind.
    TicketData sparse = data;
    sparse.meta = {{QStringLiteral("执行"), QString()},
                   {QStringLiteral("完成于"), QString()},
                   {QStringLiteral("条目"), QStringLiteral("0/0 已确认")}};
    EXPECT_EQ(ticketStubTexts(sparse).meta, QStringLiteral("0/0 已确认"));
    EXPECT_EQ(ticketStubTexts(sparse).completion, QStringLiteral("任务回执"));
    sparse.meta.clear();
    EXPECT_EQ(ticketStubTexts(sparse).meta, QString());
}

TEST(TicketFriendTag, ShowsOnTheFaceAndTheStubOfADirectTask)
{
    TicketData direct = listRowReceipt();
    TicketData plain = direct;
    plain.isDirect = false;
    const TicketFaceLayout face = ticketFaceLayout(cardSpec(direct));
    ASSERT_TRUE(face.headerTag.has_value());
    EXPECT_FALSE(ticketFaceLayout(cardSpec(plain)).headerTag.has_value());
    EXPECT_LT(face.headerTag->bottom(), 54);
    // The title takes the free width, so the tag stands before the date, 10 from it.
    const double dateWidth = ticketLabel(TicketSkin::of(TicketEra::modern, false), 12).width(direct.dateLabel);
    EXPECT_NEAR(dateWidth,
                QFontMetricsF(ticketLabel(TicketSkin::of(TicketEra::modern, false), 12).font)
                    .horizontalAdvance(direct.dateLabel),
                0.5);
    EXPECT_NEAR(face.headerTag->right(), 300 - 20 - dateWidth - 10, 1e-6);
    // A long title is cut before the tag.
    const TicketFaceLayout order = ticketFaceLayout(cardSpec(orderTicket()));
    EXPECT_TRUE(order.headerTitle.endsWith(QStringLiteral("…")));
    EXPECT_TRUE(orderTicket().title.startsWith(order.headerTitle.chopped(1)));

    // On the stub the tag comes before the title: the two pictures differ
    // where it sits, in the accent's tint.
    const TicketSkin &skin = TicketSkin::of(TicketEra::modern, false);
    const auto stub = [&](const TicketData &data) {
        return paintImage({320, 84}, 1, [&](QPainter &p) { paintTicketStub(p, data, skin, 320); });
    };
    const QImage withTag = stub(direct), without = stub(plain);
    int tinted = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 16; x < 46; ++x) {
            const QColor c = withTag.pixelColor(x, y);
            if (c.green() > c.red() + 20 && c != without.pixelColor(x, y))
                ++tinted;
        }
    EXPECT_GT(tinted, 20);
}

// Every card's code, read back at three pixel ratios by the project's
// decoder and by zbar's command line tool.
class TicketQr : public ::testing::TestWithParam<std::tuple<TicketEra, bool>> {};

TEST_P(TicketQr, DecodesAtEveryPixelRatioWithBothDecoders)
{
    const auto [era, dark] = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const TicketData tickets[] = {orderTicket(), receiptTicket(0), receiptTicket(5)};
    for (const TicketData &data : tickets) {
        const TicketCardSpec spec = cardSpec(data, era, dark);
        const QString expected = TicketCode::encode(data.id);
        for (qreal dpr : {1.0, 2.0, 3.0}) {
            SCOPED_TRACE(testing::Message()
                         << "dpr " << dpr << ", kind " << int(data.kind) << ", signers " << data.signers.size());
            QImage image = paintImage(
                {ticketWidth + 20, spec.height + 20}, dpr,
                [&](QPainter &p) {
                    p.translate(10, 10);
                    // The card without its drop shadow, which lies outside
                    // the paper and costs the sanitized build most of a second.
                    p.fillPath(ticketPath(spec.skin->era, spec.height), QColor::fromRgba(spec.skin->paper));
                    paintTicketFace(p, spec);
                    paintTicketStamp(p, spec);
                },
                QColor::fromRgba(spec.skin->background));
            const QList<QrDetection> found = QrDecoder().decode(image);
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found.first().text, expected);
            EXPECT_EQ(TicketCode::match(found.first().text), data.id);

            image.setDevicePixelRatio(1);
            const QString path = dir.filePath(QStringLiteral("card.png"));
            ASSERT_TRUE(image.save(path));
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"), path});
            ASSERT_TRUE(zbar.waitForFinished(30000));
            EXPECT_EQ(zbar.exitCode(), 0);
            EXPECT_EQ(QString::fromUtf8(zbar.readAllStandardOutput()).trimmed(), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Eras, TicketQr,
                         ::testing::Combine(::testing::Values(TicketEra::medieval, TicketEra::industrial,
                                                              TicketEra::modern, TicketEra::future),
                                            ::testing::Bool()),
                         [](const auto &info) {
                             return ticketEraTexts(std::get<0>(info.param)).id.toStdString() +
                                    (std::get<1>(info.param) ? "Dark" : "Light");
                         });

TEST(TicketQr, IsBuiltOncePerId)
{
    const QString id = QStringLiteral("11111111-2222-4333-8444-555555555555");
    const QrCode &first = ticketQrCode(id);
    EXPECT_EQ(&ticketQrCode(id), &first);
    EXPECT_NE(&ticketQrCode(QStringLiteral("11111111-2222-4333-8444-555555555556")), &first);

    // An id no symbol can hold leaves a blank code, not a crash in paint.
    TicketCardSpec spec = cardSpec(receiptTicket(0));
    spec.data.id = QString(8000, QLatin1Char('a'));
    const QImage image = paintImage({300, 410}, 1, [&](QPainter &p) { paintTicketFace(p, spec); });
    const QRect qr = ticketFaceLayout(spec).qr.toRect().adjusted(8, 8, -8, -8);
    for (int y = qr.top(); y <= qr.bottom(); y += 4)
        for (int x = qr.left(); x <= qr.right(); x += 4)
            ASSERT_EQ(image.pixelColor(x, y).rgba(), spec.skin->qrBackground);
}

TEST(TicketCardItem, TheStampAndTiltRepaintNoPaper)
{
    auto window = test::showSoftwareWindow({360, 480});
    TicketCardItem card(window->contentItem());
    card.setTicket(receiptTicket(0));
    card.setProgress(0);
    const auto frame = [&] { window->grabWindow(); };
    frame();
    const int shadow = card.shadowPaintCount(), face = card.facePaintCount(), stamp = card.stampPaintCount();
    EXPECT_GE(face, 1);
    EXPECT_GE(stamp, 1);
    EXPECT_EQ(card.stampLayer()->opacity(), 0);
    EXPECT_EQ(card.stampLayer()->scale(), 1.8);

    for (double progress : {0.25, 0.5, 1.0}) {
        card.setProgress(progress);
        frame();
        const TicketStampPose pose = ticketStampPose(progress);
        EXPECT_DOUBLE_EQ(card.stampLayer()->opacity(), pose.opacity);
        EXPECT_DOUBLE_EQ(card.stampLayer()->scale(), pose.scale);
    }
    card.setTilt({0.4, -0.2});
    frame();
    EXPECT_EQ(card.facePaintCount(), face) << "the stamp-in and the tilt leave the paper alone";
    EXPECT_EQ(card.shadowPaintCount(), shadow);
    EXPECT_EQ(card.stampPaintCount(), stamp) << "the stamp moves as a layer";

    // Another ticket of the same skin and height is new paper, but the
    // shadow and the stamp (the same mark) stay as they were.
    TicketData other = receiptTicket(0);
    other.title = QStringLiteral("换一张");
    card.setTicket(other);
    frame();
    EXPECT_GT(card.facePaintCount(), face);
    EXPECT_EQ(card.shadowPaintCount(), shadow);
    EXPECT_EQ(card.stampPaintCount(), stamp);

    card.setDark(true);
    frame();
    EXPECT_GT(card.shadowPaintCount(), shadow) << "a new skin is a new shadow";
    EXPECT_GT(card.stampPaintCount(), stamp);
}

TEST(TicketText, LineBreaksInATextBreakItsLinesOrEndItsOneLine)
{
    const TicketLabel label = ticketLabel(TicketSkin::of(TicketEra::modern, false), 13.5, std::nullopt, 1.48);
    // One line: the text stops at its first break, with an ellipsis.
    EXPECT_EQ(label.elided(QStringLiteral("买菜\n再做饭"), 260), QStringLiteral("买菜…"));
    EXPECT_EQ(label.elided(QStringLiteral("买菜"), 260), QStringLiteral("买菜"));
    // A paragraph breaks where the text does, and its last shown line ends
    // in an ellipsis when more follows.
    const TicketParagraph three = layoutTicketParagraph(label, QStringLiteral("一\n二\r\n三"), 260, 3);
    EXPECT_EQ(three.lines, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")}));
    const TicketParagraph cut = layoutTicketParagraph(label, QStringLiteral("一\n二\n三\n四"), 260, 3);
    EXPECT_EQ(cut.lines, (QStringList{QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三…")}));
}

TEST(TicketCardItem, ShowsWhatThePainterDraws)
{
    // The layers on screen, the turned and half-landed stamp included, are
    // the card the painter draws in one go.
    auto window = test::showSoftwareWindow({340, 460});
    TicketCardItem card(window->contentItem());
    card.setPosition({20, 20});
    card.setEra(TicketEra::industrial);
    card.setTicket(receiptTicket(0));
    card.setProgress(0.5);
    const QImage shown = window->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage painted = paintImage({340, 460}, 1, [&](QPainter &p) {
        p.fillRect(QRectF(0, 0, 340, 460), Qt::white);
        p.translate(20, 20);
        paintTicketCard(p, card.spec());
    });
    const test::render::ImageDiff diff = test::render::compare(shown, painted, 40);
    // The scene graph resamples the turned, scaled stamp: about 0.15 % of the
    // pixels differ at its edges; a misplaced layer differs by thousands.
    EXPECT_LT(diff.fraction, 0.003)
        << test::render::save(diff.visual, QStringLiteral("card_item_vs_painter")).toStdString();
}

TEST(TicketCardItem, SignersGoToTheStripAndOrdersShowOnlyTheSlot)
{
    TicketCardItem card;
    card.setTicket(receiptTicket(5));
    card.setProgress(0.6);
    card.setTilt({0.3, 0.1});
    ASSERT_TRUE(card.stickerStrip());
    EXPECT_TRUE(card.stickerStrip()->isVisible());
    EXPECT_FALSE(card.stampLayer()->isVisible());
    EXPECT_EQ(card.stickerStrip()->signers().size(), 5);
    EXPECT_FALSE(card.stickerStrip()->showAll()) << "410 is not tall";
    EXPECT_DOUBLE_EQ(card.stickerStrip()->progress(), 0.6);
    EXPECT_EQ(card.stickerStrip()->tilt(), QPointF(0.3, 0.1));
    // 16 from the right and 22 from the bottom, at its scaled size.
    const QRectF strip(card.stickerStrip()->position(), card.stickerStrip()->size());
    EXPECT_NEAR(strip.right(), 300 - 16, 1e-9);
    EXPECT_NEAR(strip.bottom(), 410 - 22, 1e-9);
    EXPECT_NEAR(strip.width(), (2 * 38 + 72) * 0.72, 1e-9);

    card.setHeight(ticketLongHeight(card.spec().data));
    EXPECT_TRUE(card.stickerStrip()->showAll()) << "a tall card shows every sticker";
    EXPECT_NEAR(card.stickerStrip()->height(), (2 * 60 + 12) * 0.72, 1e-9);

    card.setTicket(orderTicket());
    EXPECT_FALSE(card.stickerStrip()->isVisible());
    EXPECT_TRUE(card.stampLayer()->isVisible());
    EXPECT_EQ(card.stampLayer()->opacity(), 1) << "the slot does not fade with the progress";
}

TEST(TicketCardItem, TheQrCodeIsAnnouncedByName)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Orvane.Tickets\nTicketCard { height: 438 }", QUrl("qrc:/card.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();
    auto *card = qobject_cast<TicketCardItem *>(object.get());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->spec().height, 438);
    QQuickItem *qr = card->qrItem();
    EXPECT_EQ(QRectF(qr->position(), qr->size()), QRectF(20, 438 - 14 - 68, 68, 68));
    EXPECT_EQ(QQmlProperty(qr, QStringLiteral("Accessible.name"), qmlContext(card)).read().toString(),
              QStringLiteral("任务二维码"));
}

} // namespace
} // namespace orvane::tickets
