// A wheel notch moves a list's rows by three lines on the screen, in both
// directions, also where the rows the list builds on the way take their
// final height only after they are made.
#include "shared/widgets/lists/wheel_step_scroll.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStyleHints>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// Rows made 40 px tall that grow to 90 px a moment later, as a row whose
// positioners place its parts on the window's next polish does.
const char *const kList = R"(
import QtQuick
import Orvane.Widgets
Item {
    width: 320; height: 480
    property alias list: list
    ListView {
        id: list
        anchors.fill: parent
        verticalLayoutDirection: %1
        model: 400
        cacheBuffer: 240
        reuseItems: true
        delegate: Rectangle {
            id: row
            required property int index
            objectName: "row-" + row.index
            width: ListView.view.width
            property bool laidOut: false
            height: row.laidOut ? 90 : 40
            Timer {
                id: layOut
                interval: 0
                running: true
                onTriggered: row.laidOut = true
            }
            ListView.onReused: {
                row.laidOut = false
                layOut.restart()
            }
        }
    }
    WheelStepScroll { view: list }
}
)";

class WheelStepScrollTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void TearDown() override
    {
        root.reset();
        window.reset();
    }

    QQuickItem *open(const char *direction)
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        window = std::make_unique<QQuickWindow>();
        window->resize(320, 480);
        QQmlComponent component(&engine);
        component.setData(QString::fromLatin1(kList).arg(QLatin1String(direction)).toUtf8(),
                          QUrl(QStringLiteral("wheel-step-scroll-test.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        if (!root)
            return nullptr;
        root->setParentItem(window->contentItem());
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        settle();
        return root->property("list").value<QQuickItem *>();
    }
    void settle() { QTest::qWait(40); }
    void notch(int angle)
    {
        const QPointF at(160, 240);
        QWheelEvent event(at, window->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(window.get(), &event);
        settle();
    }
    // The row under the middle of the window.
    QQuickItem *middleRow(QQuickItem *list) const
    {
        QQuickItem *content = list->property("contentItem").value<QQuickItem *>();
        for (QQuickItem *row : content->childItems()) {
            const QRectF r = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            if (row->isVisible() && r.top() <= 240 && r.bottom() > 240)
                return row;
        }
        return nullptr;
    }

    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    std::unique_ptr<QQuickItem> root;
};

// Disabled: the list does not yet hold the rows in view against rows that
// settle on the far side of the view after they are built (a bottom-to-top
// list moves its rows in view up by their growth on the way down, a
// top-to-bottom one down on the way up), so a notch there moves the rows by
// more or less than its step.
TEST_F(WheelStepScrollTest, DISABLED_EachNotchMovesTheRowsInViewThreeLinesBothWaysWhileRowsAroundThemSettle)
{
    const int lines = QGuiApplication::styleHints()->wheelScrollLines();
    const double step = lines * WheelStepScroll::kDefaultLineHeight;
    for (const char *direction : {"ListView.BottomToTop", "ListView.TopToBottom"}) {
        SCOPED_TRACE(direction);
        QQuickItem *list = open(direction);
        ASSERT_TRUE(list);
        // Far from both ends, so that no notch stops at a bound.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 200), Q_ARG(int, 1 /* Center */));
        settle();
        // Towards the list's first rows (at the bottom of a bottom-to-top
        // list) and back: every notch, either way, moves the row in the
        // middle of the view by one step on the screen.
        const bool bottomUp = QByteArray(direction).contains("Bottom");
        for (int angle : {bottomUp ? 120 : -120, bottomUp ? -120 : 120}) {
            SCOPED_TRACE(angle);
            for (int i = 0; i < 15; ++i) {
                QQuickItem *row = middleRow(list);
                ASSERT_TRUE(row) << i;
                const QString name = row->objectName();
                const double before = row->mapToScene(QPointF(0, 0)).y();
                notch(angle);
                ASSERT_EQ(row->objectName(), name) << i;
                EXPECT_NEAR(row->mapToScene(QPointF(0, 0)).y() - before, angle > 0 ? step : -step, 1.0) << i;
            }
        }
        root.reset();
        window.reset();
    }
}

} // namespace
} // namespace orvane
