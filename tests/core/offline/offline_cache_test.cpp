/*
 * Exercises the offline cache in memory and on disk: a put is visible to peek at once, and a
 * debounced flush later turns it into one file per key under a temporary home. The cache is
 * reached through static functions, so its state outlives a test and the fixture resets it on both
 * sides. Time for the debounce comes from a manual clock, while loads and flushes finish on the
 * real event loop, which runUntil and waitUntil turn. Tests of reloading either reset memory after
 * a flush or plant files by hand before the first load.
 */
#include "core/offline/offline_cache.h"

#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

class OfflineCacheTest : public TempHomeTest {
protected:
    // The cache is static, so entries and timers left by one test would otherwise be seen by the
    // next.
    void SetUp() override { OfflineCache::resetForTesting(); }
    void TearDown() override { OfflineCache::resetForTesting(); }

    QString dir() const { return home.appDir() + QStringLiteral("/offline_cache.json.d"); }
    // Uses the cache's own naming function; FileNamesAreSignedFnv1a pins that function to literal
    // names, so a changed hash cannot slip past the tests that go through here.
    QString fileOf(const QString &key) const { return dir() + QLatin1Char('/') + OfflineCache::fileNameFor(key); }

    static void load() { runUntil(OfflineCache::ensureLoaded()); }
    static void put(const QString &key, std::string_view json)
    {
        runUntil(OfflineCache::write(key, JsonBody::parse(json)));
    }
    static std::string peekText(const QString &key)
    {
        const auto hit = OfflineCache::peek(key);
        return hit ? hit->data.toJsonText() : std::string("<none>");
    }

    // Lets the debounce expire and waits for the flush to finish.
    void flush()
    {
        // 1200 ms is the whole debounce: BurstOfWritesGivesOneFlushAfterTheLast finds no flush at
        // 1199 ms and one at 1200. The manual clock starts the flush, but its end has to be waited
        // for on the real loop.
        clock.advance(1200);
        // A failed ASSERT leaves only this helper, so the calling test carries on with its own
        // checks.
        ASSERT_TRUE(waitUntil([] { return !OfflineCache::isFlushingForTesting(); }));
    }

    // An entry file as the client writes it.
    void plantEntry(const QString &key, const QByteArray &time, const QByteArray &body, QString name = {})
    {
        QDir().mkpath(dir());
        if (name.isEmpty())
            name = OfflineCache::fileNameFor(key);
        // The key is only wrapped in quotes, not escaped, so planted keys must hold no quote,
        // backslash or control character.
        QByteArray keyLine = "\"" + key.toUtf8() + "\"";
        // The body comes last without a closing line break. An empty body therefore still leaves
        // four parts when the file is split at line breaks, the last one empty.
        writeFile(dir() + QLatin1Char('/') + name, "orvane-cache v3\n" + keyLine + "\n" + time + "\n" + body);
    }

    ManualClock clock;
};

// Keeps the pairs in the order given, so that sorting is left to keyFor. Taking UTF-16 literals
// lets a case spell out exactly the code units that the sort compares.
QueryParams q(std::initializer_list<std::pair<const char16_t *, const char16_t *>> pairs)
{
    QueryParams out;
    for (const auto &[k, v] : pairs)
        out.push_back({QString::fromUtf16(k), QString::fromUtf16(v)});
    return out;
}

TEST(OfflineCacheKeyTest, BuildsSortedUnencodedKeys)
{
    struct Case {
        QString path;
        QueryParams query;
        QString owner;
        QString expected;
    };
    // The first case passes view before limit and expects limit first; the second shows that an
    // empty query adds no "?".
    const Case cases[] = {
        {"/tasks/my", q({{u"view", u"mine"}, {u"limit", u"30"}}), "u1", "u1|/tasks/my?limit=30&view=mine"},
        {"/tasks/my", {}, "u1", "u1|/tasks/my"},
        {"/x", q({{u"b", u"2"}, {u"a", u"1"}}), "anonymous", "anonymous|/x?a=1&b=2"},
        {"/x", q({{u"a", u"1"}, {u"b", u"2"}}), "anonymous", "anonymous|/x?a=1&b=2"},
        // Written as they are: no percent-encoding of spaces, "&" or non-ASCII.
        {"/search", q({{u"q", u"a b&c=d"}, {u"tag", u"岚驿"}}), "u2", "u2|/search?q=a b&c=d&tag=岚驿"},
        // Ordinal by code unit: upper case before lower case.
        {"/x", q({{u"a", u"1"}, {u"B", u"2"}}), "u1", "u1|/x?B=2&a=1"},
        // UTF-16 code units, not code points: a surrogate pair (U+1F600) sorts before U+FF21.
        {"/x", q({{u"\uFF21", u"1"}, {u"\U0001F600", u"2"}}), "u1", QString::fromUtf16(u"u1|/x?\U0001F600=2&\uFF21=1")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(OfflineCache::keyFor(c.path, c.query, c.owner), c.expected) << c.expected.toStdString();
}

TEST(OfflineCacheKeyTest, FileNamesAreSignedFnv1a)
{
    // FNV-1a of "abc" in 64 bits is 0xe71fa2190541574b. Its top bit is set, so as a signed value
    // it is written as a minus and the magnitude 18e05de6fabea8b5. "aa" has a positive hash and
    // shows the padding to 16 digits with a leading zero.
    EXPECT_EQ(OfflineCache::fileNameFor("abc"), "-18e05de6fabea8b5.c");
    EXPECT_EQ(OfflineCache::fileNameFor("aa"), "089c4307b54596b7.c");
    // The offset basis itself (empty key) is negative as a signed value.
    EXPECT_EQ(OfflineCache::fileNameFor(""), "-340d631b7bdddcdb.c");
}

TEST_F(OfflineCacheTest, WritesTheEntryFileByteForByte)
{
    struct Case {
        QString key;
        microseconds micros;
        QByteArray expectedTime;
    };
    // The fraction has three digits when the time falls on a whole millisecond and six otherwise:
    // 123'000 µs gives .123, 123'456 µs gives .123456.
    const Case cases[] = {
        {"abc", microseconds(0), "2026-09-21T14:13:20.000Z"},
        {"u1|/x?q=\"a\"", microseconds(123'000), "2026-09-21T14:13:20.123Z"},
        {"u1|/y", microseconds(123'456), "2026-09-21T14:13:20.123456Z"},
    };
    // Taken once before the loop, so that each offset counts from the same start and the offsets
    // do not add up.
    const auto start = clock.now();
    for (const Case &c : cases) {
        clock.setWallTime(start + c.micros);
        put(c.key, R"({"title":"岚驿","n":[1,2.5,null,true]})");
    }
    // One flush writes all three entries, yet each file is expected to carry its own time: the
    // stamp is taken at the write, not at the flush.
    flush();

    EXPECT_EQ(
        readFile(dir() + "/-18e05de6fabea8b5.c"),
        QByteArray("orvane-cache v3\n\"abc\"\n2026-09-21T14:13:20.000Z\n{\"title\":\"岚驿\",\"n\":[1,2.5,null,true]}"));
    for (const Case &c : cases) {
        const QByteArray content = readFile(fileOf(c.key));
        const QList<QByteArray> lines = content.split('\n');
        // Version, key, time and body, one line each. A raw line break inside the key or the body
        // would make more than four parts.
        ASSERT_EQ(lines.size(), 4) << content.toStdString();
        EXPECT_EQ(lines[2], c.expectedTime);
        EXPECT_EQ(fileMode(fileOf(c.key)), 0600);
    }
    // The key line is a JSON string, so the quotes inside the key are escaped in the file although
    // the key in memory has them bare.
    EXPECT_EQ(readFile(fileOf("u1|/x?q=\"a\"")).split('\n')[1], QByteArray(R"("u1|/x?q=\"a\"")"));
    EXPECT_EQ(fileMode(dir()), 0700);
    // A finished flush must leave no temporary file beside the entry.
    EXPECT_FALSE(QFileInfo::exists(fileOf("abc") + ".tmp"));
}

TEST_F(OfflineCacheTest, ReloadsWhatItWroteWithItsTime)
{
    clock.setWallTime(clock.now() + microseconds(654'321));
    // The time line in the file goes down to microseconds, so the expected time is floored to the
    // same step; a finer clock reading would not compare equal after the round trip.
    const Instant storedAt = floor<microseconds>(clock.now());
    put("u1|/tasks/1", R"({"id":"t1","tags":["a","b"],"x":{"y":-1}})");
    put("u1|/text", R"("just text")");
    flush();

    // Empties memory, so the hits below can come only from the files. The flush has to be finished
    // before this, or there would be nothing to load.
    OfflineCache::resetForTesting();
    load();
    const auto hit = OfflineCache::peek("u1|/tasks/1");
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->cachedAt, storedAt);
    EXPECT_EQ(hit->data.toJsonText(), R"({"id":"t1","tags":["a","b"],"x":{"y":-1}})");
    EXPECT_EQ(peekText("u1|/text"), R"("just text")");
    EXPECT_EQ(peekText("u1|/other"), "<none>");
}

TEST_F(OfflineCacheTest, LoadRunsOffTheEventLoopAndReadWaitsForIt)
{
    // 20,004 bytes for each of 300 files give the worker a load of some size; the length is
    // compared again at the end to show that the body came through whole.
    const QByteArray body = "[\"" + QByteArray(20000, 'x') + "\"]";
    for (int i = 0; i < 300; ++i)
        plantEntry(QStringLiteral("u1|/k%1").arg(i), "2026-01-01T00:00:00.000Z", body);

    OfflineCache::ensureLoaded(); // as start-up does: not awaited
    // Whatever the worker has done, the table is installed only on a later turn of the loop.
    EXPECT_FALSE(OfflineCache::isLoadedForTesting());
    // peek answers from memory at once, so during a load it misses even a key that is on disk.
    // read is the call that waits.
    EXPECT_FALSE(OfflineCache::peek("u1|/k7"));

    // Two readers share the one load.
    auto first = OfflineCache::read("u1|/k7");
    // The first read is already under way when the second one starts, and both wait for the load
    // begun by ensureLoaded above.
    const auto second = runUntil(OfflineCache::read("u1|/k299"));
    const auto firstHit = runUntil(std::move(first));
    ASSERT_TRUE(firstHit);
    ASSERT_TRUE(second);
    EXPECT_EQ(firstHit->data.toJsonText().size(), size_t(body.size()));
    EXPECT_TRUE(OfflineCache::peek("u1|/k0"));
}

TEST_F(OfflineCacheTest, LoadDeletesUnusableFilesAndLeavesOthersAlone)
{
    // A sound entry among the bad ones shows that a rejected file does not stop the rest of the
    // load.
    plantEntry("good", "2026-01-01T00:00:00.000Z", "{\"ok\":true}");
    QDir().mkpath(dir());
    // Apart from empty.c, each file breaks a single rule and keeps the rest valid. two-lines.c has
    // two line breaks and so three parts: the body part is missing, which is different from an
    // empty body. The key 42 is valid JSON but not a string, and the key of key-bad-json.c lacks
    // its closing quote.
    const struct {
        const char *name;
        QByteArray content;
    } bad[] = {
        {"old-version.c", "orvane-cache v2\n\"k1\"\n2026-01-01T00:00:00.000Z\n{}"},
        {"two-lines.c", "orvane-cache v3\n\"k2\"\n2026-01-01T00:00:00.000Z"},
        {"key-not-text.c", "orvane-cache v3\n42\n2026-01-01T00:00:00.000Z\n{}"},
        {"key-bad-json.c", "orvane-cache v3\n\"k4\n2026-01-01T00:00:00.000Z\n{}"},
        {"bad-time.c", "orvane-cache v3\n\"k5\"\nyesterday\n{}"},
        {"bad-utf8.c", "orvane-cache v3\n\"k\xff\xfe\"\n2026-01-01T00:00:00.000Z\n{}"},
        {"empty.c", ""},
    };
    for (const auto &b : bad)
        writeFile(dir() + "/" + b.name, b.content);
    // Names that do not end in ".c" are not the loader's to judge: this one stays although its
    // header carries the rejected version. The single offline_cache.json beside the folder is the
    // exception and is removed by the load.
    writeFile(dir() + "/notes.txt", "orvane-cache v2\n");
    writeFile(dir() + "/x.c.tmp", "partial");
    writeFile(home.appDir() + "/offline_cache.json", "{\"legacy\":1}");

    load();

    for (const auto &b : bad)
        EXPECT_FALSE(QFileInfo::exists(dir() + "/" + b.name)) << b.name;
    EXPECT_TRUE(QFileInfo::exists(dir() + "/notes.txt"));
    EXPECT_TRUE(QFileInfo::exists(dir() + "/x.c.tmp"));
    EXPECT_FALSE(QFileInfo::exists(home.appDir() + "/offline_cache.json"));
    EXPECT_EQ(peekText("good"), "{\"ok\":true}");
    EXPECT_EQ(peekText("k1"), "<none>");
}

TEST_F(OfflineCacheTest, BodyThatDoesNotDecodeCountsAsNothing)
{
    plantEntry("broken", "2026-01-01T00:00:00.000Z", "{\"cut\":");
    plantEntry("empty", "2026-01-01T00:00:00.000Z", "");
    plantEntry("fine", "2026-01-01T00:00:00.000Z", "[1]");
    load(); // bodies are not decoded at load, so nothing is rejected yet
    // Asked twice on purpose: the first look-up fails to decode the body, and the second must give
    // the same miss after that failure.
    EXPECT_EQ(peekText("broken"), "<none>");
    EXPECT_EQ(peekText("broken"), "<none>");
    EXPECT_FALSE(runUntil(OfflineCache::read("empty")));
    EXPECT_EQ(peekText("fine"), "[1]");
}

TEST_F(OfflineCacheTest, KeepsTheNewest300AndDeletesEvictedFiles)
{
    // Flushed at once so that k0 has a file; otherwise its absence at the end would not prove a
    // deletion.
    put("k0", "0");
    flush();
    ASSERT_TRUE(QFileInfo::exists(fileOf("k0")));

    for (int i = 1; i < 300; ++i)
        put(QStringLiteral("k%1").arg(i), "1");
    EXPECT_EQ(peekText("k0"), "0"); // a look-up does not make k0 newer
    put("k1", "\"again\"");         // a write does: k1 is now the newest
    // With k0 to k299 the cache is full at 300. This write pushes out k0, and the next one pushes
    // out k2, because k1 was moved to the newest place.
    put("k300", "1");
    put("k301", "1");

    EXPECT_EQ(peekText("k0"), "<none>");
    EXPECT_EQ(peekText("k2"), "<none>");
    EXPECT_EQ(peekText("k1"), "\"again\"");
    EXPECT_EQ(peekText("k3"), "1");
    EXPECT_EQ(peekText("k301"), "1");

    flush();
    EXPECT_FALSE(QFileInfo::exists(fileOf("k0")));
    EXPECT_FALSE(QFileInfo::exists(fileOf("k2")));
    EXPECT_TRUE(QFileInfo::exists(fileOf("k1")));
    // What remains is k3 to k299, which is 297 entries, plus k1, k300 and k301.
    EXPECT_EQ(QDir(dir()).entryList({"*.c"}, QDir::Files).size(), 300);
}

TEST_F(OfflineCacheTest, LoadOrdersByStoredTimeAndTheNextWriteTrimsTo300)
{
    // 302 files on disk (more than the limit), planted newest first.
    for (int i = 301; i >= 0; --i) {
        // The index becomes minutes and seconds, so old61 is stamped 00:01:01 and a higher number
        // is always newer. Planting from 301 down keeps the order of creation opposite to the
        // order of the times.
        const QByteArray time = QStringLiteral("2026-01-01T00:%1:%2.000Z")
                                    .arg(i / 60, 2, 10, QLatin1Char('0'))
                                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                                    .toLatin1();
        plantEntry(QStringLiteral("old%1").arg(i), time, "1");
    }
    load();
    EXPECT_EQ(peekText("old0"), "1"); // all 302 are served until the next write

    // The write makes 303 entries, so the three oldest go: old3 to old301 are 299 entries, and
    // "new" is the 300th.
    put("new", "2");
    EXPECT_EQ(peekText("old0"), "<none>");
    EXPECT_EQ(peekText("old1"), "<none>");
    EXPECT_EQ(peekText("old2"), "<none>");
    EXPECT_EQ(peekText("old3"), "1");
    EXPECT_EQ(peekText("new"), "2");
    flush();
    EXPECT_FALSE(QFileInfo::exists(fileOf("old2")));
    EXPECT_TRUE(QFileInfo::exists(fileOf("old3")));
}

TEST_F(OfflineCacheTest, ForgetPrefixRemovesEveryVariant)
{
    const QString keys[] = {"u1|/tasks/1", "u1|/tasks/12", "u1|/tasks/1?view=all",
                            "u1|/tasks/2", "u2|/tasks/1",  "anonymous|/tasks/1"};
    for (const QString &k : keys)
        put(k, "true");
    flush();

    // Without a query the key ends right after the path, so it is a prefix of every variant with a
    // query. The match is on plain text and knows no path borders, which is why "/tasks/12" goes
    // along with "/tasks/1".
    runUntil(OfflineCache::forgetPrefix(OfflineCache::keyFor("/tasks/1", {}, "u1")));
    for (const char *k : {"u1|/tasks/1", "u1|/tasks/12", "u1|/tasks/1?view=all"})
        EXPECT_EQ(peekText(k), "<none>") << k;
    for (const char *k : {"u1|/tasks/2", "u2|/tasks/1", "anonymous|/tasks/1"})
        EXPECT_EQ(peekText(k), "true") << k;
    flush();
    EXPECT_FALSE(QFileInfo::exists(fileOf("u1|/tasks/12")));
    EXPECT_FALSE(QFileInfo::exists(fileOf("u1|/tasks/1?view=all")));
    EXPECT_TRUE(QFileInfo::exists(fileOf("u2|/tasks/1")));

    // Signing out forgets "<user>|": the other owners stay.
    runUntil(OfflineCache::forgetPrefix("u2|"));
    EXPECT_EQ(peekText("u2|/tasks/1"), "<none>");
    EXPECT_EQ(peekText("anonymous|/tasks/1"), "true");
    flush();

    // A prefix that matches nothing must not arm the debounce: no timer is active, and 5000 ms
    // later the flush count is unchanged.
    const int flushes = OfflineCache::flushCountForTesting();
    runUntil(OfflineCache::forgetPrefix("u9|"));
    EXPECT_EQ(clock.activeTimerCount(), 0);
    clock.advance(5000);
    EXPECT_EQ(OfflineCache::flushCountForTesting(), flushes);
}

TEST_F(OfflineCacheTest, OnlyBodiesUpTo524288CharactersGoToDisk)
{
    // Bodies are JSON strings: two quotes plus the payload. The limit counts
    // UTF-16 code units, not bytes and not code points.
    const auto body = [](const QString &unit, int count) {
        return ("\"" + unit.repeated(count) + "\"").toUtf8().toStdString();
    };
    struct Case {
        const char *name;
        std::string json;
        bool onDisk;
    };
    // With the two quotes, 524'286 letters make exactly 524'288 units and one more letter is too
    // many. The CJK body has the same count but three bytes per character in UTF-8. An emoji takes
    // two units: 262'143 of them make 524'288 with the quotes, 262'144 make 524'290.
    const Case cases[] = {
        {"ascii-at-limit", body("a", 524'286), true},
        {"ascii-over-limit", body("a", 524'287), false},
        {"cjk-bytes-over-chars-under", body("岚", 524'286), true},
        {"emoji-pairs-over", body(QString::fromUtf16(u"\U0001F600"), 262'144), false},
        {"emoji-pairs-at", body(QString::fromUtf16(u"\U0001F600"), 262'143), true},
    };
    for (const Case &c : cases) {
        // An older file exists for each key, so a body over the limit has to remove it. If it
        // stayed, the next load would bring back "old" in place of the newer body.
        plantEntry(c.name, "2026-01-01T00:00:00.000Z", "\"old\"");
    }
    for (const Case &c : cases)
        runUntil(OfflineCache::write(c.name, JsonBody::parse(std::string_view(c.json))));
    flush();
    for (const Case &c : cases) {
        EXPECT_EQ(QFileInfo::exists(fileOf(c.name)), c.onDisk) << c.name;
        // Memory serves the body either way.
        const auto hit = OfflineCache::peek(c.name);
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->data.toJsonText().size(), c.json.size()) << c.name;
    }
    // The body plus the version line (16 bytes), the quoted 14-letter key with its line break (17)
    // and the 24-letter time with its line break (25).
    EXPECT_EQ(readFile(fileOf("ascii-at-limit")).size(), qsizetype(524'288 + 16 + 17 + 25));
}

TEST_F(OfflineCacheTest, BurstOfWritesGivesOneFlushAfterTheLast)
{
    load();
    put("a", "1");
    // Each put restarts the wait. The writes fall at 0, 1000 and 2000 ms, so the flush is due at
    // 3200; a timer kept from the first put would have fired at 1200.
    clock.advance(1000);
    put("b", "2");
    clock.advance(1000);
    put("c", "3");
    clock.advance(1199);
    EXPECT_EQ(OfflineCache::flushCountForTesting(), 0);
    // Neither the load nor the pending writes create the folder; the flush does.
    EXPECT_FALSE(QFileInfo::exists(dir()));
    clock.advance(1);
    ASSERT_TRUE(waitUntil([] { return !OfflineCache::isFlushingForTesting(); }));
    EXPECT_EQ(OfflineCache::flushCountForTesting(), 1);
    for (const char *k : {"a", "b", "c"})
        EXPECT_TRUE(QFileInfo::exists(fileOf(k))) << k;
}

TEST_F(OfflineCacheTest, FailedFlushIsPrintedAndTheNextFlushStillRuns)
{
    load();
    QDir().mkpath(home.appDir());
    writeFile(dir(), "not a folder"); // the cache folder cannot be created
    put("first", "1");
    // Captured only around the flush, so that the message found below was printed by it.
    testing::internal::CaptureStderr();
    flush();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("离线缓存写入失败："), std::string::npos) << printed;
    EXPECT_EQ(peekText("first"), "1"); // memory is still the truth

    // With the blocking file gone, the next flush can create the folder itself.
    QFile::remove(dir());
    put("second", "2");
    flush();
    EXPECT_TRUE(QFileInfo::exists(fileOf("second")));
    // Keys of the failed flush stay as they are on disk until written again.
    EXPECT_FALSE(QFileInfo::exists(fileOf("first")));
}

TEST_F(OfflineCacheTest, WithoutHomeItWorksInMemoryOnly)
{
    qunsetenv("HOME"); // TempHome restores it
    load();
    // Without a home there is no place for the files, but memory must serve as usual and the flush
    // must report its failure instead of stopping the program.
    put("k", "{\"a\":1}");
    EXPECT_EQ(peekText("k"), "{\"a\":1}");
    testing::internal::CaptureStderr();
    flush();
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("离线缓存写入失败："), std::string::npos) << printed;
    EXPECT_EQ(peekText("k"), "{\"a\":1}");
}

TEST_F(OfflineCacheTest, NoneIsStoredAsNull)
{
    // Calls write directly because put parses text, and a default JsonBody is what is tested here.
    runUntil(OfflineCache::write("k", JsonBody()));
    EXPECT_EQ(peekText("k"), "null");
    flush();
    EXPECT_TRUE(readFile(fileOf("k")).endsWith("\nnull"));
}

} // namespace
