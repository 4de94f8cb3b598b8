// A list that reuses its rows lets go of the rows a jump left in its pool once
// it rests, keeps them while a drag holds it, and goes on reusing rows after.
#include "support/manual_clock.h"

#include <QCoreApplication>
#include <QEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

const char *kList = R"(
import QtQuick
import Orvane.Widgets

Window {
    width: 200
    height: 200
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        cacheBuffer: 0
        // No current row: the list would keep it built wherever it is.
        currentIndex: -1
        reuseItems: true
        model: 300
        property int made: 0
        property int gone: 0
        delegate: Rectangle {
            width: 200
            height: 40
            Component.onCompleted: list.made++
            Component.onDestruction: list.gone++
        }
        RowPoolDrain {
            view: list
            delay: 1000
        }
    }
}
)";

class RowPoolDrainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        component.setData(kList, QUrl(QStringLiteral("row-pool-drain-test.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        ASSERT_TRUE(window) << component.errorString().toStdString();
        list = window->property("list").value<QQuickItem *>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Rows that exist: those the list shows and those its pool keeps.
    int rowsAlive() const { return list->property("made").toInt() - list->property("gone").toInt(); }
    int rowsShown() const
    {
        int shown = 0;
        for (int i = 0; i < 300; ++i) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            shown += row != nullptr;
        }
        return shown;
    }
    void jumpTo(int index)
    {
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 1 /* Beginning */));
    }
    // Runs the deletions the drain scheduled.
    static void settle()
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    test::ManualClock clock;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QQuickItem *list = nullptr;
};

TEST_F(RowPoolDrainTest, TheRowsAJumpLeftGoOnceTheListRestsAndRowsAreReusedAfter)
{
    const int shown = rowsShown();
    ASSERT_EQ(rowsAlive(), shown);

    jumpTo(200);
    // The rows at the top were pooled, not destroyed.
    ASSERT_GT(rowsAlive(), shown);
    clock.advance(999);
    settle();
    EXPECT_GT(rowsAlive(), shown);
    clock.advance(1);
    settle();
    EXPECT_EQ(rowsAlive(), rowsShown());
    EXPECT_TRUE(list->property("reuseItems").toBool());

    // A scroll row by row reuses the rows it leaves: it builds about one more.
    const int madeBefore = list->property("made").toInt();
    for (int step = 0; step < 20; ++step)
        list->setProperty("contentY", list->property("contentY").toReal() + 40);
    EXPECT_LE(list->property("made").toInt() - madeBefore, 2);
}

TEST_F(RowPoolDrainTest, APoolIsKeptWhileADragHoldsTheList)
{
    jumpTo(200);
    const int pooled = rowsAlive();
    ASSERT_GT(pooled, rowsShown());

    // Pressed, dragged up and held.
    QPoint at(100, 150);
    QTest::mousePress(window.get(), Qt::LeftButton, {}, at);
    for (int step = 0; step < 6; ++step) {
        at.ry() -= 10;
        QTest::mouseMove(window.get(), at, 20);
    }
    ASSERT_TRUE(list->property("moving").toBool());
    const int heldAlive = rowsAlive();
    clock.advance(5000);
    settle();
    EXPECT_EQ(rowsAlive(), heldAlive);

    QTest::mouseRelease(window.get(), Qt::LeftButton, {}, at, 20);
    QTRY_VERIFY(!list->property("moving").toBool());
    clock.advance(1000);
    settle();
    EXPECT_EQ(rowsAlive(), rowsShown());
}

} // namespace
} // namespace orvane
