#pragma once

#include <QColor>
#include <QString>
#include <optional>

namespace orvane {

class AppV2Palette;

// A bot's bridge mode, as the bot status views tell them apart.
enum class BotBridgeMode { external, hostedByok, localBridge, localDirect };

std::optional<BotBridgeMode> botBridgeModeFromWire(const QString &wire);

// The context and token metrics of a bot, as far as the status views read them.
struct BotRuntimeMetrics {
    qint64 contextUsedTokens = 0;
    qint64 contextWindowTokens = 0; // below 1: no metrics yet
    double compactionThresholdRatio = 0;
    double ringProgress = 0;
    double contextRatio = 0;
    std::optional<double> lastCacheHitRatio;
    std::optional<double> cumulativeCacheHitRatio;
    int turnCount = 0;

    // "999", "1.5K", "12K", "150K", "2M", "2.5M".
    static QString formatTokensShort(qint64 count);
};

// The rules the bot status avatar and the context metrics card share.
class BotStatusRules {
public:
    enum class Tone { success, warning, danger, border };

    static bool hasMetrics(const std::optional<BotRuntimeMetrics> &metrics);
    // External and local-bridge bots never compact by themselves: their measure is the usage.
    static bool measuresUsage(const std::optional<BotBridgeMode> &mode);
    // 0..1; 0 without metrics.
    static double measure(const std::optional<BotRuntimeMetrics> &metrics, const std::optional<BotBridgeMode> &mode);
    static Tone measureTone(double measure);
    static Tone cacheTone(double ratio);
    static QColor colorOf(Tone tone, const AppV2Palette &palette);

    // The status dot: danger when the app is online and the bot switched off,
    // success when live, border otherwise.
    static Tone dotTone(bool appOnline, bool enabled, bool live);
    static QString statusWord(bool enabled, bool live, const std::optional<BotBridgeMode> &mode);
    static int percent(double ratio);
    // The card's usage percentage: one decimal strictly between 0 and 1, else whole.
    static QString usagePercentText(double contextRatio);

    struct Geometry {
        double ringWidth;
        double ringGap;
        double dot;
    };
    static Geometry geometryFor(double size);
    static double innerAvatarSize(double size, bool hasMetrics);

    static QString accessibleLabel(const QString &name, bool showStatus, bool enabled, bool live, bool appOnline,
                                   const std::optional<BotRuntimeMetrics> &metrics,
                                   const std::optional<BotBridgeMode> &mode, bool showCache);
};

} // namespace orvane
