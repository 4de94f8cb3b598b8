/*
 * Keeps the computers users have registered, with their tokens, check-ins and bound bots. Each
 * host is a JSON object in m_hosts; its owner, token and last check-in are held beside it under
 * the host id and do not appear in the object. registerHost creates or refreshes a host, checkIn
 * and checkOut change its state, and hostJson derives the version clients see. Sending that
 * version is a separate step, publishState, which the other methods do not call.
 */
#include "support/fake_service/fake_local_hosts.h"

#include "core/time/clock.h"
#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QObject>
#include <QRandomGenerator>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::nowText;
using fake_helpers::registryOf;
using fake_helpers::textOf;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

QString newToken()
{
    quint32 words[8];
    // Eight 32-bit words at eight hex digits each give 64 digits after the prefix. The zero
    // padding keeps the length fixed: 0x1f is written as 0000001f.
    QRandomGenerator::system()->fillRange(words);
    QString out = QStringLiteral("olh_");
    for (quint32 w : words)
        out += QStringLiteral("%1").arg(w, 8, 16, QLatin1Char('0'));
    return out;
}

// hostJson compares with a strict "greater than": 30000 ms after its check-in a host is still
// online, at 30001 ms it is not.
constexpr qint64 kCheckInLifetimeMs = 30000;

} // namespace

// The id has to be new, since duplicates are not checked and host() finds the first match. The
// returned reference points into m_hosts, so use it before the list changes again.
boost::json::object &FakeLocalHosts::addHost(const QString &id, const QString &displayName,
                                             const boost::json::object &patch, const QString &ownerId)
{
    const std::string now = nowText();
    boost::json::object h{
        {"id", id.toStdString()},
        {"machineFingerprint", nullptr},
        {"displayName", displayName.toStdString()},
        {"platform", "macos"},
        {"appVersion", "1.0.0"},
        {"enabled", true},
        {"online", true},
        {"engines", boost::json::array{boost::json::object{
                        {"engine", "codex"}, {"installed", true}, {"ready", true}, {"version", "0.41"}}}},
        {"workspaces",
         boost::json::array{boost::json::object{{"alias", "orvane"}, {"path", "/Users/me/Projects/orvane"}}}},
        {"runningBots", boost::json::array{}},
        {"lastSeenAt", now},
        {"createdAt", now},
        {"updatedAt", now}};
    // Replaces whole members: a patched engines array is not merged with the default one.
    for (const auto &kv : patch)
        h[kv.key()] = kv.value();
    if (!ownerId.isEmpty())
        m_owners.insert(id, ownerId);
    m_hosts.append(std::move(h));
    return m_hosts.last();
}

boost::json::object *FakeLocalHosts::host(const QString &id)
{
    for (boost::json::object &h : m_hosts) {
        if (textOf(h, "id") == id)
            return &h;
    }
    return nullptr;
}

bool FakeLocalHosts::visibleTo(const boost::json::object &host, const QString &userId) const
{
    const QString owner = m_owners.value(textOf(host, "id"));
    // A host added without an owner has no entry in m_owners and is visible to every user.
    return owner.isEmpty() || owner == userId;
}

boost::json::array FakeLocalHosts::boundBots(const QString &hostId) const
{
    boost::json::array out;
    FakeBots &bots = fakeBots(m_service);
    for (FakeSpace *space : m_service.store().allSpaces()) {
        for (const boost::json::object &b : bots.botsOf(space->id)) {
            // A missing or null localHostId reads as an empty text, so unbound bots are skipped.
            if (textOf(b, "localHostId") != hostId)
                continue;
            const auto *engine = b.if_contains("localEngine");
            out.push_back(boost::json::object{{"id", b.at("id")},
                                              {"botUserId", b.at("botUserId")},
                                              {"name", b.at("name")},
                                              {"orvaneId", space->id.toStdString()},
                                              {"orvaneName", space->name.toStdString()},
                                              {"localEngine", engine ? *engine : boost::json::value(nullptr)},
                                              {"status", b.at("status")}});
        }
    }
    return out;
}

boost::json::object FakeLocalHosts::hostJson(const boost::json::object &host) const
{
    // Works on a copy, so nothing derived here is stored. A host whose patch brought its own
    // boundBots keeps that list and whatever count came with it.
    boost::json::object h = host;
    const QString id = textOf(host, "id");
    if (!host.contains("boundBots")) {
        boost::json::array bound = boundBots(id);
        // The size has to be read before the array is moved on the next line.
        h["boundBotCount"] = bound.size();
        h["boundBots"] = std::move(bound);
    }
    // A daemon that stopped checking in has gone away.
    if (const auto it = m_checkIns.constFind(id); it != m_checkIns.constEnd() && nowMs() - *it > kCheckInLifetimeMs) {
        // The stored host stays online until checkOut; only this answer changes. Hosts that never
        // checked in have no entry in m_checkIns and keep their stored state.
        h["online"] = false;
        h["runningBots"] = boost::json::array{};
    }
    return h;
}

QString FakeLocalHosts::registerHost(const QString &ownerId, const boost::json::object &body, QString *token)
{
    const QString fingerprint = textOf(body, "machineFingerprint");
    QString id;
    for (const boost::json::object &h : m_hosts) {
        // A computer is recognised by owner and fingerprint together, so the same machine
        // registered by another user becomes a second host.
        if (m_owners.value(textOf(h, "id")) == ownerId && textOf(h, "machineFingerprint") == fingerprint)
            id = textOf(h, "id");
    }
    if (id.isEmpty()) {
        id = QStringLiteral("lh_%1").arg(m_nextId++);
        // Hosts added directly may already use such an id, so the counter moves on until one is
        // free.
        while (host(id))
            id = QStringLiteral("lh_%1").arg(m_nextId++);
        // A new host starts offline with nothing to offer; its first checkIn fills in engines and
        // workspaces.
        addHost(id, textOf(body, "displayName"),
                {{"machineFingerprint", fingerprint.toStdString()},
                 {"platform", textOf(body, "platform").toStdString()},
                 {"appVersion", textOf(body, "appVersion").toStdString()},
                 {"online", false},
                 {"engines", boost::json::array{}},
                 {"workspaces", boost::json::array{}},
                 {"lastSeenAt", nullptr}},
                ownerId);
    } else {
        boost::json::object &h = *host(id);
        h["displayName"] = textOf(body, "displayName").toStdString();
        h["appVersion"] = textOf(body, "appVersion").toStdString();
        h["updatedAt"] = nowText();
    }
    // One token per host: a new registration replaces the old one.
    m_tokens.remove(m_tokens.key(id));
    *token = newToken();
    // The map goes from token to host, so the old token is found by a reverse search. That has to
    // happen before this insert, or the search could hit the new token.
    m_tokens.insert(*token, id);
    // Runs for new and repeated registrations alike, once host and token are stored, so the
    // handler can already look the host up.
    if (registered)
        registered(id, ownerId);
    return id;
}

int FakeLocalHosts::removeHost(const QString &hostId)
{
    int removed = 0;
    FakeBots &bots = fakeBots(m_service);
    for (FakeSpace *space : m_service.store().allSpaces()) {
        removed += int(bots.botsOf(space->id).removeIf(
            [&](const boost::json::object &b) { return textOf(b, "localHostId") == hostId; }));
    }
    // A patched boundBots list may name more bots than FakeBots holds: with 1 removed and 3 listed
    // the result is 3. This has to precede the removal below, because h points into m_hosts.
    if (const boost::json::object *h = host(hostId); h && h->contains("boundBots"))
        removed = std::max(removed, int(h->at("boundBots").as_array().size()));
    m_hosts.removeIf([&](const boost::json::object &h) { return textOf(h, "id") == hostId; });
    m_tokens.remove(m_tokens.key(hostId));
    // The entry in m_owners stays, so a publishState after the removal still reaches only the
    // owner.
    m_checkIns.remove(hostId);
    return removed;
}

void FakeLocalHosts::publishState(const QString &hostId)
{
    const boost::json::object *h = host(hostId);
    // A host that is no longer in the list is announced as {"removed": true}.
    const boost::json::object frame{
        {"kind", "local_host_state"},
        {"hostId", hostId.toStdString()},
        {"state", h ? boost::json::value(hostJson(*h)) : boost::json::value(boost::json::object{{"removed", true}})}};
    const QString owner = m_owners.value(hostId);
    FakeRealtime &realtime = m_service.realtime();
    for (const FakeRealtimeConnection &c : realtime.connections()) {
        // Connections without a user id get the frames of all hosts.
        if (c.open && (owner.isEmpty() || c.userId.isEmpty() || c.userId == owner))
            realtime.sendTo(c.id, frame);
    }
}

bool FakeLocalHosts::takeFailure()
{
    if (m_failures == 0)
        return false;
    // A positive count is used up, so 2 fails two calls and then stops; a negative one is never
    // lowered and keeps failing.
    if (m_failures > 0)
        --m_failures;
    return true;
}

FakeLocalHosts &fakeLocalHosts(FakeService &service)
{
    auto &map = registryOf<FakeLocalHosts>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeLocalHosts>(service));
        FakeService *key = &service;
        // Drops the fake with its service, so a later service at the same address does not inherit
        // old hosts. The captured pointer serves only as a key and is not dereferenced.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeLocalHosts>().remove(key); });
    }
    return *it.value();
}

void FakeLocalHosts::checkIn(const QString &hostId, const boost::json::object &report)
{
    boost::json::object *h = host(hostId);
    if (!h)
        return;
    for (const char *member : {"engines", "workspaces", "runningBots"}) {
        // A member that is missing or not an array keeps its former value, while an empty array
        // clears it.
        if (const auto *v = report.if_contains(member); v && v->is_array())
            (*h)[member] = *v;
    }
    (*h)["online"] = true;
    (*h)["lastSeenAt"] = nowText();
    // Restarts the lifetime that hostJson measures.
    m_checkIns.insert(hostId, nowMs());
}

void FakeLocalHosts::checkOut(const QString &hostId)
{
    boost::json::object *h = host(hostId);
    if (!h)
        return;
    (*h)["online"] = false;
    (*h)["runningBots"] = boost::json::array{};
    (*h)["lastSeenAt"] = nowText();
    // From here hostJson reports the stored offline state until the next checkIn. Unlike a host
    // that just falls silent, this one has the time of leaving as lastSeenAt.
    m_checkIns.remove(hostId);
}

} // namespace orvane::test
