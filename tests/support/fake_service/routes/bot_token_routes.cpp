// What a bot sends with its own token ("ovb_secret_<bot id>", as bot creation
// and token rotation hand it out): a text message into its space's hall, as
// the bot's account, idempotent per key; and its context metrics, which
// become the bot's runtime metrics in the space's list. Every other request
// to these paths goes on to the user routes.
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_store.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

#include <QCryptographicHash>

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::textOf;

// The bot whose token the request carries, or null.
boost::json::object *botOfToken(FakeService &s, const FakeRequest &r)
{
    const QString token = r.bearerToken();
    const QString prefix = QStringLiteral("ovb_secret_");
    // A token without the prefix belongs to a user, so null here sends the request on to the user
    // handler.
    if (!token.startsWith(prefix))
        return nullptr;
    const QString botId = token.mid(prefix.size());
    // The token names no space, so all of them are searched: ovb_secret_b1 looks for b1 in each.
    // The first hit decides, and a REMOVED bot there gives null without searching further.
    for (FakeSpace *space : s.store().allSpaces()) {
        if (boost::json::object *bot = fakeBots(s).bot(space->id, botId))
            return textOf(*bot, "status") == QLatin1String("REMOVED") ? nullptr : bot;
    }
    return nullptr;
}

// Tells a true repeat from a reused key. Parsed JSON is serialized again, so whitespace does not
// count but member order does. The newline keeps path and body apart.
QString fingerprint(const FakeRequest &r)
{
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(r.path.toUtf8());
    h.addData(QByteArrayView("\n"));
    h.addData(r.json() ? QByteArray::fromStdString(boost::json::serialize(*r.json())) : r.body);
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

void installBotTokenRoutes(FakeService &service)
{
    FakeService *s = &service;
    FakeChat *chat = &fakeChat(service);
    // Taken before the route below is registered for the same method and path. The user routes
    // must be installed by then, or requests without a bot token end in 401.
    const FakeService::Handler userSend = service.handler("POST", QStringLiteral("/conversations/{id}/messages"));

    service.on("POST", QStringLiteral("/conversations/{id}/messages"), [s, chat, userSend](const FakeRequest &r) {
        boost::json::object *bot = botOfToken(*s, r);
        if (!bot) {
            if (userSend)
                return userSend(r);
            throw s->error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("Access token is invalid"));
        }
        const QString botUserId = textOf(*bot, "botUserId");
        const QString orvaneId = textOf(*bot, "orvaneId");
        FakeConversation *conv = chat->conversation(param(r, "id"));
        // A bot may write only in the hall of its own space. Anything else is answered as not
        // found.
        if (!conv || !conv->isHall() || conv->orvaneId.value_or(QString()) != orvaneId)
            throw s->error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Conversation not found"));
        const QByteArray rawKey = r.header("idempotency-key");
        // The bot's account and the middle part keep equal keys of different senders apart in the
        // shared replays. An empty header gives an empty key, which turns replay off.
        const QString key =
            rawKey.isEmpty() ? QString() : botUserId + QStringLiteral("\nbot-send\n") + QString::fromUtf8(rawKey);
        if (!key.isEmpty() && chat->replays().contains(key)) {
            const FakeChat::Replay &replay = chat->replays()[key];
            if (replay.fingerprint != fingerprint(r))
                throw s->error(409, QStringLiteral("IDEMPOTENCY_KEY_REUSED"),
                               QStringLiteral("Idempotency key was used for another request"));
            // A repeat answers 201 like the first send. If the message no longer exists, the
            // request goes on and is sent anew.
            if (FakeChatMessage *m = conv->message(replay.messageIds.value(0)))
                return s->ok(chat->messageJson(*conv, *m), 201);
        }
        // Placed after the replay, so a repeat does not take a prepared failure. Nothing is stored
        // yet, so the same key can be tried again.
        if (std::optional<FakeResponse> failure = chat->takeSendFailure())
            return *failure;
        const Body body(*s, r);
        if (body.text("kind") != QLatin1String("TEXT"))
            throw invalid(*s, "kind", "a bot sends text here");
        const QString text = body.text("text");
        // Trimming serves only this test. The text is stored with its outer whitespace.
        if (text.trimmed().isEmpty())
            throw invalid(*s, "text", "text should not be empty");
        // Counts UTF-16 units, and a text of exactly the limit passes.
        if (text.size() > kMaxMessageTextLength)
            throw invalid(*s, "text", "text is too long");
        FakeChatDraft draft;
        draft.body["text"] = u8(text);
        if (const std::optional<QString> reply = body.optionalText("replyToId")) {
            // The message replied to must be in this same conversation.
            if (!conv->message(*reply))
                throw s->error(404, QStringLiteral("CHAT_MESSAGE_NOT_FOUND"), QStringLiteral("Message not found"));
            draft.replyToId = *reply;
        }
        FakeChatMessage &m = chat->append(*conv, botUserId, std::move(draft));
        // Stored only after the append, so a refused send leaves its key free.
        if (!key.isEmpty())
            chat->replays().insert(key, {fingerprint(r), {m.id}});
        return s->ok(chat->messageJson(*conv, m), 201);
    });

    service.on("POST", QStringLiteral("/bot/metrics"), [s](const FakeRequest &r) {
        // There is no user handler to fall back on here, so a user's token is refused.
        boost::json::object *bot = botOfToken(*s, r);
        if (!bot)
            throw s->error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("Bot token is invalid"));
        // Each report replaces the previous one whole. The bot's reset-context route erases it.
        const boost::json::object metrics = s->requireJsonObject(r);
        (*bot)["runtimeMetrics"] = metrics;
        return s->noContent();
    });
}

} // namespace orvane::test
