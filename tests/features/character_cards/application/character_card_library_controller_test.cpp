// The card library as the pages watch it, over the fake service: nothing
// asked while signed out, the cached library first and the reply behind it,
// a failed refresh keeping what is shown, and late replies that must not land.
#include "core/auth/auth_providers.h"
#include "core/wiring/api_client_provider.h"
#include "features/character_cards/api/character_card_library_controller.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_character_cards.h"

#include <QSignalSpy>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// The fixture puts a provider container in front of the fake service. Tests steer it through
// signedIn, which decides whose library is built, and through the service's copy of card c1, whose
// name tells a cached library from a fresh reply.
class CharacterCardLibraryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        container.override(apiClientProvider, api);
        // The lambda reads signedIn each time it runs, not when it is registered. A test may
        // therefore set signedIn freely before open(), but after that it has to invalidate the
        // provider for a change to be seen.
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(signedIn); });
        registerCharacterCardProviders(container.registry());
        fakeCharacterCards(service).addCard(owner->id, QStringLiteral("c1"), QStringLiteral("夜航员"));
        fakeCharacterCards(service).addTemplate(QStringLiteral("t1"), QStringLiteral("图书管理员"));
        signedIn = owner->id;
    }
    void TearDown() override
    {
        // As a member the subscription would outlive the base TearDown(), so it is let go while
        // the service and session are still up.
        watch = {};
        FeatureTest::TearDown();
    }

    // Watching comes first, so the provider is held by a subscription while the test runs. The
    // returned pointer belongs to the current build; after a reload or an invalidation the tests
    // ask the container for the notifier again.
    CharacterCardLibraryController *open()
    {
        watch = container.watch(characterCardLibraryProvider);
        auto *c = container.notifier(characterCardLibraryProvider);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitUntil([&] { return c->state().hasValue() || c->state().hasError(); }, 5000));
        return c;
    }
    // The library as the client last fetched it, in the offline cache.
    void cacheLibrary()
    {
        (void)runUntil(CharacterCardRepository(api).list());
        runFor(5);
    }
    // Changes the service's copy only. A library cached earlier keeps the old name, which is how
    // the tests see where a shown library came from.
    void renameCard(const char *name)
    {
        fakeCharacterCards(service).card(QStringLiteral("c1"))->insert_or_assign("name", name);
    }
    // Gives an empty string when there is no value or no card, so it can be polled while the state
    // is still changing.
    static QString firstName(const CharacterCardLibraryController *c)
    {
        const auto *library = c->state().valueOrNull();
        return library && !library->items.isEmpty() ? library->items.first().name : QString();
    }
    // cacheLibrary() costs a GET of its own, so tests that count or wait for requests clear the
    // record after it.
    int fetches() const { return service.requestCount(QStringLiteral("/character-cards"), "GET"); }

    ProviderContainer container;
    Subscription watch;
    std::optional<QString> signedIn;
};

TEST_F(CharacterCardLibraryTest, SignedOutTheLibraryIsEmptyAtOnceAndNothingIsAsked)
{
    signedIn.reset();
    auto *c = open();
    ASSERT_TRUE(c->state().hasValue());
    EXPECT_EQ(c->state().value(), CharacterCardLibrary::empty());
    EXPECT_EQ(c->cardCount(), 0);
    // Leaves time for a request that would be sent late, so that the zero below means something.
    runFor(50);
    EXPECT_EQ(fetches(), 0);
}

TEST_F(CharacterCardLibraryTest, NothingCachedShowsTheFirstReplyOrItsError)
{
    service.serverError(500, onRoute("GET", QStringLiteral("/character-cards")));
    auto *c = open();
    EXPECT_TRUE(c->state().hasError());
    EXPECT_FALSE(c->error().isEmpty());

    // The spy is attached after the failed load and sees the reload alone. One card and one
    // template arrive together and give one signal, not two.
    QSignalSpy counts(c, &CharacterCardLibraryController::countsChanged);
    runUntil(c->reload());
    c = container.notifier(characterCardLibraryProvider);
    ASSERT_TRUE(c->state().hasValue());
    EXPECT_EQ(firstName(c), "夜航员");
    ASSERT_EQ(c->state().value().templates.size(), 1);
    EXPECT_EQ(c->cardCount(), 1);
    EXPECT_EQ(counts.count(), 1);
}

TEST_F(CharacterCardLibraryTest, TheCachedLibraryShowsFirstAndTheReplyReplacesIt)
{
    cacheLibrary();
    renameCard("改名后");
    service.clearRequests();
    service.delayResponses(150, onRoute("GET", QStringLiteral("/character-cards")));
    auto *c = open();
    // The reply is still held back for 150 ms, so a library on show that is not loading can only
    // be the cached one.
    EXPECT_FALSE(c->loading());
    EXPECT_EQ(firstName(c), "夜航员");
    ASSERT_TRUE(waitUntil([&] { return firstName(c) == QStringLiteral("改名后"); }, 5000));
    // A second refresh would show up in this pause and raise the count above one.
    runFor(50);
    EXPECT_EQ(fetches(), 1);
}

TEST_F(CharacterCardLibraryTest, AFailedRefreshKeepsTheCachedLibraryWithoutAnError)
{
    cacheLibrary();
    service.clearRequests();
    service.serverError(500, onRoute("GET", QStringLiteral("/character-cards")), -1);
    auto *c = open();
    // Without waiting for the request and then for its failure to be handled, the checks below
    // could pass on the cached library before the refresh had failed.
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/character-cards"), "GET"));
    runFor(100);
    EXPECT_FALSE(c->state().hasError());
    EXPECT_TRUE(c->error().isEmpty());
    EXPECT_EQ(firstName(c), "夜航员");
    EXPECT_EQ(c->cardCount(), 1);
    service.clearFaults();
}

// A refresh still under way when the library is rebuilt, for another user or
// for the same one after an invalidation, answers for a library nobody shows.
class CharacterCardLibraryLateReplyTest : public CharacterCardLibraryTest,
                                          public ::testing::WithParamInterface<bool> {};

TEST_P(CharacterCardLibraryLateReplyTest, ARefreshThatReturnsAfterARebuildIsDropped)
{
    const bool otherUser = GetParam();
    cacheLibrary();
    renameCard("旧回复");
    service.clearRequests();
    // Only the first GET is held back. The one the rebuild sends is answered at once and so
    // overtakes it.
    service.delayResponses(400, onRoute("GET", QStringLiteral("/character-cards")), 1);
    auto *c = open();
    EXPECT_EQ(firstName(c), "夜航员");
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/character-cards"), "GET"));

    QString expected;
    if (otherUser) {
        FakeAccount &other = account("other@example.cn", "旁人");
        fakeCharacterCards(service).addCard(other.id, QStringLiteral("o1"), QStringLiteral("旁人的卡"));
        signInAs(other);
        // The new id must be in place before the invalidation, since the rebuild reads it.
        // Invalidating the session id alone is enough to rebuild the library that depends on it.
        signedIn = other.id;
        container.invalidate(sessionUserIdProvider);
        expected = QStringLiteral("旁人的卡");
    } else {
        // The rebuild shows the cache again and asks once more; that answer
        // comes back before the delayed first one.
        renameCard("新回复");
        container.invalidate(characterCardLibraryProvider);
        expected = QStringLiteral("新回复");
    }
    ASSERT_TRUE(waitUntil(
        [&] {
            // The rebuild may replace the notifier, so each poll fetches it anew instead of using
            // the pointer from open().
            c = container.notifier(characterCardLibraryProvider);
            return firstName(c) == expected;
        },
        5000));
    // The first reply ("旧回复") comes back now and must not replace it.
    runFor(600);
    c = container.notifier(characterCardLibraryProvider);
    EXPECT_EQ(firstName(c), expected);
    // One request is the dropped refresh and the other belongs to the rebuild; dropping a reply
    // causes no third.
    EXPECT_EQ(service.requestCount(QStringLiteral("/character-cards"), "GET"), 2);
}

INSTANTIATE_TEST_SUITE_P(Rebuilds, CharacterCardLibraryLateReplyTest, ::testing::Values(true, false),
                         [](const auto &info) { return info.param ? "AnotherUser" : "Invalidated"; });

} // namespace
