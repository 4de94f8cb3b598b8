// The 信笺 tab and the friend pages in a window against the fake service:
// what a signed-in user sees of their own code, the frame of the conversation
// open in the detail pane, the friend roster of the wide layout, the
// requests sent and the block list.
#include "core/providers/ui_providers.h"
#include "core/storage/chat_drafts.h"
#include "features/chat/application/chat_registration.h"
#include "features/chat/application/emoji/quick_reactions_controller.h"
#include "features/chat/domain/chat_emoji.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_social.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

#include <QAccessible>
#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

// Each test gets a new fixture, and with it its own window, service and signed-in account. Only
// the drafts store is static and outlives a test, which is why it is reset on both ends.
class MessagesPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ChatDrafts::resetForTesting();
        chat::registerChatProviders(page.container().registry());
        page.serveAsTheClient();
        // The account is looked up after signing in, and its id is needed to bind the drafts, so
        // these steps can't change places. A failed assertion here keeps the test body from
        // running, so tests may use `me` without a check.
        ASSERT_TRUE(page.signIn());
        me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
        ASSERT_TRUE(me);
        ChatDrafts::bindUser(me->id);
    }
    void TearDown() override
    {
        // An empty item takes the place of the page under test, and the loop runs briefly, before
        // the drafts are flushed. The flush is awaited before the reset, so no write is still
        // under way when the store is cleared for the next test.
        page.load(QStringLiteral("QtQuick"), QStringLiteral("Item"));
        runFor(30);
        runUntil(ChatDrafts::flushNow());
        ChatDrafts::resetForTesting();
    }
    // The address is read as Latin-1 and must be plain ASCII, while the name is UTF-8 and may be
    // Chinese. The account belongs to the service; the caller gets a reference.
    FakeAccount &account(const char *email, const char *name)
    {
        return page.service().accounts().createAccount(QString::fromLatin1(email), QStringLiteral("password-1"),
                                                       QString::fromUtf8(name));
    }

    // The first shown item under `root` (itself included) whose text is `text`.
    static QQuickItem *shownWithText(QQuickItem *root, const QString &text)
    {
        // A hidden item hides its subtree from the search, so a null result means "not shown",
        // which the tests use to check that a button is absent.
        if (!root || !root->isVisible())
            return nullptr;
        if (root->property("text").toString() == text)
            return root;
        for (QQuickItem *child : root->childItems())
            if (QQuickItem *found = shownWithText(child, text))
                return found;
        return nullptr;
    }
    // The right edge of `item` in `row`'s coordinates.
    static double rightIn(QQuickItem *row, QQuickItem *item)
    {
        // The mapping takes in the offsets of all items between the two. A button 60 wide that
        // starts at 328 in a row of 400 gives 388, which is the row's width less 12.
        return item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height())).right();
    }

    PageHarness page;
    // Points to an account owned by the service inside `page`, so it is valid as long as the
    // fixture is and must not be deleted.
    FakeAccount *me = nullptr;
};

TEST_F(MessagesPagesTest, TheAddFriendPageShowsTheUsersOwnCodeAndFindsOthers)
{
    FakeAccount &other = account("other@example.cn", "林小满");
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("AddFriendPage"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("add-friend-my-code")));
    QQuickItem *section = page.findOnScreen(QStringLiteral("add-friend-my-code"));
    EXPECT_GT(section->height(), 40);
    // The copy button carries the code itself.
    bool codeShown = false;
    // The code is looked for in `title`, not in `text`, since a button carries it. A std::function
    // is used because the lambda has to call itself by name. Unlike shownWithText, this walk
    // doesn't skip hidden items.
    const std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
        if (item->property("title").toString() == me->userCode)
            codeShown = true;
        for (QQuickItem *child : item->childItems())
            walk(child);
    };
    walk(section);
    EXPECT_TRUE(codeShown);

    QQuickItem *query = page.findOnScreen(QStringLiteral("add-friend-query"));
    ASSERT_TRUE(query);
    // The other user's code, not the name or address, is what is typed, so the card proves the
    // search by code.
    page.typeText(query, other.userCode);
    page.click(page.findOnScreen(QStringLiteral("add-friend-search")));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("card-add-friend")));
    EXPECT_TRUE(page.errorToasts.isEmpty());
}

TEST_F(MessagesPagesTest, TheConversationOpenInTheDetailPaneIsFramed)
{
    FakeSpace &space = page.service().store().createSpace(QStringLiteral("晨星"), *me);
    FakeAccount &buddy = account("buddy@example.cn", "周一舟");
    fakeSocial(page.service()).befriend(me->id, buddy.id);
    FakeChat &chat = fakeChat(page.service());
    const QString hall = chat.hallOf(space.id).id;
    const QString direct = chat.directBetween(me->id, buddy.id).id;

    // The window is made wide before the page loads, so the tab is laid out with its detail pane
    // from the start.
    page.resize({1280, 900});
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("MessagesTab"),
                                 {{QStringLiteral("selectedKey"), QStringLiteral("chat:") + hall}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    // Both rows are awaited before the absence of a frame is checked. Without this wait the check
    // on the direct chat could pass merely because its row had not loaded yet.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("conversation-item-") + direct));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("conversation-selected-") + hall));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("conversation-selected-") + direct));

    // Only the key changes, without a tap. The new frame is awaited first and then the old one
    // must be gone, so the two conversations are not framed together.
    root->setProperty("selectedKey", QStringLiteral("chat:") + direct);
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("conversation-selected-") + direct));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("conversation-selected-") + hall));
}

// The wide layout's roster of two friends: both rows laid out with their
// names, and one divider between them (a list of one offset once drew a
// divider on every pixel of the first row, a grey bar over it).
TEST_F(MessagesPagesTest, ARosterOfTwoShowsBothRowsAndOneDivider)
{
    FakeSocial &social = fakeSocial(page.service());
    QStringList ids;
    for (const char *name : {"甲一", "乙二"}) {
        FakeAccount &friendAccount = account((QByteArray(name).toHex() + "@example.cn").constData(), name);
        social.befriend(me->id, friendAccount.id);
        ids << friendAccount.id;
    }
    page.resize({1280, 900});
    QQuickItem *root =
        page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("MessagesTab"), {{QStringLiteral("segment"), 2}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    for (const QString &id : ids) {
        ASSERT_TRUE(page.waitOnScreen(QStringLiteral("friend-") + id)) << id.toStdString();
        QQuickItem *row = page.findOnScreen(QStringLiteral("friend-") + id);
        EXPECT_GE(row->height(), 54) << id.toStdString();
        EXPECT_FALSE(row->property("title").toString().isEmpty()) << id.toStdString();
    }
    int dividers = 0;
    // Only shown dividers count, as a hidden item ends the walk for its subtree.
    const std::function<void(QQuickItem *)> count = [&](QQuickItem *item) {
        if (!item->isVisible())
            return;
        if (item->objectName() == QLatin1String("grouped-section-divider"))
            ++dividers;
        for (QQuickItem *child : item->childItems())
            count(child);
    };
    // Starts two visual levels above the first row, an ancestor meant to hold both rows and what
    // lies between them. It depends on how deep the rows are nested: if a wrapper is added or
    // removed around a row, this step has to follow.
    count(page.findOnScreen(QStringLiteral("friend-") + ids.first())->parentItem()->parentItem());
    EXPECT_EQ(dividers, 1);
}

// The names an assistive client finds in the window's accessibility tree,
// with whether each is shown.
std::vector<std::pair<QString, bool>> accessibleNames(QQuickWindow &window)
{
    std::vector<std::pair<QString, bool>> out;
    // Null is checked on entry because both the window's query and child() may return no
    // interface. The interfaces belong to Qt's accessibility cache and are not deleted here.
    const std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *a) {
        if (!a)
            return;
        out.emplace_back(a->text(QAccessible::Name), !a->state().invisible);
        for (int i = 0; i < a->childCount(); ++i)
            walk(a->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(&window));
    return out;
}

// The friends segment's rows are in the accessibility tree while the
// segment is the one shown, and out of it while another is.
TEST_F(MessagesPagesTest, TheRosterLeavesTheAccessibilityTreeWhileAnotherSegmentShows)
{
    FakeAccount &friendAccount = account("roster@example.cn", "丙三");
    fakeSocial(page.service()).befriend(me->id, friendAccount.id);
    QQuickItem *root =
        page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("MessagesTab"), {{QStringLiteral("segment"), 2}});
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("friend-") + friendAccount.id));
    // Counts the friend's name and the message button's label together, split into shown and
    // hidden entries. Hidden ones matter too: an entry that stays in the tree marked invisible
    // still counts as present.
    const auto listed = [&] {
        int shown = 0;
        int hidden = 0;
        for (const auto &[name, visible] : accessibleNames(page.window()))
            if (name == QStringLiteral("丙三") || name == QStringLiteral("发私信"))
                ++(visible ? shown : hidden);
        return std::pair{shown, hidden};
    };
    EXPECT_GE(listed().first, 2) << "the row and its message button";
    EXPECT_EQ(listed().second, 0);

    root->setProperty("segment", 0);
    // Each poll draws a frame by grabbing the window, so that changes which take effect with
    // drawing can happen. The wait ends only at {0, 0}: rows that are merely marked invisible
    // would give something like {0, 2} and fail.
    ASSERT_TRUE(page.waitUntil([&] {
        page.grab();
        return listed() == std::pair{0, 0};
    })) << listed().first
        << " shown, " << listed().second << " hidden";
}

// A pending request sent shows "撤回" at the row's end, which withdraws it;
// a settled one shows how it ended and no button.
TEST_F(MessagesPagesTest, SentRequestsOfferWithdrawWhilePendingAndShowTheirOutcomeOnceSettled)
{
    FakeSocial &social = fakeSocial(page.service());
    // The id is copied at once, so nothing depends on the reference to this request after the next
    // one is added.
    const QString pending = social.addRequest(me->id, account("a@example.cn", "林小满").id, QString()).id;
    FakeFriendRequest &settled = social.addRequest(me->id, account("b@example.cn", "周一舟").id, QString());
    // The status is written straight into the fake's record, and before the page loads, so the
    // page reads the request as already accepted.
    settled.status = QStringLiteral("ACCEPTED");
    const QString settledId = settled.id;
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("FriendRequestsPage"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("friend-request-sent-") + pending));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("friend-request-sent-") + settledId));

    QQuickItem *settledRow = page.findOnScreen(QStringLiteral("friend-request-sent-") + settledId);
    EXPECT_TRUE(shownWithText(settledRow, QStringLiteral("已成为好友")));
    EXPECT_FALSE(shownWithText(settledRow, QStringLiteral("撤回")));

    QQuickItem *row = page.findOnScreen(QStringLiteral("friend-request-sent-") + pending);
    EXPECT_FALSE(shownWithText(row, QStringLiteral("已成为好友")));
    QQuickItem *withdraw = shownWithText(row, QStringLiteral("撤回"));
    ASSERT_TRUE(withdraw);
    // The button's right edge must lie 12 from the row's end, give or take 1: in a row 400 wide,
    // between 387 and 389.
    EXPECT_NEAR(rightIn(row, withdraw), row->width() - 12, 1.0) << "at the row's end";
    page.click(withdraw);
    // The outcome is read from the service and not from the page, so a button that only changed
    // the view would fail. The request must remain on record after the withdrawal, since the
    // lookup's result is dereferenced on each poll.
    EXPECT_TRUE(page.waitUntil([&] { return social.request(pending)->status == QLatin1String("CANCELLED"); }));
}

// "移出" at a blocked user's row asks first; the confirmation unblocks.
TEST_F(MessagesPagesTest, ABlockedUserIsUnblockedBehindAPopConfirm)
{
    FakeSocial &social = fakeSocial(page.service());
    const QString other = account("c@example.cn", "陈一帆").id;
    social.block(me->id, other);
    QQuickItem *root =
        page.loadUrl(QUrl::fromLocalFile(QStringLiteral(ORVANE_CHAT_TEST_QML "/BlockedUsersInNavigator.qml")));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("blocked-") + other));
    QQuickItem *row = page.findOnScreen(QStringLiteral("blocked-") + other);
    EXPECT_EQ(row->property("title").toString(), QStringLiteral("陈一帆"));
    QQuickItem *unblock = shownWithText(row, QStringLiteral("移出"));
    ASSERT_TRUE(unblock);
    EXPECT_NEAR(rightIn(row, unblock), row->width() - 12, 1.0) << "at the row's end";

    page.click(unblock);
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("popconfirm-bubble")));
    // Read once the bubble is up, so the first click has been handled by then and the block must
    // still stand.
    EXPECT_TRUE(social.hasBlocked(me->id, other)) << "nothing happens before the answer";
    // The row's button and the bubble's confirm button carry the same label. The search starts at
    // the bubble, because one from the page's root could return the row's button and only ask
    // again.
    QQuickItem *confirm = shownWithText(page.findOnScreen(QStringLiteral("popconfirm-bubble")), QStringLiteral("移出"));
    ASSERT_TRUE(confirm);
    page.click(confirm);
    EXPECT_TRUE(page.waitUntil([&] { return !social.hasBlocked(me->id, other); }));
}

// The quick reactions page's grid marks the chosen emoji and follows a
// change; "恢复默认" brings the defaults back.
TEST_F(MessagesPagesTest, TheQuickReactionsGridMarksTheChosenAndResetRestoresThem)
{
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("QuickReactionsPage"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("quick-reactions-grid")));
    // The controller comes from the same container the page uses, so its keys can be compared with
    // what the grid marks.
    chat::QuickReactionsController *quick = page.container().notifier(chat::quickReactionsProvider);
    ASSERT_TRUE(quick);
    // With at least two chosen, taking one out leaves the list with something in it.
    ASSERT_GE(quick->keys().size(), 2);
    const QString chosen = quick->keys().last();
    QString other;
    // Picks the first emoji, in the order of the sections, that is not among the chosen. The loops
    // run to their end, but the isEmpty test keeps the first find.
    for (const chat::ChatEmojiSection &section : chat::chatEmojiSections())
        for (chat::ChatEmoji emoji : section.emoji)
            if (other.isEmpty() && !quick->keys().contains(chat::chatEmojiKey(emoji)))
                other = chat::chatEmojiKey(emoji);
    ASSERT_FALSE(other.isEmpty());
    // The cells are taken with find and not findOnScreen, as they may lie in the part of the grid
    // that is scrolled out of view. For the same reason the cell is scrolled in before it is
    // clicked.
    QQuickItem *chosenCell = page.find(QStringLiteral("emoji-") + chosen);
    QQuickItem *otherCell = page.find(QStringLiteral("emoji-") + other);
    ASSERT_TRUE(chosenCell && otherCell);
    EXPECT_TRUE(chosenCell->property("selected").toBool());
    EXPECT_FALSE(otherCell->property("selected").toBool());

    page.scrollIntoView(chosenCell);
    page.click(chosenCell);
    ASSERT_TRUE(page.waitUntil([&] { return !chosenCell->property("selected").toBool(); })) << "a tap takes it out";
    EXPECT_FALSE(quick->keys().contains(chosen));

    // Taken after the removal, so any difference from it shows that the reset had an effect. The
    // loop below then checks that the grid has followed, cell by cell.
    const QStringList before = quick->keys();
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("quick-reactions-reset")));
    page.click(page.findOnScreen(QStringLiteral("quick-reactions-reset")));
    ASSERT_TRUE(page.waitUntil([&] { return quick->keys() != before; })) << "the defaults are back";
    for (const QString &key : quick->keys())
        EXPECT_TRUE(page.find(QStringLiteral("emoji-") + key)->property("selected").toBool()) << key.toStdString();
}

// A backdrop without settings of its own follows the wallpaper chosen in the
// appearance settings as it changes; one with its own shows those.
TEST_F(MessagesPagesTest, TheBackdropFollowsTheChosenWallpaperUnlessItHasItsOwn)
{
    registerUiProviders(page.container().registry());
    ChatBackgroundController *chosen = page.container().notifier(chatBackgroundProvider);
    ASSERT_TRUE(chosen);
    // Set before the backdrop loads, which tests the starting value; the second preset is set
    // while it is showing and tests that it follows a change.
    chosen->setPresetId(QStringLiteral("soft_sea"));
    QQuickItem *root = page.load(QStringLiteral("Orvane.Chat"), QStringLiteral("ChatBackdrop"));
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    QQuickItem *wallpaper = page.find(QStringLiteral("chat-wallpaper"));
    ASSERT_TRUE(wallpaper);
    EXPECT_TRUE(page.waitFor(wallpaper, "presetId", QStringLiteral("soft_sea")));
    chosen->setPresetId(QStringLiteral("doodle_mint"));
    EXPECT_TRUE(page.waitFor(wallpaper, "presetId", QStringLiteral("doodle_mint")));

    // The controller still holds "doodle_mint" here, so "soft_dawn" can only come from the
    // backdrop's own property, which counts once useSettings is true.
    root->setProperty("presetId", QStringLiteral("soft_dawn"));
    root->setProperty("useSettings", true);
    EXPECT_TRUE(page.waitFor(wallpaper, "presetId", QStringLiteral("soft_dawn")));
    chosen->reset();
}

} // namespace
} // namespace orvane::test
