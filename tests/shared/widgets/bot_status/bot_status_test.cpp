// The bot status avatar's measure, colours, status words and label, and the card's texts.
#include "core/connectivity/app_connectivity.h"
#include "core/offline/offline_state.h"
#include "shared/widgets/bot_status/bot_metrics.h"
#include "shared/widgets/bot_status/bot_status_view.h"
#include "shared/widgets/widget_fixture.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

using Tone = BotStatusRules::Tone;
using Mode = BotBridgeMode;

// Builds metrics in which the context ratio and the ring progress can disagree, so a test can tell
// which one was used. The used tokens follow from the ratio: 0.6 of 200,000 is 120,000. The cache
// ratios are left unset.
BotRuntimeMetrics metrics(double contextRatio, double ringProgress, qint64 window = 200'000)
{
    BotRuntimeMetrics m;
    m.contextWindowTokens = window;
    m.contextUsedTokens = qint64(contextRatio * window);
    m.contextRatio = contextRatio;
    m.ringProgress = ringProgress;
    m.compactionThresholdRatio = 0.8;
    return m;
}

TEST(BotStatusRulesTest, MeasureFollowsTheModeAndColoursFollowTheThresholds)
{
    struct Case {
        std::optional<Mode> mode;
        std::optional<BotRuntimeMetrics> m;
        double measure;
        Tone tone;
    };
    // External and local bridge bots are measured by the context ratio, the others, and a bot
    // without a mode, by the ring progress. The two numbers in a row differ, so picking the wrong
    // one shows. For the tone, 0.59 is still success, 0.6 is already warning and 0.85 is danger.
    const Case cases[] = {
        {Mode::external, metrics(0.9, 0.1), 0.9, Tone::danger},
        {Mode::localBridge, metrics(0.6, 0.1), 0.6, Tone::warning},
        {Mode::hostedByok, metrics(0.9, 0.5), 0.5, Tone::success},
        {Mode::localDirect, metrics(0.1, 0.85), 0.85, Tone::danger},
        {std::nullopt, metrics(0.1, 0.59), 0.59, Tone::success},
        {Mode::hostedByok, metrics(0.1, 1.7), 1.0, Tone::danger}, // clamped
        {Mode::hostedByok, metrics(0.1, -0.2), 0.0, Tone::success},
        {Mode::external, metrics(0.9, 0.1, 0), 0.0, Tone::success}, // a window of 0: no metrics
        {Mode::external, std::nullopt, 0.0, Tone::success},
    };
    for (const Case &c : cases) {
        const double m = BotStatusRules::measure(c.m, c.mode);
        EXPECT_DOUBLE_EQ(m, c.measure);
        // The tone is taken from the clamped measure, so a progress of 1.7 is judged as 1.0.
        EXPECT_EQ(BotStatusRules::measureTone(m), c.tone) << m;
    }
    // Here a high ratio is good, the reverse of the measure. Both limits belong to the better
    // side: 0.35 is warning and 0.7 is success.
    const std::pair<double, Tone> cache[] = {
        {0.34, Tone::danger}, {0.35, Tone::warning}, {0.69, Tone::warning}, {0.7, Tone::success}};
    for (auto [ratio, tone] : cache)
        EXPECT_EQ(BotStatusRules::cacheTone(ratio), tone) << ratio;
}

TEST(BotStatusRulesTest, StatusWordsDotsAndGeometry)
{
    struct Case {
        bool enabled;
        bool live;
        std::optional<Mode> mode;
        QString word;
    };
    // Being disabled comes first and hides live and mode. Among enabled bots that are not live,
    // local direct and external have words of their own, and the rest read as offline.
    const Case words[] = {
        {false, true, Mode::hostedByok, QStringLiteral("已停用")},
        {false, false, Mode::localDirect, QStringLiteral("已停用")},
        {true, true, Mode::localDirect, QStringLiteral("端侧就绪")},
        {true, false, Mode::localDirect, QStringLiteral("端侧")},
        {true, true, Mode::external, QStringLiteral("在线")},
        {true, false, Mode::external, QStringLiteral("令牌接入")},
        {true, false, Mode::hostedByok, QStringLiteral("离线")},
        {true, false, std::nullopt, QStringLiteral("离线")},
    };
    for (const Case &c : words)
        EXPECT_EQ(BotStatusRules::statusWord(c.enabled, c.live, c.mode), c.word) << c.word.toStdString();

    // A disabled bot: red while the app is online, grey while offline.
    EXPECT_EQ(BotStatusRules::dotTone(true, false, false), Tone::danger);
    EXPECT_EQ(BotStatusRules::dotTone(false, false, false), Tone::border);
    // For an enabled bot on an online app the live flag decides between green and grey. Red is
    // kept for a disabled bot, so a bot that is merely not live does not look like one that was
    // switched off.
    EXPECT_EQ(BotStatusRules::dotTone(true, true, true), Tone::success);
    EXPECT_EQ(BotStatusRules::dotTone(true, true, false), Tone::border);

    EXPECT_DOUBLE_EQ(BotStatusRules::innerAvatarSize(30, true), 24);
    EXPECT_DOUBLE_EQ(BotStatusRules::innerAvatarSize(20, true), 18);
    // The ring and the gap are taken off on both sides: 48 - 2 * (2.6 + 1.8) = 39.2. Without a
    // ring the avatar keeps its full size.
    EXPECT_DOUBLE_EQ(BotStatusRules::innerAvatarSize(48, true), 48 - 2 * (2.6 + 1.8));
    EXPECT_DOUBLE_EQ(BotStatusRules::innerAvatarSize(30, false), 30);
    // The larger dot starts at exactly 36; 35.9 still gets the smaller one.
    EXPECT_DOUBLE_EQ(BotStatusRules::geometryFor(36).dot, 10);
    EXPECT_DOUBLE_EQ(BotStatusRules::geometryFor(35.9).dot, 8.5);
}

TEST(BotStatusRulesTest, LabelsAndTexts)
{
    auto m = metrics(0.9, 0.1);
    m.lastCacheHitRatio = 0.344;
    // An external bot is described by context usage, 0.9 as 90%, and the cache ratio 0.344 is
    // rounded to 34%.
    EXPECT_EQ(BotStatusRules::accessibleLabel(QStringLiteral("小岚"), true, true, true, true, m, Mode::external, true),
              u"小岚，在线，上下文占用 90%，缓存命中 34%");
    // With its first flag false the label leaves out the status word. A hosted bot reports
    // compaction progress, so the 50% is the ring progress and not the context ratio of 0.1.
    EXPECT_EQ(BotStatusRules::accessibleLabel(QStringLiteral("小岚"), false, true, true, true, metrics(0.1, 0.5),
                                              Mode::hostedByok, false),
              u"小岚，压缩进度 50%");
    EXPECT_EQ(BotStatusRules::accessibleLabel(QStringLiteral("小岚"), true, true, true, false, metrics(0, 0, 0),
                                              Mode::hostedByok, true),
              u"小岚，离线")
        << "offline app: not live; no metrics: no usage";

    // A ratio above zero but under one percent keeps a decimal, so 0.004 reads 0.4 and not 0. From
    // one percent on it is rounded to a whole number: 37.6 becomes 38.
    const std::pair<double, const char *> usage[] = {{0.004, "0.4"}, {0, "0"}, {0.376, "38"}, {0.01, "1"}};
    for (auto [ratio, text] : usage)
        EXPECT_EQ(BotStatusRules::usagePercentText(ratio), QString::fromUtf8(text)) << ratio;

    // One decimal is kept below 100K and a trailing zero is dropped, so 1000 is 1K and 12,345 is
    // 12.3K. The unit is chosen before rounding, which is why 999,999 reads 1000K and not 1M.
    const std::pair<qint64, const char *> tokens[] = {{999, "999"},      {1000, "1K"},       {1500, "1.5K"},
                                                      {12'345, "12.3K"}, {100'400, "100K"},  {999'999, "1000K"},
                                                      {1'000'000, "1M"}, {2'500'000, "2.5M"}};
    for (auto [count, text] : tokens)
        EXPECT_EQ(BotRuntimeMetrics::formatTokensShort(count), QString::fromUtf8(text)) << count;
}

class BotStatusStateTest : public WidgetTest {};

TEST_F(BotStatusStateTest, TheDotGoesGreyAndTheWordOfflineWhenTheAppGoesOffline)
{
    // Connectivity is shared by the whole process, so the test sets it to online itself and does
    // not rely on what ran before.
    OfflineState::markOnline();
    AppConnectivity::sync(true);
    BotStatusState state;
    // Properties are set by name, as QML would. A misspelt name would not stop the test here:
    // QObject would just add a dynamic property, and the checks below would fail instead.
    state.setProperty("name", QStringLiteral("小岚"));
    state.setProperty("showStatus", true);
    state.setProperty("live", true);
    state.setBridgeModeText(QStringLiteral("HOSTED_BYOK"));
    // The numbers fit together: 400 of 1000 tokens is 0.4, which is half way to the threshold of
    // 0.8. The cumulative cache ratio is left out, so its text must be a dash and not 0%.
    state.setMetricsMap({{"contextWindowTokens", 1000},
                         {"contextUsedTokens", 400},
                         {"contextRatio", 0.4},
                         {"ringProgress", 0.5},
                         {"compactionThresholdRatio", 0.8},
                         {"lastCacheHitRatio", 0.7}});
    const AppV2Palette palette = AppV2Palette::of(Brightness::light);
    EXPECT_EQ(state.statusWord(), u"在线");
    EXPECT_EQ(state.dotColor(), palette.success);
    EXPECT_EQ(state.measureText(), u"距 80% 压缩 50%");
    EXPECT_EQ(state.tokensText(), u"400 / 1K");
    EXPECT_EQ(state.usageText(), u"(40%)");
    EXPECT_EQ(state.lastCacheText(), u"70%");
    EXPECT_EQ(state.cumulativeCacheText(), u"—");

    // Nothing is set on the state object, whose live flag stays true. The word and the dot must
    // change through the app's connectivity alone.
    OfflineState::markOffline();
    EXPECT_EQ(state.statusWord(), u"离线");
    EXPECT_EQ(state.dotColor(), palette.border);
    // Puts the shared state back to online so that later tests do not start offline.
    OfflineState::markOnline();
    AppConnectivity::sync(true);
}

TEST_F(BotStatusStateTest, TheRingRepaintsOnlyWhenWhatItDrawsChanges)
{
    auto owned = std::make_unique<BotContextRing>();
    auto *ring = inWindow(owned.get());
    ring->setSize(QSizeF(40, 40));
    // Set before the signals are connected, so this first change is not counted.
    ring->setMeasure(0.5);
    int changes = 0;
    QObject::connect(ring, &BotContextRing::measureChanged, [&] { ++changes; });
    QObject::connect(ring, &BotContextRing::ringWidthChanged, [&] { ++changes; });
    ring->setMeasure(0.5);
    // No width was set before this, so the silence also fixes 2.6 as the default ring width.
    ring->setRingWidth(2.6);
    EXPECT_EQ(changes, 0);
    ring->setMeasure(0.6);
    EXPECT_EQ(changes, 1);

    // Drawn pixels: a half ring lights the right side, not the left.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so it is cleared before the alpha values can mean
    // anything.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The track is transparent, so any alpha in the image comes from the red arc. The arc runs
    // clockwise from the top: at 0.5 it covers the right edge near x = 38 and leaves x = 1 empty.
    BotContextRing::paintRing(&painter, 40, 0.5, 3, Qt::transparent, Qt::red);
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(38, 20)), 0);
    EXPECT_EQ(qAlpha(image.pixel(1, 20)), 0);
}

} // namespace
