#pragma once

// How full a bot's conversation context is and what it has used so far. The
// same JSON object travels in a bot record, in the service's metric events and
// in what the device reports for its own model bots. The reader is tolerant:
// it never fails, clamps ratios into range and answers none when the object
// carries nothing worth showing.

#include "core/time/iso8601.h"
#include "shared/widgets/bot_status/bot_metrics.h"

#include <boost/json/fwd.hpp>
#include <optional>

namespace orvane::bots {

struct BotRuntimeMetrics {
    qint64 contextUsedTokens = 0;
    qint64 contextWindowTokens = 0;
    double compactionThresholdRatio = 0.4;
    double ringProgress = 0;
    double contextRatio = 0;
    std::optional<double> lastCacheHitRatio;
    std::optional<double> cumulativeCacheHitRatio;
    qint64 cumulativeInputTokens = 0;
    qint64 cumulativeCacheReadTokens = 0;
    qint64 cumulativeOutputTokens = 0;
    qint64 turnCount = 0;
    std::optional<Instant> updatedAt;

    bool operator==(const BotRuntimeMetrics &) const = default;

    // Any JSON value; none for a non-object or one without anything to show.
    static std::optional<BotRuntimeMetrics> tryParse(const boost::json::value &value);
    boost::json::object toJson() const;

    // "999", "1K", "1.3K", "123K", "1.5M".
    static QString formatTokensShort(qint64 n);

    // What the kit's status views read.
    orvane::BotRuntimeMetrics toStatus() const;
};

} // namespace orvane::bots
