// The window's size and place across restarts: where a kept placement goes on
// the screens there are now, the file, and a real window that is restored,
// moved, maximized and kept.
#include "app/window_placement.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using appframe::fitToScreens;
using appframe::WindowPlacement;

// Calls fitToScreens with plain rectangles, so no real screen or window takes part. The cases
// share one minimum size, and the screen list's first entry is the primary one.
TEST(WindowPlacementTest, AKeptWindowLandsWhollyOnAScreenThereIsNow)
{
    const QRect wide(0, 0, 1920, 1040);     // the primary screen, less its panel
    const QRect right(1920, 0, 1280, 1024); // a second screen to its right
    const QSize minimum(420, 560);
    // The screen with the largest overlap wins. A window at x 1800 to 2899, y 600 to 1359 shares
    // 120x440 pixels with wide but 980x424 with right, so it moves to x 1920 and up to y 1024 -
    // 760 = 264. Without overlap it is centred on the first screen: (1920 - 1100) / 2 = 410 and
    // (1040 - 760) / 2 = 140. A size too big for the screen is cut to it, even below the minimum,
    // and an empty screen list leaves the rectangle as it was.
    struct Case {
        const char *name;
        QRect kept;
        QList<QRect> screens;
        QRect placed;
    } cases[] = {
        {"on the primary screen", QRect(100, 80, 1100, 760), {wide, right}, QRect(100, 80, 1100, 760)},
        {"on the second screen", QRect(2000, 100, 1100, 760), {wide, right}, QRect(2000, 100, 1100, 760)},
        {"half off the right edge", QRect(1500, 100, 1100, 760), {wide}, QRect(820, 100, 1100, 760)},
        {"mostly on the second screen, its bottom off it",
         QRect(1800, 600, 1100, 760),
         {wide, right},
         QRect(1920, 264, 1100, 760)},
        {"its screen is gone", QRect(2000, 100, 1100, 760), {wide}, QRect(410, 140, 1100, 760)},
        {"above every screen", QRect(100, -900, 1100, 760), {wide, right}, QRect(410, 140, 1100, 760)},
        {"larger than the smaller screen it is left on",
         QRect(1930, 10, 1600, 1100),
         {wide, right},
         QRect(1920, 0, 1280, 1024)},
        {"on a screen smaller than the minimum",
         QRect(0, 0, 1100, 760),
         {QRect(0, 0, 400, 500)},
         QRect(0, 0, 400, 500)},
        {"no screens known", QRect(5000, 5000, 1100, 760), {}, QRect(5000, 5000, 1100, 760)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fitToScreens(c.kept, c.screens, minimum), c.placed);
    }
}

TEST(WindowPlacementTest, TheFileKeepsAPlacementAndRefusesWhatItDidNotWrite)
{
    TempHome home;
    const QString path = home.path() + QStringLiteral("/window_placement.json");
    // Nothing has been written yet, so a missing file reads as no placement.
    EXPECT_FALSE(appframe::readWindowPlacement(path));
    // A negative x is a valid place and must survive the round trip; only the size has limits
    // here.
    const WindowPlacement kept{QRect(-40, 30, 1200, 800), true};
    ASSERT_TRUE(appframe::writeWindowPlacement(path, kept));
    EXPECT_EQ(appframe::readWindowPlacement(path), kept);
    EXPECT_EQ(fileMode(path), 0600);
    // The texts fail for different reasons: no JSON, an array instead of an object, a zero width,
    // no maximized field, a height beyond the limit, and a number given as text. One bad field
    // rejects the whole placement.
    for (const char *text :
         {"", "[]", R"({"x":1,"y":2,"width":0,"height":10,"maximized":false})",
          R"({"x":1,"y":2,"width":10,"height":10})", R"({"x":1,"y":2,"width":10,"height":9999999,"maximized":false})",
          R"({"x":"1","y":2,"width":10,"height":10,"maximized":false})"}) {
        SCOPED_TRACE(text);
        writeFile(path, QByteArray(text));
        EXPECT_FALSE(appframe::readWindowPlacement(path));
    }
}

class WindowPlacementKeeperTest : public TempHomeTest {
protected:
    QString path() const { return home.path() + QStringLiteral("/window_placement.json"); }
    // Test rectangles are built from this area, so they fit whatever screen the test platform
    // offers.
    QRect screen() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    ManualClock clock;
};

TEST_F(WindowPlacementKeeperTest, AWindowComesBackWhereItWasLeftAndKeepsItsNormalSizeWhenMaximized)
{
    const QRect left = QRect(screen().topLeft() + QPoint(20, 30), QSize(440, 570));
    // If the rectangle did not fit, the keeper would move it on restore and the exact comparison
    // below would fail for the wrong reason.
    ASSERT_TRUE(screen().contains(left));
    ASSERT_TRUE(appframe::writeWindowPlacement(path(), {left, false}));
    {
        QWindow window;
        window.setMinimumSize(QSize(420, 560));
        // Declared after the window, so the keeper is destroyed first and its window pointer stays
        // valid for its whole life.
        WindowPlacementKeeper keeper(&window, path());
        keeper.restoreAndShow();
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.geometry(), left);

        // Moved and resized: kept once it has settled.
        const QRect moved = left.translated(10, 5).adjusted(0, 0, 8, 6);
        window.setGeometry(moved);
        // The event loop runs first so that the window's change is delivered; only then does the
        // manual clock step over the settle delay.
        runFor(5);
        clock.advance(WindowPlacementKeeper::settleMs);
        EXPECT_EQ(appframe::readWindowPlacement(path()), (WindowPlacement{moved, false}));

        // Maximized: the normal size stays what is kept.
        window.showMaximized();
        runFor(5);
        clock.advance(WindowPlacementKeeper::settleMs);
        keeper.save();
        // The geometry is still the moved rectangle, not the maximized one, so leaving the
        // maximized state later has a normal size to go back to.
        EXPECT_EQ(appframe::readWindowPlacement(path()), (WindowPlacement{moved, true}));
    }
    QWindow again;
    WindowPlacementKeeper keeper(&again, path());
    keeper.restoreAndShow();
    EXPECT_TRUE(again.windowStates().testFlag(Qt::WindowMaximized));
}

TEST_F(WindowPlacementKeeperTest, AWindowLeftOnAScreenThatIsGoneOpensOnThePrimaryOne)
{
    // The stored rectangle starts 2000 pixels beyond the primary screen's last column, so it
    // shares no pixel with that screen.
    ASSERT_TRUE(
        appframe::writeWindowPlacement(path(), {QRect(screen().right() + 2000, screen().top(), 440, 570), false}));
    QWindow window;
    WindowPlacementKeeper keeper(&window, path());
    keeper.restoreAndShow();
    EXPECT_TRUE(screen().contains(window.geometry())) << window.geometry().x() << "," << window.geometry().y();
    // Only the place is corrected; the size fits and stays as it was stored.
    EXPECT_EQ(window.geometry().size(), QSize(440, 570));
}

TEST_F(WindowPlacementKeeperTest, WithoutAKeptPlacementTheWindowOpensAsDesignedAndIsKeptAtTheEnd)
{
    QWindow window;
    window.resize(500, 600);
    WindowPlacementKeeper keeper(&window, path());
    keeper.restoreAndShow();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(500, 600));
    // A change that has not settled yet is still taken at the end.
    window.resize(510, 610);
    runFor(5);
    // The manual clock has not moved since the resize, so the settle delay cannot have written
    // this size; save() has to do it.
    keeper.save();
    const auto kept = appframe::readWindowPlacement(path());
    ASSERT_TRUE(kept);
    // Only the size is compared, because the window system chose the position.
    EXPECT_EQ(kept->geometry.size(), QSize(510, 610));
    EXPECT_FALSE(kept->maximized);
}

} // namespace
} // namespace orvane::test
