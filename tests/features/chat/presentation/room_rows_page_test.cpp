// The message row in a window: a file from someone else opens through the
// attachments' safe opener, a link only after the confirmation that shows
// it, and a row follows a leftward drag to quote it.
#include "core/json/json_document.h"
#include "features/attachments/api/attachment_models.h"
#include "features/chat/application/markdown/chat_link_controller.h"
#include "features/chat/application/room/room_row_model.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_route.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <memory>
#include <qcoro/qcorotimer.h>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// Fixture for single message rows outside a real conversation page. SetUp signs in, creates a
// space and loads a bare navigator, make() puts inline QML under the navigator's "host" item, and
// rowOf() feeds it one row's data from the shared model. Confirmations open as routes on that
// navigator, so tests follow them by its depth, while handle() stands in for the desktop and
// records what would have reached it.
class RoomRowsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("晨星"), *me, false).id;
        registerChatLinkProviders(page.container().registry());
        // The handler goes in before any QML loads, so no row can reach the media channel without
        // being recorded. It captures this, which is why TearDown has to take it out again.
        ChannelRegistry::instance().setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
        const QString file = QDir::home().filePath(QStringLiteral("rows-host.qml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The root has to be a navigator, because confirmations are pushed onto it as routes. The
        // page itself is an empty item that only serves as a parent for what make() builds.
        out.write("import QtQuick\nimport Orvane.Widgets\n"
                  "OrvaneNavigator { initialPage: Component { Item { objectName: \"host\" } } }\n");
        // Closed before loading, so that the buffered text is on disk when the engine reads the
        // file.
        out.close();
        navigator = page.loadUrl(QUrl::fromLocalFile(file));
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([this] { return page.findOnScreen(QStringLiteral("host")) != nullptr; }));
        host = page.findOnScreen(QStringLiteral("host"));
    }
    // The registry is a process-wide instance and outlives the fixture. A handler left behind
    // would call into a destroyed test object during the next test.
    void TearDown() override { ChannelRegistry::instance().removeMethodHandler(kMedia); }

    // Both arguments are taken by value because this is a coroutine: they are copied into its
    // frame and stay valid across the co_await, where references to the caller's variables could
    // dangle.
    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        calls.append(method);
        if (method == QLatin1String("open")) {
            // Recorded before the wait, so a test sees the request as soon as it arrives. The 300
            // ms that follow keep the call pending, as a slow desktop would, and the bubble has to
            // cope with an answer that is not immediate.
            opened.append(args);
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        }
        co_return QVariant();
    }

    // Builds an item from inline QML and places it under the host. A compile or creation error is
    // reported as a test failure and gives null, so callers assert on the result. With settled
    // false it returns before any frame is drawn, for tests that look at the first state or build
    // several items and settle once.
    QQuickItem *make(const QByteArray &qml, const QVariantMap &properties = {}, bool settled = true)
    {
        auto component = std::make_unique<QQmlComponent>(&page.engine());
        component->setData(qml, QUrl(QStringLiteral("qrc:/chat-rows-test/inline.qml")));
        if (component->isError()) {
            ADD_FAILURE() << component->errorString().toStdString();
            return nullptr;
        }
        // Initial properties are set before the component completes, so required properties of a
        // delegate can be supplied this way and bindings first run with the real values.
        QObject *object = component->createWithInitialProperties(properties, qmlContext(host));
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            ADD_FAILURE() << component->errorString().toStdString();
            // Reached both when nothing was created, where deleting null does nothing, and when
            // the root is not a visual item, which would otherwise leak.
            delete object;
            return nullptr;
        }
        // Two different parents are set: the parent item puts it in the scene so that it is drawn
        // and gets input, and the QObject parent gives the host ownership, so the item goes when
        // the page does.
        item->setParentItem(host);
        item->setParent(host);
        components.push_back(std::move(component));
        if (settled)
            settle();
        return item;
    }
    // A message row made by the row model of a hall of the space.
    Conversation hall() const
    {
        // The id is the same at each call, so repeated syncs concern one and the same conversation
        // rather than a new one.
        Conversation c;
        c.id = QStringLiteral("hall-1");
        c.kind = ConversationKind::orvane;
        c.orvane = ConversationOrvane{space, QStringLiteral("晨星"), std::nullopt};
        c.canSend = true;
        return c;
    }
    // The shared model is synced to hold just this message, which makes row 0 its row. The row
    // data is copied into the property, so rows made earlier keep theirs when the model is synced
    // again for another message.
    QQuickItem *rowOf(const ChatMessage &m, bool settled = true)
    {
        model.setMyUserId(me->id);
        model.syncMessages(hall(), {m}, false, m.seq);
        return make("import QtQuick\nimport Orvane.Chat\nChatMessageRow { width: 400; windowWidth: 400 }",
                    {{QStringLiteral("row"), QVariant::fromValue(model.rowAt(0))}, {QStringLiteral("index"), 0}},
                    settled);
    }
    // The metadata takes the way it would from the server: the fake service writes its JSON and
    // the client's own parser reads it back, instead of the fields being filled in by hand.
    AttachmentMeta stored(const QString &name, const QByteArray &bytes, const QString &mime)
    {
        FakeAttachment &a = fakeAttachments(page.service()).add(space, name, mime, bytes, me->id, std::nullopt);
        const std::string text = boost::json::serialize(fakeAttachments(page.service()).json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }
    // Without an attachment the message stands for a file that is still uploading. The body's
    // fileName stays 周报.pdf whatever the attachment is called, so a test can tell which of the two
    // names was used.
    static ChatMessage fileMessage(const QString &senderId, std::optional<AttachmentMeta> attachment)
    {
        ChatMessage m;
        m.id = QStringLiteral("f1");
        m.seq = 1;
        m.kind = ChatMessageKind::file;
        ChatUser u;
        u.id = senderId;
        u.displayName = QStringLiteral("小林");
        m.sender = u;
        m.body = boost::json::object{{"fileName", "周报.pdf"}};
        m.attachment = attachment;
        return m;
    }
    // A text message of the hall, sent at `at`.
    static ChatMessage textMessage(const QString &id, qint64 seq, const QString &senderId, const QString &name,
                                   const QString &text, Instant at)
    {
        ChatMessage m;
        m.id = id;
        m.seq = seq;
        m.kind = ChatMessageKind::text;
        ChatUser u;
        u.id = senderId;
        u.displayName = name;
        m.sender = u;
        m.body = boost::json::object{{"text", boost::json::string(text.toStdString())}};
        m.createdAt = at;
        return m;
    }
    OrvaneNavigator *nav() { return qobject_cast<OrvaneNavigator *>(navigator); }
    // Depth-first search for an item whose whole text equals the given one; a partial match does
    // not count. A hidden item ends the search of its branch, so text under it is not reported as
    // shown. Null gives false, which covers a missing route.
    static bool showsText(QQuickItem *item, const QString &text)
    {
        if (!item || !item->isVisible())
            return false;
        if (item->property("text").toString() == text)
            return true;
        for (QQuickItem *child : item->childItems())
            if (showsText(child, text))
                return true;
        return false;
    }
    // The first item named so in the item tree under item (made views need not be its QObject children).
    static QQuickItem *itemNamed(QQuickItem *item, const QString &name)
    {
        // Unlike showsText this also finds hidden items, and the item itself may be the match. The
        // item must not be null.
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        return nullptr;
    }
    // At least 360 ms in three rounds. Each grab draws a frame, so a layout change that only shows
    // up after drawing gets further rounds to work itself out before anything is measured.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(120);
            page.grab();
        }
    }

    static inline const QString kMedia = QStringLiteral("orvane/media");
    // Declared before the components, so it is destroyed after them: the engine they were compiled
    // with is still alive when they go.
    PageHarness page;
    FakeAccount *me = nullptr;
    QString space;
    QQuickItem *navigator = nullptr;
    QQuickItem *host = nullptr;
    // Holds one message at a time, the one last given to rowOf(). Tests that need a whole list
    // bring a model of their own.
    ChatRoomRowModel model;
    // Keeps each component alive for as long as the test runs, beyond the make() call that
    // compiled it.
    std::vector<std::unique_ptr<QQmlComponent>> components;
    // Names of the media channel calls in order of arrival, whatever the method; the arguments are
    // kept only for "open", in the list below.
    QStringList calls;
    QVariantList opened;
};

TEST_F(RoomRowsPageTest, AFileFromSomeoneElseOpensUnderItsBaseNameAndAProgramOnlyAfterConsent)
{
    // The sender's name for the file tries to climb out of the folder and into another one. Only
    // the last segment, 发给你.sh, may survive, and the type is a script, so opening it needs
    // consent.
    const AttachmentMeta script = stored(QStringLiteral("../../../.bashrc/发给你.sh"), "#!/bin/sh\necho hi\n",
                                         QStringLiteral("application/x-sh"));
    QQuickItem *row = rowOf(fileMessage(QStringLiteral("someone"), script));
    ASSERT_TRUE(row);
    QQuickItem *bubble = page.findOnScreen(QStringLiteral("file-bubble"));
    ASSERT_TRUE(bubble);
    // The refusal comes first, then the consent, on the same bubble. This also shows that a
    // refusal does not block a later attempt.
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        const int depth = nav()->depth();
        page.click(bubble);
        ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth + 1; }, 5000))
            << calls.join(',').toStdString() << " opening=" << bubble->property("opening").toBool();
        settle();
        EXPECT_TRUE(showsText(nav()->currentRoute(), QStringLiteral("打开前确认")));
        // Holds in the second round too, because the refusal in the first one must have added
        // nothing.
        EXPECT_TRUE(opened.isEmpty()) << "nothing reaches the desktop before the answer";
        nav()->currentRoute()->close(agree);
        ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth; }, 5000));
        // The bubble counts as opening until the whole attempt is over, including the 300 ms the
        // fake desktop takes. Waiting for it here makes the next round start from a bubble at rest
        // and lets the final count include the accepted open.
        ASSERT_TRUE(page.waitUntil([&] { return !bubble->property("opening").toBool(); }, 5000));
        settle();
    }
    // One entry from two rounds: the refused one never reached the channel. The name is the
    // attachment's own without its folders, and not the 周报.pdf of the message body.
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toMap().value(QStringLiteral("fileName")).toString(), QStringLiteral("发给你.sh"));
}

TEST_F(RoomRowsPageTest, MyFileStillUploadingCannotBeOpened)
{
    // Built as the sender sees it during the upload: no attachment yet, the pending key doubling
    // as id, and the body carrying the local path and size instead.
    ChatMessage mine = fileMessage(me->id, std::nullopt);
    mine.pendingKey = QStringLiteral("pending-1");
    mine.id = QStringLiteral("pending-1");
    mine.madeHere = true;
    mine.body = boost::json::object{{"fileName", "周报.pdf"}, {"localPath", "/tmp/周报.pdf"}, {"byteSize", 2048}};
    ASSERT_TRUE(rowOf(mine));
    QQuickItem *bubble = page.findOnScreen(QStringLiteral("file-bubble"));
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(showsText(bubble, QStringLiteral("上传中…")));
    page.click(bubble);
    // That nothing happens cannot be waited for, so the page gets time in which a wrongly started
    // open would show up in the checks below.
    settle();
    EXPECT_FALSE(bubble->property("opening").toBool());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(RoomRowsPageTest, ALinkInAMessageOpensOnlyAfterTheConfirmationShowingIt)
{
    ChatMessage m;
    m.id = QStringLiteral("t1");
    m.seq = 1;
    m.kind = ChatMessageKind::text;
    m.body = boost::json::object{{"text", "看 example.com/x?y=1"}};
    ASSERT_TRUE(rowOf(m));
    QQuickItem *text = page.findOnScreen(QStringLiteral("row-text"));
    ASSERT_TRUE(text);
    // Raises the tap by name with the link as it is written in the message, so the test does not
    // depend on where the text layout puts the link. The depth is read before the tap, and the
    // result tells whether a route was added.
    const auto tapLink = [&] {
        const int depth = nav()->depth();
        QMetaObject::invokeMethod(text, "linkTapped", Q_ARG(QString, QStringLiteral("example.com/x?y=1")));
        return page.waitUntil([&] { return nav()->depth() == depth + 1; }, 5000);
    };
    ASSERT_TRUE(tapLink());
    settle();
    EXPECT_TRUE(showsText(nav()->currentRoute(), QStringLiteral("https://example.com/x?y=1")));
    EXPECT_FALSE(calls.contains(QStringLiteral("openUrl")));
    // Read while the confirmation is open, so it is one more than at rest, and closing has to
    // bring it down to depth - 1.
    const int depth = nav()->depth();
    nav()->currentRoute()->close(false);
    ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth - 1; }, 5000));
    settle();
    EXPECT_FALSE(calls.contains(QStringLiteral("openUrl"))) << "declining opens nothing";

    // The same link again, to show that the refusal was not remembered. This time the answer is
    // yes, and the address goes out as an openUrl call.
    ASSERT_TRUE(tapLink());
    nav()->currentRoute()->close(true);
    ASSERT_TRUE(page.waitUntil([&] { return calls.contains(QStringLiteral("openUrl")); }));
}

// A row whose message changes under it (an edit, a recall, a grouping that
// hides the name) keeps no room for the parts it no longer shows: it lays out
// as a row made afresh for the new message.
TEST_F(RoomRowsPageTest, ARowWhoseMessageChangesLaysOutAsARowMadeForTheNewOne)
{
    // Id and sequence number are the same in each variant, so the row sees one message changing,
    // not another message. The text is a single character, which leaves the size of the bubble to
    // the parts around it: room kept for a part that has gone shows up as a difference.
    const auto plain = [](const QString &senderId) {
        ChatMessage m;
        m.id = QStringLiteral("t1");
        m.seq = 1;
        m.kind = ChatMessageKind::text;
        ChatUser u;
        u.id = senderId;
        u.displayName = QStringLiteral("小林是一个名字很长很长的同事");
        m.sender = u;
        m.body = boost::json::object{{"text", "好"}};
        return m;
    };
    // Every part a bubble row can add around its bubble.
    const auto withEveryPart = [](ChatMessage m) {
        ChatReplySummary quoted;
        quoted.messageId = QStringLiteral("t0");
        quoted.senderId = QStringLiteral("zhou");
        quoted.senderDisplayName = QStringLiteral("老周");
        quoted.kind = ChatMessageKind::text;
        quoted.textPreview = QStringLiteral("明天十点的会改到下午三点，大家把材料提前发一下");
        m.replyTo = quoted;
        m.body = boost::json::object{
            {"text", "好"}, {"forwardedFrom", {{"senderName", "很远很远的一位同事"}, {"sourceName", "另一个群"}}}};
        m.mentions = {QStringLiteral("zhou"), QStringLiteral("wang")};
        m.editedAt = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
        return m;
    };
    const ChatMessage theirs = plain(QStringLiteral("lin"));
    const ChatMessage mine = plain(me->id);
    // Only the flag changes; the text stays in the body. The row must go by the flag and show no
    // bubble.
    ChatMessage recalled = theirs;
    recalled.recalled = true;

    struct Case {
        const char *name;
        ChatMessage from;
        ChatMessage to;
    };
    const Case cases[] = {
        {"someone else's, every part, then none", withEveryPart(theirs), theirs},
        {"someone else's, none, then every part", theirs, withEveryPart(theirs)},
        {"someone else's, every part, then recalled", withEveryPart(theirs), recalled},
        {"my own, every part, then none", withEveryPart(mine), mine},
    };
    // All rows at once: each drawn with its first message, then given the
    // second, beside a row made for the second.
    std::vector<std::pair<QQuickItem *, QQuickItem *>> rows; // changed, made afresh
    for (const Case &c : cases) {
        QQuickItem *changed = rowOf(c.from, false);
        ASSERT_TRUE(changed);
        rows.emplace_back(changed, nullptr);
    }
    // The first messages have to be laid out and drawn before they are replaced. Without this
    // frame the rows would never have had the old parts, and there would be nothing to leave
    // behind.
    page.grab();
    for (size_t i = 0; i < rows.size(); ++i) {
        model.syncMessages(hall(), {cases[i].to}, false, cases[i].to.seq);
        // The existing row gets the new data in place, and the next line builds its counterpart
        // from the same message. Both then settle together, so the eight rows need one settle()
        // and not one each.
        rows[i].first->setProperty("row", QVariant::fromValue(model.rowAt(0)));
        rows[i].second = rowOf(cases[i].to, false);
        ASSERT_TRUE(rows[i].second);
    }
    settle();
    // Measured in the row's own coordinates, so rows at different places can be compared. A row
    // without a bubble gives a null rectangle.
    const auto bubbleBox = [](QQuickItem *row) {
        QQuickItem *bubble = itemNamed(row, QStringLiteral("row-bubble"));
        return bubble ? bubble->mapRectToItem(row, QRectF(0, 0, bubble->width(), bubble->height())) : QRectF();
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [changed, fresh] = rows[i];
        EXPECT_DOUBLE_EQ(changed->height(), fresh->height());
        EXPECT_EQ(bubbleBox(changed), bubbleBox(fresh));
        // Guards the comparison above: two rows that both lacked a bubble would compare equal, so
        // it is also checked that the bubble is missing exactly when the message is recalled.
        EXPECT_EQ(bubbleBox(fresh).isNull(), cases[i].to.recalled);
    }
}

// The room's list keeps rows that scroll out for the rows that scroll in.
// A row that comes back lays out as a row made for its message, a row
// pooled mid-swipe comes back in place, and scrolling frees almost no rows.
TEST_F(RoomRowsPageTest, RowsTheListReusesLayOutAsRowsMadeForTheirMessages)
{
    // Far enough back that the whole series lies in the past: the last of the 90 messages comes
    // 268 minutes after the first, still more than 43 hours ago.
    const Instant start = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now() -
                                                                                  std::chrono::hours(48));
    const QString senders[] = {me->id, QStringLiteral("lin"), QStringLiteral("zhou")};
    const QString texts[] = {QStringLiteral("好"), QStringLiteral("明天十点的会改到下午三点，大家把材料提前发一下"),
                             QStringLiteral("收到 👍"), QStringLiteral("我看了一下，整体没问题，细节周三再对")};
    QList<ChatMessage> messages;
    for (int i = 0; i < 90; ++i) {
        // Runs of three from one sender (grouped rows, avatars and names on
        // some), a time label every nine rows.
        const QString sender = senders[(i / 3) % 3];
        // Neighbours are 2 minutes apart, with 10 more at each ninth message: number 8 falls at
        // minute 16 and number 9 at minute 28, a gap of 12.
        ChatMessage m = textMessage(QStringLiteral("m%1").arg(i), i + 1, sender,
                                    sender == me->id ? QStringLiteral("我") : QStringLiteral("小林"), texts[i % 4],
                                    start + std::chrono::minutes(i * 2 + (i / 9) * 10));
        // Quotes come every 7 rows, edit marks every 11, senders in runs of 3 and texts every 4.
        // These cycles drift against each other, so a reused row often has to gain or lose parts.
        // The first quote is at row 3, so i - 1 always names an existing message.
        if (i % 7 == 3) {
            ChatReplySummary quoted;
            quoted.messageId = QStringLiteral("m%1").arg(i - 1);
            quoted.senderId = QStringLiteral("zhou");
            quoted.senderDisplayName = QStringLiteral("老周");
            quoted.kind = ChatMessageKind::text;
            quoted.textPreview = QStringLiteral("材料提前发一下");
            m.replyTo = quoted;
        }
        if (i % 11 == 5)
            m.editedAt = m.createdAt;
        messages << m;
    }
    ChatRoomRowModel rows;
    rows.setMyUserId(me->id);
    rows.syncMessages(hall(), messages, false, messages.size());
    // The list's delegate and the single rows compared with it at the end come from this same
    // text, so a difference between them can only come from reuse.
    const QByteArray rowQml = "ChatMessageRow { width: 400; windowWidth: 400; myUserId: \"" + me->id.toUtf8() + "\" }";
    // The page's list, as the conversation page sets it up.
    QQuickItem *list = make("import QtQuick\nimport Orvane.Chat\n"
                            "ListView {\n width: 400; height: 420\n property ChatRoomRowModel rows: null\n"
                            " verticalLayoutDirection: ListView.BottomToTop\n model: rows\n clip: true\n"
                            " cacheBuffer: Math.min(height, 600)\n reuseItems: true\n spacing: 4\n delegate: " +
                                rowQml + "\n}\n",
                            {{QStringLiteral("rows"), QVariant::fromValue<QObject *>(&rows)}});
    ASSERT_TRUE(list);
    auto *content = list->property("contentItem").value<QQuickItem *>();
    ASSERT_TRUE(content);
    // Rows are direct children of the list's content item, next to other items, so they are told
    // apart by name. The visibility check leaves out rows the list has hidden.
    const auto rowItems = [content] {
        QList<QQuickItem *> out;
        for (QQuickItem *child : content->childItems())
            if (child->objectName().startsWith(QLatin1String("chat-row-")) && child->isVisible())
                out << child;
        return out;
    };
    QSet<QQuickItem *> seen;
    // The counter is shared with the connections below, because rows still alive at the end are
    // destroyed after this function has returned; a reference to a local int would then dangle.
    auto freed = std::make_shared<int>(0); // rows also go when the fixture does
    // Called after each scroll step. A row is counted and connected the first time it is met, so
    // seen.size() is the number of different row items met so far, however often each was reused.
    const auto watch = [&] {
        for (QQuickItem *row : rowItems())
            if (!seen.contains(row)) {
                seen.insert(row);
                QObject::connect(row, &QObject::destroyed, [freed] { ++*freed; });
            }
    };
    watch();
    ASSERT_GT(seen.size(), 4);

    // A row half swiped when it scrolls out (not the newest: the list keeps
    // its current row).
    QQuickItem *swiped = nullptr;
    for (QQuickItem *row : rowItems())
        if (row->property("index").toInt() == 3)
            swiped = row;
    ASSERT_TRUE(swiped);
    QObject *swipe = nullptr;
    // The swipe object is recognised by a property of its own, offsetAtRelease, and not by a name.
    for (QObject *o : swiped->findChildren<QObject *>())
        if (o->property("offsetAtRelease").isValid())
            swipe = o;
    ASSERT_TRUE(swipe);
    // Set directly, without a press or a release, so nothing springs it back: the row goes into
    // the pool still displaced by 40 px.
    swipe->setProperty("offset", -40.0);
    QQuickItem *swipedContent = itemNamed(swiped, QStringLiteral("swipe-row-content"));
    ASSERT_TRUE(swipedContent);
    ASSERT_DOUBLE_EQ(swipedContent->x(), -40);

    // From the newest end to the oldest and back.
    const double newest = list->property("contentY").toDouble();
    const auto scrollTo = [&](double offset) {
        // In a bottom-to-top list older rows lie at smaller contentY, so moving towards them means
        // subtracting from the newest position.
        list->setProperty("contentY", newest - offset);
        page.grab();
        // Objects given to deleteLater() normally go when control returns to the event loop.
        // Sending those events here makes the count of freed rows right after each step.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        watch();
    };
    double extent = 0;
    for (double offset = 0;; offset += 120) {
        // Read anew at each step, since a ListView estimates its content height from the rows it
        // has made so far, and the value shifts while scrolling.
        extent = list->property("contentHeight").toDouble() - list->height();
        if (offset >= extent)
            break;
        scrollTo(offset);
    }
    for (double offset = extent; offset > 0; offset -= 120)
        scrollTo(offset);
    // The steps down from extent need not land on 0, so the newest end is set exactly.
    scrollTo(0);
    settle();

    // Half of the 90 messages. Without reuse each message would have needed at least one row of
    // its own, even before the way back.
    EXPECT_LT(seen.size(), 45) << "the rows scrolled past were made anew rather than reused";
    EXPECT_LT(*freed, 12);
    // Includes whichever row took over the swiped item: one that still carried the offset would be
    // at -40 here.
    for (QQuickItem *row : rowItems()) {
        if (QQuickItem *c = itemNamed(row, QStringLiteral("swipe-row-content"))) {
            EXPECT_EQ(c->x(), 0) << row->objectName().toStdString();
        }
    }

    // Every row on screen against a row made for its message.
    const auto bubbleBox = [](QQuickItem *row) {
        QQuickItem *bubble = itemNamed(row, QStringLiteral("row-bubble"));
        return bubble ? bubble->mapRectToItem(row, QRectF(0, 0, bubble->width(), bubble->height())) : QRectF();
    };
    std::vector<std::pair<QQuickItem *, QQuickItem *>> pairs;
    // The index tells which message a reused row shows now. Its counterpart is made from the
    // model's data for that index and parented to the host, outside the list, so it has never been
    // pooled.
    for (QQuickItem *row : rowItems()) {
        const int index = row->property("index").toInt();
        QQuickItem *fresh = make(
            "import QtQuick\nimport Orvane.Chat\n" + rowQml,
            {{QStringLiteral("row"), QVariant::fromValue(rows.rowAt(index))}, {QStringLiteral("index"), index}}, false);
        ASSERT_TRUE(fresh);
        pairs.emplace_back(row, fresh);
    }
    settle();
    ASSERT_GT(pairs.size(), 4u);
    for (const auto &[reused, fresh] : pairs) {
        SCOPED_TRACE(reused->objectName().toStdString());
        EXPECT_DOUBLE_EQ(reused->height(), fresh->height());
        EXPECT_EQ(bubbleBox(reused), bubbleBox(fresh));
        // Time label and avatar depend on the neighbouring messages, so a reused row may have to
        // drop or gain them. Only their presence is compared here; their effect on size is in the
        // height and bubble checks.
        EXPECT_EQ(itemNamed(reused, QStringLiteral("row-time-label")) != nullptr,
                  itemNamed(fresh, QStringLiteral("row-time-label")) != nullptr);
        EXPECT_EQ(itemNamed(reused, QStringLiteral("row-avatar")) != nullptr,
                  itemNamed(fresh, QStringLiteral("row-avatar")) != nullptr);
    }
}

// The region over the room's list only widens what the software renderer
// repaints while the list scrolls: every frame of a scroll looks as it does
// without it.
TEST_F(RoomRowsPageTest, TheRepaintRegionOverTheListChangesNoPixel)
{
    QList<ChatMessage> messages;
    // The 40 messages cover 156 minutes, so the last one is still 24 minutes in the past.
    const Instant start = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now() -
                                                                                  std::chrono::hours(3));
    for (int i = 0; i < 40; ++i)
        messages << textMessage(QStringLiteral("r%1").arg(i), i + 1, i % 3 ? QStringLiteral("lin") : me->id,
                                QStringLiteral("小林"),
                                i % 2 ? QStringLiteral("好的，我下午把清单发到群里") : QStringLiteral("收到 👍"),
                                start + std::chrono::minutes(i * 4));
    ChatRoomRowModel rows;
    rows.setMyUserId(me->id);
    rows.syncMessages(hall(), messages, false, messages.size());
    QQuickItem *list = make("import QtQuick\nimport Orvane.Chat\nimport Orvane.Widgets\n"
                            "Item {\n width: 400; height: 500\n property alias rows: view.rows\n"
                            " property alias region: region.visible\n"
                            " ListView {\n  id: view\n  anchors.fill: parent\n  property ChatRoomRowModel rows: null\n"
                            "  verticalLayoutDirection: ListView.BottomToTop\n  model: rows\n  clip: true\n"
                            "  reuseItems: true\n  spacing: 4\n"
                            "  delegate: ChatMessageRow { width: 400; windowWidth: 400 }\n }\n"
                            " ScrollRepaintRegion { id: region; anchors.fill: view; view: view }\n}\n",
                            {{QStringLiteral("rows"), QVariant::fromValue<QObject *>(&rows)}});
    ASSERT_TRUE(list);
    // The list is the first child of the wrapper and the region the second; the region is what the
    // "region" alias shows and hides.
    auto *view = list->childItems().first();
    const double newest = view->property("contentY").toDouble();
    // Each step of a scroll drawn with the region over the list, on the frame
    // before it, against the same place drawn again without the region.
    const QRect area(0, 0, 400, 500);
    // Null at first, so the check that the list moved is met trivially in the first round and
    // means something from the second on.
    QImage previous;
    // Whole and fractional places, long jumps, a move of only 0.75 px (260.25 to 261) and a way
    // back to the newest end, so that repainting is tried in both directions and between pixels.
    for (double offset : {37.5, 91.0, 260.25, 261.0, 700.5, 420.0, 0.0}) {
        SCOPED_TRACE(offset);
        // Switched on before the list moves, because the repaint under test is the one caused by
        // that move. Hiding the region afterwards leaves the list where it is, so the two images
        // differ only by the region.
        list->setProperty("region", true);
        view->setProperty("contentY", newest - offset);
        const QImage with = page.grab().copy(area);
        list->setProperty("region", false);
        const QImage without = page.grab().copy(area);
        EXPECT_TRUE(with == without);
        EXPECT_FALSE(with == previous) << "the list moved";
        previous = with;
    }
}

// What the list does to a row it pools and reuses: the row leaves with its
// entrance ended and, given a new message, enters as a row made for it.
TEST_F(RoomRowsPageTest, ARowReusedForANewMessagePlaysItsEntrance)
{
    const ChatMessage m = textMessage(QStringLiteral("e1"), 1, QStringLiteral("lin"), QStringLiteral("小林"),
                                      QStringLiteral("好"), Instant{});
    model.setMyUserId(me->id);
    model.syncMessages(hall(), {m}, false, 1);
    // A copy of the model's row with the mark set by hand; the model's own row 0 stays unmarked
    // and serves further down as the message that is not new.
    ChatMessageRowData entering = model.rowAt(0);
    entering.fresh = true;
    // Not settled: the 360 ms of settling could let the entrance finish before its start is
    // checked.
    QQuickItem *row =
        make("import QtQuick\nimport Orvane.Chat\nChatMessageRow { width: 400; windowWidth: 400 }",
             {{QStringLiteral("row"), QVariant::fromValue(entering)}, {QStringLiteral("index"), 0}}, false);
    ASSERT_TRUE(row);
    QQuickItem *entrance = itemNamed(row, QStringLiteral("row-entrance-content"));
    ASSERT_TRUE(entrance);
    EXPECT_LT(entrance->opacity(), 1) << "a fresh row enters";
    QObject *attached = nullptr;
    // There is no list here, so its part is played by hand. The attached object that carries the
    // list's signals is a direct child of the row and is recognised by having both pooled() and
    // reused().
    for (QObject *o : row->children())
        if (o->metaObject()->indexOfSignal("reused()") >= 0 && o->metaObject()->indexOfSignal("pooled()") >= 0)
            attached = o;
    ASSERT_TRUE(attached);

    // Pooled mid-entrance: the entrance ends at once.
    ASSERT_TRUE(QMetaObject::invokeMethod(attached, "pooled"));
    // Checked without waiting: the entrance has to be ended by the signal itself, not run out by
    // its animation, or a row could come back half transparent.
    EXPECT_DOUBLE_EQ(entrance->opacity(), 1);
    // Reused for a message that is not new: no entrance.
    ChatMessageRowData settled = model.rowAt(0);
    // The data is changed before reused() is raised, in the order a ListView follows: by the time
    // of the signal the row already has its new message.
    row->setProperty("row", QVariant::fromValue(settled));
    ASSERT_TRUE(QMetaObject::invokeMethod(attached, "reused"));
    EXPECT_DOUBLE_EQ(entrance->opacity(), 1);
    ASSERT_TRUE(QMetaObject::invokeMethod(attached, "pooled"));
    // Reused for a new message: it enters, and its entrance ends in place.
    row->setProperty("row", QVariant::fromValue(entering));
    ASSERT_TRUE(QMetaObject::invokeMethod(attached, "reused"));
    EXPECT_LT(entrance->opacity(), 1);
    // The entrance has to finish by itself this time. The position is checked as well as the
    // opacity, since a row that is opaque but still shifted would not be in place.
    ASSERT_TRUE(page.waitUntil([&] { return entrance->opacity() == 1; }, 2000));
    EXPECT_NEAR(entrance->y(), 0, 0.01);
}

// Swipe to reply with pointers as a mouse gives them.
class SwipeToReplyPageTest : public ::testing::Test {
protected:
    // The enabled flag is written into the QML text, so it holds from the start. The row covers y
    // 100 to 160, which puts the drags at y 130 in its middle. After a failed load swipe and badge
    // are null, and tests check them before use.
    QQuickItem *load(bool enabled)
    {
        const QString file = QDir::home().filePath(QStringLiteral("swipe-host.qml"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray("import QtQuick\nimport Orvane.Chat\n"
                             "Item {\n  property int replies: 0\n"
                             "  ChatSwipeRow { objectName: \"swipe\"; y: 100; width: 400; swipeEnabled: ") +
                  (enabled ? "true" : "false") +
                  "\n    onReplied: parent.replies += 1\n"
                  "    Rectangle { width: 400; height: 60; color: \"gray\" } }\n}\n");
        out.close();
        QQuickItem *root = page.loadUrl(QUrl::fromLocalFile(file));
        EXPECT_TRUE(root) << page.loadErrors().toStdString();
        swipe = page.findOnScreen(QStringLiteral("swipe"));
        // Looked up among the object's children and not on screen, because the badge has to be
        // found while it is hidden.
        badge = swipe ? swipe->findChild<QQuickItem *>(QStringLiteral("swipe-reply-badge")) : nullptr;
        return root;
    }
    // A drag from (300, 130) by dx in 5 px steps, optionally released.
    void drag(int dx, bool release = true)
    {
        QPoint p(300, 130);
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
        const int step = dx < 0 ? -5 : 5;
        // Ends only when moved equals dx exactly, so dx has to be a multiple of 5. For -40 that is
        // 8 moves, from x 300 to x 260.
        for (int moved = 0; moved != dx; moved += step) {
            p.rx() += step;
            QTest::mouseMove(&page.window(), p, 16);
        }
        // With release false the button stays down, so the state during the drag can be checked.
        // The caller then has to release it, at the point where the drag ended.
        if (release)
            QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
    }
    // Negative to the left. Needs a loaded swipe row.
    double offset() const { return swipe->property("offset").toDouble(); }

    PageHarness page;
    QQuickItem *swipe = nullptr;
    QQuickItem *badge = nullptr;
};

TEST_F(SwipeToReplyPageTest, ArmsAt64PxRepliesOnceAndSpringsBack)
{
    QQuickItem *root = load(true);
    ASSERT_TRUE(root && swipe && badge);

    // 40 px: the badge at 0.625 in the surface colour; releasing only springs back.
    drag(-40, false);
    // The full 40 px: the distance it takes to recognise the drag is not deducted. The badge's
    // opacity is the share of the arming distance covered, 40 / 64 = 0.625.
    EXPECT_DOUBLE_EQ(offset(), -40);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_NEAR(badge->opacity(), 0.625, 1e-6);
    EXPECT_NEAR(badge->scale(), 0.85, 1e-6);
    EXPECT_FALSE(swipe->property("armed").toBool());
    // The end point of the drag above, 300 - 40 = 260.
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(260, 130), 16);
    ASSERT_TRUE(page.waitUntil([&] { return offset() == 0; }, 2000));
    EXPECT_EQ(root->property("replies").toInt(), 0);

    // Far past 64 px: armed, the row hardly moves further, one reply on release.
    drag(-200, false);
    EXPECT_TRUE(swipe->property("armed").toBool());
    EXPECT_LT(offset(), -63.5);
    // The pointer has gone 200 px, but the row has to stay short of 96.
    EXPECT_GT(offset(), -96) << "resisted beyond the arming distance";
    EXPECT_NEAR(badge->opacity(), 1, 1e-6);
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(100, 130), 16);
    // Checked before the row is back, so the reply has to come with the release and not at the end
    // of the spring.
    EXPECT_EQ(root->property("replies").toInt(), 1);
    ASSERT_TRUE(page.waitUntil([&] { return offset() == 0; }, 2000));
    EXPECT_FALSE(badge->isVisible());

    // Back to the right before releasing disarms: no reply.
    QPoint p(300, 130);
    QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
    // 20 steps of 5 px arm the row at x 200. The 6 steps back end at x 230, still 70 px left of
    // the press and thus beyond 64, so disarming follows the movement back and not just the
    // pointer's distance from the start.
    for (int i = 0; i < 20; ++i)
        QTest::mouseMove(&page.window(), p += QPoint(-5, 0), 16);
    ASSERT_TRUE(swipe->property("armed").toBool());
    for (int i = 0; i < 6; ++i)
        QTest::mouseMove(&page.window(), p += QPoint(5, 0), 16);
    EXPECT_FALSE(swipe->property("armed").toBool());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
    // The count runs on through the test, so it is still the one reply from the second drag.
    EXPECT_EQ(root->property("replies").toInt(), 1);
    ASSERT_TRUE(page.waitUntil([&] { return offset() == 0; }, 2000));

    // A rightward drag never moves the row.
    drag(40);
    EXPECT_EQ(offset(), 0);
    EXPECT_EQ(root->property("replies").toInt(), 1);
}

TEST_F(SwipeToReplyPageTest, ADisabledRowNeitherMovesNorShowsTheBadge)
{
    QQuickItem *root = load(false);
    ASSERT_TRUE(root && swipe && badge);
    drag(-120, false);
    // Checked with the button still down: after a release an enabled row would return to 0 as
    // well, and the check would prove nothing. The 120 px are well past the arming distance.
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(badge->isVisible());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(180, 130), 16);
    EXPECT_EQ(root->property("replies").toInt(), 0);
}

} // namespace
} // namespace orvane::test
