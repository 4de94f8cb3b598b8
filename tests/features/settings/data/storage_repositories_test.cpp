// The storage and usage resources against the development service on
// loopback: the listing's query as sent, the answers read, peeks that never
// fail, a purge that makes every cached storage answer go, and offline reads
// from the cache while a purge is refused.

#include "core/errors/network_failure.h"
#include "core/offline/offline_state.h"
#include "features/feature_fixture.h"
#include "features/settings/data/cloud_storage_repository.h"
#include "features/settings/data/entitlement_repository.h"
#include "support/fake_service/fake_storage.h"

#include <boost/json.hpp>

namespace orvane::settings {
namespace {

using test::FakeRequest;
using test::runUntil;
using Query = QList<QPair<QString, QString>>;

// Both repositories are tested against one seeded account, so storage files and entitlement are in
// place before either derived fixture builds its repository.
class StorageRepositoryTest : public test::FeatureTest {
protected:
    void SetUp() override
    {
        // The base set-up has to run first: the seeding below needs the running service and the
        // signed-in owner's id.
        FeatureTest::SetUp();
        spaces = test::seedDemoStorage(service, owner->id);
        test::seedDemoEntitlement(service, owner->id);
    }

    // Answers the route with `data` as the success envelope's member.
    void answer(const QByteArray &method, const QString &path, const std::string &data)
    {
        // The handler runs later, when the request arrives, so it keeps its own copies of the
        // service pointer and the parsed value. A reference to `data` would dangle by then.
        test::FakeService *s = &service;
        // Parsing happens here and not in the handler, so malformed JSON in a test row throws at
        // once in the test that wrote it.
        const boost::json::value v = boost::json::parse(data);
        service.on(method, path, [s, v](const FakeRequest &) { return s->ok(v); });
    }

    // The ids of the seeded spaces. Tests index 0 and 1 directly, so the seed must give at least
    // two.
    QStringList spaces;
};

// Adds the repository under test to the seeded account. Its cache entries and requests go through
// the fixture's `api`, which is why `cached`, `seed` and `last` can observe them.
class CloudStorageRepositoryTest : public StorageRepositoryTest {
protected:
    void SetUp() override
    {
        StorageRepositoryTest::SetUp();
        repo = std::make_shared<CloudStorageRepository>(api);
    }
    std::shared_ptr<CloudStorageRepository> repo;
};

TEST_F(CloudStorageRepositoryTest, AListingSendsItsQueryLeavingOutEmptySpaceAndSourceGroup)
{
    // Query is a list of pairs, so the comparison covers order as well as content: orvaneId has to
    // come before sourceGroup, and both after offset. A new parameter must be added to these rows
    // at the place where it is sent.
    const struct {
        const char *name;
        CloudStorageListing listing;
        qint64 offset;
        Query query;
    } rows[] = {
        {"defaults",
         {},
         0,
         {{"scope", "all"}, {"sort", "size_desc"}, {"includeLocked", "true"}, {"limit", "50"}, {"offset", "0"}}},
        {"empty space and group",
         {.scope = "orvane", .sort = CloudStorageSort::expiresAsc, .sourceGroup = QString(), .orvaneId = QString()},
         50,
         {{"scope", "orvane"}, {"sort", "expires_asc"}, {"includeLocked", "true"}, {"limit", "50"}, {"offset", "50"}}},
        {"both given",
         {.scope = "orvane", .sort = CloudStorageSort::createdDesc, .sourceGroup = "hall_chat", .orvaneId = spaces[1]},
         100,
         {{"scope", "orvane"},
          {"sort", "created_desc"},
          {"includeLocked", "true"},
          {"limit", "50"},
          {"offset", "100"},
          {"orvaneId", spaces[1]},
          {"sourceGroup", "hall_chat"}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        // The query is checked twice, once as built by the static function and once as the service
        // received it. Other tests look up cache entries with listingQuery, so the two must not
        // drift apart.
        EXPECT_EQ(CloudStorageRepository::listingQuery(row.listing, row.offset), row.query);
        runUntil(repo->listFiles(row.listing, row.offset));
        EXPECT_EQ(last().path, QStringLiteral("/users/me/storage/files"));
        EXPECT_EQ(last().query, row.query);
    }
}

TEST_F(CloudStorageRepositoryTest, ReadsTheOverviewAndThePagesOfTheService)
{
    const CloudStorageOverview overview = runUntil(repo->getOverview());
    // 5 shifted left by 30 is 5 * 1073741824 = 5368709120 bytes. The LL suffix is needed, as the
    // result does not fit a 32-bit int.
    EXPECT_EQ(overview.quotaBytes, 5LL << 30);
    ASSERT_EQ(overview.breakdown.orvanes.size(), 2);
    // Stops the test before bySource() is used, since sums over a split that was not read would
    // tell nothing.
    ASSERT_TRUE(overview.breakdown.parsedBySource);
    const CloudStorageSourceBreakdown split = overview.breakdown.bySource();
    // The six sources must add up to the totals, here in files and below in bytes. A file dropped
    // from the split, or counted under two sources, breaks the sums.
    EXPECT_EQ(split.task.fileCount + split.sharedFile.fileCount + split.hallChat.fileCount +
                  split.directChat.fileCount + split.blueprintSchedule.fileCount + split.other.fileCount,
              test::kDemoStoredFiles);
    EXPECT_EQ(split.task.usedBytes + split.sharedFile.usedBytes + split.hallChat.usedBytes +
                  split.directChat.usedBytes + split.blueprintSchedule.usedBytes + split.other.usedBytes,
              overview.usedBytes);

    // `total` counts the whole listing and not the page. With 50 to a page, the page at offset 100
    // holds the last 30, which puts the seed at 130 files.
    const CloudStorageFilePage first = runUntil(repo->listFiles({}, 0));
    EXPECT_EQ(first.items.size(), 50);
    EXPECT_EQ(first.total, test::kDemoStoredFiles);
    EXPECT_TRUE(first.hasMore);
    // Neighbours are compared from index 1, and equal sizes may stand in either order. An empty
    // listing means largest first, as the "defaults" query shows.
    for (qsizetype i = 1; i < first.items.size(); ++i)
        EXPECT_GE(first.items[i - 1].byteSize, first.items[i].byteSize);
    const CloudStorageFilePage tail = runUntil(repo->listFiles({}, 100));
    EXPECT_EQ(tail.items.size(), 30);
    EXPECT_FALSE(tail.hasMore);

    const CloudStorageFilePage space =
        runUntil(repo->listFiles({.scope = "orvane", .sourceGroup = "task", .orvaneId = spaces[0]}, 0));
    // Without this, an empty answer would let the loop below pass without checking anything.
    EXPECT_FALSE(space.items.isEmpty());
    for (const CloudStorageFileItem &f : space.items) {
        EXPECT_TRUE(f.sourceKind.startsWith(QLatin1String("TASK_"))) << f.sourceKind.toStdString();
        // The order of the breakdown is not assumed: the entry is picked by comparing ids, which
        // is enough because exactly two were asserted above.
        EXPECT_EQ(f.orvaneName, overview.breakdown.orvanes[0].orvaneId == spaces[0]
                                    ? overview.breakdown.orvanes[0].orvaneName
                                    : overview.breakdown.orvanes[1].orvaneName);
    }
}

// Peeks answer at once from the cache, or none: nothing cached, another
// query, nobody signed in, or a cached body that does not read.
TEST_F(CloudStorageRepositoryTest, PeeksNeverFail)
{
    // Left at its defaults, this listing sorts by size, largest first. byExpiry differs from it in
    // the sort alone, which is enough to make it another cache entry.
    const CloudStorageListing bySize;
    const CloudStorageListing byExpiry{.sort = CloudStorageSort::expiresAsc};
    EXPECT_FALSE(repo->peekOverview());
    EXPECT_FALSE(repo->peekFiles(bySize));

    // The two reads fill the cache as a side effect. The same peeks that gave none above must now
    // give equal values.
    const CloudStorageOverview overview = runUntil(repo->getOverview());
    const CloudStorageFilePage page = runUntil(repo->listFiles(bySize, 0));
    // Forgets the two reads just made, so that the count of 0 below speaks for the peeks alone.
    service.clearRequests();
    EXPECT_EQ(repo->peekOverview(), overview);
    EXPECT_EQ(repo->peekFiles(bySize), page);
    EXPECT_FALSE(repo->peekFiles(byExpiry));
    EXPECT_FALSE(repo->peekFiles(bySize, 50)) << "another offset is another query";
    EXPECT_EQ(service.requestCount(), 0) << "a peek never asks the service";

    // The body is seeded under the query that peekFiles looks up when no offset is given, so the
    // none below comes from the failed read and not from a missing entry.
    seed(QStringLiteral("/users/me/storage/files"), CloudStorageRepository::listingQuery(byExpiry, 0));
    EXPECT_FALSE(repo->peekFiles(byExpiry)) << "a cached body that does not read";

    // The entries for the overview and bySize were readable a moment ago. Dropping the user id
    // alone must hide them.
    session->userId.reset();
    EXPECT_FALSE(repo->peekOverview());
    EXPECT_FALSE(repo->peekFiles(bySize));
}

TEST_F(CloudStorageRepositoryTest, APurgeSendsTheIdsAndForgetsEveryCachedStorageAnswer)
{
    // The cache is filled with the overview, two pages of one listing and a page of another scope.
    // A purge that dropped just the first page, or just one query, would leave some of them
    // behind.
    const CloudStorageListing bySize;
    const CloudStorageListing space{.scope = "orvane", .sort = CloudStorageSort::createdDesc, .orvaneId = spaces[0]};
    const qint64 usedBefore = runUntil(repo->getOverview()).usedBytes;
    const CloudStorageFilePage first = runUntil(repo->listFiles(bySize, 0));
    runUntil(repo->listFiles(bySize, 50));
    runUntil(repo->listFiles(space, 0));
    // The control entry: it lies outside the storage paths and has to survive the purge.
    seed(QStringLiteral("/users/me/entitlement"));
    // Shows that the entries exist before the purge. Otherwise the expectations of none further
    // down would also hold for a cache that was never filled.
    ASSERT_TRUE(repo->peekOverview());
    ASSERT_TRUE(repo->peekFiles(space));

    QStringList chosen;
    // Takes the first three unlocked files of the largest-first page. Locked ones are skipped
    // because the one locked file in this test has to be the one locked below, after the choice.
    for (const CloudStorageFileItem &f : first.items) {
        if (!f.locked && chosen.size() < 3)
            chosen.append(f.id);
    }
    ASSERT_EQ(chosen.size(), 3);
    // The second one became locked after it was chosen.
    ASSERT_TRUE(test::fakeStorage(service).lock(owner->id, chosen[1]));

    const PurgeCloudStorageResult result = runUntil(repo->purgeFiles(chosen));
    const FakeRequest sent = *service.lastRequest("/users/me/storage/purge", "POST");
    // The whole body is compared as text, so the ids must go out in the order chosen, the newly
    // locked one included, with no other member beside them.
    EXPECT_EQ(bodyText(sent), boost::json::serialize(boost::json::value{
                                  {"attachmentIds", boost::json::array{chosen[0].toStdString(), chosen[1].toStdString(),
                                                                       chosen[2].toStdString()}}}));
    EXPECT_EQ(result.purgedIds, (QStringList{chosen[0], chosen[2]})) << "the locked one is left";
    EXPECT_GT(result.freedBytes, 0);

    EXPECT_FALSE(repo->peekOverview());
    EXPECT_FALSE(repo->peekFiles(bySize));
    EXPECT_FALSE(repo->peekFiles(bySize, 50));
    EXPECT_FALSE(repo->peekFiles(space));
    EXPECT_TRUE(cached(QStringLiteral("/users/me/entitlement"))) << "only the storage answers go";

    // The overview was forgotten, so this read reaches the service. Usage must have fallen by
    // exactly the bytes that the purge reported as freed.
    const CloudStorageOverview after = runUntil(repo->getOverview());
    EXPECT_EQ(after.usedBytes, usedBefore - result.freedBytes);
    // Three files were chosen and one was locked, so two are gone from the total.
    EXPECT_EQ(runUntil(repo->listFiles(bySize, 0)).total, test::kDemoStoredFiles - 2);
    EXPECT_EQ(repo->peekOverview(), after) << "the next read is cached again";
}

TEST_F(CloudStorageRepositoryTest, OfflineReadsComeFromTheCacheAndAPurgeIsRefusedForgettingNothing)
{
    const CloudStorageOverview overview = runUntil(repo->getOverview());
    const CloudStorageFilePage page = runUntil(repo->listFiles({}, 0));
    // Going offline comes after the two reads, because offline answers can only be what was cached
    // before.
    OfflineState::markOffline();
    service.clearRequests();
    EXPECT_EQ(runUntil(repo->getOverview()), overview);
    EXPECT_EQ(runUntil(repo->listFiles({}, 0)), page);
    // The id is a real one from the listing, so the failure comes from being offline and not from
    // an unknown file.
    EXPECT_EQ(test::apiFailure(repo->purgeFiles({page.items.last().id})).code(), QStringLiteral("OFFLINE_READ_ONLY"));
    // Covers the two reads and the purge together: the purge is refused before a request is sent.
    EXPECT_EQ(service.requestCount(), 0);
    EXPECT_EQ(repo->peekOverview(), overview);
    EXPECT_EQ(repo->peekFiles({}), page);
    // Asks the fake service's own store and not the repository, whose cached page would look the
    // same even if files had been deleted.
    EXPECT_EQ(test::fakeStorage(service).filesOf(owner->id).size(), test::kDemoStoredFiles);
}

// A body of the wrong shape is the service's fault: INVALID_RESPONSE naming the path.
TEST_F(CloudStorageRepositoryTest, AnswersOfTheWrongShapeAreInvalidResponses)
{
    // Each row replaces one route's answer and then runs the call that reads it; `named` is the
    // path of the member expected in the message. The rows share one fixture, and the last depends
    // on what the listing rows left in the cache, so their order matters.
    const struct {
        const char *name;
        QByteArray method;
        const char *path;
        std::string data;
        std::function<ApiException()> run;
        const char *named;
    } rows[] = {
        {"overview without a breakdown", "GET", "/users/me/storage",
         R"({"usedBytes":1,"quotaBytes":2,"monthlyUploadedBytes":0,"monthlyUploadQuotaBytes":0,"periodYm":"2026-12",)"
         R"("ownedOrvanesCount":0,"maxOwnedOrvanes":5})",
         [&] { return test::apiFailure(repo->getOverview()); }, "storage.breakdown"},
        {"a page with a locked 1", "GET", "/users/me/storage/files",
         R"({"items":[{"id":"f","fileName":"a","mimeType":"b","byteSize":1,"createdAt":"2026-12-01T00:00:00Z",)"
         R"("sourceKind":"HALL_CHAT","locked":1}],"total":1,"hasMore":false})",
         [&] { return test::apiFailure(repo->listFiles({}, 0)); }, "storageFile.locked"},
        {"a list for a page", "GET", "/users/me/storage/files", "[]",
         [&] { return test::apiFailure(repo->listFiles({}, 0)); }, "data"},
        {"a purge without objectsDeleted", "POST", "/users/me/storage/purge",
         R"({"purgedIds":["a"],"freedBytes":1,"usedBytes":1,"quotaBytes":2})",
         [&] {
             // The listing rows before this one failed to read, yet their body stayed in the
             // cache. It has to be there now, or its absence after the loop would prove nothing.
             EXPECT_TRUE(
                 cached(QStringLiteral("/users/me/storage/files"), CloudStorageRepository::listingQuery({}, 0)));
             return test::apiFailure(repo->purgeFiles({"a"}));
         },
         "purge.objectsDeleted"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        answer(row.method, QString::fromLatin1(row.path), row.data);
        const ApiException e = row.run();
        EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
        // The message must hold the whole path: the word before it fixes its start and the space
        // after it its end, so "data" is not met by a longer path that merely contains it.
        EXPECT_TRUE(e.message().contains(QStringLiteral("字段 %1 ").arg(QLatin1String(row.named))))
            << e.message().toStdString();
    }
    // The purge went through on the service, so the listings cached above are gone all the same.
    EXPECT_FALSE(cached(QStringLiteral("/users/me/storage/files"), CloudStorageRepository::listingQuery({}, 0)));
}

// The same seeded account, with the entitlement repository in place of the storage one.
class EntitlementRepositoryTest : public StorageRepositoryTest {
protected:
    void SetUp() override
    {
        StorageRepositoryTest::SetUp();
        repo = std::make_shared<EntitlementRepository>(api);
    }
    std::shared_ptr<EntitlementRepository> repo;
};

TEST_F(EntitlementRepositoryTest, ReadsTheOverviewAndTheLedgerByPages)
{
    const UserEntitlementOverview overview = runUntil(repo->getOverview());
    EXPECT_DOUBLE_EQ(overview.computeCredits.balanceCredits, 24.5);
    EXPECT_EQ(last().path, QStringLiteral("/users/me/entitlement"));

    // At 20 to a page, offset 40 leaves 5, so the seeded ledger has 45 movements. The page at
    // offset 20 is not read here, which keeps its cache entry free for the peeks below.
    const ComputeCreditLedgerPage first = runUntil(repo->listLedger(20, 0));
    EXPECT_EQ(last().query, (Query{{"limit", "20"}, {"offset", "0"}}));
    ASSERT_EQ(first.items.size(), 20);
    EXPECT_TRUE(first.hasMore);
    // The balance after the first movement listed equals the current balance read above.
    EXPECT_DOUBLE_EQ(first.items[0].balanceAfterCredits, 24.5);
    const ComputeCreditLedgerPage third = runUntil(repo->listLedger(20, 40));
    EXPECT_EQ(last().query, (Query{{"limit", "20"}, {"offset", "40"}}));
    EXPECT_EQ(third.items.size(), 5);
    EXPECT_FALSE(third.hasMore);

    EXPECT_EQ(repo->peekOverview(), overview);
    EXPECT_EQ(repo->peekLedger(20, 0), first);
    EXPECT_FALSE(repo->peekLedger(20, 20));
    // Fills the entry of the page that was skipped. `items` is a number and not a list, so the
    // entry is found but cannot be read as a page.
    api->seedCache(QStringLiteral("/users/me/entitlement/ledger"), JsonBody::parse(std::string_view(R"({"items":7})")),
                   {{"limit", "20"}, {"offset", "20"}});
    test::runFor(5);
    EXPECT_FALSE(repo->peekLedger(20, 20)) << "a cached body that does not read";

    // A movement later, offline: the cached answers, not the new balance.
    test::fakeStorage(service).changeCredits(owner->id, -30);
    // The balance has already changed on the service, so still reading 24.5 shows that the answer
    // came from the cache.
    OfflineState::markOffline();
    EXPECT_DOUBLE_EQ(runUntil(repo->getOverview()).computeCredits.balanceCredits, 24.5);
    OfflineState::markOnline();
    // The amount of -30 counts tenths of a credit: 24.5 - 3.0 = 21.5.
    EXPECT_DOUBLE_EQ(runUntil(repo->getOverview()).computeCredits.balanceCredits, 21.5);
    EXPECT_EQ(runUntil(repo->listLedger(20, 0)).items[0].kindLabel(), QStringLiteral("云沙箱按秒扣减"));

    session->userId.reset();
    EXPECT_FALSE(repo->peekOverview());
    EXPECT_FALSE(repo->peekLedger(20, 0));
}

TEST_F(EntitlementRepositoryTest, AnswersOfTheWrongShapeAreInvalidResponses)
{
    // The three parts given are empty objects, which read as defaults, so the absent `quotas` is
    // the one thing left to fail on.
    answer("GET", "/users/me/entitlement", R"({"computeCredits":{},"hostedBots":{},"sandbox":{}})");
    ApiException e = test::apiFailure(repo->getOverview());
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_TRUE(e.message().contains(QStringLiteral("字段 entitlement.quotas "))) << e.message().toStdString();

    // Replaces the ledger route with a movement that has an id and a kind but no time. The delta
    // and balance members are absent too, yet the failure names createdAt.
    answer("GET", "/users/me/entitlement/ledger", R"({"items":[{"id":"m1","kind":"SANDBOX_USAGE"}]})");
    e = test::apiFailure(repo->listLedger(20, 0));
    EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_TRUE(e.message().contains(QStringLiteral("字段 ledger.createdAt "))) << e.message().toStdString();

    // In contrast to a movement without a time, a page without `items` is accepted and read as an
    // empty list.
    answer("GET", "/users/me/entitlement/ledger", R"({"total":0})");
    EXPECT_TRUE(runUntil(repo->listLedger(20, 0)).items.isEmpty()) << "a page without items is empty";
}

} // namespace
} // namespace orvane::settings
