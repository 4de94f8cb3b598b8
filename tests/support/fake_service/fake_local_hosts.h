#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// The account's computers registered as local hosts, behind /local-hosts.
//
// - A host is kept in its wire form. A host added by a test without an owner
//   is listed to every account; a registered one to its owner only.
// - The bots bound to a host are the bots (in fakeBots) whose `localHostId`
//   names it, unless the host's own object carries `boundBots`.
// - A registration answers a new host token; the daemon's development-only
//   check-in (header X-Orvane-Host-Token) marks the host online with what the
//   daemon reports and answers the bound bots; check-out marks it offline.
//   A host that has not checked in for 30 s (on the process-wide Clock)
//   reads offline. Every change is pushed to the owner as `local_host_state`.
// - Refusals: LOCAL_HOST_NOT_FOUND, LOCAL_HOST_LIMIT_EXCEEDED (more than
//   `hostLimit` hosts of one account), LOCAL_HOST_HAS_BOUND_BOTS (a DELETE
//   without force=true of a host with bound bots; details boundBots, count),
//   VALIDATION_FAILED, and 401 LOCAL_HOST_TOKEN_INVALID for a check-in with
//   an unknown token.
class FakeLocalHosts {
public:
    explicit FakeLocalHosts(FakeService &service) : m_service(service) {}

    // A host in its wire form; `patch` members replace the defaults.
    boost::json::object &addHost(const QString &id, const QString &displayName, const boost::json::object &patch = {},
                                 const QString &ownerId = {});
    QList<boost::json::object> &hosts() { return m_hosts; }
    boost::json::object *host(const QString &id);
    // The host as GET /local-hosts answers it (bound bots and liveness applied).
    boost::json::object hostJson(const boost::json::object &host) const;
    bool visibleTo(const boost::json::object &host, const QString &userId) const;
    QString ownerOf(const QString &hostId) const { return m_owners.value(hostId); }
    // The host a token belongs to, or empty.
    QString hostOfToken(const QString &token) const { return m_tokens.value(token); }
    QString tokenOf(const QString &hostId) const { return m_tokens.key(hostId); }

    QString registerHost(const QString &ownerId, const boost::json::object &body, QString *token);
    boost::json::array boundBots(const QString &hostId) const;
    // Removes the host, its tokens and, when forced, its bound bots; their number.
    int removeHost(const QString &hostId);
    // What the daemon's check-in reports (engines, workspaces, runningBots): online from now.
    void checkIn(const QString &hostId, const boost::json::object &report);
    void checkOut(const QString &hostId);
    // `local_host_state` with the host's id and its current form, to its owner.
    void publishState(const QString &hostId);

    // Every /local-hosts route answers 500 INTERNAL_ERROR for the next
    // `times` requests (-1: until cleared with 0).
    void failRequests(int times = -1) { m_failures = times; }
    bool takeFailure();

    int hostLimit = 5;
    // Told of every registration (the development service binds its demo bot here).
    std::function<void(const QString &hostId, const QString &ownerId)> registered;

private:
    FakeService &m_service;
    QList<boost::json::object> m_hosts;
    QHash<QString, QString> m_owners;  // host id → account id
    QHash<QString, QString> m_tokens;  // token → host id
    QHash<QString, qint64> m_checkIns; // host id → last check-in, ms on the Clock
    int m_failures = 0;
    int m_nextId = 1;
};

FakeLocalHosts &fakeLocalHosts(FakeService &service);
void installLocalHostRoutes(FakeService &service);

// The development service's computers for the demo account: an offline
// second computer with two bound bots, and a local-bridge bot in each demo
// space that is bound to this computer once it registers.
void seedDemoLocalHosts(FakeService &service, const QString &demoUserId);

} // namespace orvane::test
