/*
 * Replaces two answers of the fake service with ones built from fields of the fixture, so that a
 * test can steer list and totals by assigning to them. The static builders make the JSON of a
 * message and of a conversation, which a test puts into the list or pushes as a live event.
 * Pushing leaves the list field alone, so a test that expects a later fetch to agree must change
 * both.
 */
#pragma once

// The conversation list's and unread totals' resources as a test controls
// them: GET /conversations answers `conversations` as it is when the request
// arrives, GET /conversations/unread-count answers `unread`; each answer can
// be held back by the next delay queued for its route.

#include "chat_lists_fixture.h"

#include <QList>
#include <QQueue>

namespace orvane::test {

class ChatRoutesTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        // The handler reads the fields through `this` at each request, so a test may change them
        // at any time without registering the route again.
        service.on("GET", QStringLiteral("/conversations"), [this](const FakeRequest &) {
            boost::json::array items;
            for (const auto &c : conversations)
                items.push_back(c);
            // Each request takes one delay from the front of the queue, and an empty queue means
            // no delay. With 500 and 0 queued, the second answer overtakes the first, which still
            // carries the older items.
            return service.ok(boost::json::object{{"items", items}})
                .withDelay(listDelays.isEmpty() ? 0 : listDelays.dequeue());
        });
        service.on("GET", QStringLiteral("/conversations/unread-count"), [this](const FakeRequest &) {
            return service.ok(unread).withDelay(unreadDelays.isEmpty() ? 0 : unreadDelays.dequeue());
        });
    }

    // The id also serves as text and preview, so a test can recognise a message by its id wherever
    // it is shown.
    static boost::json::object message(const char *id, const char *conversation, qint64 seq, const char *senderId,
                                       const char *createdAt)
    {
        boost::json::object m{{"id", id},
                              {"conversationId", conversation},
                              {"seq", seq},
                              {"kind", "TEXT"},
                              {"sender", nullptr},
                              {"body", boost::json::object{{"text", id}}},
                              {"mentions", boost::json::array{}},
                              {"mentionAll", false},
                              {"recalled", false},
                              {"preview", id},
                              {"createdAt", createdAt}};
        // A null senderId leaves the sender as JSON null; the check is needed because a JSON
        // string cannot be made from a null pointer.
        if (senderId)
            m["sender"] = boost::json::object{{"id", senderId}, {"displayName", senderId}};
        return m;
    }
    // A direct conversation with a peer named `name`, last active at `at`.
    static boost::json::object conversation(const char *id, const char *name, const char *at, qint64 lastSeq = 1,
                                            qint64 unreadCount = 0, bool muted = false)
    {
        // The read position follows from the two counts: lastSeq 5 with 2 unread gives lastReadSeq
        // 3. Keep unreadCount at or below lastSeq, or it turns negative. Peer and last message get
        // ids derived from the conversation's, so "a" brings "u-a" and "m-a".
        return boost::json::object{
            {"id", id},
            {"kind", "DIRECT"},
            {"orvane", nullptr},
            {"peer", boost::json::object{{"id", std::string("u-") + id},
                                         {"displayName", name},
                                         {"avatarPreset", nullptr},
                                         {"remark", ""},
                                         {"isFriend", true},
                                         {"userCode", "C0DE"}}},
            {"lastMessage", message((std::string("m-") + id).c_str(), id, lastSeq, "u-other", at)},
            {"lastSeq", lastSeq},
            {"lastReadSeq", lastSeq - unreadCount},
            {"unreadCount", unreadCount},
            {"muted", muted},
            {"canSend", true},
            {"canPin", true},
            {"mutedUntil", nullptr},
            {"updatedAt", at}};
    }
    // The conversation id stands in the event as well as in the message, so pass the one the
    // message was built with. Another `kind` sends a different event in the same shape.
    void chatMessage(const char *conversationId, boost::json::object m, const char *kind = "chat_message")
    {
        push({{"kind", kind}, {"conversationId", conversationId}, {"message", std::move(m)}});
    }

    // Answered in exactly this order, with no sorting by time.
    QList<boost::json::object> conversations;
    boost::json::object unread{{"messages", 0}, {"friendRequests", 0}};
    QQueue<qint64> listDelays;
    QQueue<qint64> unreadDelays;
};

} // namespace orvane::test
