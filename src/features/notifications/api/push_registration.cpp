/*
 * Keeps the native push bridge in step with the session and remembers token removals that did not
 * reach the service. The provider builds one PushRegistration per session user: with a user it
 * starts and retries the pending file, without one it clears the bridge. Changes to either unread
 * count then lead to syncBadge, and changes of the open conversation go straight to the bridge. At
 * sign-out unregister tries the service first, records the result in the pending file and clears
 * the local state last.
 */
#include "features/notifications/api/push_registration.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/json/json_body.h"
#include "core/json/json_readers.h"
#include "core/media/push_bridge.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "features/chat/api/active_conversation.h"
#include "features/chat/api/chat_unread_totals.h"
#include "features/notifications/api/unread_count_controller.h"
#include "features/notifications/data/notification_repository.h"

#include <QFile>
#include <QPointer>
#include <exception>
#include <limits>

#include <boost/json.hpp>

namespace orvane::notifications {

namespace {

boost::json::string utf8(const QString &s)
{
    const QByteArray u = s.toUtf8();
    return boost::json::string(u.constData(), std::size_t(u.size()));
}

// Reads one pending entry. The token is required and must not be empty; a missing or non-string
// userId leaves the entry without an owner, and retryPending then tries it under whichever user is
// signed in.
std::optional<PendingPushRemoval> entryOf(JsonValue v)
{
    if (v.isNull() || !v.element().is_object())
        return std::nullopt;
    const JsonObject o = jsonMap(v, "pending");
    const JsonValue token = field(o, "token");
    if (token.isNull() || !token.element().is_string())
        return std::nullopt;
    PendingPushRemoval e;
    e.token = jsonString(token, "pending.token");
    const JsonValue user = field(o, "userId");
    if (!user.isNull() && user.element().is_string())
        e.userId = jsonString(user, "pending.userId");
    if (e.token.isEmpty())
        return std::nullopt;
    return e;
}

} // namespace

QString pendingPushUnregisterPath()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/pending_push_unregister.json");
}

QList<PendingPushRemoval> readPendingPushRemovals()
{
    QList<PendingPushRemoval> out;
    try {
        QFile file(pendingPushUnregisterPath());
        if (!file.open(QIODevice::ReadOnly))
            return out;
        const JsonBody body = JsonBody::parse(file.readAll());
        const JsonValue root = body.value();
        if (root.isNull())
            return out;
        if (root.element().is_object()) {
            const JsonValue entries = field(jsonMap(root, "pending"), "entries");
            // Without an "entries" member the root itself is read as the single entry.
            if (entries.isNull()) {
                if (auto e = entryOf(root))
                    out.append(*e);
                return out;
            }
            // Duplicates, meaning the same user and the same token, are kept once so that a
            // removal is not sent twice.
            for (simdjson::dom::element element : jsonList(entries, "pending.entries"))
                if (auto e = entryOf(JsonValue(element)); e && !out.contains(*e))
                    out.append(*e);
        }
    } catch (...) {
        // A failure halfway through drops what was already read, so callers see the whole list or
        // an empty one.
        out.clear();
    }
    return out;
}

bool writePendingPushRemovals(const QList<PendingPushRemoval> &entries)
{
    try {
        const QString path = pendingPushUnregisterPath();
        // With nothing to keep, a file that does not exist already counts as success.
        if (entries.isEmpty())
            return !QFile::exists(path) || QFile::remove(path);
        boost::json::array list;
        for (const PendingPushRemoval &e : entries) {
            boost::json::object o;
            // An entry without an owner is written with null, which entryOf reads back as no user.
            o["userId"] = e.userId ? boost::json::value(utf8(*e.userId)) : boost::json::value(nullptr);
            o["token"] = utf8(e.token);
            list.push_back(std::move(o));
        }
        boost::json::object root;
        root["entries"] = std::move(list);
        const std::string text = boost::json::serialize(root);
        return writeFileAtomically(path, QByteArray(text.data(), qsizetype(text.size())));
    } catch (...) {
        return false;
    }
}

PushRegistration::PushRegistration(ProviderContainer &container) : m_container(container) {}

PushRegistration::~PushRegistration()
{
    *m_alive = false;
}

void PushRegistration::start(const QString &userId)
{
    // syncBadge and retryPending do nothing until this is set.
    m_userId = userId;
}

void PushRegistration::syncBadge()
{
    if (!m_userId)
        return;
    // The badge stays as it was until the notification count is known. A chat total that has not
    // loaded counts as 0: 3 notifications and no chat total give 3, and 2 unread messages arriving
    // later make it 5.
    const auto notifications = m_container.read(unreadCountProvider);
    if (!notifications.hasValue())
        return;
    const auto chat = m_container.read(chat::chatUnreadTotalsProvider);
    const qint64 messages = chat && chat->hasValue() ? chat->value().messages : 0;
    // The sum is made in 64 bits and clamped before the cast, so a negative or very large total
    // cannot wrap around.
    const int badge = int(std::clamp<qint64>(notifications.value() + messages, 0, std::numeric_limits<int>::max()));
    m_lastBadge = badge;
    spawnDetached(this, PushBridge::instance().setBadge(badge), "set the app badge");
}

QCoro::Task<> PushRegistration::clearNativeState()
{
    QPointer<PushRegistration> self(this);
    // The members are reset before the first wait; after it the coroutine uses only the bridge
    // singleton, so it no longer depends on this object.
    m_token.reset();
    m_lastBadge = 0;
    co_await PushBridge::instance().setActiveConversation(std::nullopt);
    co_await PushBridge::instance().setBadge(0);
    co_await PushBridge::instance().unregister();
}

QCoro::Task<std::optional<QString>> PushRegistration::unregister()
{
    QPointer<PushRegistration> self(this);
    // A token set through setRegisteredToken wins; the bridge is asked only when there is none.
    std::optional<QString> token = m_token;
    if (!token)
        token = co_await PushBridge::instance().currentToken();
    if (!self)
        co_return token;
    // Copied before the request, so a failed removal is filed under the user who was signed in
    // when it began.
    const std::optional<QString> userId = m_userId;
    if (token && !token->isEmpty()) {
        const auto repository = m_container.read(notificationRepositoryProvider);
        bool removed = false;
        try {
            co_await repository->unregisterPushDevice(*token, unregisterTimeoutMs);
            removed = true;
        } catch (...) {
            removed = false;
        }
        // Read after the request rather than before it, so changes made to the file in the
        // meantime are not overwritten.
        QList<PendingPushRemoval> pending = readPendingPushRemovals();
        if (removed) {
            // Success clears this token for every user, since the device is no longer registered
            // under it.
            pending.removeIf([&](const PendingPushRemoval &e) { return e.token == *token; });
            writePendingPushRemovals(pending);
        } else {
            const PendingPushRemoval entry{userId, *token};
            if (!pending.contains(entry))
                pending.append(entry);
            writePendingPushRemovals(pending);
        }
    }
    // The local state is cleared whether the request succeeded or failed, so sign-out does not
    // hang on the service.
    if (self) {
        self->m_token.reset();
        self->m_userId.reset();
        co_await self->clearNativeState();
    }
    co_return token;
}

QCoro::Task<> PushRegistration::retryPending()
{
    QPointer<PushRegistration> self(this);
    const QList<PendingPushRemoval> pending = readPendingPushRemovals();
    if (pending.isEmpty() || !m_userId)
        co_return;
    // Copied so that the loop compares with the user it started for, even across waits.
    const QString userId = *m_userId;
    const auto repository = m_container.read(notificationRepositoryProvider);
    for (const PendingPushRemoval &entry : pending) {
        // Another user's token is removed only under that user's session.
        if (entry.userId && *entry.userId != userId)
            continue;
        try {
            co_await repository->unregisterPushDevice(entry.token, unregisterTimeoutMs);
        } catch (...) {
            // The entry stays in the file for a later attempt, and the remaining ones are still
            // tried.
            continue;
        }
        // The file is read again and only this entry is taken out; writing back the list from the
        // start would restore entries removed during the wait.
        QList<PendingPushRemoval> now = readPendingPushRemovals();
        now.removeAll(entry);
        writePendingPushRemovals(now);
        if (!self)
            co_return;
    }
}

namespace {

std::shared_ptr<PushRegistration> buildPushRegistration(Ref &ref)
{
    auto registration = std::make_shared<PushRegistration>(ref.container());
    // Watching the session user makes a change of user build a new registration.
    const std::optional<QString> userId = *ref.watch(sessionUserIdProvider);
    PushRegistration *r = registration.get();
    // Signed out, start is not called, so the listeners below leave the cleared badge alone.
    if (!userId) {
        spawnDetached(r, r->clearNativeState(), "clear the push state");
    } else {
        r->start(*userId);
        // A removal that failed earlier is tried again at sign-in (and so at start).
        spawnDetached(r, r->retryPending(), "retry pending push removals");
    }
    // The listeners hold a weak pointer, so a late event does not reach a registration that is
    // gone.
    QPointer<PushRegistration> weak(r);
    ref.listen(unreadCountProvider, [weak](const auto &) {
        if (weak)
            weak->syncBadge();
    });
    ref.listen(chat::chatUnreadTotalsProvider, [weak](const auto &) {
        if (weak)
            weak->syncBadge();
    });
    const int token = chat::activeConversationId().subscribe([](const std::optional<QString> &id) {
        spawnDetached(&PushBridge::instance(), PushBridge::instance().setActiveConversation(id),
                      "tell the bridge the open conversation");
    });
    // The conversation value outlives this registration; without the unsubscribe each rebuild
    // would add another subscriber.
    ref.onDispose([token] { chat::activeConversationId().unsubscribe(token); });
    // Sends the conversation that is open now, which may not change again for a while.
    spawnDetached(r, PushBridge::instance().setActiveConversation(chat::activeConversationId().value()),
                  "tell the bridge the open conversation");
    return registration;
}

} // namespace

const Provider<PushRegistration> pushRegistrationProvider{"pushRegistration", &buildPushRegistration};

} // namespace orvane::notifications
