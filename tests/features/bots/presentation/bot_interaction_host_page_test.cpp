// The app-wide interaction host as the person meets it in a window: the
// development service asks, the sheet opens by itself over the page, a drag of
// the approve knob to the end of its track answers once with a key, and the
// emptied sheet closes.
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "core/realtime/realtime_providers.h"
#include "features/bots/api/bots_registration.h"
#include "features/bots/application/bot_interaction_host.h"
#include "support/fake_service/fake_bots.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <QTest>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class BotInteractionHostPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        bots::GlobalBotInteractionHostController::promptedIds().clear();
        bots::registerBotProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        space = page.firstSpaceId(*me);
        ASSERT_FALSE(space.isEmpty());
        const auto realtime = page.container().read(realtimeServiceProvider);
        ASSERT_TRUE(realtime);
        ASSERT_TRUE(page.waitUntil([&] { return realtime->status().phase == RealtimePhase::connected; }));
        ASSERT_TRUE(page.load("Orvane.Bots", "GlobalBotInteractionHost")) << page.loadErrors().toStdString();
    }

    // Presses the knob in the middle of its slot and drags it `dx` pixels in steps, then lets go.
    void drag(QQuickItem *slot, int dx)
    {
        const QPoint start = slot->mapToScene(QPointF(slot->width() / 2, slot->height() / 2)).toPoint();
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, start);
        for (int step = 1; step <= 12; ++step)
            QTest::mouseMove(&page.window(), start + QPoint(dx * step / 12, 0), 16);
        QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, start + QPoint(dx, 0), 16);
    }

    PageHarness page{QSize(480, 820)};
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
    FakeAccount *me = nullptr;
    QString space;
};

TEST_F(BotInteractionHostPageTest, TheSheetOpensByItselfAndADragToTheEndAnswersOnce)
{
    FakeBots &bots = fakeBots(page.service());
    bots.addInteraction(QStringLiteral("APPROVAL"), me->id, space, QStringLiteral("c1"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("wave-slider-approve-slot")));
    page.grab();
    QQuickItem *slider = page.findOnScreen(QStringLiteral("bot-interaction-wave-slider"));
    QQuickItem *slot = page.findOnScreen(QStringLiteral("wave-slider-approve-slot"));
    ASSERT_TRUE(slider && slot);
    const int travel = int(slider->width()) - 62;
    ASSERT_GT(travel, 100);

    // Most of the way and back: nothing is sent.
    drag(slot, -travel * 80 / 100);
    ASSERT_TRUE(page.waitUntil([&] {
        page.grab();
        return slot->x() >= slider->width() - 62 - 0.5;
    })) << "the knob springs back to its end";
    EXPECT_TRUE(bots.answers().isEmpty());

    // To the end of the track: one answer with its key, and the sheet closes.
    drag(slot, -travel);
    ASSERT_TRUE(page.waitUntil([&] { return bots.answers().size() == 1; }));
    EXPECT_FALSE(bots.answers().first().key.isEmpty());
    EXPECT_EQ(boost::json::serialize(bots.answers().first().body), R"({"response":{"decision":"allow_once"}})");
    EXPECT_TRUE(page.waitUntil([&] {
        page.grab();
        return !page.findOnScreen(QStringLiteral("wave-slider-approve-slot"));
    }));
    QTest::qWait(300);
    EXPECT_EQ(bots.answers().size(), 1);
}

} // namespace
} // namespace orvane::test
