/*
 * Joins several sources into one view of a bot and runs the actions on its memory. The user card
 * yields the facts, the facts name the space to follow, and that space's bot list and metrics
 * arrive through listeners. Each arrival stores its part and calls recompute(), which derives the
 * live bot, the view and the session rows afresh and then emits viewChanged. The actions work on
 * the live bot, so they are refused until it has been found in the list.
 */
#include "features/chat/application/friends/bot_card_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/errors/api_exception.h"
#include "core/time/clock.h"
#include "features/bots/api/bot_device_sessions.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/chat/application/friends/user_card_controller.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QDateTime>

namespace orvane::chat {

namespace {

// An ApiException gives its own message; for other exceptions what() is read as UTF-8.
QString describeFailure(const std::exception &e)
{
    if (const auto *api = dynamic_cast<const ApiException *>(&e))
        return api->message();
    return QString::fromUtf8(e.what());
}

} // namespace

// Rows are keyed by position, so a key stands for a place in the list and not for a particular
// session.
BotCardController::BotCardController()
    : m_sessionRows([](const bots::BotConsoleSessionRow &r) { return QString::number(r.position); },
                    {{"session", [](const bots::BotConsoleSessionRow &r) { return QVariant::fromValue(r); }}})
{
    // The console commands are empty while an action runs, so a change of busy has to reach the
    // view's readers too.
    connect(&m_acting, &ActionState::busyChanged, this, &BotCardController::viewChanged);
}

BotCardController::~BotCardController() = default;

BotCardState BotCardController::build(Ref &ref, QString userId)
{
    // Must be set before onCard() below, because follow() builds the metrics key from it.
    m_userId = userId;
    m_device = ref.watch(bots::botDeviceSessionsProvider);
    connect(m_device.get(), &bots::BotDeviceSessions::credentialsChanged, this, &BotCardController::recompute);
    ref.watch(userCardProvider(userId));
    m_card = ref.notifier(userCardProvider(userId));
    if (m_card)
        connect(m_card, &UserCardController::cardChanged, this, &BotCardController::onCard);
    // The callback holds a guarded pointer, which reads as null once the controller is destroyed.
    QPointer<BotCardController> self(this);
    ref.listen(
        appConnectivityOnlineProvider,
        [self](const bool &online) {
            if (!self)
                return;
            self->m_appOnline = online;
            self->recompute();
        },
        true);
    // Called once by hand, since the signal reports only later changes and the card may already be
    // loaded.
    onCard();
    return BotCardState{userId};
}

void BotCardController::onCard()
{
    std::optional<bots::BotCardFacts> facts;
    // No card yet, a person's card and a card without bot details all end the same way: no facts.
    if (m_card && m_card->card() && m_card->card()->isBot() && m_card->card()->bot) {
        const UserCard &card = *m_card->card();
        const UserCardBotInfo &bot = *card.bot;
        // The values are matched by position, so their order here has to follow that of
        // BotCardFacts.
        facts = bots::BotCardFacts{card.user.id,   card.user.displayName, bot.botId,  bot.orvaneId,
                                   bot.orvaneName, bot.description,       bot.status, bot.online,
                                   bot.canManage,  bot.bridgeMode};
        m_avatarPreset = card.user.avatarPreset.value_or(QString());
    }
    m_facts = facts;
    // Comes before recompute(), so that new facts are not joined with the former space's bots and
    // metrics. Without facts the id is empty, which drops both.
    follow(m_facts ? m_facts->orvaneId : QString());
    recompute();
}

void BotCardController::follow(const QString &orvaneId)
{
    // The card may change many times within one space; returning here keeps each change from
    // adding another pair of listeners.
    if (orvaneId == m_followed || !mounted())
        return;
    // Set before listening, because the callbacks compare their captured id with it.
    m_followed = orvaneId;
    m_bots.reset();
    m_metrics.reset();
    if (orvaneId.isEmpty())
        return;
    QPointer<BotCardController> self(this);
    ref().listen(
        bots::orvaneBotsRuntimeProvider(orvaneId),
        [self, orvaneId](const bots::BotListState &list) {
            // After a move from space A to space B, a late answer for A carries A's id, no longer
            // matches m_followed and is dropped.
            if (!self || self->m_followed != orvaneId)
                return;
            self->m_bots = list ? std::optional(list->items) : std::nullopt;
            self->recompute();
        },
        true);
    ref().listen(
        bots::botEffectiveMetricsProvider(bots::effectiveMetricsKey(orvaneId, m_userId)),
        [self, orvaneId](const std::shared_ptr<std::optional<bots::BotRuntimeMetrics>> &metrics) {
            if (!self || self->m_followed != orvaneId)
                return;
            // A null pointer and an empty optional inside it both come out as no metrics.
            self->m_metrics = metrics ? *metrics : std::nullopt;
            self->recompute();
        },
        true);
}

void BotCardController::recompute()
{
    // The live bot is settled first, since the credential, the view and the session rows depend on
    // it. It stays empty while the facts or the list are missing, or when the list lacks the bot's
    // id.
    m_live.reset();
    if (m_facts && m_bots) {
        for (const bots::OrvaneBot &b : *m_bots) {
            if (b.id == m_facts->botId) {
                m_live = b;
                break;
            }
        }
    }
    std::optional<bots::BotDeviceCredential> credential;
    // Looked up only for a localDirect bot; for other modes the view is built without a
    // credential.
    if (m_live && m_live->bridgeMode == BotBridgeMode::localDirect && m_device)
        credential = m_device->credential(m_live->id);
    bots::BotCardView next =
        m_facts ? bots::botCardView(*m_facts, m_live, m_metrics, credential, m_appOnline) : bots::BotCardView{};
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count());
    QList<bots::BotConsoleSessionRow> rows;
    if (m_live && next.sessions)
        rows = bots::botConsoleSessions(*m_live, now);
    // Applied even when empty, so that the rows of a bot that is gone disappear. Rows and view are
    // both in place before the signal, and its handlers read matching values.
    m_sessionRows.apply(std::vector<bots::BotConsoleSessionRow>(rows.cbegin(), rows.cend()));
    m_view = next;
    emit viewChanged();
}

QVariantMap BotCardController::metricsMap() const
{
    if (!m_metrics)
        return {};
    const bots::BotRuntimeMetrics &m = *m_metrics;
    QVariantMap map{{QStringLiteral("contextUsedTokens"), m.contextUsedTokens},
                    {QStringLiteral("contextWindowTokens"), m.contextWindowTokens},
                    {QStringLiteral("compactionThresholdRatio"), m.compactionThresholdRatio},
                    {QStringLiteral("ringProgress"), m.ringProgress},
                    {QStringLiteral("contextRatio"), m.contextRatio},
                    {QStringLiteral("turnCount"), m.turnCount}};
    // An absent ratio leaves its key out, so a reader can tell "not known" from a ratio of 0.
    if (m.lastCacheHitRatio)
        map.insert(QStringLiteral("lastCacheHitRatio"), *m.lastCacheHitRatio);
    if (m.cumulativeCacheHitRatio)
        map.insert(QStringLiteral("cumulativeCacheHitRatio"), *m.cumulativeCacheHitRatio);
    return map;
}

bool BotCardController::resetContext()
{
    // runReset() relies on this test: it dereferences m_live and m_facts unchecked, and
    // recompute() sets m_live only when there are facts.
    if (!m_view.canReset || !m_live || m_acting.busy())
        return false;
    return runAction(m_acting, this, &BotCardController::runReset);
}

QCoro::Task<> BotCardController::runReset()
{
    QPointer<BotCardController> self(this);
    // Copied before the first co_await, because a recompute() during the wait may replace or clear
    // m_live and m_facts.
    const bots::OrvaneBot bot = *m_live;
    const QString orvaneId = m_facts->orvaneId;
    const QString name = m_facts->displayName;
    const QString done = QStringLiteral("已清空「") + name + QStringLiteral("」的对话记忆");
    const auto device = m_device;
    if (bot.bridgeMode == BotBridgeMode::localDirect && device && device->present()) {
        const bool reached = co_await device->resetBotSession(bot, orvaneId);
        if (!self || !self->mounted())
            co_return;
        // Done before the result is looked at: the device's memory is cleared even when the
        // service was not reached, so the list is reloaded either way.
        self->ref().invalidate(bots::orvaneBotsRuntimeProvider(orvaneId));
        if (!reached)
            throw ApiException(QStringLiteral("BOT_RESET_LOCAL_ONLY"),
                               QStringLiteral("本机已清空；当前网络不可用，联网后请重试服务端同步"));
        self->m_acting.setNote(done);
        co_return;
    }
    // Taken by bots of the other modes, and by a localDirect bot when device is null or not
    // present.
    const auto repository = ref().read(bots::botRepositoryProvider);
    co_await repository->resetContext(orvaneId, bot.id);
    if (!self || !self->mounted())
        co_return;
    self->ref().invalidate(bots::orvaneBotsRuntimeProvider(orvaneId));
    self->m_acting.setNote(done);
}

bool BotCardController::compact()
{
    if (!m_view.canCompact || !m_live || m_acting.busy())
        return false;
    return runAction(m_acting, this, &BotCardController::runCompact);
}

QCoro::Task<> BotCardController::runCompact()
{
    QPointer<BotCardController> self(this);
    const bots::OrvaneBot bot = *m_live;
    const auto device = m_device;
    std::optional<QString> failure;
    try {
        co_await device->compactBotSession(bot);
    } catch (const std::exception &e) {
        // Turned into text here and thrown again below, so that different exception types reach
        // the action as one ApiException with one code.
        failure = bots::botCompactionFailureText(describeFailure(e));
    }
    if (failure) // a refusal of the runner is a failure, and shows as one
        throw ApiException(QStringLiteral("BOT_COMPACT_FAILED"), *failure);
    if (!self || !self->mounted())
        co_return;
    self->m_acting.setNote(QStringLiteral("已压缩「") + bot.name + QStringLiteral("」的对话记忆"));
}

QString BotCardController::consoleCommand(const QString &kind, const QString &sessionId) const
{
    if (!m_live || !m_view.console || m_acting.busy())
        return {};
    if (kind == QLatin1String("stop"))
        return bots::botConsoleStopCommand(m_live->name);
    if (kind == QLatin1String("new"))
        return bots::botConsoleNewSessionCommand(m_live->name);
    // "resume" without a session id falls through to the empty text, as an unknown kind does.
    if (kind == QLatin1String("resume") && !sessionId.isEmpty())
        return bots::botConsoleResumeCommand(m_live->name, sessionId);
    return {};
}

void BotCardController::profileUpdated()
{
    if (!mounted() || !m_facts)
        return;
    ref().invalidate(orvaneDetailProvider(m_facts->orvaneId));
    m_acting.setNote(QStringLiteral("Bot 资料已更新"));
    // The fetch is bound to the card controller and not to this one, as it is that controller's
    // own refresh.
    if (m_card)
        spawnDetached(m_card.data(), m_card->refresh(), "fetch a bot's card again");
}

void BotCardController::settingsChanged()
{
    // Unlike profileUpdated(), this sets no note and does not fetch the user card again.
    if (mounted() && m_facts)
        ref().invalidate(orvaneDetailProvider(m_facts->orvaneId));
}

} // namespace orvane::chat
