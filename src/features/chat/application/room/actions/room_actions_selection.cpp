// The room's forwarding and multi-select: the selection, its copy, its
// hiding and its forwarding as one batch.
#include "features/chat/application/room/actions/room_actions_controller.h"

#include "core/logging/app_logger.h"
#include "core/time/clock.h"
#include "features/chat/application/room/actions/reaction_rules.h"
#include "features/chat/application/room/actions/room_viewport.h"
#include "features/chat/domain/chat_emoji.h"
#include "shared/design/motion/haptics.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScopeGuard>
#include <QUuid>
#include <algorithm>
#include <qcoro/qcorosignal.h>

namespace orvane::chat {
namespace {

// Names one forwarding request; batchForward keeps it with its chunk so that a retry can use it
// again.
QString freshKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

// ---- forwarding ----

int ChatRoomActionsController::forwardCountOf(const QString &messageId) const
{
    // Uses the same forwardTargetsOf and albums as forwardMessage, so the number shown agrees with
    // what is sent. A message that is not held counts as 0.
    const std::optional<ChatMessage> message = messageOf(messageId);
    return message ? int(forwardTargetsOf(*message, albums()).size()) : 0;
}

// Forwards one message, or everything forwardTargetsOf takes together with it, in a single call to
// the room. Unlike batchForward it keeps no key for a retry.
QCoro::Task<> ChatRoomActionsController::forwardMessage(QString messageId, QString targetId)
{
    QPointer<ChatRoomActionsController> self(this);
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message || !m_room)
        co_return;
    const QList<ChatMessage> targets = forwardTargetsOf(*message, albums());
    if (targets.isEmpty())
        co_return;
    QPointer<ChatRoomController> room = m_room;
    try {
        co_await room->forwardMessages(targets, targetId);
    } catch (const ApiException &e) {
        // Service errors are turned into the forwarding failure shown to the reader; other
        // exceptions pass through as they are.
        throw forwardFailure(e);
    }
    if (self)
        emit self->haptic(QStringLiteral("light"));
}

bool ChatRoomActionsController::forwardNow(const QString &messageId, const QString &targetId)
{
    return runAction(m_acting, this, &ChatRoomActionsController::forwardMessage, messageId, targetId);
}

// ---- multi-select ----

bool ChatRoomActionsController::selectionCopyable() const
{
    const ChatRoomState *s = state();
    return s && batchCanCopy(s->messages(), m_selected);
}

bool ChatRoomActionsController::selectionForwardable() const
{
    const ChatRoomState *s = state();
    return s && batchCanForward(s->messages(), m_selected, albums());
}

void ChatRoomActionsController::enterMultiSelect(const QString &messageId)
{
    // Sent before the state changes, so listeners still see the earlier mode and selection.
    emit multiSelectEntered();
    m_multiSelect = true;
    // Replaces any earlier selection. The row is taken as given here; isSelectable is asked only
    // in toggleSelect.
    m_selected = {messageId};
    emit selectionChanged();
}

void ChatRoomActionsController::toggleSelect(const QString &messageId)
{
    if (!m_multiSelect)
        return;
    const std::optional<ChatMessage> message = messageOf(messageId);
    if (!message || !isSelectable(*message))
        return;
    emit haptic(QStringLiteral("selection"));
    // Taking out the last row leaves multi-select on with an empty selection.
    if (m_selected.contains(messageId))
        m_selected.remove(messageId);
    else
        m_selected.insert(messageId);
    emit selectionChanged();
}

void ChatRoomActionsController::exitMultiSelect()
{
    m_multiSelect = false;
    m_selected.clear();
    emit selectionChanged();
}

// Hides the selected messages one after the other. A failure leaves this coroutine at once, with
// multi-select still on and the messages after it not yet hidden.
QCoro::Task<> ChatRoomActionsController::batchHide()
{
    QPointer<ChatRoomActionsController> self(this);
    const ChatRoomState *s = state();
    if (!s)
        co_return;
    // A list of its own, because hiding changes the room's messages while the loop runs.
    const QList<ChatMessage> targets = batchHideTargets(s->messages(), m_selected, albums());
    if (targets.isEmpty())
        co_return;
    for (const ChatMessage &m : targets) {
        if (!self || !self->m_room)
            co_return;
        QPointer<ChatRoomController> room = self->m_room;
        co_await room->hide(m);
    }
    if (self)
        self->exitMultiSelect();
}

// Sends the selection in chunks, in order, to one target. Rows leave the selection as their chunks
// succeed, so after a failure the selection holds what is still to be sent, and calling again
// continues from there.
QCoro::Task<> ChatRoomActionsController::batchForward(QString targetId)
{
    QPointer<ChatRoomActionsController> self(this);
    const ChatRoomState *s = state();
    if (!s || m_batchForwarding)
        co_return;
    // Albums and messages are copied before the first wait; s must not be used after it, as the
    // room's state can change.
    const AlbumMap map = albums();
    const QList<ChatMessage> messages = s->messages();
    const QList<ChatMessage> targets = batchForwardTargets(messages, m_selected, map);
    if (targets.isEmpty())
        co_return;
    // One batch at a time: it owns the chunk keys until it ends.
    m_batchForwarding = true;
    emit batchForwardingChanged();
    // Runs on every way out, thrown failures included. It is created after the early returns, so a
    // call that is turned away cannot clear the mark of the batch that is running.
    const auto endRun = qScopeGuard([self] {
        if (self) {
            self->m_batchForwarding = false;
            emit self->batchForwardingChanged();
        }
    });
    // A key per chunk survives a failure, so that a retry of the same chunk
    // is the same request; keys of chunks no longer asked for are dropped.
    const QList<QList<ChatMessage>> chunks = forwardChunks(targets);
    QList<ChunkKey> keys;
    for (const QList<ChatMessage> &chunk : chunks) {
        QStringList ids;
        for (const ChatMessage &m : chunk)
            ids << m.id;
        QString key;
        for (const ChunkKey &k : std::as_const(m_chunkKeys)) {
            // The target, the ids and their order must all agree. If A goes out and B fails, B and
            // C keep their keys; a retry that forms B and C again sends them under those same
            // keys.
            if (k.target == targetId && k.ids == ids)
                key = k.key;
        }
        keys.append({targetId, ids, key.isEmpty() ? freshKey() : key});
    }
    m_chunkKeys = keys;
    // Grows over all the chunks, because the parts of one album may be spread over two of them.
    QSet<QString> sent;
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        if (!self || !self->m_room)
            co_return;
        const QList<ChatMessage> &chunk = chunks[i];
        const QString key = keys[i].key;
        QPointer<ChatRoomController> room = self->m_room;
        try {
            co_await room->forwardMessages(chunk, targetId, key);
        } catch (const ApiException &e) {
            throw forwardFailure(e);
        }
        if (!self)
            co_return;
        // Dropped once the chunk has gone, so that forwarding the same messages again later is a
        // new request.
        self->m_chunkKeys.removeIf([&](const ChunkKey &k) { return k.key == key; });
        for (const ChatMessage &m : chunk)
            sent.insert(m.id);
        // A selected row leaves the selection once everything of it that
        // can be forwarded has gone.
        bool changed = false;
        // Walks over a copy, since rows are removed from the selection inside the loop.
        for (const QString &id : QSet<QString>(self->m_selected)) {
            // A row without album parts is done when its own id was sent. An album waits for each
            // part that can be forwarded: with p1 and p2 forwardable and p3 not, it leaves the
            // selection once p1 and p2 have gone.
            const auto it = map.constFind(id);
            const QList<ChatMessage> parts = it != map.cend() ? *it : QList<ChatMessage>{};
            bool done = parts.isEmpty() ? sent.contains(id) : true;
            for (const ChatMessage &p : parts) {
                if (canForward(p) && !sent.contains(p.id))
                    done = false;
            }
            if (parts.isEmpty() && !sent.contains(id))
                done = false;
            if (done) {
                self->m_selected.remove(id);
                changed = true;
            }
        }
        if (changed)
            emit self->selectionChanged();
    }
    if (!self)
        co_return;
    emit self->haptic(QStringLiteral("light"));
    self->exitMultiSelect();
}

bool ChatRoomActionsController::batchHideNow()
{
    return runAction(m_acting, this, &ChatRoomActionsController::batchHide);
}

bool ChatRoomActionsController::batchForwardNow(const QString &targetId)
{
    // Turned away here already, so the caller gets false instead of an action that ends without
    // doing anything.
    if (m_batchForwarding)
        return false;
    return runAction(m_acting, this, &ChatRoomActionsController::batchForward, targetId);
}

bool ChatRoomActionsController::batchCopy()
{
    const ChatRoomState *s = state();
    if (!s)
        return false;
    const QString text = batchCopyText(s->messages(), m_selected);
    // With nothing to copy the selection stays as it is, so the reader can change it.
    if (text.isEmpty())
        return false;
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        clipboard->setText(text);
    exitMultiSelect();
    return true;
}

// The keys of chunks that have not yet succeeded in the latest batch; empty once all of them have
// gone. Leaving multi-select does not clear them.
QStringList ChatRoomActionsController::pendingForwardKeys() const
{
    QStringList out;
    for (const ChunkKey &k : m_chunkKeys)
        out << k.key;
    return out;
}

} // namespace orvane::chat
