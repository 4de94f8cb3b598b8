// The machines' states: status texts, rest poses, what each skin draws, and
// the item's moving parts animating as layers over a body painted once.

#include "features/tickets/presentation/machines/ticket_machine.h"
#include "shared/design/render/render_harness.h"
#include "support/software_window.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

using test::render::compare;
using test::render::paintImage;

QImage machineAt(const TicketSkin &skin, bool busy, bool sending, qreal dpr = 1)
{
    return paintImage(QSizeF(machineWidth, machineHeight), dpr,
                      [&](QPainter &p) { paintTicketMachine(p, skin, busy, sending, machineRestPose(skin, busy)); });
}

TEST(MachineStatus, TextsForEveryEraAndState)
{
    struct Case {
        TicketEra era;
        const char *idle, *printing, *sending;
    } cases[] = {
        {TicketEra::medieval, "", "", ""},
        {TicketEra::industrial, "READY", "PRINTING", "SENDING"},
        {TicketEra::modern, "待机", "出票中…", "发送中…"},
        {TicketEra::future, "READY", "PRINTING", "SENDING"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(machineStatusText(c.era, false, false), QString::fromUtf8(c.idle));
        EXPECT_EQ(machineStatusText(c.era, false, true), QString::fromUtf8(c.idle)) << "sending needs busy";
        EXPECT_EQ(machineStatusText(c.era, true, false), QString::fromUtf8(c.printing));
        EXPECT_EQ(machineStatusText(c.era, true, true), QString::fromUtf8(c.sending));
    }
}

TEST(MachinePose, RestsByState)
{
    for (bool dark : {false, true}) {
        const TicketSkin &future = TicketSkin::of(TicketEra::future, dark);
        struct Case {
            TicketEra era;
            bool busy;
            QRgb lamp;
        } cases[] = {
            {TicketEra::industrial, false, 0xFF6B1E17}, {TicketEra::industrial, true, 0xFFFF4B3A},
            {TicketEra::modern, false, 0xFF00B386},     {TicketEra::modern, true, 0xFFFF8A00},
            {TicketEra::future, false, 0xFFFFB020},     {TicketEra::future, true, future.accent},
        };
        for (const Case &c : cases) {
            const MachinePose pose = machineRestPose(TicketSkin::of(c.era, dark), c.busy);
            EXPECT_EQ(pose.lamp, c.lamp) << int(c.era) << c.busy;
            EXPECT_EQ(pose.needleDegrees, c.busy ? 58 : -52);
            EXPECT_EQ(pose.matrixOpacity, c.busy ? 1 : 0.55);
        }
    }
}

TEST(MachinePicture, TheMedievalBoxIsTheSameInEveryState)
{
    const TicketSkin &skin = TicketSkin::of(TicketEra::medieval, true);
    const QImage idle = machineAt(skin, false, false);
    EXPECT_EQ(compare(machineAt(skin, true, false), idle, 0).differing, 0);
    EXPECT_EQ(compare(machineAt(skin, true, true), idle, 0).differing, 0);
    // Light and dark alike: its colours are its own.
    EXPECT_EQ(compare(machineAt(TicketSkin::of(TicketEra::medieval, false), true, true), idle, 0).differing, 0);
}

TEST(MachinePicture, TheModernBodyFollowsTheBrightness)
{
    const QImage light = machineAt(TicketSkin::of(TicketEra::modern, false), false, false);
    const QImage dark = machineAt(TicketSkin::of(TicketEra::modern, true), false, false);
    // Body colour inside, and the dark top line along the top edge.
    EXPECT_EQ(light.pixelColor(171, 130).rgba(), 0xFFFFFFFFu);
    EXPECT_EQ(dark.pixelColor(171, 130).rgba(), 0xFF1E222Bu);
    EXPECT_EQ(dark.pixelColor(171, 0).rgba(), 0xFF343B4Bu);
    EXPECT_EQ(light.pixelColor(171, 0).rgba(), 0xFFFFFFFFu);
    // Both bodies cast a shadow below the box; the dark one is the stronger.
    const auto shadowBelow = [](const TicketSkin &skin) {
        return paintImage(QSizeF(machineWidth, machineHeight + 80), 1,
                          [&](QPainter &p) { paintTicketMachineBody(p, skin); });
    };
    const QImage lightShadow = shadowBelow(TicketSkin::of(TicketEra::modern, false));
    const QImage darkShadow = shadowBelow(TicketSkin::of(TicketEra::modern, true));
    EXPECT_GT(lightShadow.pixelColor(171, 240).alpha(), 0);
    EXPECT_GT(darkShadow.pixelColor(171, 240).alpha(), lightShadow.pixelColor(171, 240).alpha())
        << "the dark shadows are the stronger";
}

TEST(MachinePicture, TheButtonArrowPointsUpOnlyWhileSending)
{
    const TicketSkin &skin = TicketSkin::of(TicketEra::modern, false);
    const QImage printing = machineAt(skin, true, false, 2);
    const QImage sending = machineAt(skin, true, true, 2);
    // The arrow's head: near the top of the glyph while sending, near the bar otherwise.
    const QRectF button = machineParts(TicketEra::modern).arrow;
    const auto whiteRows = [&](const QImage &image, double top, double bottom) {
        int white = 0;
        for (int y = int(top * 2); y < int(bottom * 2); ++y)
            for (int x = int((button.center().x() - 7) * 2); x < int((button.center().x() + 7) * 2); ++x)
                if (image.pixelColor(x, y).lightness() > 240)
                    ++white;
        return white;
    };
    const double top = button.center().y() - 14;
    EXPECT_GT(whiteRows(sending, top + 4, top + 10), whiteRows(printing, top + 4, top + 10));
    EXPECT_GT(whiteRows(printing, top + 13, top + 19), whiteRows(sending, top + 13, top + 19));
}

TEST(MachinePicture, TheMatrixIsTheSameOnEveryPaintAndDimsWhenIdle)
{
    const TicketSkin &skin = TicketSkin::of(TicketEra::future, true);
    const QRectF box = machineParts(TicketEra::future).matrix;
    const auto matrix = [&] {
        return paintImage(box.size(), 1, [&](QPainter &p) {
            p.translate(-box.topLeft());
            paintMachineMatrix(p, skin);
        });
    };
    const QImage first = matrix();
    EXPECT_EQ(compare(matrix(), first, 0).differing, 0);
    int lit = 0;
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 8; ++j)
            if (first.pixelColor(7 * i + 2, 7 * j + 2).rgba() == skin.accent)
                ++lit;
    EXPECT_GT(lit, 120 * 0.25);
    EXPECT_LT(lit, 120 * 0.6);

    // Idle at 55 %: the lit squares blend towards the body.
    const QImage idle = machineAt(skin, false, false);
    const QImage busy = machineAt(skin, true, false);
    const QPoint square = (box.topLeft() + QPointF(2, 2)).toPoint();
    EXPECT_NE(idle.pixelColor(square), busy.pixelColor(square));
}

// Waits for the item's animations to settle.
template <typename Done> bool settle(const Done &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 3000)
        QTest::qWait(20);
    return done();
}

TEST(TicketMachineItem, PartsAnimateToTheirRestAndTheBodyIsPaintedOnce)
{
    auto window = test::showSoftwareWindow({400, 300});
    TicketMachineItem machine(window->contentItem());
    machine.setEra(TicketEra::industrial);
    window->grabWindow();
    const int body = machine.bodyPaintCount();
    const QList<QQuickItem *> layers = machine.childItems();
    EXPECT_GE(body, 1);
    EXPECT_EQ(machine.pose().needleDegrees, -52);
    EXPECT_EQ(machine.pose().lamp, 0xFF6B1E17u);
    EXPECT_EQ(machine.statusText(), QStringLiteral("READY"));

    machine.setBusy(true);
    EXPECT_EQ(machine.statusText(), QStringLiteral("PRINTING"));
    EXPECT_LT(machine.pose().needleDegrees, 58) << "the needle turns, it does not jump";
    EXPECT_TRUE(settle([&] { return machine.pose().needleDegrees == 58 && machine.pose().lamp == 0xFFFF4B3Au; }));
    window->grabWindow();
    machine.setSending(true);
    EXPECT_EQ(machine.statusText(), QStringLiteral("SENDING"));
    window->grabWindow();
    machine.setBusy(false);
    machine.setSending(false);
    EXPECT_TRUE(settle([&] { return machine.pose().needleDegrees == -52 && machine.pose().lamp == 0xFF6B1E17u; }));
    window->grabWindow();
    EXPECT_EQ(machine.bodyPaintCount(), body) << "busy and sending repaint only the moving parts";
    EXPECT_EQ(machine.childItems(), layers) << "and keep the same layers";

    machine.setDark(true);
    window->grabWindow();
    EXPECT_GT(machine.bodyPaintCount(), 0);
}

TEST(TicketMachineItem, TheFutureMatrixAndSquareFollowTheState)
{
    auto window = test::showSoftwareWindow({400, 300});
    TicketMachineItem machine(window->contentItem());
    machine.setEra(TicketEra::future);
    machine.setDark(true);
    window->grabWindow();
    const int body = machine.bodyPaintCount();
    EXPECT_EQ(machine.pose().matrixOpacity, 0.55);
    EXPECT_EQ(machine.pose().lamp, 0xFFFFB020u);
    machine.setBusy(true);
    const QRgb accent = TicketSkin::of(TicketEra::future, true).accent;
    EXPECT_TRUE(settle([&] { return machine.pose().matrixOpacity == 1 && machine.pose().lamp == accent; }));
    window->grabWindow();
    EXPECT_EQ(machine.bodyPaintCount(), body);

    // The picture the item shows is the painter's at rest.
    const QImage shown = window->grabWindow().copy(0, 0, 342, 232);
    const QImage painted = paintImage(QSizeF(machineWidth, machineHeight), 1, [&](QPainter &p) {
        p.fillRect(QRectF(0, 0, machineWidth, machineHeight), Qt::white);
        paintTicketMachine(p, machine.skin(), true, false, machineRestPose(machine.skin(), true));
    });
    EXPECT_LT(compare(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), painted, 24).fraction, 0.01);
}

TEST(TicketMachineItem, TheMedievalBoxHasNoMovingParts)
{
    auto window = test::showSoftwareWindow({400, 300});
    TicketMachineItem machine(window->contentItem());
    machine.setEra(TicketEra::medieval);
    window->grabWindow();
    const int body = machine.bodyPaintCount();
    machine.setBusy(true);
    machine.setSending(true);
    window->grabWindow();
    EXPECT_EQ(machine.bodyPaintCount(), body);
    EXPECT_EQ(machine.statusText(), QString());
    EXPECT_EQ(machine.childItems().size(), 1);
}

} // namespace
} // namespace orvane::tickets
