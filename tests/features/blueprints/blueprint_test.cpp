// Blueprint records and the blueprint repository against the fake service.
#include "features/feature_fixture.h"
#include "features/tasks/api/blueprint_repository.h"

#include <set>

using namespace orvane;
using namespace orvane::test;

namespace {

// Left without its closing brace so that each use can append further fields or just the brace. It
// also omits canDelete, sourceAvailable and sourceDeleted, whose defaults are checked below.
const std::string kSummary =
    R"({"id":"b1","orvaneId":"o1","title":"T","description":"","currentVersion":2,"itemCount":1,)"
    R"("author":{"id":"u1","displayName":"A"},"isFavorite":false,"capabilities":{"canEdit":true},)"
    R"("updatedAt":"2026-03-01T08:00:00Z")";

TEST(BlueprintModels, ReadersAndWriters)
{
    // An empty string from readFailure means the record was read, and the callback then inspects
    // it. The absent canDelete and sourceDeleted come out false, but the absent sourceAvailable
    // comes out true.
    EXPECT_TRUE(readFailure(kSummary + "}", &BlueprintSummary::fromJson, [](const BlueprintSummary &b) {
                    EXPECT_FALSE(b.canDelete);
                    EXPECT_TRUE(b.sourceAvailable);
                    EXPECT_FALSE(b.sourceDeleted);
                }).isEmpty());
    // An explicit null counts the same as a missing field here, so the default of true still
    // holds.
    EXPECT_TRUE(readFailure(kSummary + R"(,"sourceAvailable":null})", &BlueprintSummary::fromJson,
                            [](const BlueprintSummary &b) { EXPECT_TRUE(b.sourceAvailable); })
                    .isEmpty());
    // The expected text is a part of the failure message that names the offending field by its
    // path, not the whole message.
    struct Case {
        std::string json;
        const char *expected;
    };
    // Some rows break more than one field, which pins what is reported first. The second lacks
    // author.id as well as isFavorite, capabilities and updatedAt, yet must name author.id; the
    // third also lacks updatedAt but must name canEdit.
    const std::vector<Case> failures = {
        {R"({"id":"b1","orvaneId":"o1","title":"T","description":"","currentVersion":2,"itemCount":1,"author":{"id":"u1","displayName":"A"},"isFavorite":false,"capabilities":{"canEdit":true},"updatedAt":"yesterday"})",
         "blueprint.updatedAt"},
        {R"({"id":"b1","orvaneId":"o1","title":"T","description":"","currentVersion":2,"itemCount":1,"author":{"displayName":"A"}})",
         "author.id"},
        {R"({"id":"b1","orvaneId":"o1","title":"T","description":"","currentVersion":2,"itemCount":1,"author":{"id":"u","displayName":"A"},"isFavorite":false,"capabilities":{}})",
         "blueprint.capabilities.canEdit"},
    };
    for (const Case &c : failures)
        EXPECT_TRUE(readFailure(c.json, &BlueprintSummary::fromJson).contains(c.expected)) << c.json;

    // Two parts are malformed on purpose: dependsOn mixes a number in with the strings, and the
    // attachments entry for "a" is a number.
    const std::string view =
        R"({"id":"b1","orvaneId":"o1","title":"T","description":"","currentVersion":1,)"
        R"("author":{"id":"u","displayName":"A"},"items":[{"key":"k1","kind":"ACTION","content":{"text":"x"},)"
        R"("dependsOn":["k0",3],"sortOrder":0}],"attachments":{"a":1},"createdAt":"2026-03-01T08:00:00Z",)"
        R"("updatedAt":"2026-03-01T08:00:00Z","isFavorite":true,"capabilities":{"canEdit":false,"canDelete":true}})";
    // Malformed parts inside a view are dropped rather than failing the whole read: ["k0",3]
    // becomes just k0, and the attachment 1 leaves the map empty. The missing deleted flag reads
    // as false.
    EXPECT_TRUE(readFailure(view, &BlueprintView::fromJson, [](const BlueprintView &b) {
                    EXPECT_TRUE(b.attachments.isEmpty());
                    EXPECT_TRUE(b.attachmentsFor({"a"}).isEmpty());
                    EXPECT_EQ(b.items[0].dependsOn, QStringList{"k0"});
                    EXPECT_TRUE(b.canDelete);
                    EXPECT_FALSE(b.deleted);
                }).isEmpty());

    // The empty description, the unset key, the empty dependency list and the unset last field
    // must all vanish from the body, while an unset content version is written as 1.
    CreateBlueprintRequest create{
        QStringLiteral("T"), QString(), {{ItemKind::action, {std::nullopt, "x", {}}, std::nullopt, {}}}, std::nullopt};
    // The serialized text is compared exactly, so the order in which toJson inserts its members
    // matters too.
    EXPECT_EQ(boost::json::serialize(create.toJson()),
              R"({"title":"T","items":[{"kind":"ACTION","content":{"contentSchemaVersion":1,"text":"x"}}]})");
    // With everything filled in, the key, the description and dependsOn are written, and the
    // leading 3 goes out as expectedVersion.
    UpdateBlueprintRequest update{3,
                                  QStringLiteral("T"),
                                  QStringLiteral("d"),
                                  {{ItemKind::precondition, {std::nullopt, "p", {}}, QStringLiteral("k"), {"k0"}}}};
    EXPECT_EQ(boost::json::serialize(update.toJson()),
              R"({"expectedVersion":3,"title":"T","description":"d","items":[{"key":"k","kind":"PRECONDITION",)"
              R"("content":{"contentSchemaVersion":1,"text":"p"},"dependsOn":["k0"]}]})");
}

// Creates a space and one blueprint for each test, and offers a way to see which cached answers an
// operation has dropped.
class BlueprintRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        repo = std::make_shared<BlueprintRepository>(api);
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        blueprintId =
            runUntil(repo->create(spaceId, {QStringLiteral("例行检查"),
                                            QString(),
                                            {{ItemKind::action, {std::nullopt, "检查", {}}, std::nullopt, {}}},
                                            std::nullopt}))
                .id;
    }
    // Reports which of the three watched paths have no cached answer. A path that was never cached
    // looks the same as a dropped one, so the result means something only after all three have
    // been seeded.
    std::set<std::string> forgotten()
    {
        std::set<std::string> out;
        if (!cached("/orvanes/" + spaceId + "/blueprints"))
            out.insert("list");
        if (!cached("/blueprints/" + blueprintId))
            out.insert("blueprint");
        if (!cached("/users/me/blueprint-favorites"))
            out.insert("favorites");
        return out;
    }
    std::shared_ptr<BlueprintRepository> repo;
    QString spaceId;
    QString blueprintId;
};

// Runs each repository operation once against the same blueprint, checking the request it sends
// and the cache entries it drops. Row order matters: the list must hold one blueprint before
// "create" adds another, "favorites" expects the entry made by "favorite", and "delete" comes last
// because the other rows need the blueprint.
TEST_F(BlueprintRepositoryTest, OperationsAndWhatTheyForget)
{
    struct Row {
        const char *name;
        std::function<void()> run;
        const char *method;
        std::function<QString()> path;
        std::set<std::string> forgets;
    };
    // Carries the answer of the "favorite" row out of its lambda, to be checked after the loop.
    bool flag = false;
    const std::vector<Row> rows = {
        {"list",
         [&] { EXPECT_EQ(runUntil(repo->list(spaceId)).size(), 1); },
         "GET",
         [&] { return "/orvanes/" + spaceId + "/blueprints"; },
         {}},
        {"get", [&] { runUntil(repo->get(blueprintId)); }, "GET", [&] { return "/blueprints/" + blueprintId; }, {}},
        {"favorite",
         [&] { flag = runUntil(repo->favorite(blueprintId)); },
         "PUT",
         [&] { return "/users/me/blueprint-favorites/" + blueprintId; },
         {"favorites"}},
        {"favorites",
         [&] { EXPECT_EQ(runUntil(repo->favorites()).size(), 1); },
         "GET",
         [] { return QStringLiteral("/users/me/blueprint-favorites"); },
         {}},
        {"unfavorite",
         [&] { EXPECT_FALSE(runUntil(repo->unfavorite(blueprintId))); },
         "DELETE",
         [&] { return "/users/me/blueprint-favorites/" + blueprintId; },
         {"favorites"}},
        {"update",
         [&] {
             // The 1 is the version the update expects to find, which fits because no earlier row
             // has updated the blueprint.
             runUntil(repo->update(blueprintId, {1,
                                                 QStringLiteral("改"),
                                                 QString(),
                                                 {{ItemKind::action, {std::nullopt, "a", {}}, std::nullopt, {}}}}));
         },
         "PUT",
         [&] { return "/blueprints/" + blueprintId; },
         {"blueprint"}},
        {"create",
         [&] {
             // Unlike the fixture's call, this one fills the last field with the existing
             // blueprint's id, so it runs while that blueprint is still there.
             runUntil(repo->create(spaceId, {QStringLiteral("新"),
                                             QString(),
                                             {{ItemKind::action, {std::nullopt, "a", {}}, std::nullopt, {}}},
                                             blueprintId}));
         },
         "POST",
         [&] { return "/orvanes/" + spaceId + "/blueprints"; },
         {"list"}},
        {"delete",
         [&] { runUntil(repo->deleteBlueprint(blueprintId)); },
         "DELETE",
         [&] { return "/blueprints/" + blueprintId; },
         {"blueprint", "favorites"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Seeding is repeated for every row since earlier rows drop entries. The reading rows
        // still expect a GET as the last request, so a cached entry must not keep them from asking
        // the service.
        seed("/orvanes/" + spaceId + "/blueprints");
        seed("/blueprints/" + blueprintId);
        seed("/users/me/blueprint-favorites");
        row.run();
        EXPECT_EQ(last().method, QByteArray(row.method));
        EXPECT_EQ(last().path, row.path());
        // Set equality checks both directions: an entry kept by mistake fails, and so does one
        // dropped needlessly. After "favorite", for instance, the list and the blueprint must
        // still be cached.
        EXPECT_EQ(forgotten(), row.forgets);
    }
    EXPECT_TRUE(flag);
}

TEST_F(BlueprintRepositoryTest, ConflictsAndMalformedAnswers)
{
    // Expecting version 7 of a blueprint that was only just created makes the service refuse the
    // update.
    const ApiException conflict = apiFailure(repo->update(
        blueprintId,
        {7, QStringLiteral("x"), QString(), {{ItemKind::action, {std::nullopt, "a", {}}, std::nullopt, {}}}}));
    EXPECT_EQ(conflict.code(), QStringLiteral("BLUEPRINT_VERSION_CONFLICT"));
    const FakeAccount &stranger = account("s@example.cn", "路人");
    signInAs(stranger);
    // A user outside the space is told that the blueprint does not exist, not that access is
    // denied.
    EXPECT_EQ(apiFailure(repo->get(blueprintId)).code(), QStringLiteral("BLUEPRINT_NOT_FOUND"));
    // Back to the owner, so that the failures below come from the malformed answers and not from
    // missing access.
    signInAs(*owner);
    // A bare true is valid JSON but not an object, so the reply is rejected as a whole.
    service.on("PUT", QStringLiteral("/users/me/blueprint-favorites/{id}"),
               [&](const FakeRequest &) { return service.ok(boost::json::value(true)); });
    EXPECT_EQ(apiFailure(repo->favorite(blueprintId)).code(), QStringLiteral("INVALID_RESPONSE"));
    // An empty object is accepted, and its missing flag reads as false, even though the call asked
    // to set the favourite.
    service.on("PUT", QStringLiteral("/users/me/blueprint-favorites/{id}"),
               [&](const FakeRequest &) { return service.ok(boost::json::object()); });
    EXPECT_FALSE(runUntil(repo->favorite(blueprintId)));
    // Only an id is present, so the reader fails on the required fields that are missing.
    service.on("GET", QStringLiteral("/blueprints/{id}"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"id":"b"})")); });
    EXPECT_EQ(apiFailure(repo->get(blueprintId)).code(), QStringLiteral("INVALID_RESPONSE"));
    // Leaves time for a late cache write before checking that the malformed answer cannot be
    // peeked.
    runFor(10);
    EXPECT_FALSE(repo->peekGet(blueprintId));
}

} // namespace
