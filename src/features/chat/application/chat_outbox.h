#pragma once

#include "core/json/shared_json_object.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane::chat {

// One unsent message of the signed-in user: the room's pending row as JSON
// (`row`), whether its last attempt failed, and whether that failure was a
// network failure (sent again by itself when the connection returns).
struct OutboxEntry {
    QString conversationId;
    QString pendingKey;
    SharedJsonObject row;
    bool failed = false;
    bool network = false;

    friend bool operator==(const OutboxEntry &, const OutboxEntry &) = default;
};

// The pending and failed messages of each user, kept on disk so that leaving
// a room or quitting loses none of them. One file per user,
// <app>/chat_outbox/<safe user id>.json, private (600 in a 700 folder) and
// replaced atomically. Every change is written at once, off the event loop,
// one write after the other, each with the snapshot taken at the change.
class ChatOutbox {
public:
    // The entries of a conversation in the order they were first put.
    static QList<OutboxEntry> entries(const QString &userId, const QString &conversationId);
    // Inserts or replaces (by pending key, keeping its place) and writes.
    static void put(const QString &userId, const OutboxEntry &entry);
    // Drops the entry of the key (a delivered or discarded message) and writes.
    static void remove(const QString &userId, const QString &conversationId, const QString &pendingKey);
    static bool contains(const QString &userId, const QString &conversationId, const QString &pendingKey);
    // Every entry of the user, in the order first put.
    static QList<OutboxEntry> allEntries(const QString &userId);
    // The answer to a send settles its entry, whoever waited for it: a
    // delivered message goes; a failure leaves the entry failed (when it is
    // still there), to be sent again by itself only after a network failure.
    static void settle(const QString &userId, const QString &conversationId, const QString &pendingKey, bool delivered,
                       bool network);

    // The conversations whose room is open: such a room sends its own rows.
    static void roomOpened(const QString &userId, const QString &conversationId);
    static void roomClosed(const QString &userId, const QString &conversationId);
    static bool isRoomOpen(const QString &userId, const QString &conversationId);

    // Ends when every write scheduled so far is on disk; never throws.
    static QCoro::Task<> flushNow();
    // Test hook: waits for writes and forgets what was read.
    static void resetForTesting();
    static QString filePath(const QString &userId);
};

} // namespace orvane::chat
