/*
 * Holds friendships, blocks and friend requests for one fake service and renders them as JSON from
 * a given viewer's side. A friendship is stored as two links, one per user, so each side can keep
 * its own remark; the methods that make or end it write both. Blocking also ends the friendship
 * and settles pending requests. Changing state and announcing it are separate steps:
 * publishFriendsChanged sends the frames. Demo seeding also makes the chat fake read its
 * friendships and remarks from here.
 */
#include "support/fake_service/fake_social.h"

#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QObject>
#include <QPointer>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::registryOf;
using fake_helpers::textOrNull;
using fake_helpers::u8;

} // namespace

// Creates the state on first use. The shared pointer keeps its address fixed while the map grows,
// which the callbacks set in seedDemoSocial rely on.
FakeSocial &fakeSocial(FakeService &service)
{
    auto &map = registryOf<FakeSocial>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeSocial>(service));
        FakeService *key = &service;
        // Drops the entry when the service dies, so a new service at the same address starts
        // empty.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeSocial>().remove(key); });
    }
    return *it.value();
}

bool FakeSocial::areFriends(const QString &a, const QString &b) const
{
    // One direction is enough, because befriend and unfriend change both sides together. value()
    // gives an empty hash for an unknown user and adds nothing.
    return m_friends.value(a).contains(b);
}

void FakeSocial::befriend(const QString &a, const QString &b)
{
    const Clock::TimePoint now = Clock::instance().now();
    // An existing friendship is left alone, so a repeated call keeps the remarks and the start
    // time.
    if (!areFriends(a, b)) {
        m_friends[a].insert(b, Link{QString(), now});
        m_friends[b].insert(a, Link{QString(), now});
    }
    for (FakeFriendRequest &r : m_requests) {
        // Requests in either direction are settled, so no pending one is left between two friends.
        if (r.status == QLatin1String("PENDING") && ((r.fromId == a && r.toId == b) || (r.fromId == b && r.toId == a)))
            r.status = QStringLiteral("ACCEPTED");
    }
}

void FakeSocial::unfriend(const QString &a, const QString &b)
{
    // The remarks live in the links and go with them; befriending again starts with empty ones.
    m_friends[a].remove(b);
    m_friends[b].remove(a);
}

QString FakeSocial::remarkOf(const QString &viewer, const QString &other) const
{
    return m_friends.value(viewer).value(other).remark;
}

void FakeSocial::setRemark(const QString &viewer, const QString &other, const QString &remark)
{
    // A remark needs a friendship to hang on; for anyone else the call does nothing.
    auto it = m_friends[viewer].find(other);
    if (it != m_friends[viewer].end())
        it->remark = remark;
}

bool FakeSocial::hasBlocked(const QString &a, const QString &b) const
{
    return m_blocked.value(a).contains(b);
}

void FakeSocial::block(const QString &a, const QString &b)
{
    // Blocking again keeps the time of the first block.
    if (!hasBlocked(a, b))
        m_blocked[a].insert(b, Clock::instance().now());
    unfriend(a, b);
    for (FakeFriendRequest &r : m_requests) {
        // The blocker's own request counts as withdrawn, the other user's as refused: when u1
        // blocks u2, a request from u2 to u1 becomes REJECTED.
        if (r.status == QLatin1String("PENDING") && ((r.fromId == a && r.toId == b) || (r.fromId == b && r.toId == a)))
            r.status = r.fromId == a ? QStringLiteral("CANCELLED") : QStringLiteral("REJECTED");
    }
}

bool FakeSocial::unblock(const QString &a, const QString &b)
{
    // True when a block was there to remove. The friendship that block ended is not restored.
    return m_blocked[a].remove(b) > 0;
}

// Does not look for an existing request, so callers check pendingRequest first. The reference
// points into the list and may dangle after the next addRequest.
FakeFriendRequest &FakeSocial::addRequest(const QString &fromId, const QString &toId, const QString &message)
{
    FakeFriendRequest r;
    r.id = QStringLiteral("freq-%1").arg(m_nextRequest++);
    r.fromId = fromId;
    r.toId = toId;
    r.message = message;
    r.createdAt = Clock::instance().now();
    m_requests.append(r);
    return m_requests.last();
}

FakeFriendRequest *FakeSocial::request(const QString &id)
{
    for (FakeFriendRequest &r : m_requests) {
        if (r.id == id)
            return &r;
    }
    return nullptr;
}

// Direction matters: a request from b to a is not found when asking for a to b.
FakeFriendRequest *FakeSocial::pendingRequest(const QString &fromId, const QString &toId)
{
    for (FakeFriendRequest &r : m_requests) {
        if (r.fromId == fromId && r.toId == toId && r.status == QLatin1String("PENDING"))
            return &r;
    }
    return nullptr;
}

void FakeSocial::publishFriendsChanged(const QStringList &userIds)
{
    const boost::json::object frame{{"kind", "friends_changed"}};
    FakeRealtime &realtime = m_service.realtime();
    for (const FakeRealtimeConnection &c : realtime.connections()) {
        // A connection without a user id receives the frame whoever it concerns.
        if (c.open && (c.userId.isEmpty() || userIds.contains(c.userId)))
            realtime.sendTo(c.id, frame);
    }
}

boost::json::object FakeSocial::userJson(const FakeAccount &a) const
{
    return {{"id", u8(a.id)},
            {"userCode", u8(a.userCode)},
            {"displayName", u8(a.displayName)},
            {"avatarPreset", textOrNull(a.avatarPreset)},
            {"proRingPreset", textOrNull(a.proRingPreset)}};
}

boost::json::object FakeSocial::cardJson(const FakeAccount &account, const QString &viewerId)
{
    boost::json::object card = userJson(account);
    QString relation = QStringLiteral("NONE");
    std::optional<QString> pending;
    // The first match wins, so a block hides any other relation. A block set by the other user is
    // not shown to the viewer. When requests are pending both ways, the viewer's own is reported.
    if (account.id == viewerId) {
        relation = QStringLiteral("SELF");
    } else if (hasBlocked(viewerId, account.id)) {
        relation = QStringLiteral("BLOCKED");
    } else if (areFriends(viewerId, account.id)) {
        relation = QStringLiteral("FRIEND");
    } else if (const FakeFriendRequest *r = pendingRequest(viewerId, account.id)) {
        relation = QStringLiteral("REQUESTED");
        pending = r->id;
    } else if (const FakeFriendRequest *r = pendingRequest(account.id, viewerId)) {
        relation = QStringLiteral("INCOMING");
        pending = r->id;
    }
    card["relation"] = u8(relation);
    card["remark"] = u8(remarkOf(viewerId, account.id));
    card["pendingRequestId"] = textOrNull(pending);
    card["accountType"] = "HUMAN";
    card["bot"] = nullptr;
    // Cards start as HUMAN and are switched when the bot fake knows the account.
    if (auto bot = fakeBots(m_service).cardInfo(account.id, viewerId)) {
        card["accountType"] = "BOT";
        card["bot"] = std::move(*bot);
    }
    return card;
}

boost::json::object FakeSocial::requestJson(const FakeFriendRequest &r, const QString &viewerId)
{
    // The user shown is the one opposite the viewer: the sender for an incoming request, the
    // recipient otherwise. An account that can't be found becomes null.
    const bool incoming = r.toId == viewerId;
    const FakeAccount *other = m_service.accounts().findById(incoming ? r.fromId : r.toId);
    return {{"id", u8(r.id)},
            {"direction", incoming ? "INCOMING" : "OUTGOING"},
            {"user", other ? boost::json::value(userJson(*other)) : boost::json::value(nullptr)},
            {"message", u8(r.message)},
            {"status", u8(r.status)},
            {"createdAt", u8(isoUtc(r.createdAt))}};
}

void seedDemoSocial(FakeService &service, const FakeAccount &me)
{
    FakeSocial &social = fakeSocial(service);
    // From now on direct chats follow these friendships and remarks.
    FakeSocial *held = &social;
    // The callbacks look up the live state at each call, so later changes to friends and remarks
    // take effect without setting them again.
    fakeChat(service).areFriends = [held](const QString &a, const QString &b) { return held->areFriends(a, b); };
    fakeChat(service).remarkOf = [held](const QString &viewer, const QString &other) {
        return held->remarkOf(viewer, other);
    };
    FakeAccounts &accounts = service.accounts();
    for (const char *email : {"lin@orvane.test", "zhou@orvane.test"}) {
        if (FakeAccount *friendAccount = accounts.findByEmail(QString::fromLatin1(email)))
            social.befriend(me.id, friendAccount->id);
    }
    FakeAccount &chen = accounts.createAccount(QStringLiteral("chen@orvane.test"), QStringLiteral("orvane-demo-2024"),
                                               QStringLiteral("陈可"));
    // Keeps a second seeding from adding a duplicate while the request is pending or the two are
    // friends.
    if (!social.pendingRequest(chen.id, me.id) && !social.areFriends(chen.id, me.id))
        social.addRequest(chen.id, me.id, QStringLiteral("你好，我是晨星工作室的陈可"));
}

} // namespace orvane::test
