/*
 * Checks a draft store that keeps its state in static members: one bound user, the drafts in
 * memory, a debounce timer and one JSON file per user. Tests bind a user, save, read back at once
 * from memory, then let the manual clock expire and compare the file byte for byte. The static
 * state outlives each test, so the fixture resets it on both sides and gives every test its own
 * temporary home. Writes land asynchronously, so a file is inspected only after waiting for a
 * flush or polling for its content.
 */
#include "core/storage/chat_drafts.h"

#include "core/logging/app_logger.h"
#include "core/storage/app_paths.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

class ChatDraftsTest : public TempHomeTest {
protected:
    // A user or draft left bound by one test would otherwise show up in the next. TearDown runs
    // before the fixture's members are destroyed, so the second reset happens while the manual
    // clock still exists.
    void SetUp() override { ChatDrafts::resetForTesting(); }
    void TearDown() override { ChatDrafts::resetForTesting(); }

    QString draftsDir() const { return home.appDir() + QStringLiteral("/chat_drafts"); }
    // Takes the name already in its safe form: a test for the user "team/a:b" has to pass
    // "team%2Fa%3Ab".
    QString fileOf(const QString &name) const
    {
        return draftsDir() + QLatin1Char('/') + name + QStringLiteral(".json");
    }

    // Lets the debounce expire and waits for that write to land.
    void settle()
    {
        // 500 ms is the whole quiet period, so the timer is due even for a save made just before.
        // Advancing the clock only triggers the write; the wait after it is what makes the file
        // ready to inspect.
        clock.advance(500);
        runUntil(ChatDrafts::flushNow());
    }

    static int revision() { return ChatDrafts::revision().value(); }
    // Turns a missing draft into a visible marker, so that "no draft" can't be mistaken for an
    // empty string in a comparison.
    static QString text(const std::optional<QString> &draft) { return draft.value_or(QStringLiteral("<none>")); }

    ManualClock clock;
};

TEST_F(ChatDraftsTest, StoresTextAsTypedAndNeverBlank)
{
    ChatDrafts::bindUser(QStringLiteral("u1"));
    const struct {
        QString typed;
        QString stored;
    } cases[] = {
        {"hello", "hello"},
        {"  word with spaces  ", "  word with spaces  "},
        {"第一行\n第二行", "第一行\n第二行"},
        {"   ", "<none>"},
        {"\n\t ", "<none>"},
        {"", "<none>"},
    };
    // The index becomes the chat id, so c1 is the text with outer spaces and c2 the two-line text;
    // the reads after the reset rely on this order.
    int i = 0;
    for (const auto &c : cases) {
        const QString id = QStringLiteral("c%1").arg(i++);
        ChatDrafts::save(id, c.typed);
        EXPECT_EQ(text(ChatDrafts::read(id)), c.stored) << c.typed.toStdString();
    }
    settle();
    // Drops what is in memory, so the reads below have to come from the file.
    ChatDrafts::resetForTesting();
    ChatDrafts::bindUser(QStringLiteral("u1"));
    EXPECT_EQ(text(ChatDrafts::read("c1")), "  word with spaces  ");
    EXPECT_EQ(text(ChatDrafts::read("c2")), "第一行\n第二行");
}

TEST_F(ChatDraftsTest, RevisionCountsOnlyVisibleChanges)
{
    EXPECT_EQ(revision(), 0);
    ChatDrafts::save("c1", "lost"); // no user bound: nothing happens
    EXPECT_EQ(revision(), 0);
    EXPECT_FALSE(ChatDrafts::read("c1"));

    ChatDrafts::bindUser(QStringLiteral("u1"));
    // Binding counts as a visible change even when the user has no drafts, because what a reader
    // would see may differ.
    EXPECT_EQ(revision(), 1);
    ChatDrafts::bindUser(QStringLiteral(" u1 ")); // the same user after trimming
    EXPECT_EQ(revision(), 1);

    int heard = 0;
    // Subscribing doesn't call the listener by itself. It hears the save, the clear and the
    // sign-out (revisions 2, 3 and 4), which makes the three calls expected at the end.
    const int token = ChatDrafts::revision().subscribe([&](int) { ++heard; });
    ChatDrafts::save("c1", "draft");
    EXPECT_EQ(revision(), 2);
    settle();

    ChatDrafts::save("c1", "draft"); // same text again: no change, no write
    ChatDrafts::clear("c9");         // nothing to clear
    ChatDrafts::save("c9", "  ");
    EXPECT_EQ(revision(), 2);
    // The earlier write has settled, so an active timer here could only come from one of the three
    // calls that change nothing.
    EXPECT_EQ(clock.activeTimerCount(), 0);

    ChatDrafts::clear("c1");
    EXPECT_EQ(revision(), 3);
    EXPECT_FALSE(ChatDrafts::read("c1"));
    ChatDrafts::bindUser(std::nullopt);
    EXPECT_EQ(revision(), 4);
    EXPECT_EQ(heard, 3);
    // The listener holds a reference to a local variable while the revision is static, so it must
    // be gone before this test returns.
    ChatDrafts::revision().unsubscribe(token);
}

TEST_F(ChatDraftsTest, WritesAfterHalfASecondOfQuiet)
{
    ChatDrafts::bindUser(QStringLiteral("u1"));
    ChatDrafts::save("c1", "a");
    // Each save restarts the wait. After the second advance 998 ms have passed since "a" but only
    // 499 since "ab", so no file may exist yet.
    clock.advance(499);
    ChatDrafts::save("c1", "ab");
    clock.advance(499);
    EXPECT_FALSE(QFileInfo::exists(fileOf("u1")));
    settle();
    EXPECT_EQ(readFile(fileOf("u1")), QByteArray(R"({"c1":"ab"})"));
    EXPECT_EQ(fileMode(fileOf("u1")), 0600);
    EXPECT_EQ(fileMode(draftsDir()), 0700);
    EXPECT_FALSE(QFileInfo::exists(fileOf("u1") + ".tmp"));
}

TEST_F(ChatDraftsTest, Keeps200MostRecentlySaved)
{
    ChatDrafts::bindUser(QStringLiteral("u1"));
    // Fills the store to its limit with c0 to c199. Saving c0 again moves it to the end without
    // adding an entry, which leaves c1 as the oldest when c200 arrives.
    for (int i = 0; i < 200; ++i)
        ChatDrafts::save(QStringLiteral("c%1").arg(i), QStringLiteral("t%1").arg(i));
    ChatDrafts::save("c0", "edited"); // c0 becomes the most recent
    ChatDrafts::save("c200", "t200"); // the 201st: c1 goes
    EXPECT_FALSE(ChatDrafts::read("c1"));
    EXPECT_EQ(text(ChatDrafts::read("c0")), "edited");
    EXPECT_EQ(text(ChatDrafts::read("c2")), "t2");
    settle();

    // The file keeps the order of the last saves.
    const QByteArray content = readFile(fileOf("u1"));
    // c0 and c1 are both gone from the front: one was moved to the end, the other dropped.
    EXPECT_TRUE(content.startsWith(R"({"c2":"t2","c3":"t3",)")) << content.left(40).toStdString();
    EXPECT_TRUE(content.endsWith(R"("c199":"t199","c0":"edited","c200":"t200"})"));
}

TEST_F(ChatDraftsTest, RebindingWritesPendingDraftsToThePreviousUser)
{
    QDir().mkpath(draftsDir());
    writeFile(fileOf("u2"), R"({"c1":"from u2"})");

    ChatDrafts::bindUser(QStringLiteral("u1"));
    ChatDrafts::save("c1", "from u1");
    ChatDrafts::bindUser(QStringLiteral("u2")); // the write is still pending
    // Rebinding starts the write itself instead of leaving the timer to run, since by then the
    // timer would find another user bound.
    EXPECT_EQ(clock.activeTimerCount(), 0);
    EXPECT_EQ(text(ChatDrafts::read("c1")), "from u2");
    // Nothing here advances the clock or asks for a flush; the write for u1 finishes on its own,
    // so the file is polled.
    ASSERT_TRUE(waitUntil([&] { return readFile(fileOf("u1")) == R"({"c1":"from u1"})"; }));
    EXPECT_EQ(readFile(fileOf("u2")), QByteArray(R"({"c1":"from u2"})"));

    // Back to u1 at once: the read sees the write that the rebinding started.
    ChatDrafts::bindUser(QStringLiteral("u1"));
    ChatDrafts::save("c2", "second");
    ChatDrafts::bindUser(QStringLiteral("u2"));
    ChatDrafts::bindUser(QStringLiteral("u1"));
    EXPECT_EQ(text(ChatDrafts::read("c2")), "second");

    // Signing out leaves every file in place.
    ChatDrafts::bindUser(std::nullopt);
    EXPECT_FALSE(ChatDrafts::read("c1"));
    EXPECT_TRUE(QFileInfo::exists(fileOf("u1")));
    EXPECT_TRUE(QFileInfo::exists(fileOf("u2")));
}

TEST_F(ChatDraftsTest, FileNamesUseTheSafeUserId)
{
    // Escaping keeps "team/a:b" and "team_a_b" in separate files, and trimming happens before the
    // name is built.
    const struct {
        QString userId;
        QString fileName;
    } cases[] = {
        {"team/a:b", "team%2Fa%3Ab"},
        {"team_a_b", "team_a_b"},
        {"  u1  ", "u1"},
        {"邮件@x.org", "%u90AE%u4EF6%40x.org"},
    };
    for (const auto &c : cases) {
        ChatDrafts::bindUser(c.userId);
        ChatDrafts::save("c", "x");
        // An explicit flush doesn't wait for the quiet period, so the clock stays where it is.
        runUntil(ChatDrafts::flushNow());
        EXPECT_TRUE(QFileInfo::exists(fileOf(c.fileName))) << c.fileName.toStdString();
    }
}

// A file an earlier version wrote under the shared name is the user's own.
TEST_F(ChatDraftsTest, DraftsUnderTheEarlierNameAreRead)
{
    writeFile(fileOf("team_a_c"), R"({"c":"earlier draft"})");
    // In the earlier form both "/" and ":" became "_", so this user's drafts lie under "team_a_c".
    // Using them also moves the file to the escaped name.
    ChatDrafts::bindUser(QStringLiteral("team/a:c"));
    EXPECT_EQ(ChatDrafts::read("c"), QStringLiteral("earlier draft"));
    EXPECT_TRUE(QFileInfo::exists(fileOf("team%2Fa%3Ac")));
}

TEST_F(ChatDraftsTest, ReadsOnlyUsableMembersOfTheFile)
{
    QDir().mkpath(draftsDir());
    // Members are judged one by one: a number, a null or a blank text loses only its own draft. An
    // array at the top is valid JSON and gives no drafts without a warning; only content that
    // can't be parsed is logged.
    const struct {
        QByteArray content;
        const char *expected; // drafts of c1..c3
        bool warns;
    } cases[] = {
        {R"({"c1":"x","c2":7,"c3":"  ","c4":null})", "x|<none>|<none>", false},
        {R"({"c3":" y ","c1":"z"})", "z|<none>| y ", false},
        {R"(["c1","x"])", "<none>|<none>|<none>", false},
        {R"({"c1":"x",)", "<none>|<none>|<none>", true},
        {"\xff\xfe", "<none>|<none>|<none>", true},
    };
    for (const auto &c : cases) {
        // Binding u1 again while it is still bound changes nothing, so without the reset the new
        // content would not be read.
        ChatDrafts::resetForTesting();
        writeFile(fileOf("u1"), c.content);
        LogCapture capture;
        ChatDrafts::bindUser(QStringLiteral("u1"));
        QStringList got;
        for (const char *id : {"c1", "c2", "c3"})
            got << text(ChatDrafts::read(id));
        EXPECT_EQ(got.join('|'), c.expected) << c.content.toStdString();
        // Logged lines must have reached the capture before its texts are searched.
        AppLogger::instance().flush();
        bool warned = false;
        for (const QString &t : capture.texts())
            warned = warned || t.contains(QStringLiteral("读取会话草稿失败，忽略本机草稿"));
        EXPECT_EQ(warned, c.warns) << c.content.toStdString();
    }

    // The next write replaces a broken file with what is in memory.
    ChatDrafts::save("c2", "new");
    settle();
    EXPECT_EQ(readFile(fileOf("u1")), QByteArray(R"({"c2":"new"})"));
}

TEST_F(ChatDraftsTest, FailedWriteIsLoggedAndLosesNothing)
{
    QDir().mkpath(home.appDir());
    writeFile(draftsDir(), "in the way"); // the folder cannot be created
    LogCapture capture;
    ChatDrafts::bindUser(QStringLiteral("u1"));
    ChatDrafts::save("c1", "keep me");
    settle();
    AppLogger::instance().flush();
    bool warned = false;
    for (const QString &t : capture.texts())
        warned = warned || t.contains(QStringLiteral("保存会话草稿失败"));
    EXPECT_TRUE(warned);
    // The failed write leaves the draft in memory. Once the obstacle is removed, saving c2 writes
    // the full set, so c1 reaches the disk without being saved again.
    EXPECT_EQ(text(ChatDrafts::read("c1")), "keep me");

    QFile::remove(draftsDir());
    ChatDrafts::save("c2", "and me");
    settle();
    EXPECT_EQ(readFile(fileOf("u1")), QByteArray(R"({"c1":"keep me","c2":"and me"})"));
}

TEST_F(ChatDraftsTest, SharedFileOfTheEarlierVersionGoesOnce)
{
    QDir().mkpath(home.appDir());
    const QString shared = home.appDir() + QStringLiteral("/chat_drafts.json");
    writeFile(shared, R"({"c1":"old"})");
    ChatDrafts::bindUser(QStringLiteral("u1"));
    EXPECT_FALSE(QFileInfo::exists(shared));
    // The shared file is removed, not adopted: its c1 doesn't become a draft of u1.
    EXPECT_FALSE(ChatDrafts::read("c1"));

    writeFile(shared, R"({"c1":"old"})");
    // The clean-up ran with the first bind and isn't repeated for a later user, so the recreated
    // file stays.
    ChatDrafts::bindUser(QStringLiteral("u2"));
    EXPECT_TRUE(QFileInfo::exists(shared));
}

TEST_F(ChatDraftsTest, WithoutHomeABoundStoreFailsWithTheStateError)
{
    qunsetenv("HOME"); // TempHome restores it
    ChatDrafts::bindUser(QStringLiteral("u1"));
    // Binding succeeds without a home and raises the revision to 1; the error appears when the
    // drafts are first needed. The save that throws must not count as a change, so the revision
    // stays there.
    EXPECT_THROW(ChatDrafts::read("c1"), StateError);
    EXPECT_THROW(ChatDrafts::save("c1", "x"), StateError);
    EXPECT_EQ(revision(), 1);
    runUntil(ChatDrafts::flushNow()); // logged, never thrown
}

} // namespace
