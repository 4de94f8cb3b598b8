/*
 * Checks a static preferences store that reads typed values from one JSON file and hands its
 * changes to a background writer. Tests seed the file with raw JSON, call the typed readers and
 * writers, and compare either the values or the bytes on disk. Reads see a change at once, while
 * the file follows later, so a flush or a wait on the writer stands between a write and any look
 * at the file. The later tests cover that writer: coalescing, order across keys, changes made just
 * before exit, and failed writes that are kept for another try.
 */
#include "core/storage/ui_prefs.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTimeZone>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace orvane;
using namespace orvane::test;

namespace {

class UiPrefsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Both variables take precedence over the file, so a value set in the developer's shell
        // would change what the tests read. TearDown clears them again for values a test has set.
        qunsetenv("ORVANE_CLIENT_THEME");
        qunsetenv("ORVANE_CLIENT_ACCENT");
    }
    void TearDown() override
    {
        qunsetenv("ORVANE_CLIENT_THEME");
        qunsetenv("ORVANE_CLIENT_ACCENT");
    }
    QString file() const { return home.appDir() + "/ui_prefs.json"; }
    // The file as on disk once every write so far has landed.
    QByteArray onDisk() const
    {
        // Without the flush the file could still show the state before the last change, since
        // writers return before the disk is touched.
        UiPrefs::flush();
        return readFile(file());
    }
    // Flushing first keeps a change still queued from landing on top of the seeded content. The
    // readers notice the replaced file by themselves; no reload call is needed.
    void store(const QByteArray &json)
    {
        UiPrefs::flush();
        writeFile(file(), json);
    }
};

} // namespace

TEST_F(UiPrefsTest, AbsentFileGivesDefaults)
{
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::system);
    const auto night = UiPrefs::readNightMode();
    EXPECT_FALSE(night.enabled);
    EXPECT_FALSE(night.startMinutes);
    EXPECT_EQ(UiPrefs::readAccentPreset(), AccentPreset::royal);
    // The pair holds the style for light mode first and the one for dark mode second.
    EXPECT_EQ(UiPrefs::readThemeStyle(), qMakePair(QString("day"), QString("night")));
    EXPECT_EQ(UiPrefs::readCardOpacity(), 1.0);
    EXPECT_FALSE(UiPrefs::readAmbientBackdrop());
    EXPECT_EQ(UiPrefs::readChatBubbleStyle().radius, 20);
    EXPECT_EQ(UiPrefs::readChatBubbleStyle().fontSize, 15.5);
    EXPECT_EQ(UiPrefs::readChatBackground().presetId, "canvas");
    EXPECT_FALSE(UiPrefs::readActiveOrvane("u1"));
    EXPECT_TRUE(UiPrefs::readPinnedConversations("u1").isEmpty());
    EXPECT_TRUE(UiPrefs::readRecentEmoji().isEmpty());
    EXPECT_FALSE(UiPrefs::readQuickReactions());
    EXPECT_FALSE(UiPrefs::readBypassSystemProxy());
    const auto ticket = UiPrefs::readTicketStyle();
    EXPECT_TRUE(!ticket.enabled && !ticket.era && ticket.sound && ticket.haptics);
    EXPECT_EQ(UiPrefs::readCacheStockingSettings().plumpness, 0.2);
    EXPECT_FALSE(UiPrefs::readUpdateSnooze());
    EXPECT_FALSE(UiPrefs::readMacOsSetupGuideSeen());
    // Reading alone must not create the file.
    EXPECT_FALSE(QFileInfo::exists(file()));
}

TEST_F(UiPrefsTest, StoredValuesAreReadWithClampsAndTypeRules)
{
    // Nearly every member here breaks a rule in its own way. The expectations show that a bad
    // member falls back alone and never spoils its neighbours.
    store(R"({"themeMode":"dark","nightMode":{"enabled":true,"startMinutes":1500,"endMinutes":300},
              "accentPreset":"coral","themeStyle":{"light":"arctic","dark":"Black"},"cardOpacity":0.2,
              "ambientBackdrop":"home","chatBubbleStyle":{"radius":40},"chatBackground":{"presetId":"","brightness":0.9},
              "activeOrvane":{"u1":"o9","u2":""},"pinnedConversations":{"u1":["c1","",3,"c2"]},
              "recentEmoji":"e:x","quickReactions":[1,""],"bypassSystemProxy":1,
              "ticketStyle":{"enabled":"true","era":"future","sound":false},
              "cacheStocking":{"enabled":true,"skinStyle":"","stockingColor":"navy","plumpness":7},
              "updateSnooze":{"build":120,"until":"2026-12-22T08:00:00.000Z"},"macosSetupGuideSeen":true})");
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
    const auto night = UiPrefs::readNightMode();
    EXPECT_TRUE(night.enabled);
    // 1500 lies past the last minute of a day (1439), so it reads as absent instead of being
    // clamped, while the end at 300, which is 05:00, is kept.
    EXPECT_FALSE(night.startMinutes);
    EXPECT_EQ(night.endMinutes, 300);
    EXPECT_EQ(UiPrefs::readAccentPreset(), AccentPreset::coral);
    // The two halves fall back separately: the unusable dark style becomes "night" and the light
    // one stays.
    EXPECT_EQ(UiPrefs::readThemeStyle(), qMakePair(QString("arctic"), QString("night")));
    // Numbers of the right type but out of range are pulled to the nearest limit: opacity 0.2
    // becomes 0.5, radius 40 becomes 24, brightness 0.9 becomes 0.2 and plumpness 7 becomes 1.0.
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.5);
    EXPECT_EQ(UiPrefs::readAmbientBackdrop(), "home");
    EXPECT_EQ(UiPrefs::readChatBubbleStyle().radius, 24);
    EXPECT_EQ(UiPrefs::readChatBubbleStyle().fontSize, 15.5);
    EXPECT_EQ(UiPrefs::readChatBackground().presetId, "canvas");
    EXPECT_DOUBLE_EQ(UiPrefs::readChatBackground().brightness, 0.2);
    EXPECT_EQ(UiPrefs::readActiveOrvane("u1"), "o9");
    // An empty string counts as no choice, just like a missing entry.
    EXPECT_FALSE(UiPrefs::readActiveOrvane("u2"));
    // Lists are filtered entry by entry: the empty string and the number 3 are dropped, and the
    // order of the rest is kept.
    EXPECT_EQ(UiPrefs::readPinnedConversations("u1"), (QStringList{"c1", "c2"}));
    EXPECT_TRUE(UiPrefs::readRecentEmoji().isEmpty());
    // No entry of [1,""] is usable, so the result is absent, not an empty list.
    EXPECT_FALSE(UiPrefs::readQuickReactions());
    // Only a real JSON boolean switches a flag: neither the number 1 here nor the text "true" for
    // the ticket style does. The missing haptics member takes its default, which is on.
    EXPECT_FALSE(UiPrefs::readBypassSystemProxy());
    const auto ticket = UiPrefs::readTicketStyle();
    EXPECT_FALSE(ticket.enabled);
    EXPECT_EQ(ticket.era, "future");
    EXPECT_FALSE(ticket.sound);
    EXPECT_TRUE(ticket.haptics);
    const auto stocking = UiPrefs::readCacheStockingSettings();
    EXPECT_TRUE(stocking.enabled);
    EXPECT_FALSE(stocking.skinStyle);
    EXPECT_EQ(stocking.stockingColor, "navy");
    EXPECT_EQ(stocking.plumpness, 1.0);
    const auto snooze = UiPrefs::readUpdateSnooze();
    ASSERT_TRUE(snooze);
    EXPECT_EQ(snooze->build, 120);
    EXPECT_EQ(snooze->until, QDateTime(QDate(2026, 12, 22), QTime(8, 0), Qt::UTC));
    EXPECT_TRUE(UiPrefs::readMacOsSetupGuideSeen());

    store(R"({"cardOpacity":"0.7","cacheChartStyle":"porcelain"})");
    EXPECT_EQ(UiPrefs::readCardOpacity(), 1.0);
    const auto legacy = UiPrefs::readCacheStockingSettings();
    // With no cacheStocking object, the skin style comes from the older top-level key. Finding
    // that key doesn't enable the feature.
    EXPECT_EQ(legacy.skinStyle, "porcelain");
    EXPECT_FALSE(legacy.enabled);
}

TEST_F(UiPrefsTest, EnvironmentOverrides)
{
    store(R"({"themeMode":"light","nightMode":{"enabled":true},"accentPreset":"coral"})");
    qputenv("ORVANE_CLIENT_THEME", "dark");
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
    // A theme forced from the environment also switches night mode off, though the file enables
    // it; otherwise the schedule could override the forced theme.
    EXPECT_FALSE(UiPrefs::readNightMode().enabled);
    qputenv("ORVANE_CLIENT_THEME", "Dark"); // not exact: ignored
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::light);
    EXPECT_TRUE(UiPrefs::readNightMode().enabled);

    qputenv("ORVANE_CLIENT_ACCENT", "not-an-accent");
    // The accent variable differs from the theme one: an unknown name gives the default preset,
    // not the stored coral. Only an empty value counts as unset and lets the file through.
    EXPECT_EQ(UiPrefs::readAccentPreset(), AccentPreset::royal);
    qputenv("ORVANE_CLIENT_ACCENT", "mint");
    EXPECT_EQ(UiPrefs::readAccentPreset(), AccentPreset::mint);
    qputenv("ORVANE_CLIENT_ACCENT", "");
    EXPECT_EQ(UiPrefs::readAccentPreset(), AccentPreset::coral);
}

TEST_F(UiPrefsTest, WritesChangeOneKeyKeepOthersAndArePrivate)
{
    store(R"({"future":{"a":[1,2]},"themeMode":"light"})");
    UiPrefs::writeAccentPreset(AccentPreset::sky);
    UiPrefs::writeThemeMode(ThemeMode::dark);
    // A key that exists keeps its place and a new one goes to the end, so themeMode comes before
    // accentPreset although it was written second. The unknown "future" member passes through
    // untouched.
    EXPECT_EQ(onDisk(), R"({"future":{"a":[1,2]},"themeMode":"dark","accentPreset":"sky"})");
    EXPECT_EQ(fileMode(file()), 0600);
    EXPECT_EQ(fileMode(home.appDir()), 0700);
    // No temporary files are left beside it.
    EXPECT_EQ(QDir(home.appDir()).entryList(QDir::Files), QStringList{"ui_prefs.json"});

    UiPrefs::writeCacheStockingSettings(true, QString("sunlit"), std::nullopt, 1.7);
    EXPECT_EQ(UiPrefs::readCacheStockingSettings().plumpness, 1.0);
    UiPrefs::writeCacheStockingSettings(true, QString("sunlit"), std::nullopt, std::numeric_limits<double>::infinity());
    // Infinity isn't clamped to the upper limit as 1.7 was; the value falls back to the default
    // 0.2.
    EXPECT_EQ(UiPrefs::readCacheStockingSettings().plumpness, 0.2);

    UiPrefs::writeUpdateSnooze(7, QDateTime(QDate(2026, 1, 2), QTime(11, 0), QTimeZone(8 * 3600)));
    // 11:00 at an offset of 8 * 3600 seconds is 03:00 UTC, so the stored moment is the same
    // whatever zone the caller used.
    EXPECT_EQ(UiPrefs::readUpdateSnooze()->until, QDateTime(QDate(2026, 1, 2), QTime(3, 0), Qt::UTC));
}

TEST_F(UiPrefsTest, PerUserEntries)
{
    for (const auto &id : {"c1", "c2", "c3", "c4"}) {
        // Each round reads the list, changes it and writes it back without a flush. It only adds
        // up to four entries because a read already sees the write queued just before.
        auto list = UiPrefs::readPinnedConversations("u/1");
        list.prepend(id);
        UiPrefs::writePinnedConversations("u/1", list);
    }
    UiPrefs::writePinnedConversations("u2", {"x"});
    EXPECT_EQ(UiPrefs::readPinnedConversations("u/1"), (QStringList{"c4", "c3", "c2", "c1"}));
    UiPrefs::writePinnedConversations("u/1", {});
    EXPECT_TRUE(UiPrefs::readPinnedConversations("u/1").isEmpty());
    // An empty list removes the user's entry altogether, so the file doesn't collect empty lists,
    // and other users' lists are not touched.
    EXPECT_FALSE(onDisk().contains("u/1"));
    EXPECT_EQ(UiPrefs::readPinnedConversations("u2"), QStringList{"x"});

    UiPrefs::writeActiveOrvane("u1", QString("o1"));
    UiPrefs::writeActiveOrvane("u2", QString("o2"));
    UiPrefs::writeActiveOrvane("u1", std::nullopt);
    EXPECT_FALSE(UiPrefs::readActiveOrvane("u1"));
    EXPECT_EQ(UiPrefs::readActiveOrvane("u2"), "o2");
}

// A damaged preference file is kept aside instead of being overwritten with one key.
TEST_F(UiPrefsTest, DamagedFileIsMovedAsideBeforeWriting)
{
    // Cut off in the middle of a string, as if a write had stopped halfway. Even the complete
    // themeMode in front of the cut is not used.
    const QByteArray damaged = R"({"themeMode":"dark","accentPreset":"co)";
    store(damaged);
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::system);
    UiPrefs::writeCardOpacity(0.8);
    UiPrefs::flush();
    EXPECT_EQ(readFile(file() + ".bad"), damaged);
    // The new file starts from nothing: no value is salvaged from the damaged text, which remains
    // only in the copy set aside.
    EXPECT_FALSE(onDisk().contains("themeMode"));
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.8);

    // A file holding a JSON array reads as defaults and is also kept aside.
    store("[1,2]");
    EXPECT_EQ(UiPrefs::readCardOpacity(), 1.0);
    UiPrefs::writeMacOsSetupGuideSeen(true);
    UiPrefs::flush();
    // Just one damaged copy is kept: this one takes the place of the copy made above.
    EXPECT_EQ(readFile(file() + ".bad"), "[1,2]");
    EXPECT_EQ(onDisk(), R"({"macosSetupGuideSeen":true})");
}

// Bytes after the JSON value make the file unreadable like any damage: the
// reader gives defaults and the next write keeps the whole file aside.
TEST_F(UiPrefsTest, TrailingBytesMakeTheFileDamaged)
{
    for (const QByteArray &damaged : {QByteArray(R"({"themeMode":"dark"}!)"), QByteArray(R"({"themeMode":"dark"}{})"),
                                      QByteArray("{\"themeMode\":\"dark\"} x\n")}) {
        SCOPED_TRACE(damaged.toStdString());
        // Removes the copy from the previous round, so the one found below must come from this
        // round's write.
        QFile::remove(file() + ".bad");
        store(damaged);
        EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::system);
        UiPrefs::writeCardOpacity(0.5);
        UiPrefs::flush();
        EXPECT_EQ(readFile(file() + ".bad"), damaged);
        EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object(), (QJsonObject{{"cardOpacity", 0.5}}));
    }
    // Blanks after the value are no damage.
    store("{\"themeMode\":\"dark\"} \n");
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
}

// One number out of range must not cost the user every preference: nothing
// that is not JSON is ever written.
TEST_F(UiPrefsTest, NonFiniteNumbersNeverReachTheFile)
{
    // 1e400 is valid JSON but beyond the range of a double (about 1.8e308), so it can only be held
    // as infinity. JSON has no way to write that, hence the nulls in the rewritten file, also
    // inside nested arrays.
    store(R"({"future":1e400,"nested":{"a":[-1e400,2]},"themeMode":"dark"})");
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
    UiPrefs::writeAccentPreset(AccentPreset::sky);
    EXPECT_EQ(onDisk(), R"({"future":null,"nested":{"a":[null,2]},"themeMode":"dark","accentPreset":"sky"})");
    EXPECT_FALSE(QFileInfo::exists(file() + ".bad"));

    // Typed writes of infinity or NaN are refused; the stored value stays.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    UiPrefs::writeCardOpacity(0.75);
    UiPrefs::writeChatBubbleStyle(12, 14);
    UiPrefs::writeChatBackground("soft_sea", 0.1);
    // Taken after three valid writes, so the later comparison shows byte for byte that none of the
    // refused calls left a trace.
    const QByteArray before = onDisk();
    UiPrefs::writeCardOpacity(nan);
    UiPrefs::writeCardOpacity(-inf);
    UiPrefs::writeChatBubbleStyle(inf, 14);
    // One bad number refuses the whole call: the valid radius or font size beside it isn't stored
    // either, and below the new preset name is dropped along with its NaN.
    UiPrefs::writeChatBubbleStyle(12, nan);
    UiPrefs::writeChatBackground("doodle_sky", nan);
    EXPECT_EQ(onDisk(), before);
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.75);
    EXPECT_EQ(UiPrefs::readChatBubbleStyle().radius, 12);
    EXPECT_EQ(UiPrefs::readChatBackground().presetId, "soft_sea");
    UiPrefs::writeThemeMode(ThemeMode::light);
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::light) << "the file is still readable";
}

// A double goes through any number of read-and-write rounds unchanged.
TEST_F(UiPrefsTest, NumbersDoNotDriftAcrossWrites)
{
    // Mixes fractions with no exact binary form, very large and very small exponents, a negative
    // and an exact value, since a formatter may handle each differently.
    const double values[] = {0.1, 0.7, 1.0 / 3, 5.4097607429647384e+124, 1.3927926388013963e-143, -0.2, 17.25};
    for (const double v : values) {
        // 17 significant digits are enough to identify any double exactly, so the seeded text
        // itself loses nothing.
        store(QByteArray("{\"x\":") + QByteArray::number(v, 'g', 17) + "}");
        // The flag goes true, false, true, so every call is a real change and none can be skipped
        // as equal to the stored value.
        for (int round = 0; round < 3; ++round)
            UiPrefs::writeMacOsSetupGuideSeen(round % 2 == 0);
        const QByteArray text = onDisk();
        // The text starts with the five characters {"x": and the flag was added after the number,
        // so the number runs from index 5 to the first comma.
        const QByteArray number = text.mid(5, text.indexOf(',') - 5);
        EXPECT_EQ(number.toDouble(), v) << text.constData();
    }
    UiPrefs::writeCardOpacity(0.7);
    UiPrefs::writeThemeMode(ThemeMode::dark);
    UiPrefs::writeThemeMode(ThemeMode::light);
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.7);
}

// Nesting deeper than the JSON library's default of 32 is a valid file.
TEST_F(UiPrefsTest, DeeplyNestedFilesAreNotDamaged)
{
    // 200 arrays inside each other, spliced in as raw text so that the test itself needs no parser
    // with a raised limit.
    const QByteArray deep = QByteArray(200, '[') + QByteArray(200, ']');
    store(R"({"themeMode":"dark","future":)" + deep + "}");
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
    UiPrefs::writeAccentPreset(AccentPreset::mint);
    EXPECT_FALSE(QFileInfo::exists(file() + ".bad"));
    EXPECT_EQ(onDisk(), R"({"themeMode":"dark","future":)" + deep + R"(,"accentPreset":"mint"})");
}

// Stands outside the fixture and restores HOME itself. Preferences treat a missing home as an
// absent file: the reader gives the default and the writer returns normally instead of throwing.
TEST(UiPrefsNoHome, ReadsDefaultAndWritesNothing)
{
    const QByteArray saved = qgetenv("HOME");
    qunsetenv("HOME");
    EXPECT_EQ(UiPrefs::readCardOpacity(), 1.0);
    UiPrefs::writeCardOpacity(0.6); // logged, swallowed
    qputenv("HOME", saved);
}

// The background writer: the caller never waits for the disk, a burst
// coalesces, the order of writes holds, and nothing is lost at exit.
TEST_F(UiPrefsTest, WritesLeaveTheCallersThreadAndReadsSeeThemAtOnce)
{
    // The counters run for the whole process and include earlier tests, so only the difference
    // from this snapshot means anything.
    const auto before = UiPrefs::writeStats();
    UiPrefs::writeCardOpacity(0.61);
    UiPrefs::writeThemeMode(ThemeMode::dark);
    // Coherent before anything reached the disk.
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.61);
    EXPECT_EQ(UiPrefs::readThemeMode(), ThemeMode::dark);
    runUntil(UiPrefs::whenWritten());
    // Compared as an object, so the order of the keys in the file doesn't matter here.
    EXPECT_EQ(QJsonDocument::fromJson(readFile(file())).object(),
              (QJsonObject{{"cardOpacity", 0.61}, {"themeMode", "dark"}}));
    const auto after = UiPrefs::writeStats();
    EXPECT_GT(after.fileWrites, before.fileWrites);
    EXPECT_NE(after.lastWriter, std::this_thread::get_id()) << "a file was replaced on the caller's thread";
    // Temporary names are the writer's own and none is left behind.
    EXPECT_EQ(QDir(home.appDir()).entryList(QDir::Files), QStringList{"ui_prefs.json"});
}

TEST_F(UiPrefsTest, ABurstCoalescesAndTheLastValueLands)
{
    // Drains what is still queued before the snapshot, so that no earlier write is counted as part
    // of the burst.
    UiPrefs::flush();
    const auto before = UiPrefs::writeStats();
    double last = 0;
    // 201 rounds with two writes each make the 402. The last round has i = 200, which gives 0.5 +
    // 200 * 0.0025 = 1.0 and, being even, the dark theme.
    for (int i = 0; i <= 200; ++i) {
        last = 0.5 + i * 0.0025;
        UiPrefs::writeCardOpacity(last);
        UiPrefs::writeThemeMode(i % 2 ? ThemeMode::light : ThemeMode::dark);
    }
    EXPECT_EQ(UiPrefs::readCardOpacity(), last);
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object(), (QJsonObject{{"cardOpacity", 1.0}, {"themeMode", "dark"}}));
    EXPECT_LE(UiPrefs::writeStats().fileWrites - before.fileWrites, 3u) << "402 writes, coalesced";
}

// Watched from another thread while the writes go on, the file only ever
// shows a state the writes passed through in order: the second key is never
// ahead of the first, and the first never more than one step ahead.
TEST_F(UiPrefsTest, OrderAcrossKeysHoldsOnDisk)
{
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::atomic<int> seen{0};
    const QString path = file();
    std::thread watcher([&] {
        int lastFirst = -1;
        while (!stop) {
            // Opened anew on each pass: the writer replaces the file, and a handle kept open would
            // go on showing the old version.
            QFile f(path);
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QJsonObject o = QJsonDocument::fromJson(f.readAll()).object();
            const QJsonArray a = o.value("recentEmoji").toArray();
            const QJsonArray b = o.value("quickReactions").toArray();
            // Until the first write lands there is no first key, and such a pass isn't counted as
            // seen.
            if (a.isEmpty())
                continue;
            const int first = a.at(0).toString().toInt();
            // A missing second key counts as 0, which fits the state right after the very first
            // write: first 1, second 0.
            const int second = b.isEmpty() ? 0 : b.at(0).toString().toInt();
            // For each i the first key is written before the second, so 5 and 4 or 5 and 5 are
            // valid pairs. 4 and 5 means the second overtook, 6 and 4 means a write in between was
            // lost, and a first value below the last one seen means the file went back.
            if (second > first || first > second + 1 || first < lastFirst)
                ++bad;
            lastFirst = first;
            ++seen;
        }
    });
    for (int i = 1; i <= 150; ++i) {
        UiPrefs::writeRecentEmoji({QString::number(i)});
        UiPrefs::writeQuickReactions({QString::number(i)});
        // The pause spreads the 300 writes over at least 600 ms; without it they could coalesce
        // into so few files that the watcher would see almost no states in between.
        std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
    UiPrefs::flush();
    // The watcher uses locals of this test by reference, so it has to be stopped and joined before
    // they go out of scope, and before its counts are judged.
    stop = true;
    watcher.join();
    EXPECT_EQ(bad, 0);
    // Guards against an empty success: with no state seen, a count of zero bad ones would prove
    // nothing.
    EXPECT_GT(seen, 0);
    EXPECT_EQ(UiPrefs::readRecentEmoji(), QStringList{"150"});
    EXPECT_EQ(UiPrefs::readQuickReactions(), QStringList{"150"});
}

namespace {
const char *kExitChild = "ORVANE_UI_PREFS_EXIT_CHILD";
}

// Run only as the child of the test below: a change right before the process ends.
TEST(UiPrefsExitChild, ChangesAndEnds)
{
    // In an ordinary run of the whole suite the variable is unset and the test skips itself, so it
    // doesn't write to whatever home is current.
    if (qEnvironmentVariableIsEmpty(kExitChild))
        GTEST_SKIP() << "run by UiPrefsTest.AChangeRightBeforeExitIsKept";
    // Neither change is followed by a flush or a wait; getting them to disk is left entirely to
    // the end of the process.
    UiPrefs::writeCardOpacity(0.66);
    UiPrefs::writeAccentPreset(AccentPreset::mint);
}

TEST_F(UiPrefsTest, AChangeRightBeforeExitIsKept)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kExitChild), "1");
    // The child is this same program with one test selected. It sets up no home of its own, so it
    // must be pointed at this test's folder, where the file is then looked for.
    env.insert("HOME", home.path());
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=UiPrefsExitChild.*"});
    ASSERT_TRUE(child.waitForFinished(60000));
    ASSERT_EQ(child.exitCode(), 0) << child.readAllStandardError().constData();
    EXPECT_EQ(QJsonDocument::fromJson(readFile(file())).object(),
              (QJsonObject{{"cardOpacity", 0.66}, {"accentPreset", "mint"}}));
}

// A write that cannot replace the file (here the application folder is a
// plain file) is reported by whenWritten() and not dropped: reads keep the
// change, and it goes out under newer values with the next write, or at the
// next flush.
TEST_F(UiPrefsTest, AFailedWriteIsReportedAndKeptForTheNextOne)
{
    // The flush comes before the folder is removed, so that a late write can't recreate it or be
    // counted among the failures below.
    UiPrefs::flush();
    ASSERT_TRUE(QDir(home.appDir()).removeRecursively());
    writeFile(home.appDir(), "not a folder");
    const auto before = UiPrefs::writeStats();

    UiPrefs::writeCardOpacity(0.62);
    UiPrefs::writeThemeMode(ThemeMode::dark);
    EXPECT_FALSE(runUntil(UiPrefs::whenWritten()));
    EXPECT_GT(UiPrefs::writeStats().failedWrites, before.failedWrites);
    EXPECT_EQ(UiPrefs::readCardOpacity(), 0.62) << "the kept change is still what reads see";
    // A second wait must not report success merely because the queue is empty: the answer stays
    // false as long as a change is held back.
    EXPECT_FALSE(runUntil(UiPrefs::whenWritten())) << "nothing new was written, the change is still kept";

    ASSERT_TRUE(QFile::remove(home.appDir()));
    UiPrefs::writeCardOpacity(0.7); // a newer value of a kept key wins
    EXPECT_TRUE(runUntil(UiPrefs::whenWritten()));
    // The theme was not written again after the failure, yet it is in the file: the successful
    // write carried the kept change along, with 0.7 in place of the kept 0.62.
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object(), (QJsonObject{{"cardOpacity", 0.7}, {"themeMode", "dark"}}));

    // Kept changes with no later write go out at the flush.
    ASSERT_TRUE(QDir(home.appDir()).removeRecursively());
    writeFile(home.appDir(), "not a folder");
    UiPrefs::writeThemeMode(ThemeMode::light);
    EXPECT_FALSE(runUntil(UiPrefs::whenWritten()));
    ASSERT_TRUE(QFile::remove(home.appDir()));
    UiPrefs::flush();
    EXPECT_TRUE(runUntil(UiPrefs::whenWritten()));
    // The opacity is missing because it had already landed and left the kept set; it went away
    // with the deleted folder. Only changes that never reached the disk are tried again.
    EXPECT_EQ(QJsonDocument::fromJson(onDisk()).object(), (QJsonObject{{"themeMode", "light"}}));
}
