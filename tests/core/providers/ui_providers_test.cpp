/*
 * Checks the night window arithmetic, the fixed appearance values and the controllers that keep
 * the user's choices in the preference file. NightWindow results are compared with Python's
 * zoneinfo and then with hand-worked minutes. The fixture tests write ui_prefs.json in a temporary
 * home, build a container from it, change values through the notifiers and read the file back.
 * UiPrefs is shared by the whole process, so the helpers flush it before they touch the file. The
 * theme variables and the local time zone are process-wide too.
 */
#include "core/providers/provider_container.h"
#include "core/providers/ui_providers.h"
#include "support/scoped_time_zone.h"
#include "support/temp_home.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace orvane {
namespace {

using test::readFile;
using test::writeFile;

Clock::TimePoint at(qint64 epochSeconds)
{
    return Clock::TimePoint(std::chrono::seconds(epochSeconds));
}
qint64 epoch(Clock::TimePoint t)
{
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

// --- the night window against python3's zoneinfo ---

const char *kOracle = R"(
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo
for line in sys.stdin:
    zone, now, s, e = line.split()
    z = ZoneInfo(zone); now = int(now); s = int(s); e = int(e)
    local = datetime.fromtimestamp(now, z)
    m = local.hour * 60 + local.minute
    night = True if s == e else ((m >= s or m < e) if e < s else (s <= m < e))
    nxt = 'none'
    if s != e:
        found = []
        for d in (local.date(), local.date() + timedelta(days=1)):
            for x in (s, e):
                t = datetime(d.year, d.month, d.day, x // 60, x % 60, tzinfo=z).timestamp()
                if t > now:
                    found.append(int(t))
        nxt = str(min(found))
    print(int(night), nxt)
)";

struct OracleCase {
    QByteArray zone;
    qint64 now;
    int start;
    int end;
};

// Asks Python about every case in one run and matches its answers by position, so input and output
// order must agree. There are 5 days x 7 windows x 144 half hours = 5040 cases.
TEST(NightWindowOracle, MatchesZoneinfoAcrossDaylightSavingDays)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 is not installed";

    // Midnight UTC of the day before each switch: spring and autumn in New
    // York (2026-03-08, 2026-11-01) and Berlin (2026-03-29, 2026-10-25), and
    // an ordinary day. Every half hour over three days, for windows that
    // cross midnight, sit inside the skipped or doubled hour, or do neither.
    const std::vector<std::pair<QByteArray, qint64>> days = {
        {"America/New_York", 1772841600},
        {"America/New_York", 1793404800},
        {"Europe/Berlin", 1774656000},
        {"Europe/Berlin", 1792800000},
        {"Asia/Shanghai", 1780000000 / 86400 * 86400},
    };
    // Minutes after midnight: 1320 to 420 is 22:00 to 07:00 and wraps past midnight, 90 to 150 has
    // its ends inside New York's doubled and skipped hours, and 480 to 480 has equal ends, which
    // means night all day and no transition.
    const std::vector<std::pair<int, int>> windows = {{1320, 420}, {90, 150},  {150, 540}, {540, 1020},
                                                      {120, 180},  {480, 480}, {0, 1439}};
    // Two of three instants fall exactly on a half hour, so many hit a window edge; the third lies
    // 59 seconds later, to show that seconds within the minute do not disturb the answer. For k =
    // 3 the offset is 5400 + 59 = 5459 seconds.
    std::vector<OracleCase> cases;
    for (const auto &[zone, day] : days)
        for (const auto &[start, end] : windows)
            for (int k = 0; k < 3 * 48; ++k)
                cases.push_back({zone, day + k * 1800 + (k % 3 == 0 ? 59 : 0), start, end});

    QByteArray input;
    for (const auto &c : cases)
        input += c.zone + ' ' + QByteArray::number(c.now) + ' ' + QByteArray::number(c.start) + ' ' +
                 QByteArray::number(c.end) + '\n';
    QProcess oracle;
    oracle.start(python, {QStringLiteral("-c"), QString::fromUtf8(kOracle)});
    ASSERT_TRUE(oracle.waitForStarted());
    oracle.write(input);
    // End of input is what ends the script's read loop; without it Python would wait for more
    // lines and waitForFinished would give up after 60 seconds.
    oracle.closeWriteChannel();
    ASSERT_TRUE(oracle.waitForFinished(60000));
    ASSERT_EQ(oracle.exitCode(), 0) << oracle.readAllStandardError().constData();
    const QList<QByteArray> lines = oracle.readAllStandardOutput().trimmed().split('\n');
    ASSERT_EQ(lines.size(), qsizetype(cases.size()));

    int mismatches = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto &c = cases[i];
        // NightWindow takes no zone and works in the process's local time, so the zone is switched
        // for the length of each pass through the loop.
        test::ScopedTimeZone zone(c.zone.constData());
        const NightWindow w{c.start, c.end};
        const QList<QByteArray> expected = lines[qsizetype(i)].split(' ');
        const bool night = w.isNightAt(at(c.now));
        // A local time that the spring switch skips is read by zoneinfo with the offset before the
        // switch: 02:30 in New York on 2026-03-08 is 07:30 UTC, or 03:30 on the new clock. A time
        // that occurs twice in autumn means its first occurrence. NightWindow must resolve both
        // the same way.
        const auto next = w.nextTransition(at(c.now));
        const QByteArray got = next ? QByteArray::number(epoch(*next)) : QByteArray("none");
        if (night != (expected[0] == "1") || got != expected[1]) {
            if (++mismatches <= 10)
                ADD_FAILURE() << c.zone.constData() << " now=" << c.now << " window " << c.start << "-" << c.end
                              << ": night " << night << " next " << got.constData() << ", zoneinfo says "
                              << lines[qsizetype(i)].constData();
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The window includes its start and leaves out its end: 22:00 is night and 21:59 is not, while
// 06:59 is night and 07:00 is not. Equal ends cover the whole day, tested at its first and last
// minute.
TEST(NightWindow, MinutesOfTheDay)
{
    struct Case {
        NightWindow w;
        int minute;
        bool night;
    };
    const Case cases[] = {
        {{1320, 420}, 23 * 60 + 30, true},  {{1320, 420}, 6 * 60 + 59, true},  {{1320, 420}, 7 * 60, false},
        {{1320, 420}, 21 * 60 + 59, false}, {{1320, 420}, 22 * 60, true},      {{540, 1020}, 9 * 60, true},
        {{540, 1020}, 17 * 60, false},      {{540, 1020}, 8 * 60 + 59, false}, {{480, 480}, 0, true},
        {{480, 480}, 1439, true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.w.isNightAtMinute(c.minute), c.night)
            << c.w.startMinutes << "-" << c.w.endMinutes << " @" << c.minute;
}

TEST(NightWindow, NextTransitionInOneZone)
{
    test::ScopedTimeZone zone("Asia/Shanghai"); // UTC+8, no daylight saving
    const qint64 day = 1780012800 - 8 * 3600;   // a local midnight
    const NightWindow w{1320, 420};
    EXPECT_EQ(epoch(*w.nextTransition(at(day + 23 * 3600))), day + 86400 + 7 * 3600) << "23:00: 07:00 tomorrow";
    EXPECT_EQ(epoch(*w.nextTransition(at(day + 6 * 3600))), day + 7 * 3600) << "06:00: 07:00 today";
    // At exactly 07:00 the edge being crossed is not the answer; returning it would leave a caller
    // that waits for the result waiting for no time at all.
    EXPECT_EQ(epoch(*w.nextTransition(at(day + 7 * 3600))), day + 22 * 3600) << "strictly after";
    EXPECT_FALSE((NightWindow{480, 480}.nextTransition(at(day))));
}

// Minutes wrap round the day in both directions: 1500 - 1440 = 60 gives 01:00 and -60 + 1440 =
// 1380 gives 23:00. -1441 needs two days added to reach 1439, so a single correction by 1440 would
// not do.
TEST(NightWindow, FormatMinutes)
{
    const std::pair<qint64, const char *> cases[] = {{0, "00:00"},    {1320, "22:00"}, {-60, "23:00"},
                                                     {1500, "01:00"}, {1439, "23:59"}, {-1441, "23:59"}};
    for (const auto &[minutes, text] : cases)
        EXPECT_EQ(NightWindow::formatMinutes(minutes), QString::fromLatin1(text)) << minutes;
}

TEST(AppearanceValues, LabelsAndChatBackgroundTable)
{
    EXPECT_EQ(themeModeLabel(ThemeMode::system), QStringLiteral("跟随系统"));
    EXPECT_EQ(themeModeLabel(ThemeMode::light), QStringLiteral("浅色"));
    EXPECT_EQ(themeModeLabel(ThemeMode::dark), QStringLiteral("深色"));

    const auto &all = ChatBackgroundPreset::all();
    ASSERT_EQ(all.size(), 12u);
    EXPECT_EQ(all.front().id, QStringLiteral("canvas"));
    EXPECT_EQ(all.back().id, QStringLiteral("soft_dusk"));
    EXPECT_EQ(ChatBackgroundPreset::byId(QStringLiteral("neon")).id, QStringLiteral("canvas"));

    const QColor base(0x12, 0x34, 0x56);
    // canvas passes on the caller's base colour and has no ink of its own; the two presets below
    // ignore base and choose between a light and a dark set by the second argument.
    EXPECT_EQ(ChatBackgroundPreset::byId(QStringLiteral("canvas")).colorsFor(base, true), QList<QColor>{base});
    EXPECT_FALSE(ChatBackgroundPreset::byId(QStringLiteral("canvas")).inkFor(false));
    const auto &mint = ChatBackgroundPreset::byId(QStringLiteral("doodle_mint"));
    EXPECT_EQ(mint.label, QStringLiteral("薄荷"));
    EXPECT_EQ(mint.colorsFor(base, false), QList<QColor>{QColor(0xD9, 0xF5, 0xEA)});
    EXPECT_EQ(mint.colorsFor(base, true), QList<QColor>{QColor(0x0F, 0x2A, 0x22)});
    EXPECT_EQ(mint.inkFor(true), QColor(0x1E, 0x4A, 0x3C));
    const auto &dawn = ChatBackgroundPreset::byId(QStringLiteral("soft_dawn"));
    EXPECT_EQ(dawn.kind, ChatBackgroundType::gradient);
    EXPECT_EQ(dawn.colorsFor(base, true), (QList<QColor>{QColor(0x2B, 0x1B, 0x24), QColor(0x1D, 0x18, 0x32)}));
    EXPECT_EQ(dawn.colorsFor(base, false).constFirst().alpha(), 255);

    // Brightness compares with a tolerance: 0.1 and 0.10005 differ by 0.00005 and are equal, 0.1
    // and 0.1002 differ by 0.0002 and are not. Equal settings need equal hashes, or a hashed
    // lookup would miss them.
    const ChatBackgroundSettings a{QStringLiteral("soft_sea"), 0.1};
    EXPECT_EQ(a, (ChatBackgroundSettings{QStringLiteral("soft_sea"), 0.10005}));
    EXPECT_NE(a, (ChatBackgroundSettings{QStringLiteral("soft_sea"), 0.1002}));
    EXPECT_EQ(qHash(a), qHash(ChatBackgroundSettings{QStringLiteral("soft_sea"), 0.100001}));
}

// --- the controllers over the preference file ---

class UiProvidersTest : public ::testing::Test {
protected:
    UiProvidersTest()
    {
        qunsetenv("ORVANE_CLIENT_THEME");
        qunsetenv("ORVANE_CLIENT_ACCENT");
    }
    // The body runs before home is destroyed, so a write still pending lands in this test's
    // directory and does not carry over into the next test.
    ~UiProvidersTest() override
    {
        UiPrefs::flush();
        qunsetenv("ORVANE_CLIENT_THEME");
        qunsetenv("ORVANE_CLIENT_ACCENT");
    }
    QString file() const { return home.appDir() + QStringLiteral("/ui_prefs.json"); }
    // Flushes first, because a change still waiting to be written could otherwise land later and
    // replace the JSON put here.
    void store(const QByteArray &json)
    {
        UiPrefs::flush();
        writeFile(file(), json);
    }
    // Flushes so that the file holds the setters' latest changes. Text that is not a JSON object
    // gives an empty object, so value() on it is undefined rather than an error.
    QJsonObject stored() const
    {
        UiPrefs::flush();
        return QJsonDocument::fromJson(readFile(file())).object();
    }
    // A container of the appearance controllers, built afresh from the file.
    std::unique_ptr<ProviderContainer> fresh()
    {
        auto c = std::make_unique<ProviderContainer>();
        registerUiProviders(c->registry());
        return c;
    }

    test::TempHome home;
};

// Bad stored values are handled field by field. Opacity, bubble and brightness numbers outside
// their range are pulled to the limit, but a minute outside the day falls back to its default:
// 1500 gives 1320 while the valid 300 beside it is kept. A wrong type or a fraction of a minute
// also gives the default, so "0.7" as a string leaves the opacity at 1.0.
TEST_F(UiProvidersTest, StartingValuesFollowTheReadingRules)
{
    struct Case {
        const char *file;
        ThemeMode mode;
        NightModeSettings night;
        double opacity;
        ChatBubbleStyle bubble;
        ChatBackgroundSettings background;
    };
    const NightModeSettings off;
    const Case cases[] = {
        {"", ThemeMode::system, off, 1.0, {}, {}},
        {R"({"themeMode":"dark","nightMode":{"enabled":true,"startMinutes":1500,"endMinutes":300},"cardOpacity":0.2,
            "chatBubbleStyle":{"radius":40},"chatBackground":{"presetId":"neon","brightness":0.35}})",
         ThemeMode::dark,
         {true, {1320, 300}},
         0.5,
         {24, 15.5},
         {"canvas", 0.2}},
        {R"({"themeMode":"Dark","nightMode":{"enabled":"true","startMinutes":60.5,"endMinutes":-1},"cardOpacity":"0.7",
            "chatBubbleStyle":{"radius":"7","fontSize":12},"chatBackground":{"presetId":"","brightness":-0.3}})",
         ThemeMode::system,
         off,
         1.0,
         {20, 13},
         {"canvas", -0.2}},
        {R"({"themeMode":"light","nightMode":{"enabled":true,"startMinutes":0,"endMinutes":1439},"cardOpacity":0.75,
            "chatBubbleStyle":{"radius":6,"fontSize":19},"chatBackground":{"presetId":"soft_sea","brightness":0.05}})",
         ThemeMode::light,
         {true, {0, 1439}},
         0.75,
         {6, 19},
         {"soft_sea", 0.05}},
        {R"({"nightMode":[1],"chatBubbleStyle":3,"chatBackground":"doodle_sky"})", ThemeMode::system, off, 1.0, {}, {}},
    };
    for (const auto &c : cases) {
        store(c.file);
        auto container = fresh();
        EXPECT_EQ(container->read(themeModeProvider), c.mode) << c.file;
        EXPECT_EQ(container->read(nightModeSettingsProvider), c.night) << c.file;
        EXPECT_EQ(container->read(cardOpacityProvider), c.opacity) << c.file;
        EXPECT_EQ(container->read(chatBubbleStyleProvider), c.bubble) << c.file;
        EXPECT_EQ(container->read(chatBackgroundProvider), c.background) << c.file;
    }
}

TEST_F(UiProvidersTest, EnvironmentOverridesTheThemeAndSwitchesTheScheduleOff)
{
    store(R"({"themeMode":"light","nightMode":{"enabled":true,"startMinutes":60,"endMinutes":120}})");
    qputenv("ORVANE_CLIENT_THEME", "dark");
    auto container = fresh();
    EXPECT_EQ(container->read(themeModeProvider), ThemeMode::dark);
    // The stored window of 60 to 120 is not kept with the schedule merely switched off; the whole
    // setting is the default one.
    EXPECT_EQ(container->read(nightModeSettingsProvider), NightModeSettings{}) << "defaults, disabled";

    // The page can still change and store both; the next start applies the variable again.
    container->notifier(nightModeSettingsProvider)->setEnabled(true);
    container->notifier(themeModeProvider)->setMode(ThemeMode::light);
    EXPECT_EQ(stored().value("themeMode"), "light");
    EXPECT_EQ(fresh()->read(themeModeProvider), ThemeMode::dark);

    qputenv("ORVANE_CLIENT_THEME", "Dark");
    EXPECT_EQ(fresh()->read(themeModeProvider), ThemeMode::light) << "only the exact names count";
}

TEST_F(UiProvidersTest, ChoosingAThemeModeEndsTheNightSchedule)
{
    auto container = fresh();
    auto *night = container->notifier(nightModeSettingsProvider);
    auto *theme = container->notifier(themeModeProvider);
    QSignalSpy mode(theme, &ThemeModeController::modeChanged);
    night->setEnabled(true);
    EXPECT_TRUE(stored().value("nightMode").toObject().value("enabled").toBool());
    // Setting the current mode again changes no mode and sends no signal, yet it must still switch
    // the schedule off and store that.
    theme->setModeName(QStringLiteral("system")); // the mode it already has
    EXPECT_EQ(mode.count(), 0);
    EXPECT_FALSE(night->enabled());
    // toBool(true) makes a missing key count as true, so this passes only if false was really
    // written.
    EXPECT_FALSE(stored().value("nightMode").toObject().value("enabled").toBool(true));
    EXPECT_FALSE(stored().contains("themeMode")) << "an unchanged mode is not stored";

    theme->setModeName(QStringLiteral("dark"));
    EXPECT_EQ(theme->modeName(), QStringLiteral("dark"));
    EXPECT_EQ(theme->label(), QStringLiteral("深色"));
    EXPECT_EQ(stored().value("themeMode"), "dark");
    theme->setModeName(QStringLiteral("Dark"));
    EXPECT_EQ(theme->modeName(), QStringLiteral("dark"));
    EXPECT_EQ(mode.count(), 1) << "mode and label signal once, when the mode changes";
}

TEST_F(UiProvidersTest, SettersNormaliseAndStoreOnlyChanges)
{
    auto container = fresh();
    auto *night = container->notifier(nightModeSettingsProvider);
    auto *opacity = container->notifier(cardOpacityProvider);
    auto *bubble = container->notifier(chatBubbleStyleProvider);
    auto *background = container->notifier(chatBackgroundProvider);

    // Setters wrap minutes round the day, unlike the reading of the file, which falls back to the
    // default: -30 + 1440 = 1410. The object is stored whole, with the fields that did not change.
    night->setStartMinutes(-30);
    EXPECT_EQ(stored().value("nightMode").toObject(),
              (QJsonObject{{"enabled", false}, {"startMinutes", 1410}, {"endMinutes", 420}}));
    EXPECT_EQ(night->startLabel(), QStringLiteral("23:30"));
    night->setStartMinutes(1440);
    night->setEndMinutes(-1);
    EXPECT_EQ(stored().value("nightMode").toObject(),
              (QJsonObject{{"enabled", false}, {"startMinutes", 0}, {"endMinutes", 1439}}));

    opacity->set(0.2);
    EXPECT_EQ(stored().value("cardOpacity").toDouble(), 0.5);
    opacity->set(1.7);
    EXPECT_EQ(opacity->value(), 1.0);
    // NaN compares false with both limits and would pass through a plain clamp; the value must
    // stay a usable number.
    opacity->set(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(opacity->value(), 1.0);

    bubble->update({40, 12});
    EXPECT_EQ(stored().value("chatBubbleStyle").toObject(), (QJsonObject{{"radius", 24}, {"fontSize", 13}}));

    background->setPresetId(QStringLiteral("neon"));
    background->setBrightness(0.35);
    EXPECT_EQ(stored().value("chatBackground").toObject(), (QJsonObject{{"presetId", "canvas"}, {"brightness", 0.2}}));
    background->update({QStringLiteral("doodle_lemon"), -0.1});
    EXPECT_EQ(background->presetLabel(), QStringLiteral("柠檬"));

    // Values already held, or within the tolerance, store nothing.
    QSignalSpy changed(background, &ChatBackgroundController::changed);
    QSignalSpy opacityValue(opacity, &CardOpacityController::valueChanged);
    QSignalSpy bubbleStyle(bubble, &ChatBubbleStyleController::styleChanged);
    QSignalSpy backgroundSettings(background, &ChatBackgroundController::backgroundChanged);
    QSignalSpy nightSchedule(night, &NightModeController::scheduleChanged);
    const auto before = UiPrefs::writeStats().fileWrites;
    opacity->set(1.0);
    bubble->update({24, 13});
    background->setBrightness(-0.10004);
    night->setEndMinutes(1439);
    // The one real change in this group: the window goes from 0 and 1439 back to 1320 and 420. The
    // schedule is already off, so the next call changes nothing.
    night->reset();
    night->setEnabled(false);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ((QList<int>{int(opacityValue.count()), int(bubbleStyle.count()), int(backgroundSettings.count()),
                          int(nightSchedule.count())}),
              (QList<int>{0, 0, 0, 1}))
        << "each signals only a change of its own values: here the reset of the window";
    UiPrefs::flush();
    EXPECT_EQ(UiPrefs::writeStats().fileWrites, before + 1) << "only the reset of the window was stored";
    EXPECT_EQ(stored().value("nightMode").toObject(),
              (QJsonObject{{"enabled", false}, {"startMinutes", 1320}, {"endMinutes", 420}}));

    // The state survives a new start.
    auto again = fresh();
    EXPECT_EQ(again->read(chatBackgroundProvider), (ChatBackgroundSettings{QStringLiteral("doodle_lemon"), -0.1}));
    EXPECT_EQ(again->read(chatBubbleStyleProvider), (ChatBubbleStyle{24, 13}));
}

// A controller given a starting value must not look at the file: the theme stays light though dark
// is stored, and the radius comes from 99 cut to 24, not from the stored 8. The font size 1 is
// raised to 13.
TEST_F(UiProvidersTest, ControllersBuiltWithAStartingValueSkipTheFile)
{
    store(R"({"themeMode":"dark","chatBubbleStyle":{"radius":8}})");
    ProviderContainer container;
    container.override(themeModeProvider, [] { return std::make_unique<ThemeModeController>(ThemeMode::light); });
    container.override(chatBubbleStyleProvider, [] {
        return std::make_unique<ChatBubbleStyleController>(ChatBubbleStyle{99, 1});
    });
    EXPECT_EQ(container.read(themeModeProvider), ThemeMode::light);
    EXPECT_EQ(container.read(chatBubbleStyleProvider), (ChatBubbleStyle{24, 13})) << "normalised";
}

} // namespace
} // namespace orvane
