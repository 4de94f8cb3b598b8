// The storage and usage resources of the signed-in user: the overview of the
// cloud storage, the file listing by scope, source group and order in pages,
// the purge of unlocked files; the usage overview and the ledger of compute
// credit movements. The state is FakeStorage's.

#include "support/fake_service/fake_storage.h"
#include "support/fake_service/routes/route_families.h"
#include "support/fake_service/routes/route_helpers.h"

namespace orvane::test {

using namespace routes;

namespace {

// Upper bound of `limit` for both paged lists here, the files and the ledger, because both go
// through window(). The error text in window() spells the number out, so the two have to change
// together.
constexpr int kMaxStorageLimit = 100;

const QStringList kScopes{QStringLiteral("all"), QStringLiteral("direct"), QStringLiteral("orvane")};
const QStringList kSorts{QStringLiteral("size_desc"), QStringLiteral("expires_asc"), QStringLiteral("created_desc")};
const QStringList kSourceGroups{
    QStringLiteral("task"),        QStringLiteral("shared_file"),        QStringLiteral("hall_chat"),
    QStringLiteral("direct_chat"), QStringLiteral("blueprint_schedule"), QStringLiteral("other")};

// A query value that must be one of `allowed`; `fallback` when it is missing.
QString chosen(FakeService &s, const FakeRequest &r, const char *name, const QStringList &allowed,
               const QString &fallback)
{
    // The fallback stands in only for a missing parameter. One that is present but empty, as in
    // `scope=`, keeps its empty value and is refused below, unlike in given().
    const QString value = r.queryValue(QString::fromLatin1(name)).value_or(fallback);
    if (!allowed.contains(value))
        throw invalid(s, name, "is not one of the allowed values");
    return value;
}

// Present and not empty, else none.
std::optional<QString> given(const FakeRequest &r, const char *name)
{
    // An empty parameter counts as no filter, so `orvaneId=` lists the same files as leaving the
    // parameter out.
    std::optional<QString> value = r.queryValue(QString::fromLatin1(name));
    if (value && value->isEmpty())
        value.reset();
    return value;
}

// Reads `limit` and `offset` for a paged list and returns them in that order. Values out of range
// are refused rather than clamped: a limit of 0 or 101 is an error, 1 and 100 are accepted.
std::pair<int, int> window(FakeService &s, const FakeRequest &r, int defaultLimit)
{
    bool ok = true;
    // A text that is not a number clears `ok` and is refused; the default applies only when the
    // parameter is missing.
    const int limit = r.queryValue(QStringLiteral("limit")).value_or(QString::number(defaultLimit)).toInt(&ok);
    if (!ok || limit < 1 || limit > kMaxStorageLimit)
        throw invalid(s, "limit", "limit must be 1 to 100");
    const int offset = r.queryValue(QStringLiteral("offset")).value_or(QStringLiteral("0")).toInt(&ok);
    if (!ok || offset < 0)
        throw invalid(s, "offset", "offset must not be negative");
    return {limit, offset};
}

} // namespace

// The handlers keep raw pointers to the service and its storage, so both must live as long as the
// routes can be called.
void installStorageRoutes(FakeService &service)
{
    FakeService *s = &service;
    FakeStorage *st = &fakeStorage(service);

    service.on("GET", QStringLiteral("/users/me/storage"), [s, st](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(st->overviewJson(user.id));
    });
    service.on("GET", QStringLiteral("/users/me/storage/files"), [s, st](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        FakeStorageQuery q;
        q.scope = chosen(*s, r, "scope", kScopes, QStringLiteral("all"));
        q.sort = chosen(*s, r, "sort", kSorts, QStringLiteral("size_desc"));
        q.orvaneId = given(r, "orvaneId");
        q.sourceGroup = given(r, "sourceGroup");
        // Checked here and not through chosen(), because this filter has no fallback: none given
        // means no restriction by group.
        if (q.sourceGroup && !kSourceGroups.contains(*q.sourceGroup))
            throw invalid(*s, "sourceGroup", "is not one of the allowed values");
        // Only the exact lowercase words pass, so `1` or `True` is refused. Locked files are
        // included unless the caller asks otherwise.
        const QString locked = r.queryValue(QStringLiteral("includeLocked")).value_or(QStringLiteral("true"));
        if (locked != QLatin1String("true") && locked != QLatin1String("false"))
            throw invalid(*s, "includeLocked", "must be true or false");
        q.includeLocked = locked == QLatin1String("true");
        const auto [limit, offset] = window(*s, r, 50);
        const QList<const FakeStoredFile *> all = st->select(user.id, q);
        boost::json::array items;
        for (const FakeStoredFile *f : all.mid(offset, limit))
            items.push_back(st->fileJson(*f));
        // Counted before `items` is moved into the answer, since its size can't be relied on
        // afterwards. With 120 files, offset 100 and limit 50, 20 items are listed, `shown` is 120
        // and `hasMore` is false. An offset past the end gives an empty page and also false.
        const qint64 shown = qint64(offset) + qint64(items.size());
        return s->ok(
            boost::json::object{{"items", std::move(items)}, {"total", all.size()}, {"hasMore", shown < all.size()}});
    });
    service.on("POST", QStringLiteral("/users/me/storage/purge"), [s, st](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const Body body(*s, r);
        const QStringList ids = body.texts("attachmentIds");
        // Refused before purge() runs, so a list that is too long removes nothing. Exactly 500 ids
        // are accepted.
        if (ids.size() > 500)
            throw invalid(*s, "attachmentIds", "at most 500 files at a time");
        const FakeStorage::PurgeResult result = st->purge(user.id, ids);
        boost::json::array purged;
        for (const QString &id : result.purgedIds)
            purged.emplace_back(u8(id));
        // `usedBytes` is asked for after the purge, so it is the usage that remains, while
        // `freedBytes` comes from the purge result.
        return s->ok(boost::json::object{{"purgedIds", std::move(purged)},
                                         {"freedBytes", result.freedBytes},
                                         {"usedBytes", st->usedBytes(user.id)},
                                         {"quotaBytes", st->quotaBytes},
                                         {"objectsDeleted", result.objectsDeleted}});
    });

    service.on("GET", QStringLiteral("/users/me/entitlement"), [s, st](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        return s->ok(st->entitlementJson(user.id));
    });
    service.on("GET", QStringLiteral("/users/me/entitlement/ledger"), [s, st](const FakeRequest &r) {
        const FakeAccount &user = s->requireUser(r);
        const auto [limit, offset] = window(*s, r, 20);
        const QList<FakeCreditMovement> &ledger = st->ledgerOf(user.id);
        boost::json::array items;
        for (const FakeCreditMovement &m : ledger.mid(offset, limit))
            items.push_back(FakeStorage::movementJson(m));
        // The same count as in the file listing, again taken before the move: with 45 movements,
        // offset 20 and limit 20, `shown` is 40 and `hasMore` is true.
        const qint64 shown = qint64(offset) + qint64(items.size());
        return s->ok(boost::json::object{
            {"items", std::move(items)}, {"total", ledger.size()}, {"hasMore", shown < ledger.size()}});
    });
}

} // namespace orvane::test
