// The local-hosts resource: the account's computers, registration, rename and
// switch, removal (force=true for a host with bound bots), the check of a
// workspace path, and the development-only check-in and check-out of the
// host daemon. See fake_local_hosts.h for the refusals.
#include "core/time/iso8601.h"
#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_local_hosts.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

using fake_helpers::textOf;

// Only builds the 404; the caller throws it. A thrown FakeResponse is how the handlers here leave
// early with a refusal.
FakeResponse hostNotFound(FakeService &s)
{
    return s.error(404, QStringLiteral("LOCAL_HOST_NOT_FOUND"), QStringLiteral("本地电脑主机不存在"));
}

// The host of the path, visible to the signed-in account, else 404.
boost::json::object &requireHost(FakeService &s, const FakeRequest &r, const FakeAccount &me, const char *name)
{
    // An unknown host and a host the account may not see end in the same 404, so the answer does
    // not tell which of the two it was.
    FakeLocalHosts &hosts = fakeLocalHosts(s);
    boost::json::object *h = hosts.host(param(r, name));
    if (!h || !hosts.visibleTo(*h, me.id))
        throw hostNotFound(s);
    // Handed on by reference, so that PATCH can write its changes straight into the record that
    // hosts.host() found.
    return *h;
}

// The host of the daemon's token, else 401.
QString requireHostToken(FakeService &s, const FakeRequest &r)
{
    // An empty token is not looked up: id stays empty and falls into the same 401 as a token for
    // which hostOfToken gives an empty id.
    const QString token = QString::fromUtf8(r.header("x-orvane-host-token"));
    const QString id = token.isEmpty() ? QString() : fakeLocalHosts(s).hostOfToken(token);
    if (id.isEmpty())
        throw s.error(401, QStringLiteral("LOCAL_HOST_TOKEN_INVALID"), QStringLiteral("主机令牌无效"));
    return id;
}

// Wraps a handler: a failure the test asked for comes first.
FakeService::Handler failing(FakeService *s, FakeService::Handler handler)
{
    // The returned handler owns the wrapped one and keeps the pointer s, so the service must
    // outlive it. takeFailure() is asked on each request before the handler runs, so a requested
    // 500 wins even over a missing sign-in.
    return [s, handler = std::move(handler)](const FakeRequest &r) {
        if (fakeLocalHosts(*s).takeFailure())
            return s->error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("服务暂时不可用"));
        return handler(r);
    };
}

} // namespace

// Registers the routes on the service. The account's routes go through failing(); the two daemon
// routes at the end do not, so a failure the test asked for is left for the next account request.
void installLocalHostRoutes(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/local-hosts"), failing(s, [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   FakeLocalHosts &hosts = fakeLocalHosts(*s);
                   boost::json::array items;
                   // Filtered by visibility, whereas the limit in register counts by owner. An
                   // account that sees no host gets an empty items array, not an error.
                   for (const boost::json::object &h : hosts.hosts()) {
                       if (hosts.visibleTo(h, me.id))
                           items.push_back(hosts.hostJson(h));
                   }
                   return s->ok(boost::json::object{{"items", items}});
               }));
    service.on("POST", QStringLiteral("/local-hosts/register"), failing(s, [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   const Body body(*s, r);
                   // The results are dropped: the calls are made only for the refusals Body::text
                   // may raise. The values used below are read again from the JSON object.
                   for (const char *member : {"machineFingerprint", "displayName", "platform", "appVersion"})
                       (void)body.text(member);
                   const boost::json::object o = s->requireJsonObject(r);
                   // Trimming serves the blank test only. The object o goes to registerHost as it
                   // was sent, unlike the rename in PATCH, which stores the trimmed name.
                   if (textOf(o, "machineFingerprint").trimmed().isEmpty())
                       throw invalid(*s, "machineFingerprint", "must not be blank");
                   if (textOf(o, "displayName").trimmed().isEmpty())
                       throw invalid(*s, "displayName", "must not be blank");
                   FakeLocalHosts &hosts = fakeLocalHosts(*s);
                   // One pass finds both facts the limit needs: how many hosts the account owns,
                   // and whether this fingerprint is already among them. Hosts of other owners
                   // count for neither.
                   bool known = false;
                   int owned = 0;
                   for (const boost::json::object &h : hosts.hosts()) {
                       if (hosts.ownerOf(textOf(h, "id")) != me.id)
                           continue;
                       ++owned;
                       known = known || textOf(h, "machineFingerprint") == textOf(o, "machineFingerprint");
                   }
                   // A machine the account already owns may register again at the limit. With
                   // hostLimit 3 and three hosts owned, a new fingerprint gets the 409 while a
                   // known one goes on; with two owned, a new one goes on as the third.
                   if (!known && owned >= hosts.hostLimit)
                       throw s->error(409, QStringLiteral("LOCAL_HOST_LIMIT_EXCEEDED"),
                                      QStringLiteral("账号绑定的电脑主机数量已达上限"));
                   QString token;
                   // registerHost fills token through the pointer, so it must run before the
                   // answer is built. The answer dereferences host(id) without a check and so
                   // relies on the host being stored under the returned id.
                   const QString id = hosts.registerHost(me.id, o, &token);
                   hosts.publishState(id);
                   return s->ok(boost::json::object{{"hostToken", token.toStdString()},
                                                    {"host", hosts.hostJson(*hosts.host(id))}},
                                201);
               }));
    service.on("PATCH", QStringLiteral("/local-hosts/{hostId}"), failing(s, [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   boost::json::object &h = requireHost(*s, r, me, "hostId");
                   const Body body(*s, r);
                   // Both members are optional and an absent one leaves its field alone. A body
                   // with neither still moves updatedAt and publishes the host.
                   if (body.has("displayName")) {
                       // The trimmed name is what gets stored: "  Desk " becomes "Desk". A blank
                       // one is refused before the record is touched.
                       const QString name = body.text("displayName").trimmed();
                       if (name.isEmpty())
                           throw invalid(*s, "displayName", "must not be blank");
                       h["displayName"] = name.toStdString();
                   }
                   if (body.has("enabled"))
                       h["enabled"] = body.flag("enabled");
                   h["updatedAt"] =
                       toIso8601Utf8(std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now()));
                   const QString id = textOf(h, "id");
                   FakeLocalHosts &hosts = fakeLocalHosts(*s);
                   hosts.publishState(id);
                   return s->ok(hosts.hostJson(*hosts.host(id)));
               }));
    service.on("DELETE", QStringLiteral("/local-hosts/{hostId}"), failing(s, [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   // Taken by value, unlike in PATCH, so nothing here refers to the stored record
                   // once removeHost has run.
                   const boost::json::object h = requireHost(*s, r, me, "hostId");
                   FakeLocalHosts &hosts = fakeLocalHosts(*s);
                   const QString id = textOf(h, "id");
                   // The bound bots are read from the host's JSON form before the removal. at()
                   // throws on an absent member, so hostJson has to give boundBots as an array
                   // even when there are none.
                   const boost::json::object shown = hosts.hostJson(h);
                   const boost::json::array bound = shown.at("boundBots").as_array();
                   bool force = false;
                   // Only the exact text "true" counts; "1" or "TRUE" does not. One match among
                   // repeated parameters is enough, so force=false&force=true forces.
                   for (const auto &[key, value] : r.query)
                       force = force || (key == QLatin1String("force") && value == QLatin1String("true"));
                   // The refusal carries the bots and their count, so the client can show what a
                   // forced removal would take along.
                   if (!bound.empty() && !force)
                       throw s->error(409, QStringLiteral("LOCAL_HOST_HAS_BOUND_BOTS"),
                                      QStringLiteral("该电脑仍绑定未移除的本地 Bot"),
                                      boost::json::object{{"boundBots", bound}, {"count", bound.size()}});
                   // The event follows the removal and uses the id copied out earlier. The answer
                   // depends on the bots removed: none gives an empty answer, two give
                   // removedBotCount 2.
                   const int removed = hosts.removeHost(id);
                   hosts.publishState(id);
                   if (removed == 0)
                       return s->noContent();
                   return s->ok(boost::json::object{{"removedBotCount", removed}});
               }));
    service.on("POST", QStringLiteral("/local-hosts/{hostId}/validate-workspace"),
               failing(s, [s](const FakeRequest &r) {
                   const FakeAccount &me = s->requireUser(r);
                   (void)requireHost(*s, r, me, "hostId");
                   // The host was only checked for access; the answer below depends on the path
                   // text alone.
                   const QString path = textOf(s->requireJsonObject(r), "workspacePath").trimmed();
                   // No disk is looked at. A path that is not absolute, such as "src/app", or that
                   // contains "missing", such as "/home/missing", is answered as invalid. That is
                   // still a successful response with valid=false, not an error.
                   if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("missing")))
                       return s->ok(boost::json::object{
                           {"valid", false}, {"resolvedPath", nullptr}, {"alias", nullptr}, {"message", "目录不存在"}});
                   // A service that answers with blanks where it has nothing to say.
                   if (path.contains(QLatin1String("blank-answer")))
                       return s->ok(
                           boost::json::object{{"valid", true}, {"resolvedPath", ""}, {"alias", " "}, {"message", ""}});
                   QString resolved = path;
                   // Trailing slashes go, but the size test keeps the root "/" from becoming
                   // empty. "/work/app//" resolves to "/work/app" with the alias "app", the part
                   // after the last slash; for "/" the alias is empty.
                   while (resolved.size() > 1 && resolved.endsWith(QLatin1Char('/')))
                       resolved.chop(1);
                   return s->ok(boost::json::object{{"valid", true},
                                                    {"resolvedPath", u8(resolved)},
                                                    {"alias", u8(resolved.section(QLatin1Char('/'), -1))},
                                                    {"message", nullptr}});
               }));
    // Development only: the host daemon reports itself with its token.
    service.on("POST", QStringLiteral("/local-hosts/dev/check-in"), [s](const FakeRequest &r) {
        // The token stands in for the sign-in: it alone decides which host is meant, so the path
        // has no host id.
        const QString id = requireHostToken(*s, r);
        FakeLocalHosts &hosts = fakeLocalHosts(*s);
        hosts.checkIn(id, s->requireJsonObject(r));
        // Published after checkIn, so the event is made when the report has already been taken in.
        hosts.publishState(id);
        return s->ok(boost::json::object{{"boundBots", hosts.boundBots(id)}});
    });
    service.on("POST", QStringLiteral("/local-hosts/dev/check-out"), [s](const FakeRequest &r) {
        const QString id = requireHostToken(*s, r);
        FakeLocalHosts &hosts = fakeLocalHosts(*s);
        // Same order as in check-in: the change first, then the event.
        hosts.checkOut(id);
        hosts.publishState(id);
        return s->noContent();
    });
}

} // namespace orvane::test
