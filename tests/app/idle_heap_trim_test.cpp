// The heap is trimmed when the window has been still, not while it draws.
#include "app/idle_heap_trim.h"

#include <QElapsedTimer>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using namespace std::chrono_literals;

TEST(IdleHeapTrim, TrimsOnceTheWindowHasBeenStillAndAgainOnlyAfterAFrame)
{
    QQuickWindow window;
    window.resize(120, 80);
    window.show();
    int frames = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { ++frames; });
    int trims = 0;
    IdleHeapTrim trim(&window, 200ms, [&] { ++trims; });

    // Drawing for longer than the delay: no trim while frames keep coming.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 700) {
        window.update();
        QTest::qWait(30);
    }
    EXPECT_GT(frames, 5) << "the window draws";
    EXPECT_EQ(trims, 0);

    // Still: one trim, and no more however long it stays still.
    QTest::qWait(400);
    EXPECT_EQ(trims, 1);
    QTest::qWait(500);
    EXPECT_EQ(trims, 1);

    // A frame arms it again.
    window.update();
    QTest::qWait(500);
    EXPECT_EQ(trims, 2);
}

} // namespace
} // namespace orvane
