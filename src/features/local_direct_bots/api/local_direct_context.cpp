/*
 * Turns model ids and token counts into the numbers that decide when a session is compacted and
 * what a usage ring shows. A window is chosen from up to three sources, then combined with an
 * output limit and a ratio to give a trigger, while the metrics merge folds one turn's usage into
 * the totals of the turn before. Nothing is kept between calls here: running totals travel in
 * through the previous metrics and out through the returned ones, so a caller must pass the last
 * result back in to keep them.
 */
#include "features/local_direct_bots/api/local_direct_context.h"

#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include <algorithm>
#include <cmath>

namespace orvane::localdirect {

namespace {

struct CatalogRow {
    bool exact;
    const char *pattern;
    qint64 window;
};

// Scanned from top to bottom and the first match wins, so a row with a different window must stand
// above any shorter prefix that also covers its ids. Patterns must be lower case, because the id
// is lowered before it is compared. An exact row does not cover longer ids: "deepseek-chat-x"
// matches nothing here.
constexpr CatalogRow kCatalog[] = {
    {true, "deepseek-flash", 1048576},
    {false, "deepseek-flash-", 1048576},
    {true, "deepseek-v4-pro", 1048576},
    {false, "deepseek-v4", 1048576},
    {true, "deepseek-chat", 131072},
    {true, "deepseek-reasoner", 131072},
    {false, "deepseek-v3", 131072},
    {false, "deepseek-r1", 131072},
    {false, "claude-opus-4", 200000},
    {false, "claude-sonnet-4", 200000},
    {false, "claude-haiku-4", 200000},
    {false, "claude-3-7-", 200000},
    {false, "claude-3-5-", 200000},
    {false, "claude-3-", 200000},
    {false, "gpt-5", 400000},
    {false, "codex-", 400000},
    {false, "gpt-4.1", 1047576},
    {false, "o3", 200000},
    {false, "o4-mini", 200000},
    {false, "o1", 200000},
    {false, "gpt-4o", 128000},
    {false, "gpt-4-turbo", 128000},
    {false, "gemini-3", 1048576},
    {false, "gemini-2.5", 1048576},
    {false, "gemini-2.0", 1048576},
    {false, "gemini-1.5-pro", 2000000},
    {false, "gemini-1.5-flash", 1048576},
};

// Both limits are inclusive: 8192 passes and 8191 becomes absent, which lets the next source be
// tried.
std::optional<qint64> validWindow(std::optional<qint64> v)
{
    if (v && *v >= kMinContextWindow && *v <= kMaxContextWindow)
        return v;
    return std::nullopt;
}

double usableRatio(double r)
{
    return std::isfinite(r) && r > 0 && r <= 1 ? r : 0.4;
}

} // namespace

std::optional<qint64> lookupOfficialModelContextWindow(const QString &modelId)
{
    QString id = modelId.trimmed().toLower();
    if (id.isEmpty())
        return std::nullopt;
    // Cutting at the last slash turns "a/b/GPT-5-mini" into "gpt-5-mini", which the "gpt-5" prefix
    // row then matches. An id that ends in a slash becomes empty and matches no row.
    const qsizetype slash = id.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        id = id.mid(slash + 1);
    for (const CatalogRow &row : kCatalog) {
        const QLatin1String p(row.pattern);
        if (row.exact ? id == p : id.startsWith(p))
            return row.window;
    }
    return std::nullopt;
}

std::optional<ResolvedContextWindowResult> resolveContextWindowStrict(const QString &modelId,
                                                                      std::optional<qint64> userOverride,
                                                                      std::optional<qint64> apiDeclared)
{
    // An override out of range does not fail the call: with 4096 from the user and 65536 declared,
    // the result is 65536 with the source "api_declared".
    if (const auto v = validWindow(userOverride))
        return ResolvedContextWindowResult{*v, QStringLiteral("user_override")};
    if (const auto v = validWindow(apiDeclared))
        return ResolvedContextWindowResult{*v, QStringLiteral("api_declared")};
    if (const auto v = lookupOfficialModelContextWindow(modelId))
        return ResolvedContextWindowResult{*v, QStringLiteral("official_catalog")};
    return std::nullopt;
}

qint64 computeCompactionTriggerTokens(qint64 w, qint64 m, double r)
{
    // The reserve is a tenth of the window, kept within 2048 to 32768, and shrinks to as little as
    // 1024 when the output limit leaves little space. For w 200000, m 8192 and r 0.9 the reserve
    // is 20000, the room 171808 and the share 180000, so the trigger is 171808; with r 0.4 the
    // share of 80000 decides. For w 8192 and m 8192 the floor of 2048 applies.
    const qint64 tenth = std::clamp<qint64>(qint64(std::floor(double(w) * 0.1)), 2048, 32768);
    const qint64 reserve = std::min(tenth, std::max<qint64>(1024, w - m - 2048));
    const qint64 room = std::max<qint64>(2048, w - m - reserve);
    const double share = std::isfinite(r) ? std::floor(double(w) * r) : 0.0;
    return std::max<qint64>(2048, std::min(qint64(share), room));
}

double computeCompactionRingProgress(qint64 used, qint64 w, double r)
{
    if (w <= 0)
        return 0;
    if (!std::isfinite(r) || r <= 0)
        r = 0.4;
    // The ring fills against the plain share of the window, without the reserve used for the
    // trigger: 40000 used of 200000 at 0.4 gives 40000 / 80000, or 0.5.
    const double share = double(w) * r;
    if (share <= 0)
        return 0;
    return std::clamp(double(used) / share, 0.0, 1.0);
}

bots::BotRuntimeMetrics mergeBotRuntimeMetrics(qint64 cacheRead, qint64 cacheCreation, qint64 contextWindow,
                                               bool inputIncludesCacheRead, qint64 input, qint64 output,
                                               const std::optional<bots::BotRuntimeMetrics> &previous,
                                               double thresholdRatio)
{
    cacheRead = std::max<qint64>(0, cacheRead);
    cacheCreation = std::max<qint64>(0, cacheCreation);
    input = std::max<qint64>(0, input);
    output = std::max<qint64>(0, output);
    // Some callers' input count already holds the cached tokens and some do not. Input 1000 with
    // 800 cached is a prompt of 1000 in the first case; input 200, 800 cached and 100 created is
    // 1100 in the second. The maximum keeps the prompt from falling below its cached part.
    const qint64 prompt = inputIncludesCacheRead ? std::max(input, cacheRead) : input + cacheRead + cacheCreation;
    const double ratio = usableRatio(thresholdRatio);
    // At least 1, because the window is a divisor below.
    const qint64 window = std::max<qint64>(contextWindow, 1);
    const qint64 used = prompt + output;

    bots::BotRuntimeMetrics m;
    // A turn without prompt tokens has no hit ratio of its own, so the last known one is carried
    // over instead of dropping to zero.
    if (prompt > 0)
        m.lastCacheHitRatio = std::clamp(double(cacheRead) / double(prompt), 0.0, 1.0);
    else if (previous)
        m.lastCacheHitRatio = previous->lastCacheHitRatio;
    m.cumulativeInputTokens = (previous ? previous->cumulativeInputTokens : 0) + prompt;
    m.cumulativeCacheReadTokens = (previous ? previous->cumulativeCacheReadTokens : 0) + cacheRead;
    m.cumulativeOutputTokens = (previous ? previous->cumulativeOutputTokens : 0) + output;
    if (m.cumulativeInputTokens > 0)
        m.cumulativeCacheHitRatio =
            std::clamp(double(m.cumulativeCacheReadTokens) / double(m.cumulativeInputTokens), 0.0, 1.0);
    m.contextUsedTokens = used;
    m.contextWindowTokens = window;
    m.compactionThresholdRatio = ratio;
    m.ringProgress = computeCompactionRingProgress(used, window, ratio);
    m.contextRatio = std::clamp(double(used) / double(window), 0.0, 1.0);
    m.turnCount = (previous ? previous->turnCount : 0) + 1;
    m.updatedAt = localDirectNow();
    return m;
}

} // namespace orvane::localdirect
