#pragma once

#include "core/providers/observable.h"

#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

// The unsent composer text of each conversation, for the signed-in user.
// Process-wide and static, bound to one user at a time; the drafts of a user
// live in <app>/chat_drafts/<safe user id>.json, one JSON object of
// conversation id -> text in the order the drafts were last saved.
//
// Typing touches memory only: every change restarts a 500 ms timer (on
// Clock::instance()) whose expiry writes the whole set. Writes run one after
// the other off the event loop, each with the snapshot taken when it was
// scheduled. At most 200 drafts are kept; blank text is never stored.
class ChatDrafts {
public:
    // Binds the store to a user (trimmed; empty or none unbinds). A pending
    // write of the previous user is flushed to that user's file first.
    static void bindUser(std::optional<QString> userId);

    // The draft, or none when there is none or no user is bound. Throws
    // StateError when a user is bound but there is no home folder.
    static std::optional<QString> read(const QString &conversationId);
    // Stores the text exactly as typed, or removes the draft when it is
    // blank. Does nothing without a bound user. Throws StateError as read().
    static void save(const QString &conversationId, const QString &text);
    static void clear(const QString &conversationId);

    // Writes the drafts now instead of waiting for the timer. The task ends
    // when this write is on disk (or has failed, which is logged); it never
    // throws, so callers may drop it.
    static QCoro::Task<> flushNow();

    // Increased on every visible change: a saved or removed draft, a new binding.
    static Observable<int> &revision();

    // Test hook: waits for writes in flight and returns the store to its
    // state at process start (unbound, revision 0, shared file not yet removed).
    static void resetForTesting();
};

} // namespace orvane
