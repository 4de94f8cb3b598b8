/*
 * Drives the outbox and the local media memory directly, without a room or a service, on files in
 * a temporary home. The outbox tests put or remove entries, flush them to disk, reset the state in
 * memory to stand for a new process, and read the entries back. The flush has to finish before the
 * reset, or the next read would miss what was not yet written. The tests for damaged files write
 * the bytes themselves after a reset, so that the read meets the file and not what memory still
 * holds. The media test covers a bounded memory from attachment ids to local paths.
 */
#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/chat_outbox.h"

#include "support/run_until.h"
#include "support/temp_home.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <boost/json.hpp>

namespace orvane::chat {
namespace {

using test::fileMode;
using test::readFile;
using test::runUntil;
using test::writeFile;

// The outbox state is shared by the whole process, so it is reset on both sides of a test: entries
// left in memory would otherwise show up in the next one.
class ChatOutboxTest : public test::TempHomeTest {
protected:
    void SetUp() override { ChatOutbox::resetForTesting(); }
    void TearDown() override { ChatOutbox::resetForTesting(); }

    // Builds a minimal entry whose row carries the key as its id. A failed entry is also marked as
    // a network failure, so one argument sets both flags and the read can check that both survive.
    static OutboxEntry entry(const char *conversation, const char *key, const char *text, bool failed = false)
    {
        OutboxEntry e;
        e.conversationId = QString::fromUtf8(conversation);
        e.pendingKey = QString::fromUtf8(key);
        e.row = boost::json::object{{"id", key}, {"body", boost::json::object{{"text", text}}}};
        e.failed = failed;
        e.network = failed;
        return e;
    }
};

// What a process puts is what the next process reads, per user and per
// conversation, in the order first put; the file and its folder are private.
TEST_F(ChatOutboxTest, SurvivesAProcessPrivatelyPerUserAndConversation)
{
    ChatOutbox::put("u1", entry("c1", "pending-1", "第一条"));
    ChatOutbox::put("u1", entry("c2", "pending-2", "别处"));
    ChatOutbox::put("u1", entry("c1", "pending-3", "第三条"));
    ChatOutbox::put("u1", entry("c1", "pending-1", "第一条", true)); // replaced in place
    ChatOutbox::put("u2", entry("c1", "pending-9", "另一个人"));
    runUntil(ChatOutbox::flushNow());

    const QString path = ChatOutbox::filePath("u1");
    EXPECT_EQ(fileMode(path), 0600);
    EXPECT_EQ(fileMode(QFileInfo(path).path()), 0700);
    EXPECT_FALSE(QFileInfo::exists(path + ".tmp"));

    ChatOutbox::resetForTesting(); // as a new process
    const auto c1 = ChatOutbox::entries("u1", "c1");
    // Three puts went to this user's c1 but two entries come back: the second put of pending-1
    // replaced the first and kept its place ahead of pending-3.
    ASSERT_EQ(c1.size(), 2);
    EXPECT_EQ(c1[0].pendingKey, "pending-1");
    EXPECT_TRUE(c1[0].failed);
    EXPECT_TRUE(c1[0].network);
    EXPECT_EQ(c1[0].row->at("body").at("text").as_string(), "第一条");
    EXPECT_EQ(c1[1].pendingKey, "pending-3");
    EXPECT_FALSE(c1[1].failed);
    EXPECT_EQ(ChatOutbox::entries("u1", "c2").size(), 1);
    EXPECT_EQ(ChatOutbox::entries("u2", "c1").size(), 1);

    ChatOutbox::remove("u1", "c1", "pending-1");
    ChatOutbox::remove("u1", "c1", "pending-3");
    ChatOutbox::remove("u1", "c2", "pending-2");
    runUntil(ChatOutbox::flushNow());
    EXPECT_FALSE(QFileInfo::exists(path)); // nothing left to send, nothing kept
    ChatOutbox::resetForTesting();
    EXPECT_TRUE(ChatOutbox::entries("u1", "c1").isEmpty());
}

// Covers damage that leaves no usable entry: JSON cut off inside the first entry, a root that is
// an array, and valid JSON whose entries are an object with nothing but a key and a plain number.
// Each must read as empty instead of failing.
TEST_F(ChatOutboxTest, ADamagedFileReadsAsEmptyAndIsReplacedByTheNextChange)
{
    const QString path = ChatOutbox::filePath("u1");
    for (const QByteArray &damaged : {QByteArray("{\"entries\":[{\"pendingKey\":"), QByteArray("[1,2]"),
                                      QByteArray("{\"entries\":[{\"pendingKey\":\"k\"},7]}")}) {
        // Without the reset, the second and third rounds could be answered from memory and would
        // not test their bytes.
        ChatOutbox::resetForTesting();
        writeFile(path, damaged);
        EXPECT_TRUE(ChatOutbox::entries("u1", "c1").isEmpty()) << damaged.toStdString();
    }
    // The last damaged file is still on disk here, so the put and flush have to replace it with a
    // file that reads as a whole.
    ChatOutbox::put("u1", entry("c1", "pending-1", "新的"));
    runUntil(ChatOutbox::flushNow());
    ChatOutbox::resetForTesting();
    ASSERT_EQ(ChatOutbox::entries("u1", "c1").size(), 1);
}

// A file that does not read as a whole keeps every entry that still reads:
// the file is set aside as it was, and the entries are written back.
TEST_F(ChatOutboxTest, ADamagedFileKeepsEveryEntryThatReadsAndIsSetAside)
{
    const QString path = ChatOutbox::filePath("u1");
    ChatOutbox::put("u1", entry("c1", "pending-1", "第一条"));
    ChatOutbox::put("u1", entry("c1", "pending-2", "第二条", true));
    ChatOutbox::put("u1", entry("c1", "pending-3", "第三条"));
    runUntil(ChatOutbox::flushNow());
    const QByteArray whole = readFile(path);
    const qsizetype second = whole.indexOf("pending-2");
    ASSERT_GT(second, 0);

    // The first case cuts the file where the third text begins, which relies on the text standing
    // there as plain UTF-8. The second removes the byte before pending-2, its opening quote, and
    // so breaks the middle entry while both neighbours stay readable. The third loses just the
    // closing byte, so all three entries are complete.
    const struct {
        const char *what;
        QByteArray bytes;
        std::vector<QString> kept;
    } cases[] = {
        {"cut short in the last entry", whole.left(whole.indexOf("第三条")), {"pending-1", "pending-2"}},
        {"a byte lost in the middle entry", QByteArray(whole).remove(second - 1, 1), {"pending-1", "pending-3"}},
        {"one missing byte at the end", whole.chopped(1), {"pending-1", "pending-2", "pending-3"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ChatOutbox::resetForTesting();
        // Removes the copy set aside in the previous round, so the comparison below can be met
        // only by a copy made in this one.
        QFile::remove(path + ".bad");
        writeFile(path, c.bytes);
        const auto read = ChatOutbox::entries("u1", "c1");
        ASSERT_EQ(read.size(), qsizetype(c.kept.size()));
        for (size_t i = 0; i < c.kept.size(); ++i)
            EXPECT_EQ(read[qsizetype(i)].pendingKey, c.kept[i]);
        EXPECT_EQ(readFile(path + ".bad"), c.bytes);
        runUntil(ChatOutbox::flushNow());
        ChatOutbox::resetForTesting(); // as a new process: the kept entries are on disk again
        EXPECT_EQ(ChatOutbox::entries("u1", "c1").size(), qsizetype(c.kept.size()));
        EXPECT_EQ(fileMode(path), 0600);
    }
}

TEST(ChatLocalMedia, KeepsTheNewest200AndForgetsFilesThatAreGone)
{
    test::TempHome home;
    ChatLocalMedia::clearForTesting();
    const QString file = home.path() + "/a.jpg";
    writeFile(file, "x");
    // Ids 0 to 204 make 205, so 0 to 4 are dropped and 5 to 204 remain. Remembering 5 again moves
    // it to the newest end without changing the count; 205 then makes 201 and pushes out 6. The
    // ids share one file, so the limit counts ids, not files.
    for (int i = 0; i < 205; ++i)
        ChatLocalMedia::remember(QStringLiteral("att-%1").arg(i), file);
    ChatLocalMedia::remember("att-5", file);   // seen again: the newest now
    ChatLocalMedia::remember("att-205", file); // so att-6 is the oldest to go
    EXPECT_EQ(ChatLocalMedia::size(), 200);
    EXPECT_FALSE(ChatLocalMedia::pathFor(QStringLiteral("att-4")));
    EXPECT_FALSE(ChatLocalMedia::pathFor(QStringLiteral("att-6")));
    EXPECT_EQ(ChatLocalMedia::pathFor(QStringLiteral("att-5")), file);
    EXPECT_EQ(ChatLocalMedia::pathFor(QStringLiteral("att-205")), file);
    EXPECT_FALSE(ChatLocalMedia::pathFor(std::nullopt));

    // A lookup that finds its file gone also forgets that id, hence 199. The other ids name the
    // same missing file but have not been looked up, so they still count.
    QFile::remove(file);
    EXPECT_FALSE(ChatLocalMedia::pathFor(QStringLiteral("att-205")));
    EXPECT_EQ(ChatLocalMedia::size(), 199);
    ChatLocalMedia::clearForTesting();
}

} // namespace
} // namespace orvane::chat
