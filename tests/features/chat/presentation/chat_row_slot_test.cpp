/*
 * Loads a small QML host from a string and drives its ChatRowSlot through the root's properties:
 * "on" feeds the slot's active flag and "kind" selects its component. After each change the tests
 * read the slot's item, the slot's size and the size of a holder that wraps its children. Dropped
 * views are deleted later, so a test must call runDeferredDeletes() before it can expect them to
 * be gone.
 */
#include "features/chat/presentation/room/rows/chat_row_slot.h"

#include <QCoreApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <gtest/gtest.h>
#include <memory>

namespace orvane::chat {
namespace {

// A slot in a holder sized by its children, in a file whose ids are bound:
// `kind` picks the slot's component (0 small, 1 large, else none).
constexpr auto kHost = R"(
pragma ComponentBehavior: Bound
import QtQuick
import Orvane.Chat
Item {
    id: root
    property bool on: true
    property int kind: 0
    property string label: "甲"
    property real smallWidth: 30
    Item {
        objectName: "holder"
        width: childrenRect.width
        height: childrenRect.height
        ChatRowSlot {
            objectName: "slot"
            active: root.on
            sourceComponent: root.kind === 0 ? small : (root.kind === 1 ? large : null)
            Component {
                id: small
                Rectangle {
                    objectName: "small"
                    property string text: root.label
                    width: root.smallWidth
                    height: 12
                }
            }
            Component {
                id: large
                Rectangle { objectName: "large"; width: 50; height: 22 }
            }
        }
    }
}
)";

class ChatRowSlotTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The host's import of Orvane.Chat is looked up under this path, so it must be added
        // before the component is given its text.
        engine.addImportPath(QStringLiteral("qrc:/"));
        QQmlComponent component(&engine);
        // The QML text comes from kHost; the URL only names it, for error messages and for
        // resolving relative paths.
        component.setData(kHost, QUrl(QStringLiteral("qrc:/chat-row-slot-test/Host.qml")));
        // The cast gives null both when creation fails and when the root is not an Item, and the
        // assertion below then prints the component's errors.
        root.reset(qobject_cast<QQuickItem *>(component.create()));
        ASSERT_TRUE(root) << component.errorString().toStdString();
        slot = root->findChild<ChatRowSlot *>(QStringLiteral("slot"));
        holder = root->findChild<QQuickItem *>(QStringLiteral("holder"));
        ASSERT_TRUE(slot && holder);
    }
    // No event loop runs in these tests, so objects passed to deleteLater() would stay alive. The
    // null receiver makes this handle the pending deletions of all objects in this thread.
    static void runDeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    QSizeF slotSize() const { return {slot->width(), slot->height()}; }
    QSizeF holderSize() const { return {holder->width(), holder->height()}; }

    // Declared before root so that it is destroyed after it: the QML objects must not outlive
    // their engine.
    QQmlEngine engine;
    std::unique_ptr<QQuickItem> root;
    // Both pointers refer to objects inside root's tree and are valid only as long as root is.
    ChatRowSlot *slot = nullptr;
    QQuickItem *holder = nullptr;
};

TEST_F(ChatRowSlotTest, MakesItsViewInTheBoundContextAndIsAsLargeAsTheView)
{
    QQuickItem *view = slot->item();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->objectName(), QStringLiteral("small"));
    EXPECT_EQ(view->parentItem(), slot);
    EXPECT_EQ(view->property("text").toString(), QStringLiteral("甲")) << "the file's ids reach the view";
    // The new label must arrive through the binding in the existing view, which shows that the
    // view is still connected to the file's root and did not just copy a value when it was made.
    root->setProperty("label", QStringLiteral("乙"));
    EXPECT_EQ(view->property("text").toString(), QStringLiteral("乙"));
    EXPECT_EQ(slotSize(), QSizeF(30, 12));
    EXPECT_EQ(holderSize(), QSizeF(30, 12));

    // The view's own size changes carry over.
    root->setProperty("smallWidth", 44);
    EXPECT_EQ(slotSize(), QSizeF(44, 12));
    EXPECT_EQ(holderSize(), QSizeF(44, 12));
}

TEST_F(ChatRowSlotTest, TakesNoRoomWithoutAViewAndDropsTheOldViewOnEachChange)
{
    // A QPointer turns null when its object is destroyed, which lets the test tell a view that is
    // merely detached from one that is deleted.
    QPointer<QQuickItem> small = slot->item();
    ASSERT_TRUE(small);

    // The same component again keeps the view.
    root->setProperty("kind", 0);
    EXPECT_EQ(slot->item(), small.data());

    // Another component replaces it.
    root->setProperty("kind", 1);
    ASSERT_TRUE(slot->item());
    EXPECT_EQ(slot->item()->objectName(), QStringLiteral("large"));
    EXPECT_EQ(slotSize(), QSizeF(50, 22));
    ASSERT_TRUE(small) << "deleted later, not while it may still be running";
    EXPECT_FALSE(small->isVisible());
    EXPECT_EQ(small->parentItem(), nullptr);
    runDeferredDeletes();
    EXPECT_FALSE(small);

    // One state to put the host in, with the view and size expected there.
    struct Step {
        const char *name;
        bool on;
        int kind;
        const char *view; // nullptr: none
        QSizeF size;
    };
    // The steps build on one another, starting from the large view left by the code above, so
    // reordering them changes which transitions are tested.
    const Step steps[] = {
        {"inactive", false, 1, nullptr, {0, 0}},        {"active again", true, 1, "large", {50, 22}},
        {"no component", true, 2, nullptr, {0, 0}},     {"inactive with a component", false, 0, nullptr, {0, 0}},
        {"active with it", true, 0, "small", {30, 12}},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        QPointer<QQuickItem> before = slot->item();
        // "on" is set before "kind", so in the step that goes from no component to inactive with
        // one, the slot is already off when the small component arrives.
        root->setProperty("on", step.on);
        root->setProperty("kind", step.kind);
        if (step.view) {
            ASSERT_TRUE(slot->item());
            EXPECT_EQ(slot->item()->objectName(), QLatin1String(step.view));
        } else {
            EXPECT_EQ(slot->item(), nullptr);
        }
        EXPECT_EQ(slotSize(), step.size);
        EXPECT_EQ(holderSize(), step.size) << "a parent sized by its children leaves no room for an empty slot";
        runDeferredDeletes();
        // The pointer is null if the old view was deleted or there was none. If it still points to
        // something other than the current item, a replaced view has survived its deferred
        // deletion.
        if (before && before != slot->item())
            ADD_FAILURE() << "the view it dropped is still there";
    }
}

} // namespace
} // namespace orvane::chat
