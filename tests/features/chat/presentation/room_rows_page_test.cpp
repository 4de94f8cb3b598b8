// The message row in a window: a file from someone else opens through the
// attachments' safe opener, a link only after the confirmation that shows
// it, and a row follows a leftward drag to quote it.
#include "core/json/json_document.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"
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
#include <qcoro/qcorotimer.h>

namespace orvane::test {
namespace {

using namespace orvane::chat;

class RoomRowsPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        space = page.service().store().createSpace(QStringLiteral("晨星"), *me, false).id;
        registerChatLinkProviders(page.container().registry());
        ChannelRegistry::instance().setMethodHandler(
            kMedia, [this](QString method, QVariantMap args) { return handle(std::move(method), std::move(args)); });
        const QString file = QDir::home().filePath(QStringLiteral("rows-host.qml"));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("import QtQuick\nimport Orvane.Widgets\n"
                  "OrvaneNavigator { initialPage: Component { Item { objectName: \"host\" } } }\n");
        out.close();
        navigator = page.loadUrl(QUrl::fromLocalFile(file));
        ASSERT_TRUE(navigator) << page.loadErrors().toStdString();
        ASSERT_TRUE(page.waitUntil([this] { return page.findOnScreen(QStringLiteral("host")) != nullptr; }));
        host = page.findOnScreen(QStringLiteral("host"));
    }
    void TearDown() override { ChannelRegistry::instance().removeMethodHandler(kMedia); }

    QCoro::Task<QVariant> handle(QString method, QVariantMap args)
    {
        calls.append(method);
        if (method == QLatin1String("open")) {
            opened.append(args);
            co_await QCoro::sleepFor(std::chrono::milliseconds(300));
        }
        co_return QVariant();
    }

    QQuickItem *make(const QByteArray &qml, const QVariantMap &properties = {}, bool settled = true)
    {
        auto component = std::make_unique<QQmlComponent>(&page.engine());
        component->setData(qml, QUrl(QStringLiteral("qrc:/chat-rows-test/inline.qml")));
        if (component->isError()) {
            ADD_FAILURE() << component->errorString().toStdString();
            return nullptr;
        }
        QObject *object = component->createWithInitialProperties(properties, qmlContext(host));
        auto *item = qobject_cast<QQuickItem *>(object);
        if (!item) {
            ADD_FAILURE() << component->errorString().toStdString();
            delete object;
            return nullptr;
        }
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
        Conversation c;
        c.id = QStringLiteral("hall-1");
        c.kind = ConversationKind::orvane;
        c.orvane = ConversationOrvane{space, QStringLiteral("晨星"), std::nullopt};
        c.canSend = true;
        return c;
    }
    QQuickItem *rowOf(const ChatMessage &m, bool settled = true)
    {
        model.setMyUserId(me->id);
        model.syncMessages(hall(), {m}, false, m.seq);
        return make("import QtQuick\nimport Orvane.Chat\nChatMessageRow { width: 400; windowWidth: 400 }",
                    {{QStringLiteral("row"), QVariant::fromValue(model.rowAt(0))}, {QStringLiteral("index"), 0}},
                    settled);
    }
    AttachmentMeta stored(const QString &name, const QByteArray &bytes, const QString &mime)
    {
        FakeAttachment &a = fakeAttachments(page.service()).add(space, name, mime, bytes, me->id, std::nullopt);
        const std::string text = boost::json::serialize(fakeAttachments(page.service()).json(a));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        return AttachmentMeta::fromJson(jsonMap(doc.root(), "attachment"));
    }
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
    OrvaneNavigator *nav() { return qobject_cast<OrvaneNavigator *>(navigator); }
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
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = itemNamed(child, name))
                return found;
        return nullptr;
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(120);
            page.grab();
        }
    }

    static inline const QString kMedia = QStringLiteral("orvane/media");
    PageHarness page;
    FakeAccount *me = nullptr;
    QString space;
    QQuickItem *navigator = nullptr;
    QQuickItem *host = nullptr;
    ChatRoomRowModel model;
    std::vector<std::unique_ptr<QQmlComponent>> components;
    QStringList calls;
    QVariantList opened;
};

TEST_F(RoomRowsPageTest, AFileFromSomeoneElseOpensUnderItsBaseNameAndAProgramOnlyAfterConsent)
{
    const AttachmentMeta script = stored(QStringLiteral("../../../.bashrc/发给你.sh"), "#!/bin/sh\necho hi\n",
                                         QStringLiteral("application/x-sh"));
    QQuickItem *row = rowOf(fileMessage(QStringLiteral("someone"), script));
    ASSERT_TRUE(row);
    QQuickItem *bubble = page.findOnScreen(QStringLiteral("file-bubble"));
    ASSERT_TRUE(bubble);
    for (const bool agree : {false, true}) {
        SCOPED_TRACE(agree);
        const int depth = nav()->depth();
        page.click(bubble);
        ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth + 1; }, 5000))
            << calls.join(',').toStdString() << " opening=" << bubble->property("opening").toBool();
        settle();
        EXPECT_TRUE(showsText(nav()->currentRoute(), QStringLiteral("打开前确认")));
        EXPECT_TRUE(opened.isEmpty()) << "nothing reaches the desktop before the answer";
        nav()->currentRoute()->close(agree);
        ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth; }, 5000));
        ASSERT_TRUE(page.waitUntil([&] { return !bubble->property("opening").toBool(); }, 5000));
        settle();
    }
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].toMap().value(QStringLiteral("fileName")).toString(), QStringLiteral("发给你.sh"));
}

TEST_F(RoomRowsPageTest, MyFileStillUploadingCannotBeOpened)
{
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
    const auto tapLink = [&] {
        const int depth = nav()->depth();
        QMetaObject::invokeMethod(text, "linkTapped", Q_ARG(QString, QStringLiteral("example.com/x?y=1")));
        return page.waitUntil([&] { return nav()->depth() == depth + 1; }, 5000);
    };
    ASSERT_TRUE(tapLink());
    settle();
    EXPECT_TRUE(showsText(nav()->currentRoute(), QStringLiteral("https://example.com/x?y=1")));
    EXPECT_FALSE(calls.contains(QStringLiteral("openUrl")));
    const int depth = nav()->depth();
    nav()->currentRoute()->close(false);
    ASSERT_TRUE(page.waitUntil([&] { return nav()->depth() == depth - 1; }, 5000));
    settle();
    EXPECT_FALSE(calls.contains(QStringLiteral("openUrl"))) << "declining opens nothing";

    ASSERT_TRUE(tapLink());
    nav()->currentRoute()->close(true);
    ASSERT_TRUE(page.waitUntil([&] { return calls.contains(QStringLiteral("openUrl")); }));
}

// A row whose message changes under it (an edit, a recall, a grouping that
// hides the name) keeps no room for the parts it no longer shows: it lays out
// as a row made afresh for the new message.
TEST_F(RoomRowsPageTest, ARowWhoseMessageChangesLaysOutAsARowMadeForTheNewOne)
{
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
    page.grab();
    for (size_t i = 0; i < rows.size(); ++i) {
        model.syncMessages(hall(), {cases[i].to}, false, cases[i].to.seq);
        rows[i].first->setProperty("row", QVariant::fromValue(model.rowAt(0)));
        rows[i].second = rowOf(cases[i].to, false);
        ASSERT_TRUE(rows[i].second);
    }
    settle();
    const auto bubbleBox = [](QQuickItem *row) {
        QQuickItem *bubble = itemNamed(row, QStringLiteral("row-bubble"));
        return bubble ? bubble->mapRectToItem(row, QRectF(0, 0, bubble->width(), bubble->height())) : QRectF();
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const auto [changed, fresh] = rows[i];
        EXPECT_DOUBLE_EQ(changed->height(), fresh->height());
        EXPECT_EQ(bubbleBox(changed), bubbleBox(fresh));
        EXPECT_EQ(bubbleBox(fresh).isNull(), cases[i].to.recalled);
    }
}

// Swipe to reply with pointers as a mouse gives them.
class SwipeToReplyPageTest : public ::testing::Test {
protected:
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
        badge = swipe ? swipe->findChild<QQuickItem *>(QStringLiteral("swipe-reply-badge")) : nullptr;
        return root;
    }
    // A drag from (300, 130) by dx in 5 px steps, optionally released.
    void drag(int dx, bool release = true)
    {
        QPoint p(300, 130);
        QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
        const int step = dx < 0 ? -5 : 5;
        for (int moved = 0; moved != dx; moved += step) {
            p.rx() += step;
            QTest::mouseMove(&page.window(), p, 16);
        }
        if (release)
            QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
    }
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
    EXPECT_DOUBLE_EQ(offset(), -40);
    EXPECT_TRUE(badge->isVisible());
    EXPECT_NEAR(badge->opacity(), 0.625, 1e-6);
    EXPECT_NEAR(badge->scale(), 0.85, 1e-6);
    EXPECT_FALSE(swipe->property("armed").toBool());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(260, 130), 16);
    ASSERT_TRUE(page.waitUntil([&] { return offset() == 0; }, 2000));
    EXPECT_EQ(root->property("replies").toInt(), 0);

    // Far past 64 px: armed, the row hardly moves further, one reply on release.
    drag(-200, false);
    EXPECT_TRUE(swipe->property("armed").toBool());
    EXPECT_LT(offset(), -63.5);
    EXPECT_GT(offset(), -96) << "resisted beyond the arming distance";
    EXPECT_NEAR(badge->opacity(), 1, 1e-6);
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(100, 130), 16);
    EXPECT_EQ(root->property("replies").toInt(), 1);
    ASSERT_TRUE(page.waitUntil([&] { return offset() == 0; }, 2000));
    EXPECT_FALSE(badge->isVisible());

    // Back to the right before releasing disarms: no reply.
    QPoint p(300, 130);
    QTest::mousePress(&page.window(), Qt::LeftButton, {}, p);
    for (int i = 0; i < 20; ++i)
        QTest::mouseMove(&page.window(), p += QPoint(-5, 0), 16);
    ASSERT_TRUE(swipe->property("armed").toBool());
    for (int i = 0; i < 6; ++i)
        QTest::mouseMove(&page.window(), p += QPoint(5, 0), 16);
    EXPECT_FALSE(swipe->property("armed").toBool());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, p, 16);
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
    EXPECT_EQ(offset(), 0);
    EXPECT_FALSE(badge->isVisible());
    QTest::mouseRelease(&page.window(), Qt::LeftButton, {}, QPoint(180, 130), 16);
    EXPECT_EQ(root->property("replies").toInt(), 0);
}

} // namespace
} // namespace orvane::test
