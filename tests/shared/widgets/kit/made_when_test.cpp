// A row's rare part: made only while its condition holds, in the bound file's
// context, laid out where the slot stands as a Repeater's item would be, and
// taking no room while it is not there.
#include "shared/widgets/page_host/made_when.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane {
namespace {

// The made and gone counters are raised by the part's own handlers, so a test can count creations
// and deletions without holding the part. Heights are chosen to be told apart: 10 above, 18 for
// the part, 10 below.
const char *kRow = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Widgets

Item {
    id: row
    property bool shown: false
    property real partHeight: 18
    property string note: "the row's own"
    property int made: 0
    property int gone: 0

    Column {
        id: column
        objectName: "column"
        Rectangle { objectName: "above"; width: 40; height: 10 }
        MadeWhen {
            objectName: "slot"
            when: row.shown
            Rectangle {
                objectName: "part"
                width: column.width
                height: row.partHeight
                property string seen: row.note
                Component.onCompleted: row.made++
                Component.onDestruction: row.gone++
            }
        }
        Rectangle { objectName: "below"; width: 40; height: 10 }
    }
    // A label slot sized by what it holds, as the rows' name and edited slots are.
    Item {
        objectName: "label"
        y: 100
        width: childrenRect.width
        height: childrenRect.height
        MadeWhen {
            when: row.shown
            Rectangle { x: 4; width: 30; height: 12 }
        }
    }
}
)";

class MadeWhenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The text comes from kRow; the URL only names it in error messages and is never loaded.
        component.setData(kRow, QUrl(QStringLiteral("made-when-test.qml")));
        ASSERT_TRUE(component.isReady()) << component.errorString().toStdString();
        // create() hands over an object without a parent, so the unique_ptr owns the root. A
        // failed creation or a root that is no QQuickItem gives null, which the next line catches.
        row.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(row);
        // These four pointers are borrowed from the row's tree and dangle once row is reset.
        slot = row->findChild<MadeWhen *>(QStringLiteral("slot"));
        column = row->findChild<QQuickItem *>(QStringLiteral("column"));
        below = row->findChild<QQuickItem *>(QStringLiteral("below"));
        label = row->findChild<QQuickItem *>(QStringLiteral("label"));
        ASSERT_TRUE(slot && column && below && label);
    }

    void show(bool shown)
    {
        // Writing the property re-evaluates the slot's `when` binding at once, so the part is made
        // or dropped before the layout is forced.
        row->setProperty("shown", shown);
        layOut();
    }
    // Without a window the column lays out only when asked.
    void layOut() { QMetaObject::invokeMethod(column, "forceLayout"); }
    // A misspelt name reads as 0, since an invalid QVariant converts to 0.
    int count(const char *name) const { return row->property(name).toInt(); }
    // No event loop runs in these tests, so deferred deletions wait until they are asked for by
    // event type.
    static void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declared before row so that it is destroyed after it: members go in reverse order, and the
    // QML objects need their engine to the end.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> row;
    MadeWhen *slot = nullptr;
    QQuickItem *column = nullptr;
    QQuickItem *below = nullptr;
    QQuickItem *label = nullptr;
};

TEST_F(MadeWhenTest, MakesThePartOnlyWhileItsConditionHoldsWhereTheSlotStands)
{
    EXPECT_EQ(slot->item(), nullptr);
    EXPECT_EQ(count("made"), 0);
    EXPECT_EQ(label->size(), QSizeF(0, 0));

    show(true);
    QQuickItem *part = slot->item();
    ASSERT_TRUE(part);
    EXPECT_EQ(count("made"), 1);
    EXPECT_EQ(part->property("seen").toString(), "the row's own") << "made in the bound file's context";
    EXPECT_EQ(part->parentItem(), column) << "a sibling of the slot, as a Repeater's item";
    EXPECT_FALSE(slot->isVisible()) << "the slot itself is left out of the scene's walks";
    EXPECT_TRUE(part->isVisible());
    const QList<QQuickItem *> order = column->childItems();
    // The children run above, part, slot, below, so the part at index 1 comes just before the slot
    // at index 2.
    EXPECT_EQ(order.indexOf(part) + 1, order.indexOf(slot)) << "at the slot's place among its siblings";
    // The column is as wide as its widest fixed rectangle, 40, and the part's width is bound to
    // that.
    EXPECT_EQ(part->width(), 40) << "its bindings read the slot's parent";
    EXPECT_EQ(below->y(), 10 + 18) << "the column lays it out";
    row->setProperty("partHeight", 24);
    layOut();
    EXPECT_EQ(below->y(), 10 + 24);
    // The label's part starts at x 4 and is 30 wide, so the width is 4 + 30 = 34.
    EXPECT_EQ(label->size(), QSizeF(34, 12)) << "the parent's childrenRect counts the part at its own x";
}

TEST_F(MadeWhenTest, APartDroppedTakesNoRoomAndAPartMadeAgainIsNew)
{
    show(true);
    QPointer<QQuickItem> first = slot->item();
    ASSERT_TRUE(first);

    // What the part was made with goes with it: a list's rows make and drop
    // parts all the time, and the slot stays with the row.
    QPointer<QQmlContext> context = qmlContext(first.data());
    // The context is watched through a QPointer from here, before the drop, because it can't be
    // reached from the part once that is deleted.
    ASSERT_TRUE(context);

    show(false);
    EXPECT_EQ(slot->item(), nullptr);
    ASSERT_TRUE(first) << "deleted after the turn, as what dropped it may run inside it";
    EXPECT_EQ(first->parentItem(), nullptr);
    EXPECT_EQ(below->y(), 10) << "no room kept, as a Loader's last size would be";
    EXPECT_EQ(label->size(), QSizeF(0, 0));
    // Only now is the pending deletion delivered, which runs the part's onDestruction and raises
    // gone to 1.
    settle();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(count("gone"), 1);
    // The collection may itself post deferred deletions, hence the second settle before the
    // context is checked.
    engine.collectGarbage();
    settle();
    EXPECT_TRUE(context.isNull()) << "the part's context is kept by nothing";

    show(true);
    ASSERT_TRUE(slot->item());
    EXPECT_EQ(count("made"), 2);

    // The row goes with its part.
    QPointer<QQuickItem> second = slot->item();
    // No settle follows: deleting the row must delete the part in the same call.
    row.reset();
    EXPECT_TRUE(second.isNull());
}

} // namespace
} // namespace orvane
