// The development service's storage and usage: the listing's scopes, source
// groups, orders and pages, the overview reckoned again after a purge that
// leaves locked files, the refusals of bad queries and bodies, the demo data
// the client's pages show, and the realtime event of a change of the balance.
#include "chat_test_fixture.h"
#include "support/fake_service/fake_storage.h"

#include <QSet>

namespace orvane::test {
namespace {

using boost::json::object;

// Each test puts files straight into the fake storage and reads them back over the service's
// routes, signed in as the owner. Storage set up this way skips the upload path, so a failure here
// points at the listing, the overview or the purge.
class StorageRoutesTest : public ChatServiceTest {
protected:
    FakeStorage &storage() { return fakeStorage(*service); }

    // Sends as the owner and unwraps the answer with data(), so it suits requests that are meant
    // to succeed. Tests of refusals use call() or send() instead, because they need the status and
    // the error code.
    boost::json::value get(const QString &pathAndQuery) { return data(call("GET", pathAndQuery, owner)); }

    // Keeps the order in which the page lists its items, so comparing the result checks the sort
    // as well as the filter.
    QStringList ids(const boost::json::value &page)
    {
        QStringList out;
        for (const auto &item : page.at("items").as_array())
            out.append(text(item.at("id")));
        return out;
    }

    // Builds an unlocked file without an expiry unless the test sets one afterwards. Leaving out
    // the last argument gives a file that belongs to no space.
    FakeStoredFile file(const char *id, qint64 bytes, const char *kind, std::optional<QString> orvane = std::nullopt)
    {
        FakeStoredFile f;
        f.id = QString::fromLatin1(id);
        f.fileName = f.id + QStringLiteral(".pdf");
        f.mimeType = QStringLiteral("application/pdf");
        f.byteSize = bytes;
        // The size also sets the age: a file of 500 bytes is created 200 seconds after one of 300.
        // Newest first and largest first are therefore the same order in these tests, and two
        // files of equal size would tie.
        f.createdAt = Instant(std::chrono::seconds(1'800'000'000 + bytes));
        f.sourceKind = QString::fromLatin1(kind);
        if (orvane) {
            f.orvaneId = orvane;
            f.orvaneName = QStringLiteral("晨星");
        }
        return f;
    }
};

TEST_F(StorageRoutesTest, TheListingFiltersOrdersAndPages)
{
    // A fixed moment used only to space the two expiries: c ends one hour after it and a ends five
    // hours after it, while b, d and e have no expiry.
    const Instant now = Instant(std::chrono::seconds(1'900'000'000));
    FakeStoredFile a = file("a", 300, "TASK_COMPLETED", spaceId);
    a.expiresAt = now + std::chrono::hours(5);
    FakeStoredFile b = file("b", 100, "BLUEPRINT", spaceId);
    FakeStoredFile c = file("c", 500, "DIRECT_CHAT");
    c.expiresAt = now + std::chrono::hours(1);
    FakeStoredFile d = file("d", 200, "AVATAR");
    FakeStoredFile e = file("e", 400, "SCHEDULE", QStringLiteral("orv_other"));
    e.locked = true;
    for (FakeStoredFile f : {a, b, c, d, e})
        storage().addFile(owner, f);

    // Sizes 500, 400, 300, 200 and 100 give the default order c, e, a, d, b. With expires_asc the
    // two dated files lead, c before a, and the undated ones follow as b, d, e. An orvaneId
    // without a value narrows nothing, and an offset past the end gives an empty page, not an
    // error.
    const struct {
        const char *query;
        QStringList ids;
    } rows[] = {
        {"", {"c", "e", "a", "d", "b"}},
        {"?sort=expires_asc", {"c", "a", "b", "d", "e"}},
        {"?sort=created_desc", {"c", "e", "a", "d", "b"}},
        {"?scope=direct", {"c"}},
        {"?scope=orvane", {"e", "a", "b"}},
        {"?scope=orvane&orvaneId=orv_other", {"e"}},
        {"?scope=orvane&orvaneId=", {"e", "a", "b"}},
        {"?sourceGroup=blueprint_schedule", {"e", "b"}},
        {"?sourceGroup=other", {"d"}},
        {"?sourceGroup=task&scope=all", {"a"}},
        {"?includeLocked=false&scope=orvane", {"a", "b"}},
        {"?limit=2&offset=1", {"e", "a"}},
        {"?limit=2&offset=4", {"b"}},
        {"?offset=9", {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.query);
        const boost::json::value page = get(QStringLiteral("/users/me/storage/files") + QLatin1String(row.query));
        EXPECT_EQ(ids(page), row.ids);
    }
    // The total counts all matching files, not the page: two items come back but the total is 5.
    // One skipped plus two shown is 3 of 5, so more remain; at offset 3 the page ends exactly at 5
    // and hasMore turns false.
    const boost::json::value paged = get("/users/me/storage/files?limit=2&offset=1");
    EXPECT_EQ(paged.at("total").as_int64(), 5);
    EXPECT_TRUE(paged.at("hasMore").as_bool());
    EXPECT_FALSE(get("/users/me/storage/files?limit=2&offset=3").at("hasMore").as_bool());

    // The values are matched strictly: the group is lower case, the flag must be spelled as a
    // word, and the limit starts at 1. The upper bound lies at 100, since 101 is refused here and
    // the demo test below is answered with 100.
    for (const char *bad : {"?scope=space", "?sort=name", "?sourceGroup=TASK", "?limit=0", "?limit=101", "?offset=-1",
                            "?includeLocked=1"}) {
        const HttpResult r = call("GET", QStringLiteral("/users/me/storage/files") + QLatin1String(bad), owner);
        EXPECT_EQ(r.status, 400) << bad;
        EXPECT_EQ(errorCode(r), "VALIDATION_FAILED") << bad;
    }
    // Sent without an account, so the request is turned away for lacking a sign-in before its
    // query matters.
    EXPECT_EQ(send("GET", "/users/me/storage/files").status, 401);
}

TEST_F(StorageRoutesTest, APurgeRemovesUnlockedFilesAndTheOverviewIsReckonedAgain)
{
    storage().addFile(owner, file("a", 300, "TASK_COMPLETED", spaceId));
    storage().addFile(owner, file("b", 100, "HALL_CHAT", spaceId));
    storage().addFile(owner, file("c", 500, "DIRECT_CHAT"));
    storage().addFile(owner, file("d", 200, "CHARACTER_CARD_COVER"));
    // A file of another user, which must not show in the owner's figures: 300 + 100 + 500 + 200
    // makes 1100, without these 700 bytes.
    storage().addFile(member, file("m", 700, "DIRECT_CHAT"));
    const object before = get("/users/me/storage").as_object();
    EXPECT_EQ(before.at("usedBytes").as_int64(), 1100);
    // The quota is 5 GiB, or 5368709120 bytes. The LL suffix matters, as the shifted value does
    // not fit in a 32-bit int.
    EXPECT_EQ(before.at("quotaBytes").as_int64(), 5LL << 30);
    // This is a reference into before, so before has to stay alive and unchanged while split is
    // read.
    const object &split = before.at("breakdown").at("bySource").as_object();
    EXPECT_EQ(split.at("task").at("usedBytes").as_int64(), 300);
    EXPECT_EQ(split.at("hallChat").at("fileCount").as_int64(), 1);
    EXPECT_EQ(split.at("other").at("usedBytes").as_int64(), 200);
    // The space holds a and b, 300 + 100 bytes. The direct chat file adds 500 and the card cover's
    // 200 belongs to neither, so the parts add up to the 1100 used.
    EXPECT_EQ(before.at("breakdown").at("orvanes").at(0).at("usedBytes").as_int64(), 400);
    EXPECT_EQ(before.at("breakdown").at("directBytes").as_int64(), 500);
    EXPECT_EQ(before.at("breakdown").at("characterCardCoversCount").as_int64(), 1);
    EXPECT_EQ(before.at("ownedOrvanesCount").as_int64(), 1);

    // "b" became locked after the user chose it; "m" is someone else's.
    ASSERT_TRUE(storage().lock(owner, "b"));
    // The list mixes every outcome: a and c can go, b is locked, m belongs to the member, "gone"
    // does not exist, and a is named twice.
    const object purged = data(call("POST", "/users/me/storage/purge", owner,
                                    object{{"attachmentIds", boost::json::array{"a", "b", "c", "m", "gone", "a"}}}))
                              .as_object();
    // Ids that cannot be purged are left out without failing the request, and the repeated a is
    // counted once. The freed bytes are 300 + 500 = 800, which leaves 1100 - 800 = 300 in use, the
    // sizes of b and d.
    EXPECT_EQ(purged.at("purgedIds"), (boost::json::array{"a", "c"}));
    EXPECT_EQ(purged.at("freedBytes").as_int64(), 800);
    EXPECT_EQ(purged.at("usedBytes").as_int64(), 300);
    EXPECT_EQ(purged.at("objectsDeleted").as_int64(), 2);
    const object after = get("/users/me/storage").as_object();
    EXPECT_EQ(after.at("usedBytes").as_int64(), 300);
    // A group that has become empty stays in the breakdown with a zero count. If its key were
    // dropped, at() would throw here.
    EXPECT_EQ(after.at("breakdown").at("bySource").at("task").at("fileCount").as_int64(), 0);
    EXPECT_EQ(after.at("breakdown").at("directCount").as_int64(), 0);
    EXPECT_EQ(ids(get("/users/me/storage/files")), (QStringList{"d", "b"}));
    EXPECT_EQ(storage().filesOf(member).size(), 1);

    // In turn: no attachmentIds, a string where the array belongs, a number among the ids, and a
    // body that is not an object.
    for (const boost::json::value &body :
         {boost::json::value(object{}), boost::json::value(object{{"attachmentIds", "a"}}),
          boost::json::value(object{{"attachmentIds", boost::json::array{1}}}),
          boost::json::value(boost::json::array{})}) {
        const HttpResult r = call("POST", "/users/me/storage/purge", owner, body);
        EXPECT_EQ(r.status, 400) << boost::json::serialize(body);
        EXPECT_EQ(errorCode(r), "VALIDATION_FAILED") << boost::json::serialize(body);
    }
}

TEST_F(StorageRoutesTest, TheDemoDataHasWhatThePagesShow)
{
    // Returns the ids of the spaces the demo files belong to, and the order counts, as the first
    // has to be the user's own.
    const QStringList spaces = seedDemoStorage(*service, owner);
    seedDemoEntitlement(*service, owner);
    ASSERT_EQ(spaces.size(), 2);
    EXPECT_EQ(spaces[0], spaceId) << "the user's own space first";

    const boost::json::value all = get("/users/me/storage/files?limit=100&offset=0");
    EXPECT_EQ(all.at("total").as_int64(), kDemoStoredFiles);
    QSet<QString> seen;
    int locked = 0, thumbOnly = 0, lasting = 0;
    QSet<QString> kinds;
    // No limit is sent, so stepping by 50 relies on the default page holding that many items. With
    // a smaller default, files between two pages would be missed and seen would end up too small.
    for (int offset = 0; offset < kDemoStoredFiles; offset += 50) {
        const boost::json::value page = get(QStringLiteral("/users/me/storage/files?offset=%1").arg(offset));
        for (const auto &v : page.at("items").as_array()) {
            const object &f = v.as_object();
            seen.insert(text(f.at("id")));
            locked += f.at("locked").as_bool();
            thumbOnly += f.at("originalExpired").as_bool();
            // A file that is kept without an end carries expiresAt as null; the key itself must be
            // present, or at() throws.
            lasting += f.at("expiresAt").is_null();
            // Only the part before the slash is kept, so "image/png" counts as "image".
            kinds.insert(text(f.at("mimeType")).section('/', 0, 0));
        }
    }
    EXPECT_EQ(seen.size(), kDemoStoredFiles) << "pages neither overlap nor skip";
    EXPECT_GT(locked, 0);
    EXPECT_GT(thumbOnly, 0);
    EXPECT_GT(lasting, 0);
    EXPECT_TRUE(kinds.contains("image") && kinds.contains("audio") && kinds.contains("video") &&
                kinds.contains("application"));
    // Sorted by expiry: one past, then 59 minutes, 23:59 and 30 hours ahead.
    const boost::json::value soonest = get("/users/me/storage/files?sort=expires_asc&limit=4").at("items");
    // Taken after the seeding, so each expiry is slightly nearer than when it was set. Rounding to
    // the nearest minute below absorbs that lag: 58 minutes and 59 seconds still reads as 59. A
    // lag of more than half a minute would shift the numbers.
    const Instant now = std::chrono::floor<std::chrono::microseconds>(Clock::instance().now());
    QList<qint64> minutesAhead;
    for (const auto &f : soonest.as_array())
        minutesAhead.append(
            std::chrono::round<std::chrono::minutes>(*parseIso8601(text(f.at("expiresAt"))) - now).count());
    EXPECT_EQ(minutesAhead, (QList<qint64>{-60, 59, 23 * 60 + 59, 30 * 60}));
    const object overview = get("/users/me/storage").as_object();
    EXPECT_EQ(overview.at("breakdown").at("orvanes").as_array().size(), 2u);
    EXPECT_LT(overview.at("usedBytes").as_int64(), overview.at("quotaBytes").as_int64());

    const object usage = get("/users/me/entitlement").as_object();
    EXPECT_EQ(usage.at("computeCredits").at("balanceCredits").as_double(), 24.5);
    // One credit stands for 60 seconds, so 24.5 credits are 1470 seconds.
    EXPECT_EQ(usage.at("computeCredits").at("balanceSeconds").as_int64(), 1470);
    // The ledger newest first, each balance the one after it plus its own change.
    QList<object> movements;
    for (int offset = 0; offset < kDemoLedgerMovements; offset += 20) {
        const boost::json::value page =
            get(QStringLiteral("/users/me/entitlement/ledger?limit=20&offset=%1").arg(offset));
        EXPECT_EQ(page.at("total").as_int64(), kDemoLedgerMovements);
        // With a step of 20, hasMore must turn false on exactly the page that reaches the last
        // movement.
        EXPECT_EQ(page.at("hasMore").as_bool(), offset + 20 < kDemoLedgerMovements);
        for (const auto &m : page.at("items").as_array())
            movements.append(m.as_object());
    }
    ASSERT_EQ(movements.size(), kDemoLedgerMovements);
    EXPECT_EQ(movements.first().at("balanceAfterCredits").as_double(), 24.5);
    QSet<QString> movementKinds;
    for (int i = 0; i < movements.size(); ++i) {
        const object &m = movements[i];
        movementKinds.insert(text(m.at("kind")));
        // The list runs newest first, so the movement before this one in time is at i + 1. The
        // oldest has none and starts from a balance of 0.
        const double before = i + 1 < movements.size() ? movements[i + 1].at("balanceAfterCredits").as_double() : 0;
        // to_number also accepts a whole number stored as an integer, where as_double would throw.
        // The small tolerance allows for rounding in the sum.
        EXPECT_NEAR(m.at("balanceAfterCredits").as_double(), before + m.at("deltaCredits").to_number<double>(), 1e-9)
            << i;
        if (i + 1 < movements.size()) {
            EXPECT_GT(*parseIso8601(text(m.at("createdAt"))), *parseIso8601(text(movements[i + 1].at("createdAt"))));
        }
    }
    EXPECT_EQ(movementKinds, (QSet<QString>{"SANDBOX_USAGE", "MANUAL_GRANT", "REFERRAL_BONUS"}));
    EXPECT_EQ(call("GET", "/users/me/entitlement/ledger?limit=500", owner).status, 400);
}

TEST_F(StorageRoutesTest, AChangeOfTheBalanceIsAMovementAndAnEventToItsUser)
{
    seedDemoEntitlement(*service, owner);
    const auto mine = socketOf(owner);
    const auto theirs = socketOf(member);
    // Gives both sockets time to settle before the change, so that the event has somewhere to
    // arrive.
    runFor(50);
    // The amount is in tenths of a credit: -30 takes 3.0 credits, and the balance goes from 24.5
    // to 21.5. A negative change made this way is recorded as SANDBOX_USAGE.
    storage().changeCredits(owner, -30);
    ASSERT_TRUE(waitUntil([&] { return !mine->ofKind("entitlement_changed").isEmpty(); }));
    EXPECT_TRUE(mine->ofKind("entitlement_changed").first().at("reason").is_string());
    const object top = get("/users/me/entitlement/ledger?limit=1").at("items").at(0).as_object();
    EXPECT_EQ(text(top.at("kind")), QStringLiteral("SANDBOX_USAGE"));
    EXPECT_EQ(top.at("deltaCredits").to_number<double>(), -3.0);
    EXPECT_EQ(top.at("balanceAfterCredits").to_number<double>(), 21.5);
    EXPECT_EQ(get("/users/me/entitlement").at("computeCredits").at("balanceCredits").to_number<double>(), 21.5);
    // An event that must not come can only be checked after giving it time to arrive.
    runFor(50);
    EXPECT_TRUE(theirs->ofKind("entitlement_changed").isEmpty()) << "nothing of it reaches another user";
}

} // namespace
} // namespace orvane::test
