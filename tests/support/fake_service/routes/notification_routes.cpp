// The notifications resource: the list (30 a page, newest first, by cursor),
// read marks, the unread count, the pending important announcements; the
// push devices. The state is FakeNotifications'.

#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_notifications.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::textOrNull;

// The one JSON form shared by the list and the pending announcements. A null readAt means unread;
// the handlers below use the same rule on the stored value.
boost::json::object notificationJson(const FakeNotification &n)
{
    return {{"id", u8(n.id)},
            {"type", u8(n.type)},
            {"orvaneId", textOrNull(n.orvaneId)},
            {"taskId", textOrNull(n.taskId)},
            {"payload", n.payload},
            {"readAt", n.readAt ? boost::json::value(u8(isoUtc(*n.readAt))) : boost::json::value(nullptr)},
            {"createdAt", u8(isoUtc(n.createdAt))}};
}

} // namespace

// Registers the routes. The handlers share the service and its notification state through plain
// pointers taken here once, so both must outlive the registered routes.
void installNotificationRoutes(FakeService &service)
{
    FakeService *s = &service;
    FakeNotifications *n = &fakeNotifications(service);

    service.on("GET", QStringLiteral("/notifications"), [s, n](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        bool ok = true;
        // The default goes through the same parse as a sent value. "abc" fails in toInt, and 0 and
        // 101 fail the range; they are refused rather than clamped.
        const int limit = r.queryValue(QStringLiteral("limit")).value_or(QStringLiteral("30")).toInt(&ok);
        if (!ok || limit < 1 || limit > 100)
            throw invalid(*s, "limit", "limit must be 1 to 100");
        int offset = 0;
        if (const auto cursor = r.queryValue(QStringLiteral("cursor"))) {
            // A cursor is the letter c and an offset: "c30" starts at index 30. Text without the c
            // becomes -1, a bare "c" fails to parse and "c-5" is negative, so each of them is
            // refused.
            offset = cursor->startsWith(QLatin1Char('c')) ? cursor->mid(1).toInt(&ok) : -1;
            if (!ok || offset < 0)
                throw invalid(*s, "cursor", "cursor is invalid");
        }
        // Only the exact text "true" turns the filter on; an absent parameter or another value
        // leaves read ones in.
        const bool unreadOnly = r.queryValue(QStringLiteral("unreadOnly")) == QStringLiteral("true");
        QList<FakeNotification *> all = n->of(user.id);
        // The filter runs before the paging, so an offset counts positions in the filtered list. A
        // cursor therefore fits only requests with the same unreadOnly value.
        if (unreadOnly)
            all.removeIf([](const FakeNotification *x) { return x->readAt.has_value(); });
        boost::json::array items;
        for (int i = offset; i < all.size() && i < offset + limit; ++i)
            items.push_back(notificationJson(*all[i]));
        // With 65 entries and a limit of 30 the cursors are c30, then c60, then null, since 60 +
        // 30 is not below 65. An offset past the end gives no items and a null cursor.
        const bool more = offset + limit < all.size();
        return s->ok(
            boost::json::object{{"items", std::move(items)},
                                {"nextCursor", more ? boost::json::value(u8(QStringLiteral("c%1").arg(offset + limit)))
                                                    : boost::json::value(nullptr)}});
    });
    service.on("POST", QStringLiteral("/notifications/{id}/read"), [s, n](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // Looked up under the signed-in account's id; when nothing is found the answer is a 404.
        FakeNotification *x = n->find(user.id, param(r, "id"));
        if (!x)
            throw s->error(404, QStringLiteral("NOTIFICATION_NOT_FOUND"), QStringLiteral("Notification not found"));
        // The first read time stays: marking again changes nothing and gives the same answer.
        if (!x->readAt)
            x->readAt = Clock::instance().now();
        return s->noContent();
    });
    service.on("POST", QStringLiteral("/notifications/read-all"), [s, n](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        // One time for the whole batch, so entries marked together carry the same readAt. Those
        // already read keep theirs.
        const auto now = Clock::instance().now();
        for (FakeNotification *x : n->of(user.id))
            if (!x->readAt)
                x->readAt = now;
        return s->noContent();
    });
    service.on("GET", QStringLiteral("/notifications/unread-count"), [s, n](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(boost::json::object{{"count", n->unreadCount(user.id)}});
    });
    service.on("GET", QStringLiteral("/notifications/announcements/pending"), [s, n](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        boost::json::array items;
        // The same list that GET /notifications pages from the front is walked from the back here.
        // Reading an announcement takes it out of this answer, and there is no paging.
        QList<FakeNotification *> all = n->of(user.id);
        // Oldest first: they are presented in this order.
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->importantAnnouncement() && !(*it)->readAt)
                items.push_back(notificationJson(**it));
        return s->ok(boost::json::object{{"items", std::move(items)}});
    });

    service.on("PUT", QStringLiteral("/users/me/push-devices/{token}"), [s, n](const FakeRequest &r) {
        s->requireUser(r);
        // Only the token is put in; the account is checked but not recorded with it.
        n->pushDevices().insert(param(r, "token"));
        return s->noContent();
    });
    service.on("DELETE", QStringLiteral("/users/me/push-devices/{token}"), [s, n](const FakeRequest &r) {
        s->requireUser(r);
        // The result of remove() is ignored, so a token that was not registered gets the same
        // empty answer.
        n->pushDevices().remove(param(r, "token"));
        return s->noContent();
    });
}

} // namespace orvane::test
