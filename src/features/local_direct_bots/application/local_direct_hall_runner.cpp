/*
 * Answers hall messages and sticker reactions by calling the bots' models from this client. The
 * two handlers pick who answers and build the user message; runSessionTurn then streams the reply,
 * posts it with the bot's token and stores the exchange in the bot's memory. A run is keyed by
 * conversation and bot and carries a generation number: stopping or replacing it raises the
 * number, and the coroutine drops its work when a later check finds the difference. Memory writes
 * pass through a queue per bot, where a revision and a reset counter decide whether they are
 * written, merged or dropped.
 */
#include "features/local_direct_bots/application/local_direct_hall_runner.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_transport.h"
#include "core/networking/networking_providers.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/local_direct_bots/api/local_direct_context.h"
#include "features/local_direct_bots/api/local_direct_http_calls.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/local_direct_bots/application/hall_attachments.h"
#include "features/local_direct_bots/application/hall_reply_posting.h"
#include "features/local_direct_bots/domain/canonical_message_snapshot.h"
#include "features/local_direct_bots/domain/hall_reply_chunks.h"
#include "features/local_direct_bots/domain/hall_trigger_rules.h"
#include "features/local_direct_bots/domain/hall_turn_plan.h"
#include "features/local_direct_bots/domain/local_direct_reply_accumulator.h"

#include <algorithm>
#include <vector>

namespace orvane::localdirect {

using bots::OrvaneBot;
using chat::ChatMessage;
using chat::ChatMessageKind;
using orvane::BotBridgeMode;

// The accumulators of one streaming turn and its throttled publication.
struct LocalDirectHallRunner::TurnStream {
    QString conversationId;
    QString botId;
    QString botName;
    LocalDirectReplyAccumulator received;
    // The phase last shown, which lets the delta sink tell a change of phase from a reply that
    // only grew.
    QString publishedPhase;
    // Single-shot: while it is active, a publication is already due and further deltas just
    // accumulate.
    std::unique_ptr<ClockTimer> timer;
};

namespace {

bool isLocalDirect(const OrvaneBot &bot)
{
    return bot.bridgeMode == BotBridgeMode::localDirect && bot.isEffectivelyEnabled();
}

bool usable(const ChatMessage &m)
{
    return m.isConfirmed() && !m.failed;
}

// Returns a pointer into the caller's list, valid only while that list lives unchanged. Pending
// and failed messages are passed over even when the id matches.
const ChatMessage *findMessage(const QList<ChatMessage> &messages, const QString &id)
{
    for (const ChatMessage &m : messages)
        if (usable(m) && m.id == id)
            return &m;
    return nullptr;
}

// The attachment object comes first; one with an empty id falls back to the body field, so the
// result may still be absent.
std::optional<QString> attachmentIdOf(const ChatMessage &m)
{
    if (m.attachment && !m.attachment->id.isEmpty())
        return m.attachment->id;
    return m.bodyString("attachmentId");
}

double clampedRatio(const OrvaneBot &bot)
{
    // Keeps the configured threshold in a workable band: 0.9 becomes 0.7, 0.1 becomes 0.3, and 0.5
    // stays.
    return std::clamp(bot.autoCompactThreshold, 0.3, 0.7);
}

bool isConnectivityFailure(const std::exception_ptr &error)
{
    // Rethrowing is the way to learn the type behind an exception_ptr. resetBotSession uses the
    // answer to tolerate an unreachable server while passing on a refusal, so an unknown type
    // counts as no connectivity failure.
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.isNetwork();
    } catch (const LocalDirectLlmError &e) {
        using Kind = LocalDirectLlmError::Kind;
        return e.kind() == Kind::timeout || e.kind() == Kind::transport || e.kind() == Kind::socket;
    } catch (...) {
        return false;
    }
}

// The space's bot accounts, once each: as a set, and in the bots' order.
std::pair<QSet<QString>, QStringList> botUserIdsOf(const QList<OrvaneBot> &bots)
{
    // The set serves lookups and the list keeps the order of first appearance: accounts A, B, A
    // give the list A, B.
    QSet<QString> set;
    QStringList ordered;
    for (const OrvaneBot &b : bots) {
        if (!set.contains(b.botUserId)) {
            set.insert(b.botUserId);
            ordered.append(b.botUserId);
        }
    }
    return {set, ordered};
}

} // namespace

LocalDirectHallRunner::LocalDirectHallRunner(ProviderContainer &container, std::optional<QString> userId)
    : m_container(container), m_userId(std::move(userId))
{
    // An empty id becomes no id, so later code needs to test only whether m_userId is set.
    if (m_userId && m_userId->isEmpty())
        m_userId.reset();
}

LocalDirectHallRunner::~LocalDirectHallRunner()
{
    // Does nothing if the provider has already disposed the runner.
    disposeAll();
}

Instant LocalDirectHallRunner::now() const
{
    // Microseconds matter here: the reaction debounce compares the raw count of a difference of
    // these values with a limit in microseconds.
    return std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

QStringList LocalDirectHallRunner::runKeys() const
{
    // Generations stay after a run has ended, so finished runs are listed too; stopping one again
    // clears an error it may have left on show. The result is a separate list, which lets callers
    // loop over it while stopRunKey changes the maps.
    QSet<QString> keys;
    for (auto it = m_generations.cbegin(); it != m_generations.cend(); ++it)
        keys.insert(it.key());
    for (auto it = m_clients.cbegin(); it != m_clients.cend(); ++it)
        keys.insert(it.key());
    for (auto it = m_streams.cbegin(); it != m_streams.cend(); ++it)
        keys.insert(it.key());
    QStringList out(keys.cbegin(), keys.cend());
    out.sort();
    return out;
}

bool LocalDirectHallRunner::isStale(const QString &key, qint64 generation) const
{
    // A run that was given generation 6 goes stale as soon as a stop makes the stored number 7.
    // Disposal is tested separately because it empties the map rather than raising the numbers.
    return m_disposed || m_generations.value(key, 0) != generation;
}

void LocalDirectHallRunner::stopRunKey(const QString &key, const QString &botId, const QString &conversationId)
{
    // Raised before anything is cancelled, so callbacks set off by the cancellation already find
    // the run stale and publish nothing.
    m_generations[key] = m_generations.value(key, 0) + 1;
    if (const std::shared_ptr<LocalDirectStreamCancel> stream = m_streams.take(key))
        stream->cancel();
    m_clients.remove(key); // closing the client aborts what it still runs
    // clearLive has no disposal check of its own, so its callers must make it.
    if (!m_disposed)
        clearLive(conversationId, botId);
    // A stopped run leaves its coroutine without a signal, so this is where its end is announced.
    // It is also emitted when nothing was running under the key.
    emit turnEnded(key);
}

void LocalDirectHallRunner::publish(const LocalDirectHallStreamState &state)
{
    if (m_disposed)
        return;
    if (auto *streams = m_container.notifier(localDirectHallStreamsByBotProvider))
        streams->setStream(state);
}

void LocalDirectHallRunner::clearLive(const QString &conversationId, const QString &botId)
{
    if (auto *streams = m_container.notifier(localDirectHallStreamsByBotProvider))
        streams->clearBot(conversationId, botId);
}

void LocalDirectHallRunner::setLocalMetrics(const QString &botUserId,
                                            const std::optional<bots::BotRuntimeMetrics> &metrics)
{
    if (m_disposed)
        return;
    if (auto *local = m_container.notifier(bots::botLocalDirectMetricsProvider))
        local->update(botUserId, metrics);
}

void LocalDirectHallRunner::reportMetrics(const QString &botToken, const bots::BotRuntimeMetrics &metrics)
{
    if (m_disposed || botToken.trimmed().isEmpty())
        return;
    // Detached, so the turn does not wait for the server to take the figures.
    spawnDetached(this, reportBotMetricsAsBot(m_container.read(apiTransportProvider), botToken, metrics),
                  "report on-device bot metrics");
}

bool LocalDirectHallRunner::markHandled(const QString &key)
{
    // Returns true the first time a key is seen. The set answers the lookup and the list remembers
    // the order, so both must hold the same keys; past the limit the oldest key is dropped from
    // both and would count as new again.
    if (m_handledSet.contains(key))
        return false;
    m_handledSet.insert(key);
    m_handledKeys.append(key);
    while (m_handledKeys.size() > kHandledMessageKeyLimit)
        m_handledSet.remove(m_handledKeys.takeFirst());
    return true;
}

LocalDirectSessionRecord LocalDirectHallRunner::freshMemory(const OrvaneBot &bot) const
{
    // An empty memory stamped with the bot's current context epoch, so that once saved it matches
    // on the next load. A lastHallSeq of 0 lets the maximum taken later accept the first message's
    // number.
    LocalDirectSessionRecord r;
    r.botId = bot.id;
    r.contextEpoch = bot.contextEpoch;
    r.lastHallSeq = 0;
    r.updatedAt = localDirectNow();
    return r;
}

std::shared_ptr<QNetworkAccessManager> LocalDirectHallRunner::makeClient() const
{
    // Closed on the next turn of the event loop: the request it still runs
    // is aborted with it, also when it is closed from inside its own signal.
    return std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager,
                                                  [](QNetworkAccessManager *http) { http->deleteLater(); });
}

QCoro::Task<std::optional<LocalDirectCredentialMap>> LocalDirectHallRunner::credentials()
{
    // Coroutines here hold a reference to the runner, because its owner may let it go while they
    // are suspended. After each wait they must therefore ask whether the runner was disposed, not
    // whether it exists.
    const auto keep = shared_from_this();
    auto *notifier = m_container.notifier(localDirectCredentialsProvider);
    if (!notifier)
        co_return std::nullopt;
    try {
        LocalDirectCredentialMap map = co_await notifier->currentMap();
        co_return map;
    } catch (const std::exception &e) {
        // A read failure is logged and becomes an absent map, which the handlers treat like a
        // missing credential for the bots concerned.
        AppLogger::instance().warn(QStringLiteral("端侧 Bot 凭据读取失败：") + QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// ---- a new hall message ----

QCoro::Task<> LocalDirectHallRunner::handleHallMessage(QList<OrvaneBot> bots, int humanMemberCount,
                                                       chat::Conversation conversation,
                                                       std::optional<QString> defaultBotUserId, ChatMessage message,
                                                       Notice notice, QList<ChatMessage> roomMessages, QString myUserId)
{
    // The choice of bots is made without suspending; the credentials are then read once for all of
    // them, and each configured bot gets its own turn.
    const auto keep = shared_from_this();
    if (m_disposed || !conversation.isHall() || !conversation.orvane || conversation.orvane->id.isEmpty())
        co_return;
    if (message.isPending() || message.failed || message.recalled || message.kind == ChatMessageKind::system)
        co_return;
    QList<OrvaneBot> local;
    for (const OrvaneBot &b : bots)
        if (isLocalDirect(b))
            local.append(b);
    if (local.isEmpty())
        co_return;
    const QString spaceId = conversation.orvane->id;
    // Taken from all bots, not just the local ones, because the trigger rules and the snapshot
    // need to recognise every bot account in the space. The pair is a named local since the two
    // references below point into it across the waits.
    const std::pair<QSet<QString>, QStringList> botIds = botUserIdsOf(bots);
    const QSet<QString> &botUserIds = botIds.first;
    const QStringList &allBotUserIds = botIds.second;
    const CanonicalMessageSnapshot snapshot = toCanonicalMessageSnapshot(message, botUserIds);
    QList<OrvaneBot> selected;
    for (const OrvaneBot &b : std::as_const(local)) {
        CanonicalBotIdentityContext context;
        context.botUserId = b.botUserId;
        context.botName = b.name;
        context.orvaneId = spaceId;
        context.conversationId = conversation.id;
        context.humanMemberCount = humanMemberCount;
        context.botCount = int(bots.size());
        context.defaultBotUserId = defaultBotUserId;
        context.allBotUserIds = allBotUserIds;
        context.currentUserId = myUserId;
        if (!evaluateCanonicalMessageTrigger(conversation.id, context, snapshot, spaceId, now()).triggered)
            continue;
        // Marked only after the trigger rules said yes, so a message that did not trigger can
        // still do so later. It is marked before the first wait, so a second delivery of the same
        // message cannot start another turn.
        if (!markHandled(b.id + QStringLiteral("::") + message.id))
            continue;
        selected.append(b);
    }
    if (selected.isEmpty())
        co_return;
    const std::optional<LocalDirectCredentialMap> map = co_await credentials();
    if (m_disposed)
        co_return;
    // A QCoro task starts running when it is called, so the bots answer side by side and the loop
    // at the end only waits for them. A turn catches its own errors, so one bot's failure does not
    // cut short the wait for the others.
    std::vector<QCoro::Task<>> turns;
    for (const OrvaneBot &b : std::as_const(selected)) {
        const std::optional<LocalDirectBotCredential> credential =
            map && map->contains(b.id) ? std::optional(map->value(b.id)) : std::nullopt;
        // An incomplete credential is handled like a missing one: the user is told, and no turn
        // starts.
        if (credential && credential->hasCompleteConfig()) {
            turns.push_back(executeHallMessageTurn(allBotUserIds, b, botUserIds, conversation.id, *credential,
                                                   roomMessages, myUserId, spaceId, message));
        } else if (notice) {
            notice(halltext::missingKey(b.name));
        }
    }
    for (QCoro::Task<> &turn : turns)
        co_await turn;
}

QCoro::Task<> LocalDirectHallRunner::executeHallMessageTurn(QStringList allBotUserIds, OrvaneBot bot,
                                                            QSet<QString> botUserIds, QString conversationId,
                                                            LocalDirectBotCredential credential,
                                                            QList<ChatMessage> roomMessages, QString myUserId,
                                                            QString spaceId, ChatMessage trigger)
{
    const auto keep = shared_from_this();
    Q_UNUSED(myUserId);
    try {
        if (m_disposed || !m_userId)
            co_return;
        const QString user = *m_userId;
        // Checked before any media is fetched, since without a window size no compaction limit can
        // be worked out. runSessionTurn checks again because reactions go there directly.
        const std::optional<ResolvedContextWindowResult> window = credential.resolveContextWindow();
        if (!window) {
            publish({conversationId, bot.id, bot.name, QStringLiteral("error"), QString(),
                     halltext::unknownWindow(credential.model)});
            co_return;
        }
        const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
        std::optional<LocalDirectSessionRecord> loaded = co_await store->loadSession(user, bot.id);
        if (m_disposed)
            co_return;
        // Memory from another context epoch is not used: a record stored at epoch 3 for a bot now
        // at epoch 4 gives way to an empty one.
        LocalDirectSessionRecord memory =
            loaded && loaded->contextEpoch == bot.contextEpoch ? *loaded : freshMemory(bot);
        const LocalDirectBot view = credential.toDirectBot(bot.name, bot.avatarPreset, bot.effectivePersonaPrompt());

        const HallTurnPlan plan =
            planHallTurn(roomMessages, trigger, bot.botUserId, botUserIds, allBotUserIds, memory.lastHallSeq);
        const CanonicalMessageSnapshot &triggerSnapshot = plan.trigger;
        const QList<CanonicalMessageSnapshot> &preamble = plan.preamble;

        // The media of the turn.
        HallMediaServices media{m_container.read(attachmentRepositoryProvider),
                                m_container.read(localDirectLlmClientProvider)};
        // Returns a changed session as well as notes. That session must replace memory before the
        // file handles are copied out below, or its changes would be lost.
        HallHistoryRestore restored = co_await restoreHistoryImagePayloads(media, memory, spaceId);
        if (m_disposed)
            co_return;
        QStringList notes = restored.notes;
        memory = restored.session;
        // Each image gets the handles known so far and returns the updated map, so later images
        // build on earlier ones. The result goes back into memory before the turn runs and is
        // saved with it.
        QMap<QString, QString> handles = memory.deepSeekFileHandles;
        QMap<QString, QString> transcripts;
        std::optional<QString> replyTranscript;
        QList<LocalDirectImageAttachment> images;
        // A quoted voice message may lie outside the preamble, so it is resolved on its own. If it
        // is not among roomMessages, the reply block simply goes without a transcript.
        if (trigger.replyTo) {
            if (const ChatMessage *quoted = findMessage(roomMessages, trigger.replyTo->messageId);
                quoted && quoted->kind == ChatMessageKind::voice) {
                const HallVoiceResult voice = co_await resolveVoiceTranscript(media, *quoted, spaceId);
                if (m_disposed)
                    co_return;
                if (voice.transcript)
                    replyTranscript = voice.transcript;
                else if (voice.note)
                    notes << *voice.note;
            }
        }
        // The trigger goes last and the messages are handled one at a time, so images and notes
        // keep the order of the conversation.
        QList<ChatMessage> scanned = plan.preambleMessages;
        scanned.append(trigger);
        for (const ChatMessage &m : std::as_const(scanned)) {
            if (m.kind == ChatMessageKind::voice) {
                const HallVoiceResult voice = co_await resolveVoiceTranscript(media, m, spaceId);
                if (m_disposed)
                    co_return;
                // Transcripts are filed by attachment id because the preamble and the trigger look
                // them up that way. A transcript without an id cannot be placed, and only the
                // note, if there is one, is kept.
                const QString id = attachmentIdOf(m).value_or(QString());
                if (voice.transcript && !id.isEmpty())
                    transcripts.insert(id, *voice.transcript);
                else if (voice.note)
                    notes << *voice.note;
            } else if (m.kind == ChatMessageKind::image) {
                HallImageResult image = co_await prepareImageAttachment(media, view, handles, m, spaceId);
                if (m_disposed)
                    co_return;
                handles = image.fileHandles;
                if (image.image)
                    images.append(*image.image);
                if (image.note)
                    notes << *image.note;
            } else if (m.kind == ChatMessageKind::file) {
                const std::optional<QString> note = co_await readTextFileNote(media, m, spaceId);
                // The media steps can take long, so a runner disposed meanwhile gives up after
                // each of them.
                if (m_disposed)
                    co_return;
                if (note)
                    notes << *note;
            }
        }

        const std::optional<QString> preambleBlock = buildPreambleBlock(preamble, transcripts);
        const std::optional<QString> ownId = extractMessageAttachmentId(triggerSnapshot);
        const std::optional<QString> ownTranscript =
            ownId && transcripts.contains(*ownId) ? std::optional(transcripts.value(*ownId)) : std::nullopt;
        const QString triggerBlock =
            buildCurrentTriggerBlock(conversationId, notes, triggerSnapshot, replyTranscript, ownTranscript);

        LocalDirectMessage userMessage;
        // The trigger's own id also goes into the idempotency keys of the posted chunks, so
        // answering the same message again yields the same keys.
        userMessage.id = trigger.id;
        userMessage.role = QStringLiteral("user");
        userMessage.content = buildHallUserTurn(preambleBlock, triggerBlock);
        userMessage.images = images;
        userMessage.createdAt = trigger.createdAt;
        userMessage.isError = false;
        memory.deepSeekFileHandles = handles;
        // The position never moves back: with 120 stored and a trigger at 118, it stays 120.
        const qint64 hallSeq = std::max(memory.lastHallSeq, trigger.seq);
        // Hands over the session as prepared here, with the restored history and the new file
        // handles; without it runSessionTurn would load the stored record instead.
        const std::optional<LocalDirectSessionRecord> initial = memory;
        co_await runSessionTurn(bot, conversationId, credential, hallSeq, userMessage, trigger.id, initial);
    } catch (...) {
        AppLogger::instance().error(QStringLiteral("端侧 Bot 大厅回合失败：") +
                                    formatHallError(std::current_exception()));
    }
}

// ---- a sticker reaction ----

QCoro::Task<> LocalDirectHallRunner::handleHallReaction(QList<OrvaneBot> bots, int humanMemberCount, QString actorName,
                                                        QString actorId, chat::Conversation conversation,
                                                        std::optional<QString> defaultBotUserId, Notice notice,
                                                        QString myUserId, QMap<QString, int> countsBefore,
                                                        ChatMessage message)
{
    const auto keep = shared_from_this();
    if (m_disposed || !conversation.isHall() || !conversation.orvane || conversation.orvane->id.isEmpty() ||
        message.recalled)
        co_return;
    const QString senderId = message.sender ? message.sender->id : QString();
    // A reaction concerns the bot that sent the message. Reactions to people's messages, or to
    // bots that are not run from here, find no target and end quietly.
    const OrvaneBot *target = nullptr;
    for (const OrvaneBot &b : bots) {
        if (isLocalDirect(b) && b.botUserId == senderId) {
            target = &b;
            break;
        }
    }
    if (!target)
        co_return;
    const OrvaneBot bot = *target;
    const QString spaceId = conversation.orvane->id;
    const std::pair<QSet<QString>, QStringList> botIds = botUserIdsOf(bots);
    const QSet<QString> &botUserIds = botIds.first;
    const QStringList &allBotUserIds = botIds.second;
    const CanonicalMessageSnapshot snapshot = toCanonicalMessageSnapshot(message, botUserIds);
    CanonicalBotIdentityContext context;
    context.botUserId = bot.botUserId;
    context.botName = bot.name;
    context.orvaneId = spaceId;
    context.conversationId = conversation.id;
    context.humanMemberCount = humanMemberCount;
    context.botCount = int(bots.size());
    context.defaultBotUserId = defaultBotUserId;
    context.allBotUserIds = allBotUserIds;
    context.currentUserId = myUserId;
    const QString actorKind = botUserIds.contains(actorId) ? QStringLiteral("BOT") : QStringLiteral("HUMAN");
    const CanonicalReactionTriggerDecision decision =
        evaluateCanonicalReactionTrigger(actorKind, actorId, conversation.id, context, snapshot, countsBefore, spaceId);
    if (!decision.triggered || decision.addedSymbols.isEmpty())
        co_return;

    const QString key = bot.id + QStringLiteral("::") + message.id;
    const Instant at = now();
    if (const auto last = m_reactionTimes.constFind(key); last != m_reactionTimes.cend()) {
        // Held back while less than the full window has passed: one microsecond short is too
        // early, exactly the window is accepted. A reaction held back does not renew the time, so
        // a steady stream of them still gets an answer once per window.
        if ((at - *last).count() <= kReactionDebounceUs - 1)
            co_return;
    }
    // Entries past the debounce window can never hold a reaction back again.
    m_reactionTimes.removeIf(
        [&](const QHash<QString, Instant>::iterator &it) { return (at - it.value()).count() > kReactionDebounceUs; });
    // Recorded before the credentials are awaited, so a second reaction arriving during that wait
    // is already held back.
    m_reactionTimes.insert(key, at);

    const std::optional<LocalDirectCredentialMap> map = co_await credentials();
    if (m_disposed)
        co_return;
    const std::optional<LocalDirectBotCredential> credential =
        map && map->contains(bot.id) ? std::optional(map->value(bot.id)) : std::nullopt;
    if (!credential || !credential->hasCompleteConfig()) {
        if (notice)
            notice(halltext::missingKey(bot.name));
        co_return;
    }
    const qint64 ms = std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count();
    LocalDirectMessage userMessage;
    // A reaction to message m1 at 5000 ms gets the id react_m1_5000. The time keeps the
    // idempotency keys of a later reaction to the same message apart from those of this one.
    userMessage.id = QStringLiteral("react_") + message.id + QStringLiteral("_") + QString::number(ms);
    userMessage.role = QStringLiteral("user");
    userMessage.content = buildReactionTriggerBlock(actorName, decision.addedSymbols, conversation.id, snapshot);
    userMessage.createdAt = localDirectNow();
    try {
        const LocalDirectBotCredential found = *credential;
        // No prepared session is passed, so the turn loads the stored memory itself. A reaction
        // brings no media to resolve first.
        const std::optional<LocalDirectSessionRecord> none;
        co_await runSessionTurn(bot, conversation.id, found, message.seq, userMessage, message.id, none);
    } catch (...) {
        AppLogger::instance().error(QStringLiteral("端侧 Bot 贴纸回应失败：") +
                                    formatHallError(std::current_exception()));
    }
}

// ---- the model turn ----

QCoro::Task<> LocalDirectHallRunner::runSessionTurn(OrvaneBot bot, QString conversationId,
                                                    LocalDirectBotCredential credential, qint64 hallSeq,
                                                    LocalDirectMessage userMessage, QString replyToId,
                                                    std::optional<LocalDirectSessionRecord> initialSession)
{
    const auto keep = shared_from_this();
    if (m_disposed || !m_userId)
        co_return;
    const QString user = *m_userId;
    const std::optional<ResolvedContextWindowResult> window = credential.resolveContextWindow();
    if (!window) {
        publish({conversationId, bot.id, bot.name, QStringLiteral("error"), QString(),
                 halltext::unknownWindow(credential.model)});
        co_return;
    }
    const QString key = runKey(conversationId, bot.id);
    // One run per bot and conversation: a newer turn ends the older one, closing its client and
    // clearing its live entry.
    stopRunKey(key, bot.id, conversationId);
    // The signal sent by the stop may have led a listener to dispose the runner.
    if (m_disposed)
        co_return;
    // If the stored number was 4, the stop made it 5 and this run takes 6, so a run holding 4 can
    // never pass for current.
    const qint64 generation = m_generations.value(key, 0) + 1;
    m_generations[key] = generation;
    // The reset counter and the revision are noted here and handed to saveMemory, which compares
    // them with the values in force when it writes.
    const qint64 resetGeneration = m_resetGenerations.value(bot.id, 0);
    qint64 revision = m_memoryRevisions.value(bot.id, 0);
    const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
    const std::shared_ptr<LocalDirectLlmClient> llm = m_container.read(localDirectLlmClientProvider);

    LocalDirectSessionRecord memory;
    if (initialSession) {
        memory = *initialSession;
    } else {
        std::optional<LocalDirectSessionRecord> loaded = co_await store->loadSession(user, bot.id);
        memory = loaded && loaded->contextEpoch == bot.contextEpoch ? *loaded : freshMemory(bot);
    }
    if (isStale(key, generation))
        co_return;
    const LocalDirectBot view = credential.toDirectBot(bot.name, bot.avatarPreset, bot.effectivePersonaPrompt());
    std::shared_ptr<QNetworkAccessManager> owned = makeClient();
    m_clients.insert(key, owned);
    // Turns null when the client is deleted, which is why it is tested again after the waits
    // below.
    QPointer<QNetworkAccessManager> http = owned.get();
    owned.reset(); // the run's registration owns it: stopping the run closes it
    const double ratio = clampedRatio(bot);
    // The one token limit that both compactions, before and after the turn, are measured against.
    const qint64 trigger = computeCompactionTriggerTokens(window->tokens, credential.maxOutputTokens, ratio);

    // Compaction before the turn.
    const qint64 used = memory.metrics ? memory.metrics->contextUsedTokens : 0;
    // Judged by the usage stored with the last turn; the new message is not counted. Memory
    // without metrics counts as 0 used, and a single stored message is not compacted.
    if (memory.turns.size() > 1 && used >= trigger && http) {
        publish({conversationId, bot.id, bot.name, QStringLiteral("compacting"), QString(), std::nullopt});
        try {
            QNetworkAccessManager *const compactClient = http.data();
            LocalDirectCompactionResult result =
                co_await llm->compactSessionHotPrefix(view, compactClient, window->tokens, memory, ratio);
            if (isStale(key, generation))
                co_return;
            const LocalDirectSessionRecord stripped = stripSessionImageBase64(result.session);
            const QList<LocalDirectMessage> nothing;
            const bool saved = co_await saveMemory(bot.id, resetGeneration, revision, stripped, nothing);
            if (isStale(key, generation))
                co_return;
            // After a refused save the old revision is kept on purpose. The turn still works on
            // the compacted copy, and its own save then sees the mismatch and adds the new
            // messages to what is stored.
            if (saved)
                revision = m_memoryRevisions.value(bot.id, 0);
            memory = stripped;
            if (memory.metrics)
                setLocalMetrics(bot.botUserId, memory.metrics);
        } catch (...) {
            // The turn goes on with the memory as it was; the next turn tries again.
        }
    }
    if (isStale(key, generation) || !http)
        co_return;

    publish({conversationId, bot.id, bot.name, QStringLiteral("thinking"), QString(), std::nullopt});
    auto stream = std::make_shared<TurnStream>();
    stream->conversationId = conversationId;
    stream->botId = bot.id;
    stream->botName = bot.name;
    stream->publishedPhase = QStringLiteral("thinking");
    stream->timer = Clock::instance().createTimer();
    stream->timer->setSingleShot(true);
    QPointer<LocalDirectHallRunner> guard(this);
    // The callback is stored in the timer and the timer in the stream, so a strong pointer would
    // form a cycle and the stream would never be freed.
    const std::weak_ptr<TurnStream> weakStream = stream;
    const auto flush = [guard, weakStream, key, generation] {
        const std::shared_ptr<TurnStream> s = weakStream.lock();
        if (!guard || !s || guard->isStale(key, generation))
            return;
        // Reasoning alone keeps the phase at thinking; it becomes responding with the first
        // visible text.
        const QString phase = s->received.hasVisibleText() ? QStringLiteral("responding") : QStringLiteral("thinking");
        s->publishedPhase = phase;
        guard->publish({s->conversationId, s->botId, s->botName, phase, s->received.text(), std::nullopt});
    };
    stream->timer->setCallback(flush);
    // Registered before the stream starts, so a stop can reach it from the first moment. The
    // coroutine shares ownership, so taking the entry out of the map does not destroy it while the
    // model call still uses it.
    auto cancel = std::make_shared<LocalDirectStreamCancel>();
    m_streams.insert(key, cancel);
    const DeltaSink sink = [guard, weakStream, key, generation, flush](const LocalDirectStreamDelta &d) {
        const std::shared_ptr<TurnStream> s = weakStream.lock();
        if (!guard || !s || guard->isStale(key, generation))
            return;
        // Reached only by a current run: deltas arriving after a stop are dropped above and cannot
        // bring the live entry back.
        s->received.add(d);
        const QString phase = s->received.hasVisibleText() ? QStringLiteral("responding") : QStringLiteral("thinking");
        // A change of phase shows at once; a growing reply at most once a frame.
        if (phase != s->publishedPhase) {
            // The flush shows everything received so far, so the publication still pending would
            // only repeat it.
            s->timer->stop();
            flush();
        } else if (!s->timer->isActive()) {
            // Not restarted while active: restarting on each delta would keep pushing the
            // publication back for as long as text streams in quickly.
            s->timer->start(kHallStreamPublishMs);
        }
    };
    std::exception_ptr streamError;
    try {
        const QPointer<LocalDirectStreamCancel> canceller = cancel.get();
        QNetworkAccessManager *const streamClient = http.data();
        co_await llm->streamSessionCompletion(view, streamClient, userMessage, memory, sink, canceller);
    } catch (...) {
        // Kept for later, so the last flush and the removal of the registrations happen after a
        // failure just as after a success.
        streamError = std::current_exception();
    }
    // What arrived in the last frame shows too, while the reply is posted.
    if (stream->timer->isActive()) {
        stream->timer->stop();
        flush();
    }
    // Whoever made the run stale has already removed its registrations and announced its end.
    if (isStale(key, generation))
        co_return;
    // The model call is over, so its canceller and client go before posting, which uses the API
    // transport instead. The comparison makes sure that only this run's own entries are removed.
    if (m_streams.value(key) == cancel)
        m_streams.remove(key);
    if (m_clients.value(key).get() == http.data())
        m_clients.remove(key);
    if (streamError) {
        // The partial text stays visible beside the error. Nothing is posted or stored, so the
        // user message does not enter the memory either.
        publish({conversationId, bot.id, bot.name, QStringLiteral("error"), stream->received.text(),
                 formatHallError(streamError)});
        emit turnEnded(key);
        co_return;
    }

    const QString reply = stream->received.text().trimmed();
    const QString thoughts = stream->received.reasoning().trimmed();
    const std::optional<QString> notice = modelStopNotice(stream->received.finishReason());
    // A turn with reasoning but no reply is not an error: nothing is posted, yet the exchange is
    // stored. With neither, the notice about why the model stopped is preferred to the general
    // text.
    if (reply.isEmpty() && thoughts.isEmpty()) {
        publish({conversationId, bot.id, bot.name, QStringLiteral("error"), QString(),
                 notice.value_or(halltext::emptyReply)});
        emit turnEnded(key);
        co_return;
    }
    try {
        // Posted before it is stored: if posting throws, the catch below reports it and the memory
        // does not claim a reply the hall may not have.
        if (!reply.isEmpty()) {
            co_await postHallReplyAsBot(credential.botToken, conversationId, replyToId, generation, key, reply, bot.id,
                                        userMessage.id);
        }
        // A stop during posting leaves the chunks already sent in the hall, and the exchange is
        // not stored.
        if (isStale(key, generation))
            co_return;
        LocalDirectMessage assistant;
        assistant.id = generateLocalDirectId();
        assistant.role = QStringLiteral("assistant");
        assistant.content = reply;
        // Stored exactly as received, next to its signature; the trimmed copy above serves only to
        // test for emptiness.
        assistant.reasoning = stream->received.reasoning();
        if (!stream->received.signature().isEmpty())
            assistant.reasoningSignature = stream->received.signature();
        assistant.createdAt = localDirectNow();
        // Image data is stripped from the new message and from the older turns, so the stored
        // session does not carry it.
        const LocalDirectMessage storedUser = stripImageBase64(userMessage);
        QList<LocalDirectMessage> turns;
        turns.reserve(memory.turns.size() + 2);
        for (const LocalDirectMessage &t : std::as_const(memory.turns))
            turns.append(stripImageBase64(t));
        turns.append(storedUser);
        turns.append(assistant);

        bots::BotRuntimeMetrics metrics;
        if (stream->received.usage()) {
            const LocalDirectTurnUsage &u = *stream->received.usage();
            metrics =
                mergeBotRuntimeMetrics(u.cacheReadTokens, u.cacheCreationTokens, window->tokens,
                                       u.inputIncludesCacheRead, u.inputTokens, u.outputTokens, memory.metrics, ratio);
        } else {
            // Without usage from the provider the context is estimated: a summary of 3000
            // characters counts as 1000 tokens, and each message adds its own estimate, the two
            // new ones included.
            qint64 estimated = memory.summaryAnchor ? qint64(memory.summaryAnchor->size()) / 3 : 0;
            for (const LocalDirectMessage &t : std::as_const(turns))
                estimated += t.estimatedTokens();
            metrics.contextUsedTokens = estimated;
            metrics.contextWindowTokens = window->tokens;
            metrics.compactionThresholdRatio = ratio;
            metrics.ringProgress = computeCompactionRingProgress(estimated, window->tokens, ratio);
            // An estimate of 50000 in a window of 200000 gives 0.25. The lower bound of 1 prevents
            // a division by zero, and the clamp holds an estimate beyond the window at 1.0.
            metrics.contextRatio =
                std::clamp(double(estimated) / double(std::max<qint64>(window->tokens, 1)), 0.0, 1.0);
            // The cumulative figures are carried over unchanged, since this turn has no measured
            // tokens to add; only the turn count grows.
            if (memory.metrics) {
                metrics.lastCacheHitRatio = memory.metrics->lastCacheHitRatio;
                metrics.cumulativeCacheHitRatio = memory.metrics->cumulativeCacheHitRatio;
                metrics.cumulativeInputTokens = memory.metrics->cumulativeInputTokens;
                metrics.cumulativeCacheReadTokens = memory.metrics->cumulativeCacheReadTokens;
                metrics.cumulativeOutputTokens = memory.metrics->cumulativeOutputTokens;
            }
            metrics.turnCount = (memory.metrics ? memory.metrics->turnCount : 0) + 1;
            metrics.updatedAt = now();
        }
        // Starts as a copy, so whatever is not set below, such as the context epoch, the summary
        // and the file handles, carries over.
        LocalDirectSessionRecord record = memory;
        record.turns = turns;
        record.lastHallSeq = std::max(record.lastHallSeq, hallSeq);
        record.metrics = metrics;
        record.updatedAt = localDirectNow();
        record = stripSessionImageBase64(record);
        // The new messages also travel separately, so saveMemory can add just these two if another
        // write came first.
        const QList<LocalDirectMessage> appended{storedUser, assistant};
        const bool saved = co_await saveMemory(bot.id, resetGeneration, revision, record, appended);
        if (!saved) // the memory was cleared meanwhile and stays cleared
            co_return;
        // This run's own save raised the revision; with the old number the compaction below would
        // be refused as outdated.
        revision = m_memoryRevisions.value(bot.id, 0);
        setLocalMetrics(bot.botUserId, metrics);
        reportMetrics(credential.botToken, metrics);

        // Compaction after the turn.
        if (metrics.contextUsedTokens >= trigger && record.turns.size() > 1 && !isStale(key, generation)) {
            publish({conversationId, bot.id, bot.name, QStringLiteral("compacting"), QString(), std::nullopt});
            // The streaming client is already gone, so the compaction gets its own under the same
            // key, where a stop can find and close it.
            std::shared_ptr<QNetworkAccessManager> after = makeClient();
            m_clients.insert(key, after);
            QPointer<QNetworkAccessManager> afterHttp = after.get();
            QNetworkAccessManager *const afterClient = after.get();
            after.reset();
            try {
                LocalDirectCompactionResult result =
                    co_await llm->compactSessionHotPrefix(view, afterClient, window->tokens, record, ratio);
                // If the run was stopped meanwhile, the result is thrown away and the uncompacted
                // turn saved above stands.
                if (!isStale(key, generation)) {
                    const LocalDirectSessionRecord compacted = stripSessionImageBase64(result.session);
                    const QList<LocalDirectMessage> nothing;
                    const bool compactedSaved =
                        co_await saveMemory(bot.id, resetGeneration, revision, compacted, nothing);
                    if (compactedSaved) {
                        if (compacted.metrics && !m_disposed) {
                            setLocalMetrics(bot.botUserId, compacted.metrics);
                            reportMetrics(credential.botToken, *compacted.metrics);
                        }
                    }
                }
            } catch (...) {
                // Left uncompacted; the next turn tries again.
            }
            if (afterHttp && m_clients.value(key).get() == afterHttp.data())
                m_clients.remove(key);
        }
        if (isStale(key, generation))
            co_return;
        // The reply is in the hall by now, so the live entry normally goes. When the model stopped
        // for a reason worth telling, it stays with the text and that notice.
        if (notice)
            publish({conversationId, bot.id, bot.name, QStringLiteral("error"), reply, notice});
        else
            clearLive(conversationId, bot.id);
    } catch (...) {
        // A stop has already cleared the live entry, and publishing now would bring it back.
        if (!isStale(key, generation))
            publish({conversationId, bot.id, bot.name, QStringLiteral("error"), reply,
                     halltext::postFailedPrefix + formatHallError(std::current_exception())});
    }
    // For a stale run stopRunKey has sent the signal already, so this avoids a second one.
    if (!isStale(key, generation))
        emit turnEnded(key);
}

QCoro::Task<> LocalDirectHallRunner::postHallReplyAsBot(QString botToken, QString conversationId, QString replyToId,
                                                        qint64 generation, QString runKey, QString reply, QString botId,
                                                        QString triggerId)
{
    const auto keep = shared_from_this();
    if (isStale(runKey, generation))
        co_return;
    const std::shared_ptr<const ApiTransport> transport = m_container.read(apiTransportProvider);
    // The chunks are posted one after another to keep their order in the hall. An exception from
    // one ends the loop, so the rest are not sent.
    const QStringList chunks = splitHallChunks(reply);
    for (int i = 0; i < chunks.size(); ++i) {
        // Checked before each chunk, so a stop takes effect between two of them.
        if (isStale(runKey, generation))
            co_return;
        // Named first: a temporary inside a co_await expression is not destroyed reliably (GCC 12).
        const QString quoted = i == 0 ? replyToId : QString();
        // The index tells the chunks of one reply apart: three chunks use 0, 1 and 2, and only
        // chunk 0 quotes the trigger.
        const QString key = hallReplyIdempotencyKey(botId, triggerId, i);
        co_await postHallChunkAsBot(transport, botToken, conversationId, chunks[i], quoted, key);
    }
}

QCoro::Task<bool> LocalDirectHallRunner::saveMemory(QString botId, qint64 resetGeneration, qint64 revision,
                                                    LocalDirectSessionRecord record, QList<LocalDirectMessage> appended)
{
    const auto keep = shared_from_this();
    if (!m_userId)
        co_return false;
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
    auto wait = m_memoryQueue.acquire(botId);
    // Held until the function returns, so the checks, the load and the write are one step for this
    // bot. The counters are compared only now because they may have changed while waiting in the
    // queue.
    PathWriteQueue::Turn turn = co_await wait;
    // A turn that noted 2 and finds 3 was overtaken by a reset; writing would bring back memory
    // the user cleared.
    if (m_resetGenerations.value(botId, 0) != resetGeneration)
        co_return false;
    if (m_memoryRevisions.value(botId, 0) != revision) {
        // Another write (a compaction) landed since this memory was read:
        // the new messages go on top of what is stored now.
        if (appended.isEmpty())
            co_return false;
        // If the turn read 40 messages and a compaction has since left 6, the result is those 6
        // plus the 2 new ones, not 42. When no record of the same epoch is stored, the given
        // record is written as it is.
        const std::optional<LocalDirectSessionRecord> current = co_await store->loadSession(user, botId);
        if (current && current->contextEpoch == record.contextEpoch) {
            LocalDirectSessionRecord rebased = *current;
            rebased.turns.append(appended);
            rebased.lastHallSeq = std::max(current->lastHallSeq, record.lastHallSeq);
            rebased.metrics = record.metrics;
            // Handles of both records are kept; for a key in both, this turn's value wins.
            rebased.deepSeekFileHandles.insert(record.deepSeekFileHandles);
            rebased.updatedAt = record.updatedAt;
            record = stripSessionImageBase64(rebased);
        }
    }
    co_await store->saveSession(user, record);
    // Raised only after the write succeeded, so a failed save does not make other holders of the
    // memory think theirs is outdated.
    m_memoryRevisions[botId] = m_memoryRevisions.value(botId, 0) + 1;
    co_return true;
}

// ---- controls ----

void LocalDirectHallRunner::stop(const QString &conversationId)
{
    // The separator belongs to the prefix, so stopping c1 matches c1::b7 but not c10::b7; what
    // follows the prefix is the bot's id.
    const QString prefix = conversationId + QStringLiteral("::");
    for (const QString &key : runKeys())
        if (key.startsWith(prefix))
            stopRunKey(key, key.mid(prefix.size()), conversationId);
    // Also removes entries that have no run behind them, such as the unknown-window error shown
    // before a run was registered.
    if (!m_disposed)
        if (auto *streams = m_container.notifier(localDirectHallStreamsByBotProvider))
            streams->clearConversation(conversationId);
}

QCoro::Task<LocalDirectResetResult> LocalDirectHallRunner::resetBotSession(OrvaneBot bot, QString orvaneId)
{
    const auto keep = shared_from_this();
    if (!m_userId)
        throw LocalDirectStateError(QStringLiteral("请先登录后再清空对话记忆。"));
    const QString user = *m_userId;
    // A turn running now must not save the memory it started from afterwards.
    const QString suffix = QStringLiteral("::") + bot.id;
    // The same bot can be running in several conversations, so keys are matched by their ending
    // and what precedes it is the conversation id.
    for (const QString &key : runKeys())
        if (key.endsWith(suffix))
            stopRunKey(key, bot.id, key.left(key.size() - suffix.size()));
    // Raised before waiting for the queue: a save already waiting there then finds the change and
    // gives up, while one being written finishes first and is deleted below.
    m_resetGenerations[bot.id] = m_resetGenerations.value(bot.id, 0) + 1;
    const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
    {
        // The block ends the queue turn before the server is called, so other work on this bot's
        // memory does not wait for the network.
        auto wait = m_memoryQueue.acquire(bot.id);
        PathWriteQueue::Turn turn = co_await wait;
        co_await store->deleteSession(user, bot.id);
        m_memoryRevisions[bot.id] = m_memoryRevisions.value(bot.id, 0) + 1;
    }
    if (!m_disposed)
        setLocalMetrics(bot.botUserId, std::nullopt);
    const std::shared_ptr<bots::BotRepository> repository = m_container.read(bots::botRepositoryProvider);
    LocalDirectResetResult result;
    // The local memory is already gone here. An unreachable server yields a default result instead
    // of an error; any other failure is passed on to the caller, and the local deletion stands.
    try {
        const OrvaneBot returned = co_await repository->resetContext(orvaneId, bot.id);
        result.bot = returned;
        result.serverReset = true;
    } catch (...) {
        if (!isConnectivityFailure(std::current_exception()))
            throw;
        result = LocalDirectResetResult{};
    }
    co_return result;
}

QCoro::Task<bots::BotRuntimeMetrics> LocalDirectHallRunner::compactBotSession(OrvaneBot bot,
                                                                              LocalDirectBotCredential credential)
{
    const auto keep = shared_from_this();
    if (!m_userId)
        throw LocalDirectStateError(QStringLiteral("请先登录后再整理记忆。"));
    const QString user = *m_userId;
    const std::optional<ResolvedContextWindowResult> window = credential.resolveContextWindow();
    if (!window)
        throw LocalDirectStateError(halltext::unknownWindow(credential.model) + QStringLiteral("。"));
    const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
    const std::shared_ptr<LocalDirectLlmClient> llm = m_container.read(localDirectLlmClientProvider);
    // The bot's memory is read, compacted and written as one step: no turn's
    // save lands in between, and a turn that read it earlier adds to the result.
    auto wait = m_memoryQueue.acquire(bot.id);
    PathWriteQueue::Turn turn = co_await wait;
    // Noted once the queue turn is held, so it belongs to the record loaded next.
    const qint64 resetGeneration = m_resetGenerations.value(bot.id, 0);
    const std::optional<LocalDirectSessionRecord> memory = co_await store->loadSession(user, bot.id);
    // With fewer than two messages there is nothing to compact, and the caller gets a message to
    // show instead of a result.
    if (!memory || memory->turns.size() < 2)
        throw LocalDirectStateError(QStringLiteral("当前对话上下文较短，暂无需压缩。"));
    const LocalDirectBot view = credential.toDirectBot(bot.name, bot.avatarPreset, bot.effectivePersonaPrompt());
    // Owned by this coroutine alone and not registered under a run key, so stop() does not reach
    // this compaction.
    const std::shared_ptr<QNetworkAccessManager> http = makeClient();
    QNetworkAccessManager *const client = http.get();
    const double ratio = clampedRatio(bot);
    const LocalDirectSessionRecord stored = *memory;
    LocalDirectCompactionResult result =
        co_await llm->compactSessionHotPrefix(view, client, window->tokens, stored, ratio);
    const LocalDirectSessionRecord compacted = stripSessionImageBase64(result.session);
    bots::BotRuntimeMetrics metrics = compacted.metrics.value_or(bots::BotRuntimeMetrics{});
    // A reset raises its counter before it queues, so it shows here even though the reset is still
    // waiting for this turn to end.
    if (m_resetGenerations.value(bot.id, 0) != resetGeneration)
        co_return metrics; // cleared meanwhile: the cleared memory stays cleared
    co_await store->saveSession(user, compacted);
    m_memoryRevisions[bot.id] = m_memoryRevisions.value(bot.id, 0) + 1;
    if (!m_disposed) {
        setLocalMetrics(bot.botUserId, metrics);
        reportMetrics(credential.botToken, metrics);
    }
    co_return metrics;
}

QCoro::Task<> LocalDirectHallRunner::hydrateMetricsForBots(QList<OrvaneBot> bots)
{
    const auto keep = shared_from_this();
    if (m_disposed || !m_userId)
        co_return;
    const QString user = *m_userId;
    const std::shared_ptr<LocalDirectBotStore> store = m_container.read(localDirectBotStoreProvider);
    for (const OrvaneBot &bot : bots) {
        if (bot.bridgeMode != BotBridgeMode::localDirect)
            continue;
        // For user u, bot b and epoch 3 the key is u::b::3, so a new context epoch is read afresh.
        const QString key =
            user + QStringLiteral("::") + bot.id + QStringLiteral("::") + QString::number(bot.contextEpoch);
        if (m_hydratedSet.contains(key))
            continue;
        // Marked before the load, so a second call during the wait does not read the same memory
        // again. A failed read stays marked as well and is not retried while the key is
        // remembered.
        m_hydratedSet.insert(key);
        m_hydratedKeys.append(key);
        while (m_hydratedKeys.size() > kHydratedMetricKeyLimit)
            m_hydratedSet.remove(m_hydratedKeys.takeFirst());
        try {
            const std::optional<LocalDirectSessionRecord> memory = co_await store->loadSession(user, bot.id);
            if (m_disposed)
                co_return;
            // Metrics from another epoch describe a context the bot no longer has, so they are not
            // shown.
            if (!memory || memory->contextEpoch != bot.contextEpoch)
                continue;
            if (memory->metrics)
                setLocalMetrics(bot.botUserId, memory->metrics);
        } catch (...) {
            // One bot's memory that cannot be read leaves the others.
        }
    }
}

void LocalDirectHallRunner::disposeAll()
{
    if (m_disposed)
        return;
    // Set first, so everything triggered below already finds the runner disposed.
    m_disposed = true;
    m_generations.clear();
    // Moved out before cancelling, so a callback that reaches m_streams cannot disturb the loop.
    // Unlike a stop, disposal neither clears live entries nor emits turnEnded.
    const auto streams = std::exchange(m_streams, {});
    for (const auto &stream : streams)
        stream->cancel();
    m_clients.clear();
}

void LocalDirectHallRunner::reportNotice(const QString &text) const
{
    reportHallNotice(text);
}

// ---- providers ----

const Provider<LocalDirectHallRunner> localDirectHallRunnerProvider{
    QStringLiteral("localDirectHallRunner"), [](Ref &ref) {
        // Watched, so a change of user brings a new runner, and no turn begun for one account goes
        // on under another.
        const std::optional<QString> user = *ref.watch(sessionUserIdProvider);
        auto runner = std::make_shared<LocalDirectHallRunner>(ref.container(), user);
        const std::weak_ptr<LocalDirectHallRunner> weak = runner;
        // Disposal is explicit because suspended coroutines hold references and can keep the
        // runner alive long after the provider lets it go. The weak pointer keeps this callback
        // from adding one more.
        ref.onDispose([weak] {
            if (const auto r = weak.lock())
                r->disposeAll();
        });
        return runner;
    }};

} // namespace orvane::localdirect
