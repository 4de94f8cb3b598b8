/*
 * Opens the date and time pickers in a real navigator scene and drives them with simulated clicks
 * and keys, then checks the answers a page would receive. The QML scene appends every picked or
 * dismissed answer to `answers` and counts closings; the tests read both back as properties of the
 * navigator. The helpers that open a picker, click or press a key end in settle(), which moves the
 * manual clock on and delivers events, so a route has come or gone before the next step looks for
 * items.
 */
#include "shared/widgets/kit/navigator_scene.h"
#include "shared/widgets/pickers/picker_requests.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/manual_clock.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane {
namespace {

// Both pickers as a page declares them; `answers` records each answer.
const char *kPickerScene = R"(
import QtQuick
import Orvane.Widgets

OrvaneNavigator {
    id: nav
    width: 400
    height: 800
    property var answers: []
    property int closings: 0
    function note(text: string) { nav.answers = nav.answers.concat([text]) }

    OrvaneDatePicker {
        objectName: "date"
        title: "截止日期"
        onPicked: (day) => nav.note(day.year + "-" + day.month + "-" + day.day)
        onDismissed: nav.note("dismissed")
        onClosed: nav.closings += 1
    }
    OrvaneTimePicker {
        objectName: "time"
        onPicked: (hour, minute) => nav.note(hour + ":" + minute)
        onDismissed: nav.note("dismissed")
        onClosed: nav.closings += 1
    }
    initialPage: Component {
        Item {
            Item {
                objectName: "anchor"
                width: 80
                height: 32
            }
        }
    }
}
)";

class PickerViewsTest : public ::testing::Test {
protected:
    // The graphics API must be chosen before the first window sets up its scene graph, so it is
    // set once for the suite. The software renderer needs no GPU.
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void SetUp() override
    {
        scene.open(kPickerScene, QStringLiteral("picker-views-test.qml"), Brightness::light);
        // A failed ASSERT inside open() only returns from open(), so SetUp has to check for it
        // before it uses the scene's navigator.
        if (HasFatalFailure())
            return;
        nav = scene.nav;
        settle();
    }
    void TearDown() override { scene.close(); }
    void settle()
    {
        // Time is moved first and events are processed after it, so that what the 900 ms set off
        // is also delivered.
        clock.advance(900);
        QCoreApplication::processEvents();
    }
    // Looked up in the bottom route, not the current one, so it is the page's own item whatever
    // lies on top.
    QQuickItem *anchor() const { return nav->routeAt(0)->findChild<QQuickItem *>(QStringLiteral("anchor")); }
    // A visible item of the top route by its objectName (a list's cells included).
    QQuickItem *find(const QString &name) const
    {
        // Walks the visual tree breadth first. findChild() follows QObject parents instead, and a
        // view's delegates need not be among those.
        QList<QQuickItem *> below{nav->currentRoute()};
        while (!below.isEmpty()) {
            QQuickItem *item = below.takeFirst();
            // A hidden item ends its whole branch, since its children cannot be visible either.
            // The null check covers a navigator without a current route.
            if (!item || !item->isVisible())
                continue;
            if (item->objectName() == name)
                return item;
            below << item->childItems();
        }
        return nullptr;
    }
    void click(const QString &name)
    {
        QQuickItem *item = find(name);
        // On failure this leaves only click(); the calling test goes on and its later checks run
        // without the click.
        ASSERT_TRUE(item) << name.toStdString();
        // The item's centre in scene coordinates, which are also the window coordinates that
        // mouseClick() expects.
        const QPointF c = item->mapToScene({item->width() / 2, item->height() / 2});
        QTest::mouseClick(scene.window.get(), Qt::LeftButton, {}, c.toPoint());
        settle();
    }
    void key(Qt::Key k)
    {
        QTest::keyClick(scene.window.get(), k);
        settle();
    }
    bool openDate(CalendarDay first, CalendarDay last, CalendarDay initial)
    {
        auto *r = nav->findChild<OrvaneDatePickerRequest *>(QStringLiteral("date"));
        // A missing picker counts as not opened, so the caller's ASSERT_TRUE reports it instead of
        // a null pointer being used.
        const bool opened = r && r->open(anchor(), first, last, initial);
        settle();
        return opened;
    }
    bool openTime(int hour, int minute)
    {
        auto *r = nav->findChild<OrvaneTimePickerRequest *>(QStringLiteral("time"));
        const bool opened = r && r->open(anchor(), hour, minute);
        settle();
        return opened;
    }
    QStringList answers() const { return nav->property("answers").toStringList(); }
    QString shownText(const QString &name) const
    {
        // A missing item yields an empty string, which fails the caller's comparison without a
        // crash.
        QQuickItem *item = find(name);
        return item ? item->property("text").toString() : QString();
    }

    // Declared before the scene, so it is built first and destroyed last: the scene never outlives
    // the clock.
    test::ManualClock clock;
    test::NavigatorScene scene;
    OrvaneNavigator *nav = nullptr;
};

// Each way out of the date picker answers once: the keys move the day and
// Enter picks it, a tapped day and "确定" pick that day, a day outside the
// range takes no tap, "取消" and Escape dismiss.
TEST_F(PickerViewsTest, DatePickerAnswersOncePerOpening)
{
    const CalendarDay first{2026, 3, 10}, last{2031, 1, 1}, initial{2026, 3, 18};

    ASSERT_TRUE(openDate(first, last, initial));
    EXPECT_EQ(shownText(QStringLiteral("date-picker-month")), QStringLiteral("2026年3月"));
    // The range begins in March 2026, the month shown, so there is no earlier month to go to.
    EXPECT_FALSE(find(QStringLiteral("date-picker-previous"))->isEnabled());
    // Right moves from 18 to 19 March, Down adds a week to reach the 26th, and Return answers
    // "2026-3-26".
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(nav->depth(), 1);

    ASSERT_TRUE(openDate(first, last, initial));
    // The 5th lies before the first day, 10 March, so the 18th stays chosen and the confirm below
    // answers with it.
    click(QStringLiteral("date-picker-day-5")); // before the first day: nothing
    click(QStringLiteral("date-picker-confirm"));

    ASSERT_TRUE(openDate(first, last, initial));
    click(QStringLiteral("date-picker-next"));
    EXPECT_EQ(shownText(QStringLiteral("date-picker-month")), QStringLiteral("2026年4月"));
    click(QStringLiteral("date-picker-day-2"));
    click(QStringLiteral("date-picker-confirm"));

    ASSERT_TRUE(openDate(first, last, initial));
    click(QStringLiteral("date-picker-cancel"));
    ASSERT_TRUE(openDate(first, last, initial));
    key(Qt::Key_Escape);

    EXPECT_EQ(answers(),
              (QStringList{QStringLiteral("2026-3-26"), QStringLiteral("2026-3-18"), QStringLiteral("2026-4-2"),
                           QStringLiteral("dismissed"), QStringLiteral("dismissed")}));
    // Five openings, five closings: picking and dismissing both close the picker exactly once.
    EXPECT_EQ(nav->property("closings").toInt(), 5);
    EXPECT_EQ(nav->depth(), 1);
}

// The time picker starts at the hour and minute given (brought into the
// day's range) and answers with what its wheels show.
TEST_F(PickerViewsTest, TimePickerStartsAtTheGivenTimeOnA24HourClock)
{
    ASSERT_TRUE(openTime(21, 45));
    QQuickItem *hours = find(QStringLiteral("time-picker-hour"));
    ASSERT_TRUE(hours);
    EXPECT_EQ(hours->property("count").toInt(), 24);
    // The wheel stands at the hour when it opens; it does not turn there.
    auto *current = hours->property("currentItem").value<QQuickItem *>();
    ASSERT_TRUE(current);
    EXPECT_EQ(current->property("modelData").toInt(), 21);
    // The middle of the current item, measured in the wheel's coordinates, must be within 2 units
    // of the wheel's own middle. This catches a wheel that has the right index but is scrolled
    // elsewhere.
    const qreal middle = current->mapToItem(hours, QPointF(0, current->height() / 2)).y();
    EXPECT_NEAR(middle, hours->height() / 2, 2.0);
    click(QStringLiteral("time-picker-confirm"));
    // Hour 25 is brought down to 23 and minute -3 up to 0. The answer reads "23:0" because note()
    // joins plain numbers without padding.
    ASSERT_TRUE(openTime(25, -3));
    key(Qt::Key_Return);
    ASSERT_TRUE(openTime(8, 5));
    click(QStringLiteral("time-picker-cancel"));
    ASSERT_TRUE(openTime(8, 5));
    key(Qt::Key_Escape);
    EXPECT_EQ(answers(), (QStringList{QStringLiteral("21:45"), QStringLiteral("23:0"), QStringLiteral("dismissed"),
                                      QStringLiteral("dismissed")}));
    EXPECT_EQ(nav->property("closings").toInt(), 4);
}

} // namespace
} // namespace orvane
