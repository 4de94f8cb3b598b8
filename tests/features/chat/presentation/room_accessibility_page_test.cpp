// The room list as assistive technology reads it: the rows on screen, each
// once, in the order the reader sees them, also after the list reused rows.

#include "hall_page_fixture.h"

#include <QAccessible>
#include <QQuickWindow>
#include <climits>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Opens a chat room with far more messages than fit on screen and compares what the list exposes
// through QAccessible with what is drawn. The test seeds the fake conversation, loads the page,
// then checks the accessible children once at rest and again after scrolling. Both checks take a
// fresh snapshot of the children in index order, so nothing read before a scroll is relied on
// afterwards. Seeding has to come before the page loads, since the expected first page depends on
// it.
class RoomAccessibilityPageTest : public HallPageTest {
protected:
    void seed(int count)
    {
        for (int i = 0; i < count; ++i) {
            FakeChatDraft d;
            // Each message gets its own text, 消息 000, 消息 001 and so on, because the duplicate
            // check tells rows apart by their accessible name alone.
            d.body =
                boost::json::object{{"text", QStringLiteral("消息 %1").arg(i, 3, 10, QLatin1Char('0')).toStdString()}};
            chat().append(*chat().conversation(hall), member->id, d, false);
        }
    }
    QQuickItem *list() const { return page.find(QStringLiteral("chatRoomList")); }
    void frames(int ms = 150)
    {
        // The condition never holds, so the wait runs for its full time while the window keeps
        // working.
        page.waitUntil([] { return false; }, ms);
    }
    void scrollBy(double pixels, int steps)
    {
        for (int step = 0; step < steps; ++step) {
            list()->setProperty("contentY", list()->property("contentY").toDouble() + pixels);
            // Pausing after each step lets the list release and refill rows on the way, instead of
            // seeing one big jump.
            frames();
        }
    }

    struct Seen {
        QString name;
        QRect rect;
        bool invisible = false;
    };
    std::vector<Seen> readRows() const
    {
        std::vector<Seen> out;
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list());
        if (!view)
            return out;
        for (int i = 0; i < view->childCount(); ++i) {
            QAccessibleInterface *c = view->child(i);
            if (!c)
                continue;
            // Parent and child must agree both ways, or a reader stepping from a row to its
            // sibling would lose its place.
            EXPECT_EQ(view->indexOfChild(c), i);
            EXPECT_EQ(c->parent(), view);
            out.push_back({c->text(QAccessible::Name), c->rect(), bool(c->state().invisible)});
        }
        return out;
    }
    // Every row the tree lists is on screen, once, top to bottom.
    void expectRowsOnScreen(const char *when)
    {
        QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list());
        ASSERT_TRUE(view);
        EXPECT_EQ(view->role(), QAccessible::List);
        EXPECT_EQ(view->text(QAccessible::Name), QStringLiteral("消息列表"));
        const QRect shown = view->rect();
        const std::vector<Seen> rows = readRows();
        QStringList report;
        for (const Seen &s : rows)
            report << QStringLiteral("%1 y=%2 h=%3").arg(s.name).arg(s.rect.y()).arg(s.rect.height());
        const std::string all = std::string(when) + ":\n" + report.join(QLatin1Char('\n')).toStdString();
        QStringList names;
        // The lowest int lets the first row pass even when its top has a negative y.
        int lastY = INT_MIN;
        for (const Seen &s : rows) {
            EXPECT_FALSE(s.invisible) << all;
            // Intersecting is enough, as rows at the edges may be partly cut off.
            EXPECT_TRUE(shown.intersects(s.rect)) << "off screen: " << s.name.toStdString() << "\n" << all;
            EXPECT_FALSE(names.contains(s.name)) << "twice: " << s.name.toStdString() << "\n" << all;
            EXPECT_GE(s.rect.y(), lastY) << "out of order: " << s.name.toStdString() << "\n" << all;
            names << s.name;
            lastY = s.rect.y();
        }
        // Without a minimum, an empty tree would pass the loop unchecked.
        EXPECT_GE(rows.size(), 5u) << all;
    }
};

TEST_F(RoomAccessibilityPageTest, TheListSpeaksForTheRowsOnScreenOnceAndInOrder)
{
    seed(120);
    chat().hallOf(spaceId).lastReadSeq.insert(me->id, chat().hallOf(spaceId).lastSeq);
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatPage"),
                                 {{QStringLiteral("conversationId"), hall}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // The count holds one entry besides the messages, so 41 means a first page of 40 out of the
    // 120 seeded.
    ASSERT_TRUE(page.waitUntil([&] { return list() && list()->property("count").toInt() - 1 == 40; }));
    frames(1500);
    expectRowsOnScreen("opened");
    // Up and down again, so that rows are reused for other messages.
    scrollBy(-150, 8);
    scrollBy(150, 4);
    frames(400);
    expectRowsOnScreen("after rows were reused");
    const std::vector<Seen> rows = readRows();
    ASSERT_FALSE(rows.empty());
    // A row is found where it is drawn.
    QAccessibleInterface *view = QAccessible::queryAccessibleInterface(list());
    QAccessibleInterface *hit = view->childAt(rows.front().rect.center().x(), rows.front().rect.center().y());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->text(QAccessible::Name), rows.front().name);
}

} // namespace
} // namespace orvane::test
