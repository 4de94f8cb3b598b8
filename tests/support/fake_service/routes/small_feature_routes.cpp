// Presence, link previews, the latest release, feedback with its screenshots,
// content reports, and the direct transfer's ICE servers. Refusals answer with
// VALIDATION_FAILED, and a service without a release answers NOT_FOUND for the
// release check.
#include "support/fake_service/fake_accounts.h"
#include "support/fake_service/fake_small_features.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

// Exactly 200 ids pass and 201 are refused. The refusal's text spells the number out, so change
// both together.
constexpr int kMaxPresenceBatch = 200;

// Shows a user's presence as others may see it. Hiding wins over being online: a user with
// `online` and `hidden` both true comes out as online false, hidden true and `lastSeenAt` null.
boost::json::object presenceJson(const QString &userId, const FakeSmallFeatures::Presence &p)
{
    boost::json::object o{{"userId", u8(userId)}, {"online", p.online && !p.hidden}, {"hidden", p.hidden}};
    o["lastSeenAt"] =
        p.lastSeenAt && !p.hidden ? boost::json::value(u8(isoUtc(*p.lastSeenAt))) : boost::json::value(nullptr);
    return o;
}

void installPresence(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/presence/batch"), [s](const FakeRequest &r) {
        s->requireUser(r);
        FakeSmallFeatures &small = fakeSmallFeatures(*s);
        // Lets a test make one chosen batch fail. The counter goes up before the comparison, so
        // counting from 0 a value of 3 fails the third batch and the fourth works again. Batches
        // refused below for a bad body have been counted as well.
        if (++small.presenceBatches == small.failPresenceBatch)
            throw s->error(500, QStringLiteral("INTERNAL_ERROR"), QStringLiteral("服务暂时不可用"));
        const boost::json::object body = s->requireJsonObject(r);
        const auto *ids = body.if_contains("userIds");
        if (!ids || !ids->is_array())
            throw invalid(*s, "userIds", "userIds must be an array");
        if (ids->get_array().size() > kMaxPresenceBatch)
            throw invalid(*s, "userIds", "at most 200 ids");
        boost::json::array users;
        // Users without a presence record are left out rather than reported offline, so the answer
        // can be shorter than the request and must be matched by `userId`, not by position. An id
        // sent twice is answered twice.
        for (const auto &v : ids->get_array()) {
            if (!v.is_string())
                throw invalid(*s, "userIds", "ids must be strings");
            const QString id = QString::fromUtf8(v.get_string().data(), qsizetype(v.get_string().size()));
            if (const auto *p = fakeSmallFeatures(*s).presence(id))
                users.push_back(presenceJson(id, *p));
        }
        return s->ok(boost::json::object{{"users", std::move(users)}});
    });
}

void installLinkPreviews(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/link-previews"), [s](const FakeRequest &r) {
        s->requireUser(r);
        // The trimmed address is both the look-up key and what the failed preview echoes, so
        // spaces around it make no difference.
        const QString url = Body(*s, r).text("url").trimmed();
        if (url.isEmpty())
            throw invalid(*s, "url", "url must not be empty");
        // A preview prepared by the test is sent as it is.
        if (auto preview = fakeSmallFeatures(*s).preview(url))
            return s->ok(*preview);
        // An address without a prepared preview is still a 200; the failure shows only in `status`
        // and `errorCode`, so a client has to read those and not the HTTP code.
        return s->ok(boost::json::object{{"url", u8(url)},
                                         {"title", ""},
                                         {"description", ""},
                                         {"siteName", ""},
                                         {"imageUrl", nullptr},
                                         {"status", "FAILED"},
                                         {"errorCode", "UNREACHABLE"}});
    });
}

// Unlike the other GET route in these features, the release check asks for no user, so it answers
// before sign-in.
void installReleases(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/app/releases/latest"), [s](const FakeRequest &r) {
        const auto &release = fakeSmallFeatures(*s).release();
        if (!release)
            throw s->error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("未找到版本信息"));
        // Works on a copy, so the `updateAvailable` of one caller isn't written into the stored
        // release and seen by the next.
        boost::json::object out = *release;
        // A missing or non-numeric build counts as 0, which is older than any positive build.
        const qint64 build = r.queryValue(QStringLiteral("build")).value_or(QStringLiteral("0")).toLongLong();
        const auto *latest = out.if_contains("latest");
        // The flag is computed only if the release names a latest build and has no "fixed" member;
        // otherwise the stored object decides. With latest build 120, a caller on 118 gets true
        // and one on 120 gets false.
        if (latest && latest->is_object() && latest->get_object().contains("build") && !out.contains("fixed"))
            out["updateAvailable"] = latest->get_object().at("build").to_number<qint64>() > build;
        return s->ok(boost::json::object{{"appRelease", std::move(out)}});
    });
}

// Feedback with pictures takes three calls in order: ask for an upload ticket per screenshot, PUT
// the bytes to the returned address, then send the feedback naming the screenshot ids.
void installFeedback(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/feedback/screenshots"), [s](const FakeRequest &r) {
        s->requireUser(r);
        const qint64 size = Body(*s, r).integer("byteSize");
        // Both ends count: 1 and 1500000 pass, 0 and 1500001 don't. The message repeats the
        // limits.
        if (size <= 0 || size > 1'500'000)
            throw invalid(*s, "byteSize", "byteSize must be between 1 and 1500000");
        FakeSmallFeatures &small = fakeSmallFeatures(*s);
        // The same id names the screenshot, ends the upload path and serves as the ticket header,
        // so the PUT route can check one against the other.
        const QString id = QStringLiteral("fs-%1").arg(small.nextScreenshot++);
        small.screenshotTickets.insert(id, size);
        const QString url = FakeService::basePath() + QStringLiteral("/feedback-storage/") + id;
        return s->ok(boost::json::object{
            {"screenshotId", u8(id)},
            {"upload", boost::json::object{{"url", u8(url)}, {"headers", {{"x-upload-ticket", u8(id)}}}}}});
    });
    // No user is asked for here; the ticket header stands in for the sign-in, so the client must
    // send back the headers it was given.
    service.on("PUT", QStringLiteral("/feedback-storage/{id}"), [s](const FakeRequest &r) {
        FakeSmallFeatures &small = fakeSmallFeatures(*s);
        const QString id = param(r, "id");
        // The id must have been handed out and the header must equal it. The refusal is XML, not
        // the JSON error of the other routes, so a client can't read an error code from it in the
        // usual way.
        if (!small.screenshotTickets.contains(id) || r.header("x-upload-ticket") != id.toUtf8())
            throw FakeResponse::text(403, "application/xml", "<Error><Code>AccessDenied</Code></Error>");
        small.screenshots.insert(id, r.body);
        return FakeResponse::empty(200);
    });
    service.on("POST", QStringLiteral("/feedback"), [s](const FakeRequest &r) {
        s->requireUser(r);
        // The body is read twice on purpose: `b` checks the types of single members, while `body`
        // is kept whole so that a test can see everything the client sent.
        const boost::json::object body = s->requireJsonObject(r);
        const Body b(*s, r);
        const QString category = b.text("category");
        if (category != QLatin1String("BUG") && category != QLatin1String("SUGGESTION") &&
            category != QLatin1String("OTHER"))
            throw invalid(*s, "category", "unknown category");
        if (b.text("content").trimmed().isEmpty())
            throw invalid(*s, "content", "content must not be empty");
        if (const auto *ids = body.if_contains("screenshotIds")) {
            for (const auto &v : ids->as_array()) {
                const QString id = QString::fromStdString(std::string(v.as_string()));
                // Looks among the uploaded pictures, not the tickets, so an id whose PUT never
                // came is refused.
                if (!fakeSmallFeatures(*s).screenshots.contains(id))
                    throw invalid(*s, "screenshotIds", "screenshot not uploaded");
            }
        }
        // Stored only after all checks, so refused feedback leaves no trace. The id is taken from
        // the size after appending, making the first one fb-1.
        fakeSmallFeatures(*s).feedback.append(body);
        return s->ok(boost::json::object{{"id", "fb-" + std::to_string(fakeSmallFeatures(*s).feedback.size())}});
    });
}

// Takes a report on a message or a user. The checks run in the order target type, target id,
// reason, and the first that fails names its field in the 400; the target is not looked up, so an
// id that isn't empty will do.
void installReports(FakeService &service)
{
    FakeService *s = &service;
    service.on("POST", QStringLiteral("/reports"), [s](const FakeRequest &r) {
        s->requireUser(r);
        const boost::json::object body = s->requireJsonObject(r);
        const Body b(*s, r);
        const QString type = b.text("targetType");
        if (type != QLatin1String("MESSAGE") && type != QLatin1String("USER"))
            throw invalid(*s, "targetType", "unknown target type");
        if (b.text("targetId").isEmpty())
            throw invalid(*s, "targetId", "targetId must not be empty");
        // Built on the first report and shared by later ones.
        static const QStringList reasons{QStringLiteral("SPAM"),        QStringLiteral("HARASSMENT"),
                                         QStringLiteral("PORNOGRAPHY"), QStringLiteral("VIOLENCE"),
                                         QStringLiteral("ILLEGAL"),     QStringLiteral("OTHER")};
        if (!reasons.contains(b.text("reason")))
            throw invalid(*s, "reason", "unknown reason");
        // Keeps the whole body as sent, with ids counting rp-1, rp-2 and so on in the order of
        // arrival.
        fakeSmallFeatures(*s).reports.append(body);
        return s->ok(boost::json::object{{"id", "rp-" + std::to_string(fakeSmallFeatures(*s).reports.size())}});
    });
}

// The direct transfer's ICE servers; the answer carries relay credentials.
void installIceServers(FakeService &service)
{
    FakeService *s = &service;
    service.on("GET", QStringLiteral("/transfer/ice-servers"), [s](const FakeRequest &r) {
        s->requireUser(r);
        // Read anew for each request, so a test can change the servers or the lifetime between two
        // calls.
        const FakeSmallFeatures &small = fakeSmallFeatures(*s);
        return s->ok(boost::json::object{{"iceServers", small.iceServers}, {"ttlSeconds", small.iceTtlSeconds}});
    });
}

} // namespace

// Registers all the handlers on the service. Each one captures a plain pointer to it and fetches
// the feature state when called, so nothing has to be set up before this, and state changed
// afterwards is picked up.
void installSmallFeatureRoutes(FakeService &service)
{
    installPresence(service);
    installLinkPreviews(service);
    installReleases(service);
    installFeedback(service);
    installReports(service);
    installIceServers(service);
}

} // namespace orvane::test
