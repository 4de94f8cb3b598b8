// Friends, friend requests, blocks, user cards and the look-up by user code.
// Refusals answer with the service's codes: USER_NOT_FOUND, FRIEND_NOT_FOUND,
// FRIEND_REQUEST_NOT_FOUND, FRIEND_REQUEST_NOT_PENDING, FRIEND_REQUEST_SELF,
// FRIEND_REQUEST_EXISTS, ALREADY_FRIENDS, USER_BLOCKED, BLOCK_SELF,
// BLOCK_NOT_FOUND and VALIDATION_FAILED.
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_social.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

// Both limits are compared with `QString::size` after trimming, which counts UTF-16 units: an
// emoji outside the basic plane takes two. The refusal texts repeat the numbers.
constexpr int kMaxRemark = 40;
constexpr int kMaxMessage = 100;

// One answer for an unknown user and for one who blocked the viewer, so the viewer can't tell
// which it was.
FakeResponse userNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("USER_NOT_FOUND"), QStringLiteral("用户不存在"));
}

// The account behind a path's user id, which the viewer may see: a user who
// blocked the viewer is not found.
const FakeAccount &requireVisible(FakeService &s, const QString &userId, const QString &viewerId)
{
    const FakeAccount *a = s.accounts().findById(userId);
    // The order of arguments matters: the first user is the one who blocks. Someone the viewer has
    // blocked stays visible, which the friend-request route depends on for its USER_BLOCKED
    // answer.
    if (!a || fakeSocial(s).hasBlocked(userId, viewerId))
        throw userNotFound(s);
    return *a;
}

// Finds a waiting request in which the viewer has the right part: the sender for cancel, the
// receiver for accept and reject. If A asked B, then A trying to accept gets the 404 just as a
// stranger would. The part is checked before the status, so only the right party learns by a 409
// that the request was already settled. The reference leads into the store, so callers change the
// request in place.
FakeFriendRequest &requireRequest(FakeService &s, const QString &id, const QString &viewerId, bool asSender)
{
    FakeFriendRequest *r = fakeSocial(s).request(id);
    if (!r || (asSender ? r->fromId : r->toId) != viewerId)
        throw s.error(404, QStringLiteral("FRIEND_REQUEST_NOT_FOUND"), QStringLiteral("好友申请不存在"));
    if (r->status != QLatin1String("PENDING"))
        throw s.error(409, QStringLiteral("FRIEND_REQUEST_NOT_PENDING"), QStringLiteral("该申请已处理"));
    return *r;
}

void installCards(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/users/{userId}/card"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const FakeAccount &a = requireVisible(*s, param(r, "userId"), me.id);
        return s->ok(fakeSocial(*s).cardJson(a, me.id));
    });
    service.on("GET", QStringLiteral("/users/lookup"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const QString q = r.queryValue(QStringLiteral("q")).value_or(QString()).trimmed();
        if (q.isEmpty())
            return invalid(*s, "q", "must not be empty");
        for (const auto &a : s->accounts().all()) {
            // The code must match exactly, including case. Users who aren't discoverable can still
            // find themselves, and someone who blocked the caller is passed over, ending in the
            // same 404 as an unknown code.
            if (a->userCode == q && (a->discoverable || a->id == me.id) && !fakeSocial(*s).hasBlocked(a->id, me.id))
                return s->ok(fakeSocial(*s).cardJson(*a, me.id));
        }
        return userNotFound(*s);
    });
}

void installFriends(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/friends"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSocial &social = fakeSocial(*s);
        boost::json::array items;
        // Goes through all accounts, so friends come in the order of the account store and not by
        // name or date.
        for (const auto &a : s->accounts().all()) {
            if (!social.areFriends(me.id, a->id))
                continue;
            items.push_back(boost::json::object{{"user", social.userJson(*a)},
                                                {"remark", u8(social.remarkOf(me.id, a->id))},
                                                {"since", u8(isoUtc(a->createdAt))}});
        }
        return s->ok(boost::json::object{{"items", items}});
    });
    service.on("DELETE", QStringLiteral("/friends/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const QString other = param(r, "userId");
        FakeSocial &social = fakeSocial(*s);
        if (!social.areFriends(me.id, other))
            return s->error(404, QStringLiteral("FRIEND_NOT_FOUND"), QStringLiteral("对方不是你的好友"));
        social.unfriend(me.id, other);
        // Both sides are told, since the friendship goes from both lists.
        social.publishFriendsChanged({me.id, other});
        return s->noContent();
    });
    service.on("PATCH", QStringLiteral("/friends/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const QString other = param(r, "userId");
        const Body body(*s, r);
        const QString remark = body.text("remark").trimmed();
        // The length is checked before the friendship, so a remark that is too long gets a 400
        // even for someone who is no friend. An empty remark passes, but the member itself must be
        // there.
        if (remark.size() > kMaxRemark)
            return invalid(*s, "remark", "must be at most 40 characters");
        FakeSocial &social = fakeSocial(*s);
        if (!social.areFriends(me.id, other))
            return s->error(404, QStringLiteral("FRIEND_NOT_FOUND"), QStringLiteral("对方不是你的好友"));
        social.setRemark(me.id, other, remark);
        // Only the caller is told: the remark belongs to the caller's side, and the friend isn't
        // notified of it.
        social.publishFriendsChanged({me.id});
        return s->noContent();
    });
}

void installRequests(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/friend-requests"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSocial &social = fakeSocial(*s);
        boost::json::array incoming;
        boost::json::array outgoing;
        // Newest first; received requests only while they wait for an answer.
        const QList<FakeFriendRequest> &all = social.requests();
        for (auto it = all.crbegin(); it != all.crend(); ++it) {
            // A received request that has been answered lands in neither list, while a sent one
            // stays in `outgoing` whatever its status.
            if (it->toId == me.id && it->status == QLatin1String("PENDING"))
                incoming.push_back(social.requestJson(*it, me.id));
            else if (it->fromId == me.id)
                outgoing.push_back(social.requestJson(*it, me.id));
        }
        return s->ok(boost::json::object{{"incoming", incoming}, {"outgoing", outgoing}});
    });
    // Sends a friend request, or completes one. The order of the refusals decides which code a
    // client sees when several apply: asking oneself, then a user who is unknown or blocked the
    // caller, then one the caller blocked, then an existing friendship, then a request already
    // waiting.
    service.on("POST", QStringLiteral("/friend-requests"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const Body body(*s, r);
        const QString userId = body.text("userId");
        const QString message = body.optionalText("message").value_or(QString()).trimmed();
        if (message.size() > kMaxMessage)
            return invalid(*s, "message", "must be at most 100 characters");
        FakeSocial &social = fakeSocial(*s);
        // Comes before the look-up, so the caller's own id gets FRIEND_REQUEST_SELF.
        if (userId == me.id)
            return s->error(400, QStringLiteral("FRIEND_REQUEST_SELF"), QStringLiteral("不能添加自己为好友"));
        const FakeAccount &other = requireVisible(*s, userId, me.id);
        if (social.hasBlocked(me.id, userId))
            return s->error(403, QStringLiteral("USER_BLOCKED"), QStringLiteral("对方在你的黑名单中"));
        if (social.areFriends(me.id, userId))
            return s->error(409, QStringLiteral("ALREADY_FRIENDS"), QStringLiteral("你们已经是好友了"));
        if (social.pendingRequest(me.id, userId))
            return s->error(409, QStringLiteral("FRIEND_REQUEST_EXISTS"),
                            QStringLiteral("已发送过申请，请等待对方处理"));
        QString status = QStringLiteral("PENDING");
        // If B already asked A and A now asks B, no second request is added: they become friends,
        // the status is ACCEPTED, and A's message is not used.
        if (social.pendingRequest(userId, me.id)) {
            // They asked first: the two are friends at once.
            social.befriend(me.id, userId);
            status = QStringLiteral("ACCEPTED");
        } else {
            social.addRequest(me.id, userId, message);
        }
        social.publishFriendsChanged({me.id, userId});
        // The card is built after the change, so it reflects the new state. The code is 201 for
        // ACCEPTED as well as for PENDING.
        return s->ok(boost::json::object{{"status", u8(status)}, {"card", social.cardJson(other, me.id)}}, 201);
    });
    service.on("POST", QStringLiteral("/friend-requests/{id}/accept"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeFriendRequest &request = requireRequest(*s, param(r, "id"), me.id, false);
        // Copied before `befriend` runs, so the lines after it don't depend on the reference into
        // the request store.
        const QString from = request.fromId;
        fakeSocial(*s).befriend(from, me.id);
        fakeSocial(*s).publishFriendsChanged({me.id, from});
        return s->noContent();
    });
    service.on("POST", QStringLiteral("/friend-requests/{id}/reject"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeFriendRequest &request = requireRequest(*s, param(r, "id"), me.id, false);
        // Writes through the reference into the store, so the sender's `outgoing` list shows the
        // request as REJECTED.
        request.status = QStringLiteral("REJECTED");
        fakeSocial(*s).publishFriendsChanged({me.id, request.fromId});
        return s->noContent();
    });
    service.on("POST", QStringLiteral("/friend-requests/{id}/cancel"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        // The final true asks for the sender's part; a receiver who tries to cancel gets the 404
        // and has to reject instead.
        FakeFriendRequest &request = requireRequest(*s, param(r, "id"), me.id, true);
        request.status = QStringLiteral("CANCELLED");
        fakeSocial(*s).publishFriendsChanged({me.id, request.toId});
        return s->noContent();
    });
}

void installBlocks(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/blocks"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        FakeSocial &social = fakeSocial(*s);
        boost::json::array items;
        for (const auto &a : s->accounts().all()) {
            if (social.hasBlocked(me.id, a->id))
                items.push_back(
                    boost::json::object{{"user", social.userJson(*a)}, {"since", u8(isoUtc(a->createdAt))}});
        }
        return s->ok(boost::json::object{{"items", items}});
    });
    service.on("PUT", QStringLiteral("/blocks/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        const QString other = param(r, "userId");
        // Tested before the account look-up, so blocking oneself is a 400 and never a 404.
        if (other == me.id)
            return s->error(400, QStringLiteral("BLOCK_SELF"), QStringLiteral("不能把自己加入黑名单"));
        // Uses `findById` and not `requireVisible`, so a user can block someone who has already
        // blocked them; the two blocks stand side by side.
        if (!s->accounts().findById(other))
            return userNotFound(*s);
        fakeSocial(*s).block(me.id, other);
        // The other user is told too, because a block changes what they may see, such as the
        // caller's card.
        fakeSocial(*s).publishFriendsChanged({me.id, other});
        return s->noContent();
    });
    service.on("DELETE", QStringLiteral("/blocks/{userId}"), [s](const FakeRequest &r) {
        const FakeAccount &me = s->requireUser(r);
        // `unblock` reports whether there was a block to lift, so a second DELETE for the same
        // user gets the 404.
        if (!fakeSocial(*s).unblock(me.id, param(r, "userId")))
            return s->error(404, QStringLiteral("BLOCK_NOT_FOUND"), QStringLiteral("对方不在你的黑名单中"));
        // Unlike blocking, lifting a block is told only to the caller.
        fakeSocial(*s).publishFriendsChanged({me.id});
        return s->noContent();
    });
}

} // namespace

// Registers the social routes and then links them to the chat resource, which gets its number of
// waiting requests through a callback instead of keeping a count of its own.
void installSocialRoutes(FakeService &service)
{
    installCards(service);
    installFriends(service);
    installRequests(service);
    installBlocks(service);
    // The unread totals of the chat resource count the requests waiting here.
    FakeService *s = &service;
    fakeChat(service).friendRequestCount = [s](const QString &userId) {
        qint64 n = 0;
        // Counts afresh at each call with the same test as the `incoming` list, received and
        // PENDING, so the total and the list agree. With two waiting and one rejected request the
        // result is 2.
        for (const FakeFriendRequest &r : fakeSocial(*s).requests())
            n += r.toId == userId && r.status == QLatin1String("PENDING") ? 1 : 0;
        return n;
    };
}

} // namespace orvane::test
