/*
 * Keeps a space's bot list live by loading it from the repository and patching single bots from
 * realtime events. Local state and metrics events both become a BotListPatch, which is applied to
 * the shown list and, while a reload runs, also recorded and replayed over the loaded one. Joining
 * the realtime channel again or a change of the space or its members starts a new reload, and a
 * generation number lets only the latest one take effect. Two smaller notifiers hold metrics maps
 * by bot user id, one filled by realtime events and one through update().
 */
#include "features/bots/api/bot_runtime.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/json/json_convert.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/realtime/realtime_providers.h"
#include "features/bots/api/bot_repository.h"

#include <boost/json.hpp>

#include <QPointer>

namespace orvane::bots {

namespace {

// Goes through text, written and parsed again, because fromJson() reads from a JsonDocument and
// not from a boost object.
BotLocalRuntimeState readLocalState(const boost::json::object &object)
{
    const JsonDocument doc = JsonDocument::parse(std::string_view(writeJson(object)));
    return BotLocalRuntimeState::fromJson(jsonMap(doc.root(), "localState"));
}

std::vector<BotRow> rowsOf(const BotListState &list)
{
    std::vector<BotRow> rows;
    // A list that is not loaded gives no rows, just like an empty one; only the state itself tells
    // the two apart.
    if (!list)
        return rows;
    rows.reserve(size_t(list->items.size()));
    for (const OrvaneBot &b : list->items)
        rows.push_back(botRowOf(b));
    return rows;
}

} // namespace

BotRow botRowOf(const OrvaneBot &b)
{
    return {b.id, b.botUserId, b.name, botBridgeModeLabel(b.bridgeMode), b.online, b.isEffectivelyEnabled()};
}

// An event without a state gives a patch without one, which applyBotPatch() turns into offline.
BotListPatch BotListPatch::of(const RealtimeBotLocalStateEvent &event)
{
    BotListPatch patch{event.botUserId, false, std::nullopt, std::nullopt};
    if (event.state)
        patch.state = readLocalState(*event.state);
    return patch;
}

// Metrics that are missing leave the patch empty, and applying it clears the bot's earlier
// metrics.
BotListPatch BotListPatch::of(const RealtimeBotMetricsEvent &event)
{
    BotListPatch patch{event.botUserId, true, std::nullopt, std::nullopt};
    if (event.metrics)
        patch.metrics = BotRuntimeMetrics::tryParse(boost::json::value(*event.metrics));
    return patch;
}

// Gives -1 when the user id is not in the list, so callers must test the result before using it as
// an index.
int botIndexOfUser(const OrvaneBotList &list, const QString &botUserId)
{
    for (qsizetype i = 0; i < list.items.size(); ++i) {
        if (list.items.at(i).botUserId == botUserId)
            return int(i);
    }
    return -1;
}

// Lets publishPatch() skip events that bring nothing new: a patch without a state changes a bot
// that is online, but not one that is offline and has no local state.
bool botPatchChanges(const OrvaneBot &bot, const BotListPatch &patch)
{
    if (patch.isMetrics)
        return bot.runtimeMetrics != patch.metrics;
    return bot.online != patch.state.has_value() || bot.localState != patch.state;
}

// A patch touches one side only: metrics leave online and localState alone, and a state patch
// leaves the metrics. A bot is online exactly when the patch carries a state.
void applyBotPatch(OrvaneBot &bot, const BotListPatch &patch)
{
    if (patch.isMetrics) {
        bot.runtimeMetrics = patch.metrics;
        return;
    }
    bot.online = patch.state.has_value();
    bot.localState = patch.state;
}

// The flag is the app's own connectivity. While it is false, bots marked online are rewritten and
// the others stay as they are; the list is a copy, so the caller's data is untouched.
OrvaneBotList applyConnectivity(OrvaneBotList list, bool online)
{
    if (online)
        return list;
    for (OrvaneBot &b : list.items) {
        if (b.online)
            b = b.copyWith(false, std::nullopt, std::nullopt, true);
    }
    return list;
}

// The line break keeps the pairs apart: "ab" with "c" and "a" with "bc" would otherwise both give
// "abc".
QString effectiveMetricsKey(const QString &orvaneId, const QString &botUserId)
{
    return orvaneId + QLatin1Char('\n') + botUserId;
}

// ---- the live list ----

OrvaneBotsRuntimeNotifier::OrvaneBotsRuntimeNotifier()
    : m_rows([](const BotRow &r) { return r.botId; }, {{"bot", [](const BotRow &r) { return QVariant::fromValue(r); }}})
{
    // Rebuilds the rows on a change of state, except during publishPatch(), which replaces the one
    // changed row itself.
    connect(this, &NotifierObject::changed, this, [this] {
        if (!m_patching)
            m_rows.apply(rowsOf(state()));
    });
}

OrvaneBotsRuntimeNotifier::~OrvaneBotsRuntimeNotifier()
{
    disposeAll();
}

BotListState OrvaneBotsRuntimeNotifier::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    const std::optional<QString> user = *ref.watch(sessionUserIdProvider);
    m_online = ref.watch(appConnectivityOnlineProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    m_repository = ref.read(botRepositoryProvider);
    ref.onDispose([this] { disposeAll(); });
    // No user means no list, no subscriptions and no request.
    if (!user)
        return std::nullopt;
    if (service) {
        // Starting from the present phase keeps an already connected channel from setting off a
        // reload on its next status.
        m_wasConnected = service->status().phase == RealtimePhase::connected;
        m_subscriptions.push_back(service->botLocalStates().listen([this](const RealtimeBotLocalStateEvent &e) {
            try {
                onLocalState(e);
            } catch (...) {
                reportUncaughtAsyncError(std::current_exception());
            }
        }));
        m_subscriptions.push_back(service->botMetrics().listen([this](const RealtimeBotMetricsEvent &e) {
            try {
                onMetrics(e);
            } catch (...) {
                reportUncaughtAsyncError(std::current_exception());
            }
        }));
        // Changes of other spaces or of other scopes do not affect the bot list and are passed
        // over.
        m_subscriptions.push_back(service->orvaneChanges().listen([this](const RealtimeOrvaneChange &c) {
            if (mounted() && c.orvaneId == m_orvaneId &&
                (c.scope == OrvaneChangeScope::members || c.scope == OrvaneChangeScope::orvane))
                startRefresh();
        }));
        m_subscriptions.push_back(service->statusChanges().listen([this](const RealtimeStatus &s) {
            const bool connected = s.phase == RealtimePhase::connected;
            if (connected && !m_wasConnected && mounted())
                startRefresh();
            m_wasConnected = connected;
        }));
    }
    // The cached list only fills the time until the reload ends, so a failure to read it counts as
    // having none.
    std::optional<OrvaneBotList> cached;
    try {
        cached = m_repository->peekList(orvaneId);
    } catch (...) {
        cached.reset();
    }
    // Without connectivity no request is sent, and the cached list, if there is one, is shown with
    // its bots adjusted by applyConnectivity().
    if (m_online)
        startRefresh();
    if (!cached)
        return std::nullopt;
    return applyConnectivity(std::move(*cached), m_online);
}

void OrvaneBotsRuntimeNotifier::startRefresh()
{
    spawnDetached(this, refresh(), "refresh the space's bots");
}

QCoro::Task<> OrvaneBotsRuntimeNotifier::refresh()
{
    if (!m_repository)
        co_return;
    QPointer<OrvaneBotsRuntimeNotifier> self(this);
    const auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    // Each reload takes a new number, and disposeAll() raises it too, so a result that comes back
    // late fails the comparison below.
    const quint64 generation = ++m_generation;
    m_reloading = true;
    // Patches recorded for an earlier reload arrived before this request is sent, so they are not
    // replayed over its result.
    m_seen.clear();
    OrvaneBotList loaded;
    try {
        loaded = co_await repository->list(orvaneId);
    } catch (...) {
        // Only the latest reload may stop the recording; an outdated one that fails must leave the
        // newer one's patches alone.
        if (self && self->m_generation == generation) {
            self->m_reloading = false;
            self->m_seen.clear();
        }
        co_return; // the shown list stays
    }
    if (!self || !self->mounted() || self->m_generation != generation)
        co_return;
    self->m_reloading = false;
    std::vector<BotListPatch> seen;
    seen.swap(self->m_seen);
    // Patches run in order of arrival, so the last one for a bot wins. Those for bots missing from
    // the loaded list are dropped.
    for (const BotListPatch &p : seen) {
        if (const int at = botIndexOfUser(loaded, p.botUserId); at >= 0)
            applyBotPatch(loaded.items[at], p);
    }
    // Connectivity comes last, so a replayed patch cannot show a bot as online while the app is
    // offline.
    self->setState(applyConnectivity(std::move(loaded), self->m_online));
}

// Needs a loaded list and a valid index into it; both callers look the index up just before. A
// patch that changes nothing ends here without an announcement.
void OrvaneBotsRuntimeNotifier::publishPatch(const BotListPatch &patch, int at)
{
    if (!mounted() || !botPatchChanges(state()->items.at(at), patch))
        return;
    // Only this bot changes: the list (this notifier's own state, shared with
    // nobody who could see it change) is patched where it stands and
    // announced, and its row alone is replaced, so a burst of events does not
    // copy, compare and rebuild every bot for each one. A copy held elsewhere
    // detaches first and keeps what it had.
    applyBotPatch(const_cast<BotListState &>(state())->items[at], patch);
    // While this is set, the handler from the constructor leaves the rows alone.
    m_patching = true;
    announce();
    m_patching = false;
    // Listeners run during announce() and may change the state, so the list and the index are
    // tested again before the row is read.
    if (state() && at < state()->items.size())
        m_rows.replace(botRowOf(state()->items.at(at)));
}

void OrvaneBotsRuntimeNotifier::onLocalState(const RealtimeBotLocalStateEvent &event)
{
    if (!mounted() || event.orvaneId != m_orvaneId)
        return;
    const BotListPatch patch = BotListPatch::of(event); // a bad state throws: nothing changes
    // Recorded in addition to the patch below, because the list being loaded will replace the one
    // patched now.
    if (m_reloading)
        m_seen.push_back(patch);
    if (state()) {
        if (const int at = botIndexOfUser(*state(), patch.botUserId); at >= 0) {
            publishPatch(patch, at);
            return;
        }
    }
    // Reached when there is no list yet or the bot is not in it. A patch holds only a user id and
    // a state, not enough for a new entry, so the list is loaded again.
    startRefresh();
}

// Unlike a local state, metrics for an unknown bot do not start a reload; they are recorded if one
// is running and otherwise dropped.
void OrvaneBotsRuntimeNotifier::onMetrics(const RealtimeBotMetricsEvent &event)
{
    if (!mounted() || event.orvaneId != m_orvaneId)
        return;
    const BotListPatch patch = BotListPatch::of(event);
    if (m_reloading)
        m_seen.push_back(patch);
    if (!state())
        return;
    if (const int at = botIndexOfUser(*state(), patch.botUserId); at >= 0)
        publishPatch(patch, at);
}

// Ends the subscriptions, whose callbacks use this object, and empties the vector so that the next
// build does not add to old ones.
void OrvaneBotsRuntimeNotifier::disposeAll()
{
    for (EventSubscription &s : m_subscriptions)
        s.cancel();
    m_subscriptions.clear();
    ++m_generation;
    m_reloading = false;
    m_seen.clear();
}

// ---- pushed metrics ----

OrvaneBotRealtimeMetricsNotifier::~OrvaneBotRealtimeMetricsNotifier()
{
    m_subscription.cancel();
}

// Starts empty and loads nothing, so a bot has an entry only after an event brought metrics for
// it.
BotMetricsMap OrvaneBotRealtimeMetricsNotifier::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    (void)ref.watch(sessionUserIdProvider);
    const auto service = ref.watch(realtimeServiceProvider);
    ref.onDispose([this] { m_subscription.cancel(); });
    if (service) {
        m_subscription = service->botMetrics().listen([this](const RealtimeBotMetricsEvent &e) {
            if (!mounted() || e.orvaneId != m_orvaneId)
                return;
            std::optional<BotRuntimeMetrics> metrics;
            if (e.metrics)
                metrics = BotRuntimeMetrics::tryParse(boost::json::value(*e.metrics));
            // Works on a copy and hands it over whole. Missing or unreadable metrics remove the
            // bot's entry; if it had none, the state is left alone and nothing is published.
            BotMetricsMap next = state();
            if (metrics)
                next.insert(e.botUserId, *metrics);
            else if (next.remove(e.botUserId) == 0)
                return;
            setState(std::move(next));
        });
    }
    return {};
}

// ---- the device's own ----

BotMetricsMap BotLocalDirectMetricsNotifier::build(Ref &ref)
{
    (void)ref.watch(sessionUserIdProvider);
    return {};
}

// An empty value removes the bot's entry, and removing one that is not there publishes nothing, so
// repeated calls with no metrics are harmless.
void BotLocalDirectMetricsNotifier::update(const QString &botUserId, std::optional<BotRuntimeMetrics> metrics)
{
    BotMetricsMap next = state();
    if (metrics)
        next.insert(botUserId, *metrics);
    else if (next.remove(botUserId) == 0)
        return;
    setState(std::move(next));
}

} // namespace orvane::bots
