// The room's pins and its operations on messages and on the room: hide,
// recall, reactions, forwarding, clearing the history and muting.
#include "features/chat/application/chat_room_controller.h"

#include "core/auth/auth_providers.h"
#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"
#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/networking/api_client.h"
#include "core/networking/latch.h"
#include "core/providers/provider_registry.h"
#include "core/realtime/realtime_providers.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_local_media.h"
#include "features/chat/application/chat_outbox.h"
#include "features/chat/application/chat_unread_controller.h"
#include "features/chat/application/conversations_controller.h"
#include "features/chat/application/room/room_message_rules.h"

#include <QPointer>
#include <QTimer>
#include <algorithm>

#include <qcoro/qcorosignal.h>

#include <boost/json.hpp>

namespace orvane::chat {

namespace {

// Pinning puts the new pin first and then cuts the list to this length, so with ten pins held an
// eleventh pushes out the one at the end.
constexpr int kMaxPins = 10;

// Both arguments are taken by value: the task runs detached and may outlive the room, so its frame
// has to own them. Errors end in the log because nobody awaits the result.
QCoro::Task<> purgeScopeQuietly(std::shared_ptr<AttachmentRepository> attachments, QString conversationId)
{
    try {
        co_await attachments->purgeScope(AttachmentRepository::conversationScope(conversationId));
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("清理私聊附件缓存失败"));
    }
}

} // namespace

// ---- pins ----

bool ChatRoomController::isPinned(const QString &messageId) const
{
    if (!m_latest)
        return false;
    for (const PinnedMessage &p : m_latest->pins) {
        if (p.messageId == messageId)
            return true;
    }
    return false;
}

// Starting a running QTimer begins its wait again, so several calls in quick succession end in one
// timeout, kPinsDelayMs after the last of them.
void ChatRoomController::schedulePinsRefresh()
{
    if (m_pinsTimer && !m_disposed)
        m_pinsTimer->start(kPinsDelayMs);
}

// One load runs at a time. A call during a load only sets m_pinsAgain and returns; the running
// load schedules another when it ends. A load that fails with an ApiException leaves the shown
// pins as they were.
QCoro::Task<> ChatRoomController::refreshPins()
{
    // The controller can be destroyed while this coroutine is suspended. The QPointer is null from
    // then on, so after each co_await members are reached through self and only once it has been
    // checked.
    QPointer<ChatRoomController> self(this);
    if (m_disposed)
        co_return;
    if (m_pinsLoading) {
        m_pinsAgain = true;
        co_return;
    }
    m_pinsLoading = true;
    // The local copy keeps the repository alive until the request ends, even if the room goes
    // first.
    const auto repo = m_repo;
    try {
        QList<PinnedMessage> pins = co_await repo->pins(m_conversationId);
        if (!self)
            co_return;
        if (!self->m_disposed && self->m_latest) {
            // A pin change still waiting for its answer compares this number before it undoes
            // itself. Raising it keeps such an undo from putting an older list over the one just
            // loaded.
            ++self->m_pinsGeneration;
            // The state is copied after the wait, so whatever was published meanwhile stays and
            // only the pins are replaced.
            ChatRoomState next = *self->m_latest;
            next.pins = pins;
            self->publish(std::move(next));
        }
    } catch (const ApiException &) {
    }
    if (!self)
        co_return;
    self->m_pinsLoading = false;
    // The pins may have changed after the service read them for this answer, so the request noted
    // during the load gets a load of its own.
    if (self->m_pinsAgain && !self->m_disposed) {
        self->m_pinsAgain = false;
        self->schedulePinsRefresh();
    }
}

// Shows the change at once and then asks the service. On an ApiException the old list comes back
// where that is still right, and the exception goes on to the caller.
QCoro::Task<> ChatRoomController::setPinned(ChatMessage message, bool pinned)
{
    QPointer<ChatRoomController> self(this);
    // A pending row has only a local key as its id and a seq of 0, so there is nothing the service
    // could pin yet.
    if (!m_latest || message.isPending() || message.seq < 1)
        co_return;
    const QList<PinnedMessage> previous = m_latest->pins;
    QList<PinnedMessage> pins;
    if (pinned) {
        // The entry is built from the message itself so that it can be shown before the service
        // answers; the refresh after the answer replaces it with the service's own.
        PinnedMessage pin;
        pin.messageId = message.id;
        pin.kind = message.kind;
        pin.textPreview = chatMessagePreview(message);
        pin.senderDisplayName = message.sender ? message.sender->displayName : QString();
        pins.append(pin);
    }
    // The message's own entry is left out in both directions. With pins A, B, C, pinning C gives
    // C, A, B without a duplicate, and unpinning B gives A, C.
    for (const PinnedMessage &p : previous) {
        if (p.messageId != message.id)
            pins.append(p);
    }
    if (pins.size() > kMaxPins)
        pins.resize(kMaxPins);
    ChatRoomState next = *m_latest;
    next.pins = pins;
    // Remembers which change this is. If this one is number 4 and a second pin change makes it 5,
    // a failure of the first finds 5 and keeps its older list back, which would have wiped out the
    // second change.
    const quint64 generation = ++m_pinsGeneration;
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        if (pinned)
            co_await repo->pin(m_conversationId, message.id);
        else
            co_await repo->unpin(m_conversationId, message.id);
        if (self && !self->m_disposed)
            self->schedulePinsRefresh();
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest) {
            // Back to what the service holds: the list this change started
            // from, unless a load has replaced it since; then a reload, so the
            // room and the cached pins agree with the service.
            if (self->m_pinsGeneration == generation) {
                ChatRoomState undo = *self->m_latest;
                undo.pins = previous;
                self->publish(std::move(undo));
            }
            self->schedulePinsRefresh();
        }
        throw;
    }
}

// Works from the id and the pin list alone, so the pinned message need not be among the loaded
// rows. An id that is not pinned sends no request.
QCoro::Task<> ChatRoomController::unpinById(QString messageId)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || !isPinned(messageId))
        co_return;
    const QList<PinnedMessage> previous = m_latest->pins;
    ChatRoomState next = *m_latest;
    next.pins.removeIf([&](const PinnedMessage &p) { return p.messageId == messageId; });
    const quint64 generation = ++m_pinsGeneration;
    publish(std::move(next));
    const auto repo = m_repo;
    try {
        co_await repo->unpin(m_conversationId, messageId);
        if (self && !self->m_disposed)
            self->schedulePinsRefresh();
    } catch (const ApiException &) {
        if (self && !self->m_disposed && self->m_latest) {
            // The same rule as in setPinned: the old list returns only if no other change or load
            // of the pins came in between.
            if (self->m_pinsGeneration == generation) {
                ChatRoomState undo = *self->m_latest;
                undo.pins = previous;
                self->publish(std::move(undo));
            }
            self->schedulePinsRefresh();
        }
        throw;
    }
}

// Deals with the traces a recalled message leaves elsewhere: quotes of it in confirmed and pending
// rows, and its pin. The message's own row is not changed here; recall() merges that before
// calling this.
void ChatRoomController::markRecalledEverywhere(const QString &messageId)
{
    if (!m_latest || m_disposed)
        return;
    bool changed = false;
    // The changed copies are collected first and put back afterwards, because replacing a row
    // inside the loop would alter the list being walked.
    std::vector<ChatMessage> quoted;
    for (const ChatMessage &m : m_rows->confirmed()) {
        if (containsReplyTo(m, messageId))
            quoted.push_back(withReplyUnavailable(m));
    }
    for (ChatMessage &m : quoted)
        changed |= m_rows->replaceConfirmed(std::move(m));
    std::vector<ChatMessage> pendingQuotes;
    for (const ChatMessage &m : m_rows->pending()) {
        if (containsReplyTo(m, messageId))
            pendingQuotes.push_back(withReplyUnavailable(m));
    }
    for (ChatMessage &m : pendingQuotes)
        changed |= m_rows->replacePending(std::move(m));
    ChatRoomState next = *m_latest;
    const qsizetype pinsBefore = next.pins.size();
    next.pins.removeIf([&](const PinnedMessage &p) { return p.messageId == messageId; });
    const bool pinDropped = next.pins.size() != pinsBefore;
    // A pin change under way may hold an older list that still has this pin. The new number stops
    // its undo from bringing the recalled message back among the pins.
    if (pinDropped)
        ++m_pinsGeneration;
    if (changed || pinDropped)
        publish(std::move(next));
    if (pinDropped)
        schedulePinsRefresh();
}

// ---- operations ----

QCoro::Task<> ChatRoomController::hide(ChatMessage message)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest)
        co_return;
    const QString id = message.id;
    // The argument may be an older copy than the row held now, so the held one is kept for a
    // possible return. It has to be stored before the removal below, since the pointer leads into
    // the rows.
    const ChatMessage *held = m_rows->findConfirmed(id);
    m_hidden.insert(id, held ? *held : message);
    m_rows->removeConfirmed(id);
    publishRows();
    // The cached page goes without it too: no merge removes a row, so a
    // cached copy would come back at the next opening.
    markCacheDirty();
    const auto repo = m_repo;
    try {
        co_await repo->hideMessage(m_conversationId, id);
        if (!self)
            co_return;
        // The service has accepted, so the copy kept for an undo is no longer needed. This happens
        // for a disposed room too.
        self->m_hidden.remove(id);
        self->refreshLists();
    } catch (const ApiException &) {
        if (self) {
            // Back with the newest copy seen meanwhile, not the one hidden.
            const ChatMessage latest = self->m_hidden.take(id);
            if (!self->m_disposed && self->m_latest) {
                self->mergeMessages({latest});
                self->markCacheDirty();
            }
        }
        throw;
    }
}

// Nothing changes on screen until the service answers, so a failure passes to the caller with
// nothing to undo.
QCoro::Task<> ChatRoomController::recall(ChatMessage message)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    ChatMessage answer = co_await repo->recall(m_conversationId, message.id);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    self->mergeMessages({answer});
    // The quotes and the pin are touched only if the answer really shows the message as recalled.
    if (answer.recalled)
        self->markRecalledEverywhere(answer.id);
}

// Shows the toggle as a guess before the answer. m_reactionGeneration names the latest toggle
// under way for a message, m_confirmedReactions what to return to. Example: toggles 7 (a thumb)
// and 8 (a heart) overlap on a message without reactions. The answer to 7 makes the thumb the
// confirmed list while the row keeps showing both; if 8 then fails, the row goes back to the thumb
// alone.
QCoro::Task<> ChatRoomController::toggleReaction(ChatMessage message, ChatReaction reaction, QString userId)
{
    QPointer<ChatRoomController> self(this);
    if (!m_latest || message.isPending())
        co_return;
    const ChatMessage *held = m_rows->findConfirmed(message.id);
    const ChatMessage base = held ? *held : message;
    ChatReaction toggled = reaction;
    bool add = true;
    for (const ChatReactionGroup &group : base.reactions) {
        // A reaction the user already has under this emoji turns the toggle into a removal, and
        // the group's own reaction is sent, not the one passed in.
        if (group.reaction.emoji == reaction.emoji && group.mine(userId)) {
            toggled = group.reaction;
            add = false;
            break;
        }
    }
    const QString id = base.id;
    // What the service is known to hold: taken when no toggle of the
    // message is on its way, else kept from the first one (the held row
    // shows that toggle's guess).
    if (!m_reactionGeneration.contains(id))
        m_confirmedReactions.insert(id, base.reactions);
    // The number comes from one counter for the whole controller, so toggles of different messages
    // never share one.
    const quint64 generation = ++m_generation;
    m_reactionGeneration.insert(id, generation);
    // A message that is not among the confirmed rows gets no guess, but the request still goes
    // out.
    if (held) {
        m_rows->replaceConfirmed(base.toggledReaction(toggled, userId));
        publishRows();
    }
    const auto repo = m_repo;
    try {
        ChatMessage answer = co_await repo->react(m_conversationId, id, toggled, add);
        if (!self)
            co_return;
        if (self->m_disposed || !self->m_latest) {
            // Only the latest toggle may clear the notes; an earlier one would take them from a
            // toggle that still needs them.
            if (self->m_reactionGeneration.value(id) == generation) {
                self->m_reactionGeneration.remove(id);
                self->m_confirmedReactions.remove(id);
            }
            co_return;
        }
        if (self->m_reactionGeneration.value(id) != generation) {
            // A later toggle is on its way: its reactions stand until it is
            // answered, and this answer is what the service now holds.
            self->m_confirmedReactions.insert(id, answer.reactions);
            // The merge would otherwise replace the later toggle's guess with this older list. The
            // answer's other fields still come in.
            if (const ChatMessage *now = self->m_rows->findConfirmed(id))
                answer.reactions = now->reactions;
        } else {
            self->m_reactionGeneration.remove(id);
            self->m_confirmedReactions.remove(id);
        }
        self->mergeMessages({answer});
    } catch (const ApiException &) {
        // If a later toggle is under way, this failure changes nothing on the row, because that
        // toggle's own answer or failure settles it.
        if (self && self->m_reactionGeneration.value(id) == generation) {
            self->m_reactionGeneration.remove(id);
            const QList<ChatReactionGroup> confirmed = self->m_confirmedReactions.take(id);
            // Only the reactions go back; a recall or an edit merged meanwhile stays.
            if (!self->m_disposed && self->m_latest &&
                self->m_rows->updateConfirmed(id, [&](ChatMessage &m) { m.reactions = confirmed; }))
                self->publishRows();
        }
        throw;
    }
}

// The key comes from the caller, so a repeated attempt at the same forward can carry the same one.
// The copies are returned even when the room has gone meanwhile.
QCoro::Task<QList<ChatMessage>> ChatRoomController::forwardMessages(QList<ChatMessage> messages, QString targetId,
                                                                    QString idempotencyKey)
{
    QPointer<ChatRoomController> self(this);
    QStringList ids;
    for (const ChatMessage &m : messages)
        ids.append(m.id);
    const auto repo = m_repo;
    QList<ChatMessage> copies = co_await repo->forwardMessages(m_conversationId, ids, targetId, idempotencyKey);
    // Copies belong among these rows only when the messages were forwarded into this same
    // conversation.
    if (self && !self->m_disposed && targetId == self->m_conversationId)
        self->mergeMessages(std::vector<ChatMessage>(copies.begin(), copies.end()));
    if (self)
        self->refreshLists();
    co_return copies;
}

// The service answers with the seq up to which it cleared, and the rows, gaps and read mark are
// then brought in line with that number. Messages with a higher seq, such as ones arriving during
// the request, stay.
QCoro::Task<> ChatRoomController::clearHistory()
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    const qint64 cleared = co_await repo->clearHistory(m_conversationId);
    if (!self || self->m_disposed || !self->m_latest)
        co_return;
    self->m_rows->dropConfirmedUpTo(cleared);
    ChatRoomState next = *self->m_latest;
    next.hasMoreBefore = false;
    QList<RoomGap> gaps;
    for (const RoomGap &g : next.gaps) {
        // A gap lacks the messages strictly between its two ends. With cleared at 50, a gap from
        // 40 to 51 lacks nothing above 50 and is dropped, one from 40 to 60 becomes 50 to 60, and
        // one from 70 to 80 stays as it is.
        if (g.beforeSeq > cleared + 1)
            gaps.append({std::max(g.afterSeq, cleared), g.beforeSeq});
    }
    next.gaps = gaps;
    self->m_latest->gaps = gaps;
    // The read mark only moves forward; a room already read beyond the cleared part keeps its
    // mark.
    if (self->m_readMark < cleared)
        self->m_readMark = cleared;
    self->publish(std::move(next));
    self->tellListsRead(cleared);
    self->refreshLists();
    self->refreshUnread();
    if (!next.conversation.isHall() && self->mounted()) {
        // A direct chat's downloaded files go with its history; the clear
        // stands whatever happens to them.
        try {
            const auto attachments = self->ref().read(attachmentRepositoryProvider);
            // Runs detached so that the caller of the clear does not wait for the files.
            spawnDetached(self.data(), purgeScopeQuietly(attachments, self->m_conversationId), "purge chat files");
        } catch (...) {
            AppLogger::instance().warn(QStringLiteral("清理私聊附件缓存失败"));
        }
    }
}

QCoro::Task<> ChatRoomController::setMuted(bool muted)
{
    QPointer<ChatRoomController> self(this);
    const auto repo = m_repo;
    Conversation conversation = co_await repo->setMuted(m_conversationId, muted);
    if (self) {
        if (!self->m_disposed && self->m_latest) {
            ChatRoomState next = *self->m_latest;
            next.conversation = conversation;
            next.conversationFromCache = false;
            self->publish(std::move(next));
        }
        // First, since a list that starts now shows its cached rows' muted set.
        self->refreshLists();
        self->refreshUnread();
    }
    // The set of muted ids is shared beyond this room, so it is updated even if the room has gone.
    // It follows the service's answer, not the value asked for.
    QSet<QString> mutedIds = mutedConversationIds().value();
    mutedIds.remove(conversation.id);
    if (conversation.muted)
        mutedIds.insert(conversation.id);
    mutedConversationIds().set(mutedIds);
}

} // namespace orvane::chat
