#pragma once

// How big a model's context window is, when a hall session must be compacted,
// and the context metrics of a bot after each turn.

#include "features/bots/api/bot_runtime_metrics.h"

#include <QString>
#include <optional>

namespace orvane::localdirect {

inline constexpr qint64 kMinContextWindow = 8192;
inline constexpr qint64 kMaxContextWindow = 2000000;

struct ResolvedContextWindowResult {
    qint64 tokens = 0;
    QString source; // "user_override", "api_declared" or "official_catalog"
    bool operator==(const ResolvedContextWindowResult &) const = default;
};

// The built-in window of a known model id (case-insensitive; a vendor path
// before the last "/" is ignored).
std::optional<qint64> lookupOfficialModelContextWindow(const QString &modelId);

// The user's override, else the provider's declaration, else the table; a
// value outside 8192..2000000 counts as absent.
std::optional<ResolvedContextWindowResult> resolveContextWindowStrict(const QString &modelId,
                                                                      std::optional<qint64> userOverride,
                                                                      std::optional<qint64> apiDeclared);

qint64 computeCompactionTriggerTokens(qint64 contextWindow, qint64 maxOutputTokens, double thresholdRatio);
double computeCompactionRingProgress(qint64 usedTokens, qint64 contextWindow, double thresholdRatio);

bots::BotRuntimeMetrics mergeBotRuntimeMetrics(qint64 cacheReadTokens, qint64 cacheCreationTokens,
                                               qint64 contextWindowTokens, bool inputIncludesCacheRead,
                                               qint64 inputTokens, qint64 outputTokens,
                                               const std::optional<bots::BotRuntimeMetrics> &previous,
                                               double thresholdRatio = 0.4);

} // namespace orvane::localdirect
