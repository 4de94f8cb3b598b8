/*
 * Keeps the conversation list sorted, patches it from chat events and turns it into rows for
 * display. build() answers from the repository's cache when it can and reloads afterwards, else it
 * waits for the service; refresh() replaces the whole list, while onChat() moves a single row. A
 * new list reaches the rows through setData(), the changed signal and present(), except after
 * onChat(), which updates m_rows itself. Muted ids are shared through mutedConversationIds(),
 * which countsAsUnread() reads.
 */
#include "features/chat/application/conversations_controller.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/logging/app_logger.h"
#include "core/realtime/realtime_providers.h"
#include "core/storage/chat_drafts.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/application/messages/conversation_card_rules.h"
#include "features/chat/application/pinned_conversations_controller.h"
#include "features/chat/application/visuals/conversation_preview.h"
#include "features/chat/application/visuals/conversation_time_label.h"
#include "features/chat/data/chat_repository.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <algorithm>

namespace orvane::chat {

namespace {

Instant activityOf(const Conversation &c)
{
    return c.lastMessage ? c.lastMessage->createdAt : c.updatedAt;
}

// Each pinned id's first position.
QHash<QString, int> pinPositions(const QStringList &pinnedIds)
{
    QHash<QString, int> positions;
    positions.reserve(pinnedIds.size());
    int next = 0;
    for (const QString &id : pinnedIds) {
        // A repeated id keeps its first place and uses up no number: a, b, a, c gives a 0, b 1 and
        // c 2.
        if (!positions.contains(id))
            positions.insert(id, next++);
    }
    return positions;
}

// The parts of a row the order looks at.
struct SortKey {
    int pin = -1; // -1: not pinned
    Instant activity{};
    QString title;
};

SortKey keyOf(const Conversation &c, const QHash<QString, int> &pins)
{
    return SortKey{pins.value(c.id, -1), activityOf(c), c.title()};
}

// Pinned rows come first, then newer activity, then pin position, then title. Pin position only
// breaks ties in activity: a row pinned second and active at 10:05 stands above one pinned first
// and active at 10:00. The sort and the search in onChat() must share this order, or a patched row
// lands in the wrong place.
bool before(const SortKey &a, const SortKey &b)
{
    const bool pinnedA = a.pin >= 0;
    const bool pinnedB = b.pin >= 0;
    if (pinnedA != pinnedB)
        return pinnedA;
    if (a.activity != b.activity)
        return a.activity > b.activity;
    if (pinnedA && a.pin != b.pin)
        return a.pin < b.pin;
    // QString orders by UTF-16 code units.
    return a.title < b.title;
}

} // namespace

QList<Conversation> sortConversations(const QList<Conversation> &conversations, const QStringList &pinnedIds)
{
    const QHash<QString, int> pins = pinPositions(pinnedIds);
    // Each key is built once and sorted with its index, so comparisons don't work it out again.
    // The sort is stable: rows with equal keys keep the order they came in.
    std::vector<std::pair<SortKey, qsizetype>> keyed;
    keyed.reserve(std::size_t(conversations.size()));
    for (qsizetype i = 0; i < conversations.size(); ++i)
        keyed.emplace_back(keyOf(conversations[i], pins), i);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return before(a.first, b.first); });
    QList<Conversation> sorted;
    sorted.reserve(conversations.size());
    for (const auto &k : keyed)
        sorted.append(conversations[k.second]);
    return sorted;
}

// True for a message from a known sender other than the signed-in user, in a conversation that is
// neither active nor muted. Without a signed-in id the test for one's own message is skipped. The
// active and muted ids are read at the moment of the call.
bool countsAsUnread(const ChatFeedEvent &event, const std::optional<QString> &signedInUserId)
{
    if (event.kind != ChatEventKind::message || !event.message || !event.message->sender)
        return false;
    if (signedInUserId && event.message->sender->id == *signedInUserId)
        return false;
    if (activeConversationId().value() == event.conversationId)
        return false;
    return !mutedConversationIds().value().contains(event.conversationId);
}

// Chat events go to onChat; the other sources call onSignal when something may have made the
// loaded data outdated. The callers keep the returned subscriptions and clear them on dispose.
// Without a realtime service the result is empty and neither callback runs.
std::vector<EventSubscription> watchChatSignals(Ref &ref, std::function<void()> onSignal,
                                                std::function<void(const ChatFeedEvent &)> onChat)
{
    std::vector<EventSubscription> subscriptions;
    const auto service = ref.watch(realtimeServiceProvider);
    if (!service)
        return subscriptions;
    const auto feed = ref.watch(chatFeedProvider);
    // Starts from the present phase, so a status repeated while connected isn't taken for a
    // reconnect. Connected, dropped, connected gives one signal, at the last step.
    auto connected = std::make_shared<bool>(service->status().phase == RealtimePhase::connected);
    subscriptions.push_back(ChatFeed::hold(QObject::connect(feed.get(), &ChatFeed::eventRead, feed.get(), onChat)));
    subscriptions.push_back(ChatFeed::hold(QObject::connect(
        feed.get(), &ChatFeed::refused, feed.get(), [onSignal](const QString &, const QString &) { onSignal(); })));
    subscriptions.push_back(service->taskEvents().listen([onSignal](const RealtimeTaskEvent &e) {
        if (e.type == QLatin1String("TASK_PUBLISHED"))
            onSignal();
    }));
    subscriptions.push_back(service->orvaneChanges().listen([onSignal](const RealtimeOrvaneChange &c) {
        if (c.scope == OrvaneChangeScope::members || c.scope == OrvaneChangeScope::orvane)
            onSignal();
    }));
    subscriptions.push_back(service->friendsChanges().listen([onSignal](const std::monostate &) { onSignal(); }));
    subscriptions.push_back(service->statusChanges().listen([onSignal, connected](const RealtimeStatus &s) {
        const bool now = s.phase == RealtimePhase::connected;
        const bool was = std::exchange(*connected, now);
        if (now && !was)
            onSignal();
    }));
    return subscriptions;
}

// ---- the list ----

ConversationsController::ConversationsController()
    : m_rows([](const ConversationRow &r) { return r.conversationId; },
             {{"conversation", [](const ConversationRow &r) { return QVariant::fromValue(r); }}})
{
    // onChat() sets m_patched because it has already moved its one row; without this test every
    // row would be built again for such an event.
    connect(this, &NotifierObject::changed, this, [this] {
        if (!m_patched)
            present();
    });
    // A draft saved or cleared anywhere shows on its row at once.
    QPointer<ConversationsController> self(this);
    m_draftsToken = ChatDrafts::revision().subscribe([self](const int &) {
        if (self && !self->m_disposed)
            self->present();
    });
}

ConversationsController::~ConversationsController()
{
    ChatDrafts::revision().unsubscribe(m_draftsToken);
}

QCoro::Task<QList<Conversation>> ConversationsController::build(Ref ref)
{
    m_disposed = false;
    m_userId = *ref.watch(sessionUserIdProvider);
    m_pins = ref.read(pinnedConversationsProvider);
    QPointer<ConversationsController> self(this);
    // New pins sort the held list again without a request. m_pins is replaced even when nothing is
    // loaded yet, so a load under way sorts by the new pins.
    ref.listen(pinnedConversationsProvider, [self](const QStringList &pins) {
        if (!self || self->m_disposed)
            return;
        self->m_pins = pins;
        if (self->state().hasValue())
            self->setData(sortConversations(self->state().value(), pins));
    });
    ref.onDispose([this] {
        m_disposed = true;
        m_timer.reset();
        m_subscriptions.clear();
    });
    m_subscriptions = watchChatSignals(
        ref,
        [self] {
            if (self)
                self->schedule();
        },
        [self](const ChatFeedEvent &e) {
            if (self)
                self->onChat(e);
        });
    const auto repository = ref.watch(chatRepositoryProvider);
    const std::optional<QList<Conversation>> cached = peekSafely([&] { return repository->peekConversations(); });
    // The cached list is returned at once, and the reload waits for the event loop so that it
    // starts after this build has handed over its list. It is silent: if it fails, the cached list
    // stays.
    if (cached) {
        QList<Conversation> list = sortConversations(*cached, m_pins);
        QSet<QString> muted;
        for (const Conversation &c : list)
            if (c.muted)
                muted.insert(c.id);
        mutedConversationIds().set(std::move(muted));
        QTimer::singleShot(0, this, [self] {
            if (self && self->mounted() && !self->m_disposed)
                spawnDetached(self, self->refresh(true), "reload the conversation list");
        });
        co_return list;
    }
    const quint64 request = ++m_requested;
    QList<Conversation> loaded = co_await repository->conversations();
    // A reload that started after this load and has answered already wins.
    if (m_applied > request && state().hasValue())
        co_return state().value();
    m_applied = request;
    QList<Conversation> list = sortConversations(loaded, m_pins);
    QSet<QString> muted;
    for (const Conversation &c : list)
        if (c.muted)
            muted.insert(c.id);
    mutedConversationIds().set(std::move(muted));
    co_return list;
}

QCoro::Task<> ConversationsController::refresh(bool silent)
{
    QPointer<ConversationsController> self(this);
    if (m_disposed || !mounted())
        co_return;
    const auto repository = ref().read(chatRepositoryProvider);
    // With reloads 3 and 4 both under way, the answer to 3 is dropped even if it arrives first.
    const quint64 request = ++m_requested;
    QList<Conversation> loaded;
    try {
        loaded = co_await repository->conversations();
    } catch (const ApiException &) {
        if (!silent)
            throw;
        co_return;
    }
    // Only the newest reload applies: an older answer arriving later is stale.
    if (!self || self->m_disposed || !self->mounted() || request != self->m_requested)
        co_return;
    self->m_applied = request;
    self->publish(sortConversations(loaded, self->m_pins));
}

void ConversationsController::publish(QList<Conversation> list)
{
    QSet<QString> muted;
    for (const Conversation &c : list)
        if (c.muted)
            muted.insert(c.id);
    // Set before setData(), so that whatever reacts to the new list already finds its muted ids.
    mutedConversationIds().set(std::move(muted));
    setData(std::move(list));
}

void ConversationsController::schedule()
{
    if (m_disposed)
        return;
    if (!m_timer) {
        m_timer = Clock::instance().createTimer();
        m_timer->setSingleShot(true);
        QPointer<ConversationsController> self(this);
        m_timer->setCallback([self] {
            if (self && self->mounted() && !self->m_disposed)
                spawnDetached(self, self->refresh(true), "reload the conversation list");
        });
    }
    m_timer->start(reloadDelayMs);
}

// Applies one event to the row it names without asking the service. It falls back to schedule()
// where a patch isn't possible: an unknown conversation, a message event without its message, or a
// changed conversation. Events that come before there is a list are dropped.
void ConversationsController::onChat(const ChatFeedEvent &event)
{
    if (m_disposed || !mounted() || !state().hasValue())
        return;
    const QList<Conversation> &list = state().value();
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list[i].id == event.conversationId) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        schedule();
        return;
    }
    const Conversation &row = list[at];
    Conversation next;
    switch (event.kind) {
    case ChatEventKind::read: {
        const qint64 seq = event.lastReadSeq.value_or(0);
        ConversationChange change;
        change.lastReadSeq = seq;
        // With lastSeq 12, a read mark of 12 sets the count to 0, while a mark of 10 leaves the
        // count as it was.
        if (seq >= row.lastSeq)
            change.unreadCount = 0;
        next = row.copyWith(change);
        break;
    }
    case ChatEventKind::message:
    case ChatEventKind::messageUpdated: {
        std::optional<ChatMessage> message = event.message;
        if (!message) {
            schedule();
            return;
        }
        ConversationChange change;
        if (event.kind == ChatEventKind::messageUpdated) {
            // An edit matters here only if it touches the message the row holds as its last. The
            // seq, time and count are then left out of the change.
            if (!row.lastMessage || row.lastMessage->id != message->id)
                return;
        } else {
            // A message arriving late mustn't lower the seq: 12 held and 11 arriving stays 12.
            change.lastSeq = std::max(row.lastSeq, message->seq);
            change.updatedAt = message->createdAt;
            change.unreadCount = row.unreadCount + (countsAsUnread(event, m_userId) ? 1 : 0);
        }
        change.lastMessage = std::move(*message);
        next = row.copyWith(change);
        break;
    }
    case ChatEventKind::conversationChanged:
        schedule();
        return;
    // Pins reach the list through the listener set up in build(), which sorts it again.
    case ChatEventKind::pinsChanged:
        return;
    }

    // The list is in order: take the row out and put it back where it goes now.
    QList<Conversation> patched = list;
    patched.removeAt(at);
    const QHash<QString, int> pins = pinPositions(m_pins);
    const SortKey key = keyOf(next, pins);
    // The search needs the rest of the list sorted by the same pins, with the old row already out
    // so that its place isn't counted. With activities 30, 20 and 10, the last row rising to 25 is
    // looked up among 30 and 20 and lands at index 1. Among equal keys it goes last.
    const auto landing =
        std::upper_bound(patched.cbegin(), patched.cend(), key,
                         [&pins](const SortKey &k, const Conversation &c) { return before(k, keyOf(c, pins)); });
    const qsizetype to = landing - patched.cbegin();
    patched.insert(to, next);

    ConversationRow shown = rowOf(next);
    track(shown);
    m_rows.move(shown, int(to));
    // Must be lowered again after setData(), or later reloads would no longer reach the rows.
    m_patched = true;
    setData(std::move(patched));
    m_patched = false;
}

// Clears the count at once, without waiting for a read event and, unlike onChat(), without
// comparing seq with the row's lastSeq. Nothing that before() looks at changes, so no new sort is
// needed.
void ConversationsController::markLocallyRead(const QString &conversationId, qint64 seq)
{
    if (!state().hasValue())
        return;
    QList<Conversation> list = state().value();
    ConversationChange change;
    change.lastReadSeq = seq;
    change.unreadCount = 0;
    for (Conversation &c : list) {
        if (c.id == conversationId)
            c = c.copyWith(change);
    }
    setData(std::move(list));
}

// Builds a row from the conversation, the pins, the stored draft and the user's id. The pulse is
// left to track(), which remembers it between calls.
ConversationRow ConversationsController::rowOf(const Conversation &c) const
{
    ConversationRow row;
    row.conversationId = c.id;
    row.title = c.title();
    row.hall = c.isHall();
    if (c.orvane) {
        row.orvaneId = c.orvane->id;
        row.avatar = c.orvane->avatar.value_or(QString());
    }
    if (c.peer) {
        row.peerId = c.peer->id;
        row.avatar = c.peer->avatarPreset.value_or(QString());
    }
    row.preview = c.lastMessage ? chatMessagePreview(*c.lastMessage) : QString();
    row.unreadCount = int(std::min<qint64>(c.unreadCount, std::numeric_limits<int>::max()));
    row.muted = c.muted;
    row.pinned = m_pins.contains(c.id);
    row.activityAt =
        double(std::chrono::duration_cast<std::chrono::milliseconds>(activityOf(c).time_since_epoch()).count());
    row.lastSeq = double(c.lastSeq);
    // A draft that can't be read is logged and treated as none, so one bad draft doesn't keep the
    // whole list from showing.
    std::optional<QString> draft;
    try {
        draft = ChatDrafts::read(c.id);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("草稿读不出"), QString::fromUtf8(e.what()));
    }
    const PreviewLine line = previewLine(c, m_userId, draft);
    row.line = line.text;
    row.draft = line.draft;
    row.mention = c.isHall() && hallMention(c, m_userId);
    row.fresh = directFresh(c);
    row.timeLabel = conversationTimeLabel(activityOf(c));
    row.avatarName = c.isHall() ? (c.orvane && !c.orvane->name.isEmpty() ? c.orvane->name : QStringLiteral("大厅"))
                                : (c.peer ? c.peer->shownName() : QStringLiteral("私聊"));
    row.peerGone = c.peer && !c.peer->isFriend;
    return row;
}

// Fills in row.pulse, a running count raised when arrivalPulses() accepts the step from the seq
// last seen to the new one. A conversation seen for the first time starts at 0, so the first list
// raises no pulse.
void ConversationsController::track(ConversationRow &row)
{
    const qint64 seq = qint64(row.lastSeq);
    auto it = m_seen.find(row.conversationId);
    if (it == m_seen.end()) {
        m_seen.insert(row.conversationId, Seen{seq, 0});
        row.pulse = 0;
        return;
    }
    if (arrivalPulses(it->lastSeq, seq))
        ++it->pulse;
    // Keeps the highest seq: after 12, a list that says 10 leaves 12 in place, so the next 12 is
    // compared with 12 and not with 10.
    it->lastSeq = std::max(it->lastSeq, seq);
    row.pulse = it->pulse;
}

void ConversationsController::present()
{
    // While the state has no value, the rows already shown stay as they are.
    if (!state().hasValue())
        return;
    std::vector<ConversationRow> rows;
    rows.reserve(std::size_t(state().value().size()));
    for (const Conversation &c : state().value()) {
        rows.push_back(rowOf(c));
        track(rows.back());
    }
    m_rows.apply(std::move(rows));
}

} // namespace orvane::chat
