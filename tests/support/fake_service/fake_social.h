#pragma once

#include "core/time/clock.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;
struct FakeAccount;

struct FakeFriendRequest {
    QString id;
    QString fromId;
    QString toId;
    QString message;
    QString status = QStringLiteral("PENDING"); // PENDING, ACCEPTED, REJECTED, CANCELLED
    Clock::TimePoint createdAt;
};

// The friends, friend requests and blocks between the accounts of one fake
// service. Every change of a user's friends or requests sends
// {"kind":"friends_changed"} to both users' open realtime connections.
class FakeSocial {
public:
    explicit FakeSocial(FakeService &service) : m_service(service) {}

    bool areFriends(const QString &a, const QString &b) const;
    // Makes the two friends (each without a remark); settles their pending requests.
    void befriend(const QString &a, const QString &b);
    void unfriend(const QString &a, const QString &b);
    // The note name `viewer` keeps for a friend (empty when none).
    QString remarkOf(const QString &viewer, const QString &other) const;
    void setRemark(const QString &viewer, const QString &other, const QString &remark);

    // Whether `a` has blocked `b`.
    bool hasBlocked(const QString &a, const QString &b) const;
    void block(const QString &a, const QString &b);
    bool unblock(const QString &a, const QString &b);

    FakeFriendRequest &addRequest(const QString &fromId, const QString &toId, const QString &message);
    FakeFriendRequest *request(const QString &id);
    // The pending request from `fromId` to `toId`, or nullptr.
    FakeFriendRequest *pendingRequest(const QString &fromId, const QString &toId);
    const QList<FakeFriendRequest> &requests() const { return m_requests; }

    // {"kind":"friends_changed"} to every open connection of these users.
    void publishFriendsChanged(const QStringList &userIds);

    // Wire forms.
    boost::json::object userJson(const FakeAccount &account) const;
    // The card of `account` as `viewerId` sees it.
    boost::json::object cardJson(const FakeAccount &account, const QString &viewerId);
    boost::json::object requestJson(const FakeFriendRequest &request, const QString &viewerId);

private:
    struct Link {
        QString remark;
        Clock::TimePoint since;
    };
    FakeService &m_service;
    QHash<QString, QHash<QString, Link>> m_friends;             // user -> friend -> the user's side
    QHash<QString, QHash<QString, Clock::TimePoint>> m_blocked; // user -> blocked user -> since
    QList<FakeFriendRequest> m_requests;
    int m_nextRequest = 1;
};

// The social state of a service, created on first use.
FakeSocial &fakeSocial(FakeService &service);

// The demo account's friends and requests: two friends (the members the demo
// space brings) and one incoming friend request. Run after FakeStore::seedDemo.
void seedDemoSocial(FakeService &service, const FakeAccount &me);

} // namespace orvane::test
