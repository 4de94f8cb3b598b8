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
    IdleHeapTrim trim(&window, 500ms, [&] { ++trims; });
    const auto waitForTrims = [&](int n) {
        QElapsedTimer clock;
        clock.start();
        while (trims < n && clock.elapsed() < 5000)
            QTest::qWait(20);
        return trims == n;
    };

    // Drawing for longer than the delay: no trim while frames keep coming.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 1200) {
        window.update();
        QTest::qWait(30);
    }
    EXPECT_GT(frames, 5) << "the window draws";
    EXPECT_EQ(trims, 0);

    // Still: one trim, and no more however long it stays still.
    EXPECT_TRUE(waitForTrims(1));
    QTest::qWait(1000);
    EXPECT_EQ(trims, 1);

    // A frame arms it again.
    window.update();
    EXPECT_TRUE(waitForTrims(2));
}

} // namespace
} // namespace orvane
