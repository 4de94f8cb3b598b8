// The blueprint list and detail controllers over the fake service.
#include "core/auth/auth_providers.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/feature_fixture.h"

#include "core/wiring/api_client_provider.h"

namespace orvane::test {
namespace {

// Seeds one space holding one blueprint through a repository, then hands the same API client and
// the owner's id to a provider container. Direct repository calls and the controllers under test
// therefore share one client, which lets a test warm the cache first and watch a provider
// afterwards.
class BlueprintProvidersTest : public FeatureTest {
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
        // Both overrides are in place before a test watches a provider, so the controllers are
        // built on the fixture's client and user.
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(owner->id));
    }
    int listGets() const { return service.requestCount("/orvanes/" + spaceId + "/blueprints", "GET"); }

    std::shared_ptr<BlueprintRepository> repo;
    QString spaceId;
    QString blueprintId;
    ProviderContainer container;
};

TEST_F(BlueprintProvidersTest, ACachedListShowsAtOnceAndAFailedRefetchChangesNothing)
{
    // Fills the cache while the route still works; the failure is armed only afterwards, so it
    // hits the controller's own refetch.
    runUntil(repo->list(spaceId));
    const int gets = listGets();
    service.serverError(500, onRoute("GET", "/orvanes/{id}/blueprints"), 1);
    auto watch = container.watch(blueprintListProvider(spaceId));
    auto *c = container.notifier(blueprintListProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return c->state().hasValue(); }));
    EXPECT_EQ(c->state().value().items.size(), 1);
    // One GET beyond the count taken earlier proves that the refetch went out. Without this wait
    // the checks below could pass before the failure happened.
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/orvanes/" + spaceId + "/blueprints", "GET"));
    // A request seen by the service is not yet an answer handled by the controller, so the loop
    // runs on briefly.
    runFor(50);
    EXPECT_TRUE(c->state().hasValue());
    EXPECT_FALSE(c->state().hasError());
    EXPECT_EQ(c->state().value().items.size(), 1);
}

TEST_F(BlueprintProvidersTest, FavouritesToggleFromTheListAndTheDetail)
{
    auto listWatch = container.watch(blueprintListProvider(spaceId));
    auto *list = container.notifier(blueprintListProvider(spaceId));
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue(); }));
    const BlueprintSummary summary = list->state().value().items.first();
    EXPECT_FALSE(summary.isFavorite);
    // The last argument is the present state, not the wanted one: false sends a PUT and yields
    // true, while true further down yields false.
    EXPECT_TRUE(runUntil(toggleBlueprintFavorite(&container, summary.id, summary.isFavorite)));
    EXPECT_EQ(service.lastRequest("/users/me/blueprint-favorites/{id}")->method, QByteArray("PUT"));
    EXPECT_TRUE(waitUntil([&] { return list->state().value().items.first().isFavorite; }))
        << "the list was fetched again";

    auto detailWatch = container.watch(blueprintDetailProvider(blueprintId));
    auto *detail = container.notifier(blueprintDetailProvider(blueprintId));
    // The detail is first watched after the toggle, so it has to load with the favourite already
    // set.
    ASSERT_TRUE(waitUntil([&] { return detail->state().hasValue() && detail->state().value().view.isFavorite; }));
    EXPECT_FALSE(runUntil(toggleBlueprintFavorite(&container, blueprintId, true)));
    EXPECT_TRUE(waitUntil([&] { return !detail->state().value().view.isFavorite; }));
    // The value is read only once there is one, as the list may be between states while it
    // refreshes.
    ASSERT_TRUE(waitUntil([&] { return list->state().hasValue() && !list->state().value().items.first().isFavorite; }));
}

} // namespace
} // namespace orvane::test
