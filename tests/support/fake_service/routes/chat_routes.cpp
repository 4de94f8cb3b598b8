// The chat resource: conversations, the unread totals, message pages and
// search, sending by kind (idempotent per key), recall, hiding, reactions,
// pins, forwarding, clearing, settings, read marks, direct conversations, a
// space's hall and the hall's mutes. The state is FakeChat's.
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QCryptographicHash>
#include <algorithm>

namespace orvane::test {

using namespace routes;

namespace {

// Message pages hold 40 rows unless the query asks otherwise and never more than 100; search uses
// 30 and 50. pageLimit lowers a larger request to the cap instead of refusing it, so limit=500 on
// a message page gives 100.
constexpr int kDefaultPage = 40;
constexpr int kMaxPage = 100;
constexpr int kSearchPage = 30;
constexpr int kMaxSearchPage = 50;
// The error text in the forward handler spells this number out, as the texts for the two limits
// below do with theirs, so a changed constant needs its message changed too.
constexpr int kMaxForward = 50;
constexpr qint64 kMaxVoiceMs = 60000;
// Thirty days in minutes: 30 * 24 * 60 = 43200, and the bound itself is still accepted.
constexpr qint64 kMaxMuteMinutes = 30 * 24 * 60;

// Returns the response instead of throwing it, so each caller writes the throw and the compiler
// sees that the path ends there.
FakeResponse conversationNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Conversation not found"));
}

FakeResponse messageNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("CHAT_MESSAGE_NOT_FOUND"), QStringLiteral("Message not found"));
}

// Gives the live conversation, which handlers change in place. An unknown id and a conversation
// the user is not in get the same 404, so the answer does not reveal which one it was.
FakeConversation &requireConversation(FakeService &s, FakeChat &chat, const QString &id, const QString &userId)
{
    FakeConversation *c = chat.conversation(id);
    if (!c || !chat.isMember(*c, userId))
        throw conversationNotFound(s);
    return *c;
}

// Applies the per-user view through visibleTo, so a message that exists but is not visible to this
// user is answered like a missing one. The reference points into the conversation's own message
// list; do not keep it across an append to the same conversation, which can move the list.
FakeChatMessage &requireMessage(FakeService &s, FakeConversation &c, const QString &id, const QString &userId)
{
    FakeChatMessage *m = c.message(id);
    if (!m || !c.visibleTo(*m, userId))
        throw messageNotFound(s);
    return *m;
}

// A decimal query member, or none when absent; 400 naming it otherwise.
std::optional<qint64> queryNumber(FakeService &s, const FakeRequest &r, const char *name)
{
    const std::optional<QString> v = r.queryValue(QString::fromLatin1(name));
    if (!v)
        return std::nullopt;
    bool ok = false;
    const qint64 n = v->toLongLong(&ok);
    // Text that is not a whole decimal number, an empty value and a number too large for 64 bits
    // all fail the parse; -1 parses but is refused by the sign test.
    if (!ok || n < 0)
        throw invalid(s, name, "must be a non-negative integer");
    return n;
}

// The fallback is returned as given, without being held to the cap, so a caller must pass one that
// is not above most. A limit of 0 is an error and does not mean "no limit".
int pageLimit(FakeService &s, const FakeRequest &r, int fallback, int most)
{
    const std::optional<qint64> n = queryNumber(s, r, "limit");
    if (!n)
        return fallback;
    if (*n < 1)
        throw invalid(s, "limit", "limit must be at least 1");
    // The minimum is taken in 64 bits before narrowing, so limit=5000000000 becomes the cap
    // instead of a wrapped int.
    return int(std::min<qint64>(*n, most));
}

// Refuses a writer who may not send here: muted in the hall, or no longer a friend.
void requireCanSend(FakeService &s, FakeChat &chat, const FakeConversation &c, const QString &userId)
{
    // In a hall only a mute blocks sending; the early return keeps the friendship test below from
    // being applied there. A hall is expected to carry its orvaneId, which is dereferenced without
    // a check.
    if (c.isHall()) {
        if (chat.activeMute(*c.orvaneId, userId))
            throw s.error(403, QStringLiteral("CHAT_MUTED"), QStringLiteral("You are muted in this hall"));
        return;
    }
    if (!chat.canSend(c, userId))
        throw s.error(403, QStringLiteral("CHAT_NOT_FRIENDS"), QStringLiteral("You are no longer friends"));
}

// Prefixes the header's key with the user and the operation, so the same key from two users, or
// from one user for a send and a forward, makes separate entries. Without the header the result is
// empty, which replayed and remember both take as "not idempotent".
QString replayKey(const FakeRequest &r, const QString &userId, const char *what)
{
    const QByteArray key = r.header("idempotency-key");
    if (key.isEmpty())
        return QString();
    return userId + QLatin1Char('\n') + QLatin1String(what) + QLatin1Char('\n') + QString::fromUtf8(key);
}

// What makes two requests the same request: the path and the body.
QString fingerprintOf(const FakeRequest &r)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(r.path.toUtf8());
    // The newline keeps path and body apart, so characters cannot shift from one to the other and
    // give the same hash.
    h.addData(QByteArrayView("\n"));
    // A JSON body is hashed in its re-serialized form, so two requests that differ only in
    // whitespace match. Members keep the order they arrived in, so a reordered body counts as
    // another request. Other bodies are hashed byte for byte.
    h.addData(r.json() ? QByteArray::fromStdString(boost::json::serialize(*r.json())) : r.body);
    return QString::fromLatin1(h.result().toHex());
}

// The stored answer of a repeated key, or none for a new one; a key used
// for another request is refused.
std::optional<QStringList> replayed(FakeService &s, FakeChat &chat, const QString &key, const FakeRequest &r)
{
    if (key.isEmpty() || !chat.replays().contains(key))
        return std::nullopt;
    const FakeChat::Replay &replay = chat.replays()[key];
    if (replay.fingerprint != fingerprintOf(r))
        throw s.error(409, QStringLiteral("IDEMPOTENCY_KEY_REUSED"),
                      QStringLiteral("Idempotency key was used for another request"));
    // Only ids are stored, not the old response. The caller renders the messages again, so a
    // repeated request shows their present state, for example reactions added since.
    return replay.messageIds;
}

// The handlers call this after their appends, so a request refused by an earlier check leaves no
// entry and its key can still be used, even with a corrected body.
void remember(FakeChat &chat, const QString &key, const FakeRequest &r, const QStringList &messageIds)
{
    if (!key.isEmpty())
        chat.replays().insert(key, {fingerprintOf(r), messageIds});
}

// The completed attachment of the conversation's scope, or 400 ATTACHMENT_INVALID.
const FakeAttachment &requireSendableAttachment(FakeService &s, FakeChat &chat, const FakeConversation &c,
                                                const QString &id, bool image)
{
    const FakeAttachment *a = fakeAttachments(s).find(id);
    // All four failures share one answer. The scope test keeps a file uploaded for one
    // conversation from being sent in another with a different scope, and completed excludes
    // uploads still under way. The media kind is tested for images only, so an image may also be
    // sent as a FILE.
    if (!a || a->scope != chat.scopeOf(c) || !a->completed || (image && a->mediaKind != QLatin1String("IMAGE")))
        throw s.error(400, QStringLiteral("ATTACHMENT_INVALID"), QStringLiteral("Attachment is not usable here"));
    return *a;
}

// The draft of a send body, checked member by member.
FakeChatDraft draftOf(FakeService &s, FakeChat &chat, FakeConversation &c, const Body &body, const QString &userId)
{
    // Built up locally and returned only when all checks have passed; a throw on the way leaves
    // the conversation as it was.
    FakeChatDraft d;
    d.kind = body.text("kind");
    const QString kind = d.kind;
    if (kind == QLatin1String("TEXT")) {
        const QString text = body.text("text");
        // Trimming serves the emptiness test alone: text made of spaces is refused, while " hi "
        // is stored with its spaces.
        if (text.trimmed().isEmpty())
            throw invalid(s, "text", "text should not be empty");
        // QString counts UTF-16 units, so a character outside the basic plane, such as most emoji,
        // uses two of the allowed length.
        if (text.size() > kMaxMessageTextLength)
            throw invalid(s, "text", "text is too long");
        d.body["text"] = u8(text);
    } else if (kind == QLatin1String("STICKER")) {
        const QString key = body.text("sticker");
        if (!stickerLabel(key))
            throw invalid(s, "sticker", "unknown sticker");
        d.body["sticker"] = u8(key);
    } else if (kind == QLatin1String("IMAGE") || kind == QLatin1String("FILE") || kind == QLatin1String("VOICE")) {
        // One lookup serves the three file kinds; the last argument adds the image test for IMAGE
        // alone. The id goes into both the draft and the body, and the forward handler has to
        // replace both.
        const FakeAttachment &a = requireSendableAttachment(s, chat, c, body.text("attachmentId"), kind == "IMAGE");
        d.attachmentId = a.id;
        d.body["attachmentId"] = u8(a.id);
        if (kind == QLatin1String("IMAGE")) {
            // The group is optional and its member is left out of the body when absent. When given
            // it must have 1 to 64 characters, so an empty string is an error and not "no group".
            if (const std::optional<QString> group = body.optionalText("groupId")) {
                if (group->isEmpty() || group->size() > 64)
                    throw invalid(s, "groupId", "groupId must have 1 to 64 characters");
                d.body["groupId"] = u8(*group);
            }
        } else if (kind == QLatin1String("FILE")) {
            // The name comes from the stored attachment, so a fileName in the request has no
            // effect.
            d.body["fileName"] = u8(a.fileName);
        } else {
            const qint64 ms = body.integer("durationMs");
            if (ms < 1 || ms > kMaxVoiceMs)
                throw invalid(s, "durationMs", "durationMs must be from 1 to 60000");
            d.body["durationMs"] = ms;
        }
    } else if (kind == QLatin1String("TASK_CARD")) {
        FakeTask *task = s.store().task(body.text("taskId"));
        // A missing task, a deleted one and one the sender may not see give the same 404. The test
        // is on the sender only; other members of the conversation are not checked.
        if (!task || task->deletedAt || !s.store().canSee(*task, userId))
            throw s.error(404, QStringLiteral("TASK_NOT_FOUND"), QStringLiteral("Task not found"));
        // The card holds the task's values as they were when it was sent; later edits to the task
        // do not reach this body.
        d.body["taskId"] = u8(task->id);
        d.body["title"] = u8(task->title);
        d.body["priority"] = u8(task->priority);
        d.body["orvaneId"] = task->orvaneId ? boost::json::value(u8(*task->orvaneId)) : boost::json::value(nullptr);
        // A task outside any space gets null for both orvane members. If the id is set but the
        // space cannot be found, the id stays and only the name is null.
        const FakeSpace *space = task->orvaneId ? s.store().space(*task->orvaneId) : nullptr;
        d.body["orvaneName"] = space ? boost::json::value(u8(space->name)) : boost::json::value(nullptr);
    } else {
        throw invalid(s, "kind", "unknown message kind");
    }
    // A null list counts as an absent one. Ids outside the conversation are dropped without an
    // error and repeats are folded: [a, a, x], with x not a member, leaves [a] in the order given.
    if (body.has("mentions") && !body.isNull("mentions")) {
        const QStringList members = chat.membersOf(c);
        for (const QString &id : body.texts("mentions")) {
            if (members.contains(id) && !d.mentions.contains(id))
                d.mentions.append(id);
        }
    }
    d.mentionAll = body.optionalFlag("mentionAll").value_or(false);
    if (const std::optional<QString> reply = body.optionalText("replyToId")) {
        // Called for its throw alone: a reply must point to a message of this same conversation
        // that the sender can see.
        requireMessage(s, c, *reply, userId);
        d.replyToId = *reply;
    }
    return d;
}

// Keeps the order of items as passed. hasMore comes from the caller because its meaning depends on
// the direction of paging, which the list alone does not show.
boost::json::object pageJson(FakeChat &chat, FakeConversation &c, const QList<const FakeChatMessage *> &items,
                             bool hasMore)
{
    boost::json::array out;
    for (const FakeChatMessage *m : items)
        out.emplace_back(chat.messageJson(c, *m));
    return boost::json::object{{"items", std::move(out)}, {"hasMore", hasMore}};
}

bool matchesSearch(FakeChat &chat, const FakeChatMessage &m, const QString &q)
{
    if (m.recalled || m.kind == QLatin1String("SYSTEM"))
        return false;
    // Kinds not handled below, such as stickers, images and voice, keep this empty and so cannot
    // match a non-empty q. An empty q would match every message left by the first test, which is
    // why the search route refuses it beforehand.
    QString text;
    if (m.kind == QLatin1String("TEXT"))
        text = utf8Text(m.body.contains("text") ? m.body.at("text") : boost::json::value());
    else if (m.kind == QLatin1String("FILE") || m.kind == QLatin1String("TASK_CARD"))
        text = chat.previewOf(m);
    return text.contains(q, Qt::CaseInsensitive);
}

void installConversationRoutes(FakeService &service, FakeChat &chat)
{
    // The handlers run after this function has returned, so they capture copies of these pointers.
    // The service and the chat must therefore outlive the registered routes.
    FakeService *s = &service;
    FakeChat *c = &chat;

    service.on("GET", QStringLiteral("/conversations"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        QList<boost::json::object> rows;
        for (FakeConversation *conv : c->conversationsOf(user.id))
            rows.append(c->conversationJson(*conv, user.id));
        // Newest first. The times are compared as text, which follows the clock only while
        // updatedAt keeps one fixed format and zone. Equal times keep the order given by
        // conversationsOf, because the sort is stable.
        std::stable_sort(rows.begin(), rows.end(), [](const boost::json::object &a, const boost::json::object &b) {
            return a.at("updatedAt").as_string() > b.at("updatedAt").as_string();
        });
        boost::json::array items;
        for (auto &row : rows)
            items.emplace_back(std::move(row));
        return s->ok(boost::json::object{{"items", std::move(items)}});
    });

    service.on("GET", QStringLiteral("/conversations/unread-count"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // friendRequestCount is a hook that may be unset; the count is then 0 instead of a call
        // through an empty function.
        const qint64 requests = c->friendRequestCount ? c->friendRequestCount(user.id) : 0;
        return s->ok(boost::json::object{{"messages", c->totalUnread(user.id)}, {"friendRequests", requests}});
    });

    service.on("GET", QStringLiteral("/conversations/{id}"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(c->conversationJson(requireConversation(*s, *c, param(r, "id"), user.id), user.id));
    });

    service.on("POST", QStringLiteral("/conversations/direct"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        const QString peerId = body.text("userId");
        // Both this test and the account lookup come before directBetween, so it is never asked
        // for a conversation with oneself or with an unknown user.
        if (peerId == user.id)
            throw invalid(*s, "userId", "cannot open a conversation with yourself");
        if (!s->accounts().findById(peerId))
            throw s->error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("User not found"));
        return s->ok(c->conversationJson(c->directBetween(user.id, peerId), user.id));
    });

    service.on("PATCH", QStringLiteral("/conversations/{id}/settings"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const Body body(*s, r);
        // The mute is personal: it changes only the caller's entry in mutedBy, and only the caller
        // is notified. Setting the value it already has changes nothing but still publishes.
        if (body.flag("muted"))
            conv.mutedBy.insert(user.id);
        else
            conv.mutedBy.remove(user.id);
        c->publishConversationChanged(conv, {user.id});
        return s->ok(c->conversationJson(conv, user.id));
    });

    service.on("POST", QStringLiteral("/conversations/{id}/read"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const Body body(*s, r);
        const qint64 seq = body.integer("seq");
        if (seq < 0)
            throw invalid(*s, "seq", "seq must not be negative");
        // Never past the last message, never backwards.
        const qint64 mark = std::min(seq, conv.lastSeq);
        // With lastSeq 12 and a stored mark of 9, seq 50 is cut to 12, stored and published, while
        // seq 5 changes nothing and publishes nothing. Both get the same empty answer, so late or
        // repeated marks do no harm.
        if (mark > conv.lastReadSeq.value(user.id, 0)) {
            conv.lastReadSeq.insert(user.id, mark);
            c->publishRead(conv, user.id);
        }
        return s->noContent();
    });

    service.on("POST", QStringLiteral("/conversations/{id}/clear"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const qint64 cleared = conv.lastSeq;
        // Clearing deletes no message; it records a per-user line, so the other members keep their
        // history. The pin list uses the same line to leave out pins of older messages.
        conv.clearedSeq.insert(user.id, cleared);
        // The read mark is pulled up with the line so that it does not stay behind messages the
        // user has cleared. It is raised only, never lowered.
        if (conv.lastReadSeq.value(user.id, 0) < cleared)
            conv.lastReadSeq.insert(user.id, cleared);
        c->publishConversationChanged(conv, {user.id});
        return s->ok(boost::json::object{{"clearedSeq", cleared}});
    });

    service.on("GET", QStringLiteral("/orvanes/{id}/hall"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // Called for its refusal: access to the hall rests on membership of the space, checked
        // before the hall is fetched.
        requireMembership(*s, param(r, "id"), user.id);
        return s->ok(c->conversationJson(c->hallOf(param(r, "id")), user.id));
    });
}

void installMessageRoutes(FakeService &service, FakeChat &chat)
{
    FakeService *s = &service;
    FakeChat *c = &chat;

    service.on("GET", QStringLiteral("/conversations/{id}/messages"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const int limit = pageLimit(*s, r, kDefaultPage, kMaxPage);
        const std::optional<qint64> before = queryNumber(*s, r, "before");
        const std::optional<qint64> after = queryNumber(*s, r, "after");
        // Holds pointers into the conversation's list, valid only while nothing is appended; the
        // page is rendered before the handler returns.
        QList<const FakeChatMessage *> range;
        for (const FakeChatMessage &m : conv.messages) {
            // Both bounds are exclusive, so a client can pass the seq of its oldest or newest row
            // without getting that row again. Hidden rows are dropped before the limit is applied,
            // so they do not shorten a page.
            if ((!before || m.seq < *before) && (!after || m.seq > *after) && conv.visibleTo(m, user.id))
                range.append(&m);
        }
        // After a sequence: the oldest ones above it; otherwise the newest of the range.
        if (after && !before) {
            // With messages 11 to 60 above after=10 and a limit of 40, this gives 11 to 50, and
            // hasMore tells of newer ones still to come.
            return s->ok(pageJson(*c, conv, range.mid(0, limit), range.size() > limit));
        }
        // With visible messages 1 to 100, before=51 and a limit of 40, the range has 50 rows, from
        // is 10 and the page is 11 to 50. Here hasMore tells of older rows. With both bounds
        // given, the newest rows between them are returned.
        const qsizetype from = std::max<qsizetype>(0, range.size() - limit);
        return s->ok(pageJson(*c, conv, range.mid(from), from > 0));
    });

    service.on("GET", QStringLiteral("/conversations/{id}/messages/search"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const QString q = r.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
        if (q.isEmpty())
            throw invalid(*s, "q", "q should not be empty");
        const int limit = pageLimit(*s, r, kSearchPage, kMaxSearchPage);
        const std::optional<QString> senderId = r.queryValue(QStringLiteral("senderId"));
        const std::optional<qint64> beforeSeq = queryNumber(*s, r, "beforeSeq");
        QList<const FakeChatMessage *> hits;
        for (const FakeChatMessage &m : conv.messages) {
            // The sequence, visibility and sender tests run first, so the text of a message is
            // only built and searched when the others pass.
            if ((!beforeSeq || m.seq < *beforeSeq) && conv.visibleTo(m, user.id) &&
                (!senderId || m.senderId == *senderId) && matchesSearch(*c, m, q))
                hits.append(&m);
        }
        // The latest hits are kept, listed oldest first. The seq of the first one, passed as
        // beforeSeq, fetches the preceding hits.
        const qsizetype from = std::max<qsizetype>(0, hits.size() - limit);
        return s->ok(pageJson(*c, conv, hits.mid(from), from > 0));
    });

    service.on("POST", QStringLiteral("/conversations/{id}/messages"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const QString key = replayKey(r, user.id, "send");
        // The replay comes before the send checks, so a client that lost the first answer still
        // gets its message with 201, even if it has been muted since.
        if (const std::optional<QStringList> first = replayed(*s, *c, key, r)) {
            if (FakeChatMessage *m = conv.message(first->value(0)))
                return s->ok(c->messageJson(conv, *m), 201);
        }
        // A pending failure is returned before anything is appended or remembered, so a retry with
        // the same key is treated as a first send.
        if (std::optional<FakeResponse> failure = c->takeSendFailure())
            return *failure;
        requireCanSend(*s, *c, conv, user.id);
        const Body body(*s, r);
        FakeChatDraft draft = draftOf(*s, *c, conv, body, user.id);
        FakeChatMessage &m = c->append(conv, user.id, std::move(draft));
        // m refers into the conversation's list, so it is used here and in the answer before any
        // further append can move it.
        remember(*c, key, r, {m.id});
        return s->ok(c->messageJson(conv, m), 201);
    });

    service.on("POST", QStringLiteral("/conversations/{id}/messages/{mid}/recall"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        FakeChatMessage &m = requireMessage(*s, conv, param(r, "mid"), user.id);
        // A message already recalled skips the role and age checks and is answered as it stands,
        // so repeating a recall succeeds even after the window has closed.
        if (!m.recalled) {
            const QString role = c->roleIn(conv, user.id);
            // A manager's power exists only in a hall; in a direct conversation each side can
            // recall just its own messages.
            const bool manager = conv.isHall() && isManager(role);
            const bool own = m.senderId == user.id;
            // System messages stay for everyone, hall managers and the user recorded as their
            // sender included.
            if (m.kind == QLatin1String("SYSTEM") || (!own && !manager))
                throw forbidden(*s);
            const auto age = Clock::instance().now() - m.createdAt;
            // Hall managers are exempt from the window, also for their own messages. The bound is
            // inclusive: an age of exactly kRecallWindowMs is already too late.
            if (!manager && age >= std::chrono::milliseconds(FakeChat::kRecallWindowMs))
                throw s->error(409, QStringLiteral("CHAT_RECALL_EXPIRED"),
                               QStringLiteral("只能撤回 2 分钟内发送的消息。"));
            c->recall(conv, m, user.id);
        }
        return s->ok(c->messageJson(conv, m));
    });

    service.on("DELETE", QStringLiteral("/conversations/{id}/messages/{mid}"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        FakeChatMessage &m = requireMessage(*s, conv, param(r, "mid"), user.id);
        // Hides the message from the caller alone; unlike a recall, it leaves the message in place
        // for the others and has no time limit.
        m.hiddenFor.insert(user.id);
        // The user's other sessions: the last message may have changed.
        c->publishConversationChanged(conv, {user.id});
        return s->noContent();
    });

    // Shared by PUT and DELETE, which differ only in add. Both are repeatable: a request that
    // changes nothing returns the message with no event.
    const auto react = [s, c](const FakeRequest &r, bool add) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        FakeChatMessage &m = requireMessage(*s, conv, param(r, "mid"), user.id);
        const QString key = param(r, "key");
        if (!isReactionKey(key))
            throw invalid(*s, "reaction", "unknown reaction");
        if (m.recalled)
            throw messageNotFound(*s);
        // One group exists per reaction key. The branches below test for the end iterator before
        // they dereference it, so their order matters.
        auto group = std::find_if(m.reactions.begin(), m.reactions.end(),
                                  [&](const FakeChatReaction &g) { return g.key == key; });
        bool changed = false;
        if (add && group == m.reactions.end()) {
            m.reactions.append({key, {user.id}});
            changed = true;
        } else if (add && !group->userIds.contains(user.id)) {
            group->userIds.append(user.id);
            changed = true;
        } else if (!add && group != m.reactions.end() && group->userIds.removeOne(user.id)) {
            // A group without users is removed, so messages never keep a reaction from a user who
            // has withdrawn it and left nobody behind.
            if (group->userIds.isEmpty())
                m.reactions.erase(group);
            changed = true;
        }
        if (changed)
            c->publishMessage(conv, m, true);
        return s->ok(c->messageJson(conv, m));
    };
    service.on("PUT", QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}"),
               [react](const FakeRequest &r) { return react(r, true); });
    service.on("DELETE", QStringLiteral("/conversations/{id}/messages/{mid}/reactions/{key}"),
               [react](const FakeRequest &r) { return react(r, false); });

    service.on("POST", QStringLiteral("/conversations/{id}/forward"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &source = requireConversation(*s, *c, param(r, "id"), user.id);
        const Body body(*s, r);
        const QStringList ids = body.texts("messageIds");
        if (ids.isEmpty() || ids.size() > kMaxForward)
            throw invalid(*s, "messageIds", "forward 1 to 50 messages");
        // Membership is required at both ends and is checked even for a repeated key, since the
        // replay looks its messages up in the target.
        FakeConversation &target = requireConversation(*s, *c, body.text("toConversationId"), user.id);
        const QString key = replayKey(r, user.id, "forward");
        boost::json::array forwarded;
        if (const std::optional<QStringList> first = replayed(*s, *c, key, r)) {
            // The stored ids are in request order, and the fingerprint has shown that the body is
            // the same, so index i pairs each copy with its source. Copies no longer found are
            // left out. The status is the default one here, while a first forward answers 201.
            for (qsizetype i = 0; i < first->size(); ++i) {
                if (FakeChatMessage *m = target.message(first->at(i)))
                    forwarded.emplace_back(boost::json::object{{"sourceMessageId", u8(ids.value(i))},
                                                               {"message", c->messageJson(target, *m)}});
            }
            return s->ok(boost::json::object{{"forwarded", std::move(forwarded)}});
        }
        // Only the target needs the right to send; a user muted in a hall can still forward out of
        // it.
        requireCanSend(*s, *c, target, user.id);
        // Copies: the forwarded ones may join the same conversation, whose
        // list grows (and moves) as they do.
        QList<FakeChatMessage> originals;
        // Every source is checked before the first copy is appended, so one unusable id among
        // fifty leaves the target untouched. A repeated id is not folded: [a, a] makes two copies.
        for (const QString &id : ids) {
            const FakeChatMessage &m = requireMessage(*s, source, id, user.id);
            if (m.recalled || m.kind == QLatin1String("SYSTEM"))
                throw messageNotFound(*s);
            originals.append(m);
        }
        QString sourceName;
        if (source.isHall()) {
            const FakeSpace *space = s->store().space(*source.orvaneId);
            sourceName = space ? space->name : QString();
        } else {
            sourceName = QStringLiteral("私聊");
        }
        QStringList made;
        for (const FakeChatMessage &m : originals) {
            // Only kind and body are carried over; mentions and the reply link stay behind, as
            // they belong to the source conversation.
            FakeChatDraft draft;
            draft.kind = m.kind;
            draft.body = m.body;
            // The copy lives in the target's scope: its file is copied there.
            if (m.attachmentId) {
                FakeAttachments &files = fakeAttachments(*s);
                if (const FakeAttachment *a = files.find(*m.attachmentId); a && a->original) {
                    const FakeAttachment &copy =
                        files.add(c->scopeOf(target), a->fileName, a->mimeType, *a->original, user.id, a->thumbnail);
                    draft.attachmentId = copy.id;
                    // The body was copied with the source's attachment id, so it must be
                    // overwritten to agree with the draft's.
                    draft.body["attachmentId"] = u8(copy.id);
                }
            }
            const QString senderName = m.senderId ? c->displayNameOf(*m.senderId, source.orvaneId) : QString();
            // Replaces any forwardedFrom already in the copied body, so forwarding a forwarded
            // message names the one who sent it in this source and not the first author.
            draft.body["forwardedFrom"] = boost::json::object{
                {"senderName", u8(senderName)}, {"sourceKind", u8(source.kind)}, {"sourceName", u8(sourceName)}};
            // The id is kept and not the reference, because the next append may move the target's
            // list; the loop below looks each message up again.
            made.append(c->append(target, user.id, std::move(draft)).id);
        }
        remember(*c, key, r, made);
        for (qsizetype i = 0; i < made.size(); ++i) {
            forwarded.emplace_back(boost::json::object{{"sourceMessageId", u8(ids.at(i))},
                                                       {"message", c->messageJson(target, *target.message(made[i]))}});
        }
        return s->ok(boost::json::object{{"forwarded", std::move(forwarded)}}, 201);
    });
}

void installPinRoutes(FakeService &service, FakeChat &chat)
{
    FakeService *s = &service;
    FakeChat *c = &chat;

    service.on("GET", QStringLiteral("/conversations/{id}/pins"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        boost::json::array pins;
        for (const FakeChatPin &pin : conv.pins) {
            const FakeChatMessage *m = conv.message(pin.messageId);
            // A pin belongs to the whole conversation, but a user who has cleared it sees only
            // pins above the line: with clearedSeq 20, a pin on seq 18 is left out and one on 21
            // is shown. The stored pin stays for the others.
            if (m && m->seq > conv.clearedSeq.value(user.id, 0))
                pins.emplace_back(c->pinJson(conv, pin));
        }
        return s->ok(boost::json::object{{"pins", std::move(pins)}});
    });

    service.on("POST", QStringLiteral("/conversations/{id}/pins"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        const Body body(*s, r);
        const QString messageId = body.text("messageId");
        if (!c->canPin(conv, user.id))
            throw s->error(403, QStringLiteral("CHAT_PIN_FORBIDDEN"), QStringLiteral("Not allowed to pin here"));
        const FakeChatMessage &m = requireMessage(*s, conv, messageId, user.id);
        if (m.recalled)
            throw messageNotFound(*s);
        // Tested before the limit, so pinning a pinned message succeeds even when the list is
        // full. The pin keeps its place, author and time, and no event is sent.
        const bool pinned = std::any_of(conv.pins.begin(), conv.pins.end(),
                                        [&](const FakeChatPin &p) { return p.messageId == messageId; });
        if (pinned)
            return s->noContent();
        if (conv.pins.size() >= FakeChat::kPinLimit)
            throw s->error(409, QStringLiteral("CHAT_PIN_LIMIT_REACHED"),
                           QStringLiteral("At most 10 messages can be pinned"));
        // New pins go to the front, so the list handler returns the latest first without sorting.
        conv.pins.prepend({messageId, user.id, Clock::instance().now()});
        c->publishPinsChanged(conv, QStringLiteral("PINNED"), messageId);
        return s->noContent();
    });

    service.on("DELETE", QStringLiteral("/conversations/{id}/pins/{mid}"), [s, c](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeConversation &conv = requireConversation(*s, *c, param(r, "id"), user.id);
        if (!c->canPin(conv, user.id))
            throw s->error(403, QStringLiteral("CHAT_PIN_FORBIDDEN"), QStringLiteral("Not allowed to pin here"));
        const QString messageId = param(r, "mid");
        // No message lookup is made, so a pin can be lifted even if the caller has hidden its
        // message. An id that is not pinned gets the same empty answer, and no event.
        if (conv.pins.removeIf([&](const FakeChatPin &p) { return p.messageId == messageId; }) > 0)
            c->publishPinsChanged(conv, QStringLiteral("UNPINNED"), messageId);
        return s->noContent();
    });
}

void installHallMuteRoutes(FakeService &service, FakeChat &chat)
{
    FakeService *s = &service;
    FakeChat *c = &chat;

    // The space and the caller, who must be its owner or an admin.
    const auto requireManager = [s](const FakeRequest &r, const QString &userId) {
        auto [space, member] = requireMembership(*s, param(r, "id"), userId);
        if (!isManager(member->role))
            throw forbidden(*s);
        return std::pair{space, member};
    };

    service.on("GET", QStringLiteral("/orvanes/{id}/hall/mutes"), [s, c, requireManager](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeSpace *space = requireManager(r, user.id).first;
        boost::json::array items;
        for (const FakeHallMute &m : c->mutesOf(space->id))
            items.emplace_back(
                boost::json::object{{"user", c->userJson(m.userId, space->id)}, {"mutedUntil", u8(isoUtc(m.until))}});
        return s->ok(boost::json::object{{"items", std::move(items)}});
    });

    service.on(
        "PUT", QStringLiteral("/orvanes/{id}/hall/mutes/{userId}"), [s, c, requireManager](const FakeRequest &r) {
            const FakeAccount &user = s->requireUser(r);
            auto [space, me] = requireManager(r, user.id);
            const Body body(*s, r);
            const qint64 minutes = body.integer("minutes");
            if (minutes < 1 || minutes > kMaxMuteMinutes)
                throw invalid(*s, "minutes", "minutes must be from 1 to 43200");
            const QString targetId = param(r, "userId");
            const FakeMember *target = space->member(targetId);
            if (!target)
                throw s->error(404, QStringLiteral("MEMBER_NOT_FOUND"), QStringLiteral("Member not found"));
            if (targetId == user.id)
                throw invalid(*s, "userId", "cannot mute yourself");
            // The owner mutes anyone; an admin mutes members and bots only.
            if (target->role == QLatin1String("OWNER") ||
                (target->role == QLatin1String("ADMIN") && me->role != QLatin1String("OWNER")))
                throw forbidden(*s);
            QList<FakeHallMute> &mutes = c->mutesOf(space->id);
            // Counted from now and not added to a mute still running: with an hour left, a PUT of
            // 5 minutes ends it in 5 minutes.
            const Clock::TimePoint until = Clock::instance().now() + std::chrono::minutes(minutes);
            auto it =
                std::find_if(mutes.begin(), mutes.end(), [&](const FakeHallMute &m) { return m.userId == targetId; });
            // Updating an existing entry in place keeps one mute per user, so the listing shows no
            // duplicates.
            if (it == mutes.end())
                mutes.append({targetId, until});
            else
                it->until = until;
            // Only the muted member is told, as the mute affects that user's view of the hall; the
            // caller just gets the empty answer.
            c->publishConversationChanged(c->hallOf(space->id), {targetId});
            return s->noContent();
        });

    service.on("DELETE", QStringLiteral("/orvanes/{id}/hall/mutes/{userId}"),
               [s, c, requireManager](const FakeRequest &r) {
                   const FakeAccount &user = s->requireUser(r);
                   FakeSpace *space = requireManager(r, user.id).first;
                   const QString targetId = param(r, "userId");
                   // The target's membership is not required here, so a mute left from a former
                   // member can still be removed. With no mute to remove, the answer is the same
                   // but nothing is published.
                   if (c->mutesOf(space->id).removeIf([&](const FakeHallMute &m) { return m.userId == targetId; }) > 0)
                       c->publishConversationChanged(c->hallOf(space->id), {targetId});
                   return s->noContent();
               });
}

} // namespace

void installChatRoutes(FakeService &service)
{
    // All four groups and the task hook below work on this one FakeChat, so a message sent by one
    // route is at once visible to the others.
    FakeChat &chat = fakeChat(service);
    installConversationRoutes(service, chat);
    installMessageRoutes(service, chat);
    installPinRoutes(service, chat);
    installHallMuteRoutes(service, chat);

    // A task published in a space appears in its hall (unless the space turned the feed off).
    FakeService *s = &service;
    FakeChat *c = &chat;
    // This assigns the store's hook, so it replaces whatever callback was there before. The
    // captured pointers have to stay valid as long as the store can publish tasks.
    service.store().taskPublished = [s, c](const FakeTask &task, const QString &actorId) {
        const FakeSpace *space = task.orvaneId ? s->store().space(*task.orvaneId) : nullptr;
        if (!space || !space->hallTaskFeed)
            return;
        FakeChatDraft draft;
        // The SYSTEM kind makes the other handlers treat the entry apart: search skips it, and
        // recall and forwarding refuse it.
        draft.kind = QStringLiteral("SYSTEM");
        draft.body["event"] = "TASK_PUBLISHED";
        draft.body["taskId"] = u8(task.id);
        draft.body["title"] = u8(task.title);
        draft.body["priority"] = u8(task.priority);
        draft.body["orvaneId"] = u8(space->id);
        draft.body["orvaneName"] = u8(space->name);
        // Appended directly, without requireCanSend, so a task published by a member who is muted
        // in the hall still shows up there.
        c->append(c->hallOf(space->id), actorId, std::move(draft));
    };
}

} // namespace orvane::test
