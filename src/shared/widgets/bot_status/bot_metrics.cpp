/*
 * Turns raw bot metrics and flags into the tones, words, percentages and sizes that the status
 * views show. The functions keep no state; they build on each other, with hasMetrics guarding
 * measure, and measure feeding both the tone and the spoken label. Ratios come in as fractions of
 * 1 and become percentages only when text is made.
 */
#include "shared/widgets/bot_status/bot_metrics.h"

#include "shared/design/app_v2_palette.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace orvane {

// The match is exact and case-sensitive. An unknown string gives no mode, which measuresUsage
// treats like the hosted modes, so ringProgress is measured.
std::optional<BotBridgeMode> botBridgeModeFromWire(const QString &wire)
{
    if (wire == u"EXTERNAL")
        return BotBridgeMode::external;
    if (wire == u"HOSTED_BYOK")
        return BotBridgeMode::hostedByok;
    if (wire == u"LOCAL_BRIDGE")
        return BotBridgeMode::localBridge;
    if (wire == u"LOCAL_DIRECT")
        return BotBridgeMode::localDirect;
    return std::nullopt;
}

namespace {
QString oneDecimalUnlessWhole(double value, bool whole)
{
    if (whole)
        return QString::number(static_cast<qint64>(std::llround(value)));
    return QString::number(value, 'f', 1);
}
} // namespace

QString BotRuntimeMetrics::formatTokensShort(qint64 count)
{
    if (count < 1000)
        return QString::number(count);
    if (count < 1'000'000) {
        const double k = count / 1000.0;
        // Wholeness is tested on the integer count, not on the rounded double. From 100,000 up the
        // decimal is dropped: 12,345 gives "12.3K", 123,456 gives "123K".
        const bool whole = count >= 100'000 || count % 1000 == 0;
        return oneDecimalUnlessWhole(k, whole) + u'K';
    }
    const double m = count / 1'000'000.0;
    return oneDecimalUnlessWhole(m, count % 1'000'000 == 0) + u'M';
}

bool BotStatusRules::hasMetrics(const std::optional<BotRuntimeMetrics> &metrics)
{
    return metrics && metrics->contextWindowTokens >= 1;
}

bool BotStatusRules::measuresUsage(const std::optional<BotBridgeMode> &mode)
{
    return mode == BotBridgeMode::external || mode == BotBridgeMode::localBridge;
}

double BotStatusRules::measure(const std::optional<BotRuntimeMetrics> &metrics,
                               const std::optional<BotBridgeMode> &mode)
{
    if (!hasMetrics(metrics))
        return 0;
    const double raw = measuresUsage(mode) ? metrics->contextRatio : metrics->ringProgress;
    // std::clamp would let a NaN through, so non-finite values are turned into 0 first. A ratio of
    // 1.3 ends as 1.
    if (!std::isfinite(raw))
        return 0;
    return std::clamp(raw, 0.0, 1.0);
}

// Takes the unrounded measure: 0.847 is shown as 85% but is still a warning, as it lies below
// 0.85.
BotStatusRules::Tone BotStatusRules::measureTone(double m)
{
    if (m >= 0.85)
        return Tone::danger;
    if (m >= 0.6)
        return Tone::warning;
    return Tone::success;
}

// Runs the other way round from measureTone, since a high cache hit ratio is the good case.
BotStatusRules::Tone BotStatusRules::cacheTone(double r)
{
    if (r >= 0.7)
        return Tone::success;
    if (r >= 0.35)
        return Tone::warning;
    return Tone::danger;
}

QColor BotStatusRules::colorOf(Tone tone, const AppV2Palette &palette)
{
    switch (tone) {
    case Tone::success:
        return palette.success;
    case Tone::warning:
        return palette.warning;
    case Tone::danger:
        return palette.danger;
    case Tone::border:
        break;
    }
    return palette.border;
}

BotStatusRules::Tone BotStatusRules::dotTone(bool appOnline, bool enabled, bool live)
{
    // Comes before the live test, so a switched-off bot is danger even if live is set. With the
    // app offline this test is passed over.
    if (appOnline && !enabled)
        return Tone::danger;
    if (live)
        return Tone::success;
    return Tone::border;
}

QString BotStatusRules::statusWord(bool enabled, bool live, const std::optional<BotBridgeMode> &mode)
{
    if (!enabled)
        return QStringLiteral("已停用");
    // On-device bots have their own pair of words, so they are handled before the general online
    // and offline ones.
    if (mode == BotBridgeMode::localDirect)
        return live ? QStringLiteral("端侧就绪") : QStringLiteral("端侧");
    if (live)
        return QStringLiteral("在线");
    if (mode == BotBridgeMode::external)
        return QStringLiteral("令牌接入");
    return QStringLiteral("离线");
}

int BotStatusRules::percent(double ratio)
{
    return static_cast<int>(std::lround(ratio * 100.0));
}

QString BotStatusRules::usagePercentText(double contextRatio)
{
    // Not clamped, unlike measure: 0.004 gives "0.4", 0 gives "0" and 1.2 gives "120".
    const double p = contextRatio * 100.0;
    if (p > 0 && p < 1)
        return QString::number(p, 'f', 1);
    return QString::number(std::llround(p));
}

BotStatusRules::Geometry BotStatusRules::geometryFor(double size)
{
    if (size >= 48)
        return {2.6, 1.8, 12};
    if (size >= 36)
        return {2.1, 1.2, 10};
    return {1.8, 1.2, 8.5};
}

double BotStatusRules::innerAvatarSize(double size, bool withMetrics)
{
    if (!withMetrics)
        return size;
    const Geometry g = geometryFor(size);
    // The ring and its gap take room on both sides: 48 leaves 48 - 2 * (2.6 + 1.8) = 39.2. At size
    // 20 the result would be 14, so the floor of 18 applies.
    return std::max(18.0, size - 2 * (g.ringWidth + g.ringGap));
}

QString BotStatusRules::accessibleLabel(const QString &name, bool showStatus, bool enabled, bool live, bool appOnline,
                                        const std::optional<BotRuntimeMetrics> &metrics,
                                        const std::optional<BotBridgeMode> &mode, bool showCache)
{
    // The caller passes the raw live flag; it counts only while the app is online and the bot
    // enabled.
    const bool isLive = appOnline && enabled && live;
    QStringList parts{name};
    if (showStatus)
        parts << statusWord(enabled, isLive, mode);
    if (hasMetrics(metrics)) {
        parts << (measuresUsage(mode) ? QStringLiteral("上下文占用 ") : QStringLiteral("压缩进度 ")) +
                     QString::number(percent(measure(metrics, mode))) + u'%';
    }
    if (showCache && metrics && metrics->lastCacheHitRatio)
        parts << QStringLiteral("缓存命中 ") + QString::number(percent(*metrics->lastCacheHitRatio)) + u'%';
    return parts.join(QStringLiteral("，"));
}

} // namespace orvane
