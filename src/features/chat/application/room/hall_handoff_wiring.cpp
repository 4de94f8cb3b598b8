/*
 * Passes an open hall's new messages and stored reactions to the on-device bots' runner through
 * detached coroutines. onRoomState lets selectHallHandOff choose against m_state and starts one
 * coroutine per chosen message; onReactionStored starts one for a reaction. These resolve the
 * space's bots, stop when no suitable bot is enabled, then resolve the space's detail and call the
 * runner. The wiring may be destroyed while they wait, so they own copies of their arguments and
 * check a QPointer before using members again.
 */
#include "features/chat/application/room/hall_handoff_wiring.h"

#include "core/actions/action_state.h"
#include "core/time/clock.h"
#include "features/bots/api/bot_repository.h"
#include "features/bots/api/bot_runtime.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/orvanes/api/orvane_repository.h"

#include <QPointer>

namespace orvane::chat {

namespace {

// The coroutines dereference this result unchecked, so whoever starts them must have seen it hold
// a value for the same conversation.
std::optional<QString> spaceOf(const Conversation &conversation)
{
    if (!conversation.isHall() || !conversation.orvane || conversation.orvane->id.isEmpty())
        return std::nullopt;
    return conversation.orvane->id;
}

QList<bots::OrvaneBot> enabledBots(const QList<bots::OrvaneBot> &bots)
{
    QList<bots::OrvaneBot> out;
    for (const bots::OrvaneBot &b : bots)
        if (b.isEffectivelyEnabled())
            out.append(b);
    return out;
}

int humanMembers(const OrvaneDetail &detail)
{
    int n = 0;
    for (const OrvaneMember &m : detail.members)
        n += m.isBot() ? 0 : 1;
    return n;
}

} // namespace

HallHandOffWiring::HallHandOffWiring(Ref &ref)
    : m_container(ref.container()), m_runner(ref.read(hallBotsProvider)), m_bots(ref.read(bots::botRepositoryProvider)),
      m_orvanes(ref.read(orvaneRepositoryProvider))
{
    // selectHallHandOff takes its cutoff from this moment: a page opened at 12:00:10 passes over
    // messages created at 12:00:05 or earlier.
    m_state.openedAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
}

HallHandOffWiring::~HallHandOffWiring() = default;

void HallHandOffWiring::onRoomState(const ChatRoomState &state, const QString &myUserId, bool sendingCaptionedImages)
{
    const std::optional<QString> space = spaceOf(state.conversation);
    if (!space || !m_runner)
        return; // direct chats are neither handed over nor recorded, nor anything without the bots
    // The ids are marked as seen here, before any coroutine has resolved its bots, so a message
    // whose hand-off stops later is not offered again.
    const HallHandOff handOff = selectHallHandOff(m_state, true, state.rowsView(), myUserId, sendingCaptionedImages);
    if (handOff.hydrateMetrics)
        spawnDetached(this, hydrateMetrics(*space), "load the on-device bots' metrics");
    if (handOff.messages.isEmpty())
        return;
    // The whole batch shares one snapshot of the room, whatever arrives while the coroutines wait.
    const QList<ChatMessage> roomMessages = state.messages();
    for (const ChatMessage &m : handOff.messages)
        spawnDetached(this, handOffMessage(state.conversation, m, roomMessages, myUserId),
                      "hand a hall message to the on-device bots");
}

void HallHandOffWiring::onReactionStored(const Conversation &conversation, const ChatMessage &before,
                                         const ChatMessage &after, const QString &myUserId)
{
    if (!spaceOf(conversation) || myUserId.isEmpty() || !m_runner)
        return;
    // Only the totals per reaction key are kept from the old message: groups of 2 and 1 users
    // under one key give 3, and a key that is absent had none.
    QMap<QString, int> counts;
    for (const ChatReactionGroup &g : before.reactions)
        counts[g.reaction.key] += int(g.userIds.size());
    spawnDetached(this, handOffReaction(conversation, counts, after, myUserId),
                  "hand a hall reaction to the on-device bots");
}

// The parameters are taken by value because the caller's references may be gone by the time the
// coroutine resumes.
QCoro::Task<> HallHandOffWiring::handOffMessage(Conversation conversation, ChatMessage message,
                                                QList<ChatMessage> roomMessages, QString myUserId)
{
    QPointer<HallHandOffWiring> self(this);
    const QString spaceId = *spaceOf(conversation);
    const std::optional<QList<bots::OrvaneBot>> list = co_await resolveBots(spaceId);
    // The wiring may have gone during the wait, and an empty result means that no source could
    // supply the list.
    if (!self || !list)
        co_return;
    const QList<bots::OrvaneBot> enabled = enabledBots(*list);
    // Checked before the detail is resolved, so a space without an enabled localDirect bot costs
    // no detail request. The runner still gets the full enabled list, other modes included.
    if (std::none_of(enabled.cbegin(), enabled.cend(),
                     [](const bots::OrvaneBot &b) { return b.bridgeMode == BotBridgeMode::localDirect; }))
        co_return;
    const std::optional<OrvaneDetail> detail = co_await resolveDetail(spaceId);
    if (!self || !detail)
        co_return;
    // This local reference keeps the runner alive through the call below even if the wiring is
    // destroyed meanwhile.
    const std::shared_ptr<HallBots> runner = self->m_runner;
    const int humans = humanMembers(*detail);
    const std::optional<QString> defaultBot = detail->settings.defaultBotUserId;
    // The notice holds the runner weakly, so storing the callback cannot by itself keep the runner
    // alive.
    const std::weak_ptr<HallBots> bots = runner;
    const HallBots::Notice notice = [self, bots](const QString &text) {
        const std::shared_ptr<HallBots> b = bots.lock();
        if (self && b) // while the page is there
            b->reportNotice(text);
    };
    co_await runner->handleHallMessage(enabled, humans, conversation, defaultBot, message, notice, roomMessages,
                                       myUserId);
}

QCoro::Task<> HallHandOffWiring::handOffReaction(Conversation conversation, QMap<QString, int> countsBefore,
                                                 ChatMessage message, QString myUserId)
{
    QPointer<HallHandOffWiring> self(this);
    const QString spaceId = *spaceOf(conversation);
    const std::optional<QList<bots::OrvaneBot>> list = co_await resolveBots(spaceId);
    if (!self || !list)
        co_return;
    const QList<bots::OrvaneBot> enabled = enabledBots(*list);
    const QString senderId = message.sender ? message.sender->id : QString();
    // Stricter than for messages: the enabled localDirect bot must be the very one that wrote the
    // message reacted to.
    if (std::none_of(enabled.cbegin(), enabled.cend(), [&](const bots::OrvaneBot &b) {
            return b.bridgeMode == BotBridgeMode::localDirect && b.botUserId == senderId;
        }))
        co_return;
    const std::optional<OrvaneDetail> detail = co_await resolveDetail(spaceId);
    if (!self || !detail)
        co_return;
    // Stays empty when the user is not in the member list.
    QString actorName;
    for (const OrvaneMember &m : detail->members)
        if (m.userId == myUserId)
            actorName = m.displayName;
    const std::shared_ptr<HallBots> runner = self->m_runner;
    const int humans = humanMembers(*detail);
    const std::optional<QString> defaultBot = detail->settings.defaultBotUserId;
    const std::weak_ptr<HallBots> bots = runner;
    const HallBots::Notice notice = [self, bots](const QString &text) {
        const std::shared_ptr<HallBots> b = bots.lock();
        if (self && b) // while the page is there
            b->reportNotice(text);
    };
    co_await runner->handleHallReaction(enabled, humans, actorName, myUserId, conversation, defaultBot, notice,
                                        myUserId, countsBefore, message);
}

// Takes the list unfiltered, so disabled bots get their metrics loaded too, and needs no space
// detail.
QCoro::Task<> HallHandOffWiring::hydrateMetrics(QString spaceId)
{
    QPointer<HallHandOffWiring> self(this);
    const std::optional<QList<bots::OrvaneBot>> list = co_await resolveBots(spaceId);
    if (!self || !list)
        co_return;
    const std::shared_ptr<HallBots> runner = self->m_runner;
    co_await runner->hydrateMetricsForBots(*list);
}

// The first source with a value wins, and a cached list counts even when it has no items. Each
// step catches its own exceptions, so a failure moves on to the next source and the last one ends
// in nullopt instead of throwing at the caller.
QCoro::Task<std::optional<QList<bots::OrvaneBot>>> HallHandOffWiring::resolveBots(QString spaceId)
{
    // Held locally because the wiring may be destroyed during the request below; after that wait,
    // no member is touched.
    const std::shared_ptr<bots::BotRepository> repository = m_bots;
    try {
        // Read, not watched: the list the room's bot strip already follows.
        if (const bots::BotListState live = m_container.read(bots::orvaneBotsRuntimeProvider(spaceId)))
            co_return live->items;
    } catch (...) {
        // No live list: the cache and the service follow.
    }
    try {
        if (const std::optional<bots::OrvaneBotList> cached = repository->peekList(spaceId))
            co_return cached->items;
    } catch (...) {
        // An unreadable cache counts as none.
    }
    try {
        const bots::OrvaneBotList list = co_await repository->list(spaceId);
        co_return list.items;
    } catch (...) {
        co_return std::nullopt;
    }
}

// Same order and failure handling as resolveBots; a live state that is still loading or has failed
// without a value falls through to the cache.
QCoro::Task<std::optional<OrvaneDetail>> HallHandOffWiring::resolveDetail(QString spaceId)
{
    const std::shared_ptr<OrvaneRepository> repository = m_orvanes;
    try {
        const AsyncValue<OrvaneDetailValue> live = m_container.read(orvaneDetailProvider(spaceId));
        // The pointer refers into the local live value, so the detail is copied out before that
        // goes out of scope.
        if (const OrvaneDetailValue *value = live.valueOrNull())
            co_return value->detail;
    } catch (...) {
        // No live detail: the cache and the service follow.
    }
    try {
        if (std::optional<OrvaneDetail> cached = repository->peekDetail(spaceId))
            co_return cached;
    } catch (...) {
        // An unreadable cache counts as none.
    }
    try {
        // The only point where this coroutine waits; a live or cached detail is returned without a
        // request.
        OrvaneDetail detail = co_await repository->detail(spaceId);
        co_return detail;
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace orvane::chat
