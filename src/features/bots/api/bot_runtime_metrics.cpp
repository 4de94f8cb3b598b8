/*
 * Turns a bot's context metrics from JSON into a value and back, and prepares them for display.
 * tryParse reads through optDouble and optInt, which answer none or 0 instead of failing, then
 * fills in the two progress ratios from the token counts where the object does not carry them.
 * toJson writes under the same keys that tryParse reads. formatTokensShort and toStatus serve the
 * views, and no function here keeps state between calls.
 */
#include "features/bots/api/bot_runtime_metrics.h"

#include <boost/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace orvane::bots {

namespace {

const boost::json::value *member(const boost::json::object &o, std::string_view key)
{
    return o.if_contains(key);
}

// None for a missing, non-number or non-finite member, so the caller's value_or supplies the
// fallback. A NaN must stop here because std::clamp would let it through.
std::optional<double> optDouble(const boost::json::object &o, std::string_view key)
{
    const boost::json::value *v = member(o, key);
    if (!v || !v->is_number())
        return std::nullopt;
    const double d = v->to_number<double>();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

// Missing and non-number members count as 0. Negative values pass through, and tryParse floors
// only the used and window counts.
qint64 optInt(const boost::json::object &o, std::string_view key)
{
    const boost::json::value *v = member(o, key);
    if (!v)
        return 0;
    if (v->is_int64())
        return v->get_int64();
    // Saturates at INT64_MAX; a plain cast would wrap to a negative count.
    if (v->is_uint64())
        return qint64(std::min<std::uint64_t>(v->get_uint64(), std::uint64_t(INT64_MAX)));
    if (v->is_double()) {
        // 9.2e18 lies just under 2^63, so llround's result fits. A larger double gives 0 and does
        // not saturate as the unsigned branch does.
        const double d = v->get_double();
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
            return 0;
        return qint64(std::llround(d)); // halves away from zero
    }
    return 0;
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

// x with exactly one decimal, rounded from the exact binary value of x, a tie
// going to the larger digit (x >= 0).
QString oneDecimal(double x)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%.40f", x);
    const std::string text(buffer);
    const size_t point = text.find('.');
    // Works on the printed digits: 1.25 gives 12 tenths, the next digit 5 lifts it to 13, and the
    // result is "1.3". A carry needs no special case: 1.96 gives 19, then 20, printed as "2.0".
    qint64 tenths = std::stoll(text.substr(0, point)) * 10 + (text[point + 1] - '0');
    if (text[point + 2] >= '5')
        ++tenths;
    return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

} // namespace

std::optional<BotRuntimeMetrics> BotRuntimeMetrics::tryParse(const boost::json::value &value)
{
    if (!value.is_object())
        return std::nullopt;
    const boost::json::object &o = value.get_object();
    const qint64 used = optInt(o, "contextUsedTokens");
    const qint64 window = optInt(o, "contextWindowTokens");
    // The lower bound of 0.1 keeps ringBase above zero whenever the window is. With 30000 tokens
    // used, a window of 100000 and a ratio of 0.4, the context is 0.3 full, but the ring is at
    // 30000 / 40000 = 0.75.
    const double ratio = std::clamp(optDouble(o, "compactionThresholdRatio").value_or(0.4), 0.1, 1.0);
    const double derivedContext = window > 0 ? clamp01(double(used) / double(window)) : 0.0;
    const double ringBase = double(window) * ratio;
    const double derivedRing = ringBase > 0 ? clamp01(double(used) / ringBase) : 0.0;
    std::optional<double> lastHit = optDouble(o, "lastCacheHitRatio");
    std::optional<double> cumulativeHit = optDouble(o, "cumulativeCacheHitRatio");
    if (lastHit)
        lastHit = clamp01(*lastHit);
    if (cumulativeHit)
        cumulativeHit = clamp01(*cumulativeHit);
    // A hit ratio of 0 still counts as something to show, while a turn count or ringProgress alone
    // does not.
    if (window <= 0 && used <= 0 && !lastHit && !cumulativeHit)
        return std::nullopt;

    BotRuntimeMetrics m;
    // A ratio present in the object wins over the derived one and is clamped all the same.
    m.ringProgress = clamp01(optDouble(o, "ringProgress").value_or(derivedRing));
    m.contextRatio = clamp01(optDouble(o, "contextRatio").value_or(derivedContext));
    m.lastCacheHitRatio = lastHit;
    m.cumulativeCacheHitRatio = cumulativeHit;
    m.cumulativeInputTokens = optInt(o, "cumulativeInputTokens");
    m.cumulativeCacheReadTokens = optInt(o, "cumulativeCacheReadTokens");
    m.cumulativeOutputTokens = optInt(o, "cumulativeOutputTokens");
    m.turnCount = optInt(o, "turnCount");
    if (const boost::json::value *at = member(o, "updatedAt"); at && at->is_string())
        m.updatedAt = parseIso8601(std::string_view(at->get_string()));
    m.contextUsedTokens = std::max<qint64>(0, used);
    m.contextWindowTokens = std::max<qint64>(0, window);
    m.compactionThresholdRatio = ratio;
    return m;
}

boost::json::object BotRuntimeMetrics::toJson() const
{
    boost::json::object o;
    o["contextUsedTokens"] = contextUsedTokens;
    o["contextWindowTokens"] = contextWindowTokens;
    o["compactionThresholdRatio"] = compactionThresholdRatio;
    o["ringProgress"] = ringProgress;
    o["contextRatio"] = contextRatio;
    // An absent hit ratio is written as null, whereas an absent updatedAt leaves its key out;
    // tryParse reads both as absent.
    o["lastCacheHitRatio"] = lastCacheHitRatio ? boost::json::value(*lastCacheHitRatio) : boost::json::value(nullptr);
    o["cumulativeCacheHitRatio"] =
        cumulativeCacheHitRatio ? boost::json::value(*cumulativeCacheHitRatio) : boost::json::value(nullptr);
    o["cumulativeInputTokens"] = cumulativeInputTokens;
    o["cumulativeCacheReadTokens"] = cumulativeCacheReadTokens;
    o["cumulativeOutputTokens"] = cumulativeOutputTokens;
    o["turnCount"] = turnCount;
    if (updatedAt)
        o["updatedAt"] = toIso8601StoredUtf8(*updatedAt);
    return o;
}

// Negative counts fall under the n < 1000 case and print unchanged. 1250000 gives "1.3M" and
// 2000000 gives "2M".
QString BotRuntimeMetrics::formatTokensShort(qint64 n)
{
    if (n >= 1000000) {
        const double m = double(n) / 1000000.0;
        if (m == std::floor(m))
            return QString::number(qint64(m)) + QLatin1Char('M');
        return oneDecimal(m) + QLatin1Char('M');
    }
    if (n < 1000)
        return QString::number(n);
    const double k = double(n) / 1000.0;
    // From 100K up the decimal is dropped, so 123456 gives "123K", while 1250 gives "1.3K".
    if (k >= 100 || k == std::floor(k))
        return QString::number(qint64(std::llround(k))) + QLatin1Char('K');
    return oneDecimal(k) + QLatin1Char('K');
}

// The cumulative token counts and updatedAt are not carried over. turnCount is clamped before it
// is narrowed to int.
orvane::BotRuntimeMetrics BotRuntimeMetrics::toStatus() const
{
    orvane::BotRuntimeMetrics s;
    s.contextUsedTokens = contextUsedTokens;
    s.contextWindowTokens = contextWindowTokens;
    s.compactionThresholdRatio = compactionThresholdRatio;
    s.ringProgress = ringProgress;
    s.contextRatio = contextRatio;
    s.lastCacheHitRatio = lastCacheHitRatio;
    s.cumulativeCacheHitRatio = cumulativeCacheHitRatio;
    s.turnCount = int(std::clamp<qint64>(turnCount, 0, INT32_MAX));
    return s;
}

} // namespace orvane::bots
