/*
 * Carries out the chat's requests against the API and reads the replies into domain models. Reads,
 * sends and changes are coroutines that build a path and perhaps a body, await the client and
 * parse the answer. The peek methods answer at once from what the client has cached, and
 * cacheLatestMessages writes such a page itself. Path helpers and the latest-page query are shared
 * between the live and the cached side, because an entry is found only under the path and query it
 * was stored with.
 */
#include "features/chat/data/chat_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/json/json_write.h"
#include "features/attachments/api/api_path.h"

#include <boost/json.hpp>

namespace orvane::chat {

namespace {

using Api = std::shared_ptr<ApiClient>;

QString messagePath(const QString &id, const QString &messageId)
{
    return apiPath({"conversations", PathPart::id(id), "messages", PathPart::id(messageId)});
}

QString pinsPath(const QString &id)
{
    return apiPath({"conversations", PathPart::id(id), "pins"});
}

QString hallPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "hall"});
}

QString hallMutesPath(const QString &orvaneId)
{
    return apiPath({"orvanes", PathPart::id(orvaneId), "hall", "mutes"});
}

QueryParams latestPageQuery()
{
    // Used both to seed and to peek the latest page. If the two sides built different queries,
    // peekMessages would miss what cacheLatestMessages stored.
    return ChatRepository::messagesQuery(ChatRepository::kLatestPageLimit, std::nullopt, std::nullopt);
}

QList<Conversation> readConversationList(JsonObject o)
{
    return jsonObjectList(field(o, "items"), "conversations.items", &Conversation::fromJson);
}

QList<PinnedMessage> readPins(JsonObject o)
{
    return jsonObjectList(field(o, "pins"), "pins", &PinnedMessage::fromJson);
}

QList<HallMute> readMutes(JsonObject o)
{
    return jsonObjectList(field(o, "items"), "mutes.items", &HallMute::fromJson);
}

QList<ChatMessage> readForwarded(JsonObject o)
{
    // Each entry wraps its message in an object, so the message is unwrapped before it is read;
    // the entry's other members are ignored.
    return jsonObjectList(field(o, "forwarded"), "forwarded", [](JsonObject entry) {
        return ChatMessage::fromJson(jsonMap(field(entry, "message"), "forwarded[].message"));
    });
}

qint64 readClearedSeq(JsonObject o)
{
    return jsonWholeNumber(field(o, "clearedSeq"), "cleared.clearedSeq");
}

// The cached answer of a GET read with reader(data object); none for nothing
// cached or anything that does not read.
template <typename Reader>
auto peekWith(const Api &api, const QString &path, const QueryParams &query, Reader reader)
    -> std::optional<std::decay_t<std::invoke_result_t<Reader &, JsonObject>>>
{
    // The path is already built when this starts, so peekSafely covers the lookup and the reading
    // but not an exception thrown while the arguments are made. The result type is decayed, so the
    // caller gets a value of its own.
    return peekSafely([&] {
        const JsonBody body = api->peek(path, query);
        return parseCached(body.value(), [&](JsonValue value) { return reader(jsonMap(value, "data")); });
    });
}

std::optional<QString> keyOrNone(const QString &key)
{
    // Callers use an empty string for no key; the request then goes out without one.
    return key.isEmpty() ? std::nullopt : std::optional<QString>(key);
}

// The shared end of every send: the caller supplies the kind and its own members, and this adds
// the options. The parameters are taken by value because a coroutine keeps copies of them in its
// frame, while a reference could dangle once the task is suspended and the caller has moved on.
QCoro::Task<ChatMessage> postMessage(Api api, QString id, boost::json::object body, ChatSendOptions options,
                                     std::optional<QString> idempotencyKey)
{
    // Options that are not set are left out of the body instead of being sent as an empty list,
    // false or null.
    if (!options.mentions.isEmpty()) {
        boost::json::array ids;
        for (const QString &u : options.mentions)
            ids.emplace_back(jsonString(u));
        body["mentions"] = std::move(ids);
    }
    if (options.mentionAll)
        body["mentionAll"] = true;
    if (options.replyToId)
        body["replyToId"] = jsonString(*options.replyToId);
    const QString path = ChatRepository::messagesPath(id);
    auto request = api->post(path, boost::json::value(std::move(body)), idempotencyKey);
    const JsonBody result = co_await request;
    co_return parseApiObject(result.value(), &ChatMessage::fromJson);
}

boost::json::object kindBody(const char *kind)
{
    boost::json::object o;
    o["kind"] = kind;
    return o;
}

// The elements of an initializer list are const, so the values are copied in, not moved. A key
// given twice keeps its last value.
boost::json::value objectValue(std::initializer_list<std::pair<boost::json::string_view, boost::json::value>> members)
{
    boost::json::object o;
    for (const auto &[key, value] : members)
        o[key] = value;
    return o;
}

} // namespace

QString ChatRepository::conversationPath(const QString &id)
{
    return apiPath({"conversations", PathPart::id(id)});
}

QString ChatRepository::messagesPath(const QString &id)
{
    return apiPath({"conversations", PathPart::id(id), "messages"});
}

QueryParams ChatRepository::messagesQuery(int limit, std::optional<qint64> before, std::optional<qint64> after)
{
    // The limit is always present and a cursor only when given: a limit of 20 before 150 gives
    // limit=20 and before=150. Nothing here stops a caller from passing both cursors.
    QueryParams q{{QStringLiteral("limit"), QString::number(limit)}};
    if (before)
        q.append({QStringLiteral("before"), QString::number(*before)});
    if (after)
        q.append({QStringLiteral("after"), QString::number(*after)});
    return q;
}

// ---- reading ----------------------------------------------------------------

QCoro::Task<QList<Conversation>> ChatRepository::conversations() const
{
    // The local copy of the shared pointer lives in the coroutine's frame and keeps the client
    // alive while the request is under way. Nothing after the await touches this object, so the
    // task does not depend on the repository living on. The other requests follow the same
    // pattern.
    auto api = m_apiClient;
    auto request = api->get(QStringLiteral("/conversations"));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &readConversationList);
}

QCoro::Task<Conversation> ChatRepository::conversation(QString id) const
{
    auto api = m_apiClient;
    auto request = api->get(conversationPath(id));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &Conversation::fromJson);
}

QCoro::Task<ChatUnread> ChatRepository::unread() const
{
    auto api = m_apiClient;
    auto request = api->get(QStringLiteral("/conversations/unread-count"));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &ChatUnread::fromJson);
}

QCoro::Task<MessagePage> ChatRepository::messages(QString id, int limit, std::optional<qint64> before,
                                                  std::optional<qint64> after) const
{
    auto api = m_apiClient;
    // With kLatestPageLimit and no cursors this is the very path and query that peekMessages looks
    // up.
    auto request = api->get(messagesPath(id), messagesQuery(limit, before, after));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &MessagePage::fromJson);
}

QCoro::Task<MessagePage> ChatRepository::searchMessages(QString id, QString q, std::optional<QString> senderId,
                                                        std::optional<qint64> beforeSeq) const
{
    auto api = m_apiClient;
    // The search text is sent as given, even when empty. The cursor is called beforeSeq here, not
    // before, so messagesQuery cannot build this query.
    QueryParams query{{QStringLiteral("q"), q}, {QStringLiteral("limit"), QString::number(kSearchLimit)}};
    if (senderId)
        query.append({QStringLiteral("senderId"), *senderId});
    if (beforeSeq)
        query.append({QStringLiteral("beforeSeq"), QString::number(*beforeSeq)});
    auto request = api->get(messagesPath(id) + QStringLiteral("/search"), query);
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &MessagePage::fromJson);
}

QCoro::Task<QList<PinnedMessage>> ChatRepository::pins(QString id) const
{
    auto api = m_apiClient;
    auto request = api->get(pinsPath(id));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &readPins);
}

QCoro::Task<Conversation> ChatRepository::orvaneHall(QString orvaneId) const
{
    auto api = m_apiClient;
    // The hall is addressed by its orvane's id, not a conversation id, yet the reply reads as an
    // ordinary Conversation.
    auto request = api->get(hallPath(orvaneId));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &Conversation::fromJson);
}

QCoro::Task<QList<HallMute>> ChatRepository::hallMutes(QString orvaneId) const
{
    auto api = m_apiClient;
    auto request = api->get(hallMutesPath(orvaneId));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &readMutes);
}

// ---- sending ----------------------------------------------------------------

QCoro::Task<ChatMessage> ChatRepository::sendText(QString id, QString text, QString idempotencyKey,
                                                  ChatSendOptions options) const
{
    boost::json::object body = kindBody("TEXT");
    body["text"] = jsonString(text);
    // The idempotency key lets a repeated send be recognised as the same one, so a retry should
    // pass the key of the first attempt. The body and the options are moved and must not be used
    // after this line.
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), keyOrNone(idempotencyKey));
    co_return co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::sendSticker(QString id, StickerRef sticker, QString idempotencyKey,
                                                     ChatSendOptions options) const
{
    boost::json::object body = kindBody("STICKER");
    body["sticker"] = jsonString(stickerRefKey(sticker));
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), keyOrNone(idempotencyKey));
    co_return co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::sendImage(QString id, QString attachmentId, std::optional<QString> groupId,
                                                   QString idempotencyKey, ChatSendOptions options) const
{
    boost::json::object body = kindBody("IMAGE");
    body["attachmentId"] = jsonString(attachmentId);
    // The group id is a member only when there is one, so a single image is sent without it.
    if (groupId)
        body["groupId"] = jsonString(*groupId);
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), keyOrNone(idempotencyKey));
    co_return co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::sendFile(QString id, QString attachmentId, QString idempotencyKey,
                                                  ChatSendOptions options) const
{
    boost::json::object body = kindBody("FILE");
    body["attachmentId"] = jsonString(attachmentId);
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), keyOrNone(idempotencyKey));
    co_return co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::sendVoice(QString id, QString attachmentId, qint64 durationMs,
                                                   QString idempotencyKey, ChatSendOptions options) const
{
    boost::json::object body = kindBody("VOICE");
    body["attachmentId"] = jsonString(attachmentId);
    // Goes out as a JSON number of milliseconds, with no range check at this point.
    body["durationMs"] = durationMs;
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), keyOrNone(idempotencyKey));
    co_return co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::sendTaskCard(QString id, QString taskId, ChatSendOptions options) const
{
    boost::json::object body = kindBody("TASK_CARD");
    body["taskId"] = jsonString(taskId);
    // Task cards take no idempotency key, so calling this twice sends two independent requests.
    auto request = postMessage(m_apiClient, id, std::move(body), std::move(options), std::nullopt);
    co_return co_await request;
}

// ---- changing ----------------------------------------------------------------

QCoro::Task<ChatMessage> ChatRepository::recall(QString id, QString messageId) const
{
    auto api = m_apiClient;
    // Recalling is an action posted below the message, and the reply is the message as it now
    // stands. hideMessage instead sends DELETE to the message's own path and reads nothing back.
    auto request = api->post(messagePath(id, messageId) + QStringLiteral("/recall"));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &ChatMessage::fromJson);
}

QCoro::Task<> ChatRepository::hideMessage(QString id, QString messageId) const
{
    auto api = m_apiClient;
    auto request = api->del(messagePath(id, messageId));
    co_await request;
}

QCoro::Task<ChatMessage> ChatRepository::react(QString id, QString messageId, ChatReaction reaction, bool add) const
{
    auto api = m_apiClient;
    // The reaction key is not an id, so it goes through pathSegment, which prepares it as a single
    // path segment.
    const QString path = messagePath(id, messageId) + QStringLiteral("/reactions/") + pathSegment(reaction.key);
    // Declared outside the branches because adding and removing differ only in the verb: PUT and
    // DELETE share a path, and both answer with the updated message.
    JsonBody body;
    if (add) {
        auto request = api->put(path);
        body = co_await request;
    } else {
        auto request = api->del(path);
        body = co_await request;
    }
    co_return parseApiObject(body.value(), &ChatMessage::fromJson);
}

QCoro::Task<> ChatRepository::pin(QString id, QString messageId) const
{
    auto api = m_apiClient;
    // Pinning names the message in the body, while unpin names it in the path.
    auto request = api->post(pinsPath(id), objectValue({{"messageId", jsonString(messageId)}}));
    co_await request;
}

QCoro::Task<> ChatRepository::unpin(QString id, QString messageId) const
{
    auto api = m_apiClient;
    auto request = api->del(apiPath({"conversations", PathPart::id(id), "pins", PathPart::id(messageId)}));
    co_await request;
}

QCoro::Task<QList<ChatMessage>> ChatRepository::forwardMessages(QString id, QStringList messageIds,
                                                                QString toConversationId, QString idempotencyKey) const
{
    auto api = m_apiClient;
    boost::json::array ids;
    // The ids keep the caller's order. The number of messages in the reply is not compared with
    // the number asked for.
    for (const QString &m : messageIds)
        ids.emplace_back(jsonString(m));
    boost::json::object body;
    body["messageIds"] = std::move(ids);
    body["toConversationId"] = jsonString(toConversationId);
    std::optional<QString> key;
    if (!idempotencyKey.isEmpty())
        key = idempotencyKey;
    auto request =
        api->post(conversationPath(id) + QStringLiteral("/forward"), boost::json::value(std::move(body)), key);
    const JsonBody result = co_await request;
    co_return parseApiObject(result.value(), &readForwarded);
}

QCoro::Task<qint64> ChatRepository::clearHistory(QString id) const
{
    auto api = m_apiClient;
    auto request = api->post(conversationPath(id) + QStringLiteral("/clear"));
    const JsonBody result = co_await request;
    // The reply is read before any cache is dropped, so a failed request or an unreadable answer
    // throws and leaves the cached pages as they were.
    const qint64 cleared = parseApiObject(result.value(), &readClearedSeq);
    // Without these two steps peekMessages could still show the cleared messages, and stored pins
    // would outlive them. They run one after the other, so if the first throws, the pins stay
    // cached.
    auto forgetMessages = api->forgetCached(messagesPath(id));
    co_await forgetMessages;
    auto forgetPins = api->forgetCached(pinsPath(id));
    co_await forgetPins;
    co_return cleared;
}

QCoro::Task<Conversation> ChatRepository::setMuted(QString id, bool muted) const
{
    auto api = m_apiClient;
    // Sends only the setting that changes, and the reply is the whole conversation with the new
    // value.
    auto request = api->patch(conversationPath(id) + QStringLiteral("/settings"), objectValue({{"muted", muted}}));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &Conversation::fromJson);
}

QCoro::Task<> ChatRepository::markRead(QString id, qint64 seq) const
{
    auto api = m_apiClient;
    auto request = api->post(conversationPath(id) + QStringLiteral("/read"), objectValue({{"seq", seq}}));
    co_await request;
}

QCoro::Task<Conversation> ChatRepository::openDirect(QString userId) const
{
    auto api = m_apiClient;
    auto request = api->post(QStringLiteral("/conversations/direct"), objectValue({{"userId", jsonString(userId)}}));
    const JsonBody body = co_await request;
    co_return parseApiObject(body.value(), &Conversation::fromJson);
}

QCoro::Task<> ChatRepository::muteMember(QString orvaneId, QString userId, int minutes) const
{
    auto api = m_apiClient;
    const QString path = apiPath({"orvanes", PathPart::id(orvaneId), "hall", "mutes", PathPart::id(userId)});
    // The minutes are passed on without a range check. PUT sets the mute on the member's own path,
    // and unmuteMember deletes that same path.
    auto request = api->put(path, objectValue({{"minutes", minutes}}));
    co_await request;
}

QCoro::Task<> ChatRepository::unmuteMember(QString orvaneId, QString userId) const
{
    auto api = m_apiClient;
    auto request = api->del(apiPath({"orvanes", PathPart::id(orvaneId), "hall", "mutes", PathPart::id(userId)}));
    co_await request;
}

// ---- the offline cache ----------------------------------------------------------------

std::optional<QList<Conversation>> ChatRepository::peekConversations() const
{
    // The path and the empty query must stay equal to those of conversations(), whose answer this
    // looks up. The path is a constant, so no outer peekSafely is needed here.
    return peekWith(m_apiClient, QStringLiteral("/conversations"), {}, &readConversationList);
}

std::optional<Conversation> ChatRepository::peekConversation(const QString &id) const
{
    // peekWith guards only its own body, but conversationPath runs before it is entered and can
    // throw for an unusable id. The outer peekSafely turns that into no result as well; the other
    // peeks that take an id do the same.
    return peekSafely([&] { return peekWith(m_apiClient, conversationPath(id), {}, &Conversation::fromJson); });
}

std::optional<MessagePage> ChatRepository::peekMessages(const QString &id) const
{
    return peekSafely(
        [&] { return peekWith(m_apiClient, messagesPath(id), latestPageQuery(), &MessagePage::fromJson); });
}

std::optional<QList<HallMute>> ChatRepository::peekHallMutes(const QString &orvaneId) const
{
    return peekSafely([&] { return peekWith(m_apiClient, hallMutesPath(orvaneId), {}, &readMutes); });
}

void ChatRepository::cacheLatestMessages(const QString &id, const QList<ChatMessage> &messages,
                                         bool hasMoreBefore) const
{
    // Holds pointers to avoid copying messages. They stay valid because the caller's list is not
    // changed and nothing here suspends. Unconfirmed messages are left out of the cached page.
    QList<const ChatMessage *> confirmed;
    for (const ChatMessage &m : messages) {
        if (m.isConfirmed())
            confirmed.append(&m);
    }
    // Cutting the list also means that there is more before it: with five confirmed messages over
    // the limit, this is true even when hasMoreBefore is false.
    const bool more = hasMoreBefore || confirmed.size() > kLatestPageLimit;
    boost::json::array items;
    // Keeps the tail of the list, so the messages must run from oldest to newest. With five over
    // the limit the loop starts at index 5; with fewer than the limit, the max keeps it at 0. A
    // message that yields no cache JSON is skipped, which can make the page shorter.
    for (qsizetype i = std::max<qsizetype>(0, confirmed.size() - kLatestPageLimit); i < confirmed.size(); ++i) {
        if (auto cache = confirmed[i]->toCacheJson())
            items.emplace_back(std::move(*cache));
    }
    // With nothing to store, a page cached earlier is left in place instead of being replaced by
    // an empty one.
    if (items.empty())
        return;
    QString path;
    try {
        path = messagesPath(id);
    } catch (const ApiException &) {
        return; // an id that names no conversation has no page
    }
    boost::json::object page;
    page["items"] = std::move(items);
    page["hasMore"] = more;
    // The page is written to text and parsed again to get a JsonBody, the same type that peek
    // hands back. It is stored under the latest-page query, where peekMessages finds it.
    m_apiClient->seedCache(path, JsonBody::parse(std::string_view(writeJson(page))), latestPageQuery());
}

} // namespace orvane::chat
