// The room's jumps in a real ListView: a reversed list of rows of mixed
// heights where only the rows near the newest end have been measured. A jump
// far back has to land its row on the view's reading line, 40% of the view
// above its bottom, although the ListView places rows it has not built by an
// average size of its own.
#include "../application/room/room_row_support.h"
#include "features/chat/application/room/actions/jump_estimate.h"
#include "features/chat/application/room/actions/room_actions_controller.h"
#include "features/chat/application/room/room_row_model.h"
#include "features/chat/presentation/room/actions/room_list_viewport.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::chat;

constexpr int kMessages = 900;

constexpr auto kList = R"(
import QtQuick
import Orvane.Chat
ListView {
    id: list
    width: 420; height: 700
    required property ChatRoomRowModel rows
    required property ChatRoomActionsController actions
    verticalLayoutDirection: ListView.BottomToTop
    model: list.rows
    topMargin: 56
    bottomMargin: 72
    cacheBuffer: Math.min(list.height, 600)
    reuseItems: true
    spacing: 4
    delegate: ChatMessageRow { width: list.width; windowWidth: list.width; myUserId: "me" }
    RoomListViewport { view: list; rows: list.rows; actions: list.actions; freeSpace: list.bottomMargin }
}
)";

class RoomJumpListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.signIn());
        const QString file = QDir::home().filePath(QStringLiteral("jump-host.qml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("import QtQuick\nItem { objectName: \"host\"; width: 420; height: 700 }\n");
        out.close();
        ASSERT_TRUE(page.loadUrl(QUrl::fromLocalFile(file))) << page.loadErrors().toStdString();
        host = page.page();

        rows.setMyUserId(QStringLiteral("me"));
        rows.syncMessages(chat::test::hall(), messages(), false, kMessages);
        component = std::make_unique<QQmlComponent>(&page.engine());
        component->setData(kList, QUrl(QStringLiteral("qrc:/chat-jump-test/List.qml")));
        ASSERT_FALSE(component->isError()) << component->errorString().toStdString();
        QObject *object = component->createWithInitialProperties(
            {{QStringLiteral("rows"), QVariant::fromValue<QObject *>(&rows)},
             {QStringLiteral("actions"), QVariant::fromValue<QObject *>(&actions)}},
            qmlContext(host));
        list.reset(qobject_cast<QQuickItem *>(object));
        ASSERT_TRUE(list) << component->errorString().toStdString();
        list->setParentItem(host);
        viewport = list->findChild<RoomListViewport *>();
        ASSERT_TRUE(viewport);
        for (int i = 0; i < rows.count() - 1; ++i)
            rowSlots.append({rows.keyAt(i), rows.rowAt(i).messageId, false});
        actions.heights().setRows(rowSlots);
        // At the newest end, with the rows built there measured.
        page.waitUntil([] { return false; }, 300);
        list->setProperty("contentY", list->property("originY").toDouble() +
                                          list->property("contentHeight").toDouble() +
                                          list->property("bottomMargin").toDouble() - list->height());
        page.waitUntil([] { return false; }, 200);
        viewport->measureBuiltRows();
        ASSERT_NEAR(viewport->offset(), 0, 1);
    }
    void TearDown() override { list.reset(); }

    // Texts of five lengths, so rows differ in height from one to the next.
    static QList<ChatMessage> messages()
    {
        static const char *texts[] = {
            "早上好", "收到，我下午看一下", "好的，我下午把清单发到群里，大家看一下有没有遗漏的地方，周五之前定下来",
            "😂",
            "这版设计稿我看了，整体没问题，细节周三再对一下。另外图标的线宽和圆角再统一一下，列表页的空状态也补上，"
            "还有深色模式下的分隔线颜色偏亮，按钮按下的反馈也再柔和一点，表单的错误提示换成红色的小字"};
        QList<ChatMessage> out;
        const auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 30);
        for (int i = 0; i < kMessages; ++i) {
            boost::json::object body{{"text", texts[(i * 7) % 5]}};
            out.append(chat::test::message(QStringLiteral("m%1").arg(i), i + 1, i % 3 == 0 ? "me" : "lin",
                                           chat::test::at(start + std::chrono::minutes(i)), ChatMessageKind::text,
                                           body));
        }
        return out;
    }
    QQuickItem *itemAt(int index) const
    {
        QQuickItem *item = nullptr;
        QMetaObject::invokeMethod(list.get(), "itemAtIndex", Q_RETURN_ARG(QQuickItem *, item), Q_ARG(int, index));
        return item;
    }
    // How far the row's lower edge lies above the view's bottom, in px.
    double lowerEdgeAboveBottom(int index) const
    {
        QQuickItem *item = itemAt(index);
        if (!item)
            return -1e9;
        return list->property("contentY").toDouble() + list->height() - (item->y() + item->height());
    }
    bool wholeInView(int index) const
    {
        QQuickItem *item = itemAt(index);
        if (!item)
            return false;
        const double top = item->y() - list->property("contentY").toDouble();
        const double bottom = top + item->height();
        return top >= list->property("topMargin").toDouble() - 1 &&
               bottom <= list->height() - list->property("bottomMargin").toDouble() + 1;
    }

    PageHarness page;
    QQuickItem *host = nullptr;
    ChatRoomRowModel rows;
    ChatRoomActionsController actions{nullptr, nullptr, QStringLiteral("me")};
    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickItem> list;
    RoomListViewport *viewport = nullptr;
    QList<RowSlot> rowSlots;
};

// One jump to the estimate of a row far back builds that row on the reading
// line, and the offset read back is the one jumped to: the passes that follow
// only refine, they do not chase. The row stays there once the window has
// drawn the rows just built (their Columns place their children when the
// window polishes them, and a row that grew then would push the rows above).
TEST_F(RoomJumpListTest, AJumpFarBackBuildsItsRowOnTheReadingLine)
{
    const int target = 820;
    ASSERT_FALSE(itemAt(target));
    const double rowOffset = actions.heights().offsetOfRow(target, viewport->freeSpace(), viewport->maxExtent());
    const double offset = jumpTargetOffset(rowOffset, list->height(), viewport->maxExtent());
    viewport->jumpTo(offset);
    ASSERT_TRUE(itemAt(target)) << "the row on the reading line is built at once";
    EXPECT_NEAR(lowerEdgeAboveBottom(target), kJumpViewportShare * list->height(), 1.5);
    EXPECT_NEAR(viewport->offset(), offset, 1);
    page.grab();
    page.waitUntil([] { return false; }, 50);
    ASSERT_TRUE(itemAt(target));
    EXPECT_NEAR(lowerEdgeAboveBottom(target), kJumpViewportShare * list->height(), 1.5) << "after a frame";
    // Rows measured after the jump move the estimate of everything above
    // them, and the reading follows, so the same jump again keeps the view still.
    viewport->measureBuiltRows();
    const double contentY = list->property("contentY").toDouble();
    viewport->jumpTo(viewport->offset());
    EXPECT_NEAR(list->property("contentY").toDouble(), contentY, 1);
}

// The room's scroll to a row index, in the cases the room uses it: a row far
// back with its key (pins, replies, search hits) and without one (the first
// unread), a row already built near the newest end, and one far back again
// from far back.
TEST_F(RoomJumpListTest, TheRoomsScrollLandsEachRowInView)
{
    struct Case {
        const char *name;
        int index;
        bool withKey;
    };
    const Case cases[] = {
        {"far back, keyed", 760, true},
        {"farther back, without a key", 880, false},
        {"near the newest end, keyed", 6, true},
        {"far back again, from far back", 300, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<QString> key =
            c.withKey ? std::optional<QString>(rowSlots[c.index].key) : std::optional<QString>();
        runUntil(actions.scrollToRowIndex(c.index, key), 8000);
        page.waitUntil([] { return false; }, 50);
        ASSERT_TRUE(itemAt(c.index)) << "the row is built";
        EXPECT_TRUE(wholeInView(c.index));
        if (c.withKey) {
            EXPECT_NEAR(lowerEdgeAboveBottom(c.index), kJumpViewportShare * list->height(), 1.5);
        }
    }
}

// After a jump far back the way to the newest end lands there exactly, with
// the newest row above the bottom margin, although the rows on the way were
// only estimated.
TEST_F(RoomJumpListTest, TheWayBackFromFarBackEndsAtTheNewestRow)
{
    runUntil(actions.scrollToRowIndex(700, rowSlots[700].key), 8000);
    ASSERT_TRUE(wholeInView(700));
    runUntil(viewport->animateTo(0, kReturnToOriginMs), 8000);
    page.waitUntil([] { return false; }, 50);
    ASSERT_TRUE(itemAt(0));
    EXPECT_NEAR(viewport->offset(), 0, 1);
    EXPECT_NEAR(lowerEdgeAboveBottom(0), list->property("bottomMargin").toDouble(), 1);
}

} // namespace
} // namespace orvane::test
