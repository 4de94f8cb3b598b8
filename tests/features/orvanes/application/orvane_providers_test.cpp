// Space state: the current-space rule as a table, and the providers over the
// fake service (signed out, cache first, the stored choice per user).
#include "core/auth/auth_providers.h"
#include "core/storage/ui_prefs.h"
#include "core/wiring/api_client_provider.h"
#include "features/attachments/api/annotation_space_name.h"
#include "features/feature_fixture.h"
#include "features/orvanes/api/orvane_providers.h"

namespace orvane::test {
namespace {

// Checks how the current space is chosen, first as a pure function and then through the providers.
// The table passes picks, stored ids and lists made with summary straight to resolveCurrentOrvane.
// The fixture then runs the same rule over a fake service with two spaces, where a pick goes
// through the active-space notifier, the list comes from cache or request, and the current space
// follows from both. Those tests wait for the list to have a value before they read it, as the
// helper list() needs one.
OrvaneSummary summary(const char *id, const char *name = "")
{
    OrvaneSummary s;
    s.id = QString::fromLatin1(id);
    s.name = QString::fromUtf8(name);
    return s;
}

TEST(ResolveCurrentOrvane, Table)
{
    const QList<OrvaneSummary> list{summary("a", "甲"), summary("b", "乙")};
    const std::optional<QList<OrvaneSummary>> none;
    // The order of preference is the active pick, then the stored id, then the first entry. In the
    // first row the pick "b" wins over the stored "a"; in the third the stored "z" is not in the
    // list, so "a" is taken.
    struct Case {
        const char *name;
        std::optional<OrvaneSummary> active;
        std::optional<QString> stored;
        // Null means that no list has been loaded, which gives no current space even with a pick.
        // An empty list is a real answer and is handled apart from that.
        std::optional<QList<OrvaneSummary>> list;
        // Decides what a pick missing from the list means. When false, the list is older than the
        // pick, so "new" stays current; when true, the service has answered since without it, so
        // "gone" gives way to the first entry, or to none if the list is empty.
        bool answeredSincePick;
        std::optional<QString> expected;
    } cases[] = {
        {"active in the list", summary("b"), QStringLiteral("a"), list, true, QStringLiteral("b")},
        {"stored in the list", std::nullopt, QStringLiteral("b"), list, false, QStringLiteral("b")},
        {"stored gone: the first", std::nullopt, QStringLiteral("z"), list, true, QStringLiteral("a")},
        {"nothing wanted: the first", std::nullopt, std::nullopt, list, false, QStringLiteral("a")},
        {"no spaces", std::nullopt, QStringLiteral("a"), QList<OrvaneSummary>{}, true, std::nullopt},
        {"list not loaded yet", summary("a"), std::nullopt, none, false, std::nullopt},
        {"just created, list not answered since", summary("new"), QStringLiteral("a"), list, false,
         QStringLiteral("new")},
        {"just joined, empty list not answered since", summary("new"), std::nullopt, QList<OrvaneSummary>{}, false,
         QStringLiteral("new")},
        {"an answered list without it: deleted or left, the first", summary("gone"), std::nullopt, list, true,
         QStringLiteral("a")},
        {"an answered empty list without it: none", summary("gone"), std::nullopt, QList<OrvaneSummary>{}, true,
         std::nullopt},
    };
    for (const Case &c : cases) {
        const auto r = resolveCurrentOrvane(c.active, c.stored, c.list, c.answeredSincePick);
        EXPECT_EQ(r ? std::optional<QString>(r->id) : std::nullopt, c.expected) << c.name;
    }
    // The list's entry, with its latest name, not the active object.
    EXPECT_EQ(resolveCurrentOrvane(summary("a", "旧名"), std::nullopt, list, false)->name, QStringLiteral("甲"));
}

class OrvaneProvidersTest : public FeatureTest {
protected:
    void SetUp() override
    {
        // Must run first: the base fixture sets up the service, the api and the owner used in the
        // lines below.
        FeatureTest::SetUp();
        container.override(apiClientProvider, api);
        userId = std::make_shared<std::optional<QString>>(owner->id);
        // The provider's value is a shared pointer to an optional id, so a signed-out state is a
        // pointer to an empty optional and not a null pointer. The overrides are in place before
        // any provider is read.
        container.override(sessionUserIdProvider, [this](Ref &) { return userId; });
        first = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        second = service.store().createSpace(QStringLiteral("暮光"), *owner).id;
    }
    const OrvaneList &list() { return container.read(orvaneListProvider).value(); }
    int listGets() const { return service.requestCount("/orvanes", "GET"); }

    std::shared_ptr<std::optional<QString>> userId;
    QString first;
    QString second;
    // Declared last and so destroyed first, while userId, which the override above reads through
    // this, still exists.
    ProviderContainer container;
};

TEST_F(OrvaneProvidersTest, SignedOutIsEmptyWithoutARequest)
{
    // A container of its own, because the fixture's one is already overridden with a signed-in
    // user.
    ProviderContainer signedOut;
    signedOut.override(apiClientProvider, api);
    signedOut.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>());
    auto watch = signedOut.watch(orvaneListProvider);
    ASSERT_TRUE(waitUntil([&] { return signedOut.read(orvaneListProvider).hasValue(); }));
    EXPECT_TRUE(signedOut.read(orvaneListProvider).value().items.isEmpty());
    EXPECT_FALSE(*signedOut.read(currentOrvaneProvider));
    EXPECT_EQ(listGets(), 0);
}

TEST_F(OrvaneProvidersTest, ACachedListShowsAtOnceAndIsFetchedOnceMore)
{
    // A direct repository call over the same api fills the cache, and the request count is taken
    // after it. The provider can then show two spaces at once and is expected to add exactly one
    // GET of its own.
    runUntil(OrvaneRepository(api).list());
    const int gets = listGets();
    auto watch = container.watch(orvaneListProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(orvaneListProvider).hasValue(); }));
    EXPECT_EQ(list().items.size(), 2);
    ASSERT_TRUE(service.waitForRequests(gets + 1, 5000, "/orvanes", "GET"));
    // Waiting for the expected request alone would not notice a second one, so the count is
    // compared again after a short pause.
    runFor(50);
    EXPECT_EQ(listGets(), gets + 1);
}

TEST_F(OrvaneProvidersTest, TheCurrentSpaceFollowsThePickAndTheStoredChoice)
{
    auto watch = container.watch(currentOrvaneProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(orvaneListProvider).hasValue(); }));
    runFor(20);
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, list().items.first().id);

    auto *active = container.notifier(activeOrvaneProvider);
    active->selectById(second);
    runFor(50);
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, second);
    EXPECT_EQ(UiPrefs::readActiveOrvane(owner->id), second);

    // Created a moment ago: current at once, before the list has it.
    const OrvaneDetail created = runUntil(OrvaneRepository(api).create(QStringLiteral("新岚"), false));
    // The space was created through a separate repository object, so the list provider has not
    // been told of it. The pick has to carry the new space by itself, and the check after select
    // runs without any wait.
    OrvaneSummary fresh;
    fresh.id = created.id;
    fresh.name = QStringLiteral("新岚");
    active->select(fresh);
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, created.id);

    // Forgetting the pick removes only this user's entry.
    runUntil(UiPrefs::writeActiveOrvane(QStringLiteral("someone-else"), QStringLiteral("x")));
    // Another user's entry is stored just before as a control: dropping the pick must clear the
    // owner's entry and leave "x" in place.
    active->select(std::nullopt);
    runFor(50);
    EXPECT_FALSE(UiPrefs::readActiveOrvane(owner->id));
    EXPECT_EQ(UiPrefs::readActiveOrvane(QStringLiteral("someone-else")), QStringLiteral("x"));
}

// The annotation watermark's 组织 line reads the current space's name once
// the spaces feature supplies it, and follows the pick.
TEST_F(OrvaneProvidersTest, TheAnnotationWatermarkNamesTheCurrentSpace)
{
    // Without the spaces feature the provider still answers, with an empty optional, so this part
    // needs no override.
    ProviderContainer unsupplied;
    EXPECT_FALSE(*unsupplied.read(attachments::annotationSpaceNameProvider));

    useCurrentSpaceForAnnotations(container);
    auto watch = container.watch(attachments::annotationSpaceNameProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(orvaneListProvider).hasValue(); }));
    runFor(20);
    EXPECT_EQ(*container.read(attachments::annotationSpaceNameProvider), list().items.first().name);
    container.notifier(activeOrvaneProvider)->selectById(second);
    runFor(50);
    EXPECT_EQ(*container.read(attachments::annotationSpaceNameProvider), QStringLiteral("暮光"));
}

TEST_F(OrvaneProvidersTest, AJustCreatedSpaceStaysCurrentUntilTheListAnswersAndADeletedOneIsDropped)
{
    auto watch = container.watch(currentOrvaneProvider);
    ASSERT_TRUE(waitUntil([&] { return container.read(orvaneListProvider).hasValue(); }));
    auto *active = container.notifier(activeOrvaneProvider);

    // Created: current at once, and still current once the reloaded list holds it.
    const OrvaneDetail created =
        runUntil(container.notifier(orvaneListProvider)->create(QStringLiteral("新岚"), false));
    OrvaneSummary fresh;
    fresh.id = created.id;
    fresh.name = created.name;
    active->select(fresh);
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, created.id);
    // Creating through the notifier sets off a reload of the list. Waiting until it is no longer
    // loading moves the test from the case where the pick is newer than the list to the one where
    // the list itself contains the space.
    ASSERT_TRUE(waitUntil([&] { return !container.read(orvaneListProvider).isLoading(); }));
    runFor(20);
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, created.id);

    // Deleted elsewhere: the next list the service answers lacks it, and the first space is current.
    service.store().removeSpace(created.id);
    // The space was removed in the store behind the client's back, so nothing changes on this side
    // until the refresh brings an answer without it.
    runUntil(container.notifier(orvaneListProvider)->refresh());
    runFor(20);
    // Asserted before the value is dereferenced twice below; the two spaces from SetUp remain, so
    // there must be a current one.
    ASSERT_TRUE(*container.read(currentOrvaneProvider));
    EXPECT_EQ((*container.read(currentOrvaneProvider))->id, list().items.first().id);
    EXPECT_NE((*container.read(currentOrvaneProvider))->id, created.id);
}

} // namespace
} // namespace orvane::test
