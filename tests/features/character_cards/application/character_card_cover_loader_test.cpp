// What a cover view shows, over the fake service's public covers and the
// process-wide cover cache: a cover already on disk at once, the fallback
// while one downloads and when none can, and the old picture kept until its
// replacement has decoded.
#include "core/networking/networking_providers.h"
#include "core/wiring/api_client_provider.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/character_cards/api/character_card_registration.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/application/character_card_cover_loader.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_character_cards.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// Encodes a small picture of one colour. The same colour gives the same bytes again, so a test can
// compare a downloaded file with the result of a second call.
QByteArray pngBytes(QColor colour)
{
    QImage image(8, 12, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Joins one loader to the cover access taken from a provider container. The loader is declared
// last and so is destroyed before the container that its access came from.
class CharacterCardCoverLoaderTest : public FeatureTest {
protected:
    // The base runs first because its service and api feed the overrides. The overrides and the
    // registration must be in place before the access provider is watched, so that it is built
    // from them. The cover cache outlives a single test and is emptied here, or covers from an
    // earlier test could be found on disk.
    void SetUp() override
    {
        FeatureTest::SetUp();
        CharacterCardCoverCache::resetForTests();
        container.override(apiClientProvider, api);
        container.override(appConfigProvider,
                           [this](Ref &) { return std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())); });
        container.override(mediaBridgeProvider, [](Ref &) { return std::make_shared<MediaBridge>(); });
        registerCharacterCardProviders(container.registry());
        // The subscription is kept for the whole test, since access is a plain pointer that owns
        // nothing.
        watch = container.watch(characterCardCoverAccessProvider);
        access = container.notifier(characterCardCoverAccessProvider);
        loader.setAccess(access);
    }
    void TearDown() override
    {
        // The loader lets go of the access before the subscription that goes with it is dropped.
        loader.setAccess(nullptr);
        watch = {};
        CharacterCardCoverCache::resetForTests();
        FeatureTest::TearDown();
    }
    // Counts the requests that reached the fake service for this cover, failed ones included: the
    // missing cover below counts as 1.
    int downloads(const char *coverId)
    {
        return fakeCharacterCards(service).coverRequests(QString::fromLatin1(coverId));
    }

    ProviderContainer container;
    Subscription watch;
    CharacterCardCoverAccess *access = nullptr;
    CharacterCardCoverLoader loader;
};

TEST_F(CharacterCardCoverLoaderTest, APrimedCoverShowsAtOnceWithoutAFallbackOrADownload)
{
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv-primed"), pngBytes(Qt::red));
    QSignalSpy changes(&loader, &CharacterCardCoverLoader::sourceChanged);
    // The URL goes in first, so the id is the input that completes the pair. The two setters
    // together may signal just one change of source.
    loader.setCoverUrl(access->coverUrl(QStringLiteral("cv-primed")));
    loader.setCoverId(QStringLiteral("cv-primed"));
    EXPECT_FALSE(loader.showsFallback());
    EXPECT_EQ(loader.source(), QUrl::fromLocalFile(CharacterCardCoverCache::fileFor(QStringLiteral("cv-primed"))));
    // The one change went straight to the picture.
    EXPECT_EQ(changes.count(), 1);
    // A load started by mistake could reach the service later, so some time passes before the
    // counts are checked for zero.
    runFor(50);
    EXPECT_EQ(loader.loadsStarted(), 0);
    EXPECT_EQ(downloads("cv-primed"), 0);
}

TEST_F(CharacterCardCoverLoaderTest, AUrlWithoutASchemeShowsTheFallbackAndANewUrlLoadsAgain)
{
    // The service does hold this cover, so the fallback below is due to the URL alone.
    fakeCharacterCards(service).putCover(QStringLiteral("cv-1"), pngBytes(Qt::blue));
    loader.setCoverId(QStringLiteral("cv-1"));
    loader.setCoverUrl(QStringLiteral("/character-card-covers/cv-1"));
    runFor(100);
    EXPECT_TRUE(loader.showsFallback());
    EXPECT_TRUE(loader.source().isEmpty());
    EXPECT_EQ(loader.loadsStarted(), 0);
    EXPECT_EQ(service.requestCount(), 0);

    // Only the URL changes: the cover loads now.
    loader.setCoverUrl(access->coverUrl(QStringLiteral("cv-1")));
    // The download cannot have finished inside the setter, so the fallback is still expected at
    // this point.
    EXPECT_TRUE(loader.showsFallback());
    ASSERT_TRUE(waitUntil([&] { return !loader.showsFallback(); }, 5000));
    EXPECT_EQ(loader.loadsStarted(), 1);
    EXPECT_EQ(downloads("cv-1"), 1);
    // The source is a local file even for a downloaded cover, and its content must match what the
    // service was given.
    QFile file(loader.source().toLocalFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), pngBytes(Qt::blue));
}

TEST_F(CharacterCardCoverLoaderTest, ACoverThatCannotBeFetchedOrDecodedShowsTheFallback)
{
    loader.setCoverId(QStringLiteral("cv-missing"));
    loader.setCoverUrl(access->coverUrl(QStringLiteral("cv-missing")));
    // The fallback shows both before and after the failure, so the request count is the only sign
    // that the fetch was tried. The extra time lets the reply be handled.
    ASSERT_TRUE(waitUntil([&] { return downloads("cv-missing") == 1; }, 5000));
    runFor(100);
    EXPECT_TRUE(loader.showsFallback());

    CharacterCardCoverCache::primeBytes(QStringLiteral("cv-bad"), QByteArray("not a picture"));
    loader.setCoverId(QStringLiteral("cv-bad"));
    // Cached bytes are not checked for being a picture. The loader offers the file until the view
    // reports that it did not decode, a report the test makes itself on the next line.
    ASSERT_FALSE(loader.showsFallback());
    loader.decoded(loader.source(), false);
    EXPECT_TRUE(loader.showsFallback());
}

TEST_F(CharacterCardCoverLoaderTest, TheOldPictureStaysUntilItsReplacementHasDecoded)
{
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv-a"), pngBytes(Qt::red));
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv-b"), pngBytes(Qt::green));
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv-c"), QByteArray("broken"));
    const QUrl a = QUrl::fromLocalFile(CharacterCardCoverCache::fileFor(QStringLiteral("cv-a")));
    const QUrl b = QUrl::fromLocalFile(CharacterCardCoverCache::fileFor(QStringLiteral("cv-b")));
    // No URL is set in this test: a cover in the cache needs only its id.
    loader.setCoverId(QStringLiteral("cv-a"));
    // This report makes cv-a the picture on screen. Without it there would be no decoded picture
    // to keep while cv-b is prepared.
    loader.decoded(a, true);

    loader.setCoverId(QStringLiteral("cv-b"));
    EXPECT_EQ(loader.source(), a);
    // The replacement waits in nextSource, where a view can decode it out of sight. Its successful
    // report moves it to source and empties nextSource.
    EXPECT_EQ(loader.nextSource(), b);
    EXPECT_FALSE(loader.showsFallback());
    loader.decoded(b, true);
    EXPECT_EQ(loader.source(), b);
    EXPECT_TRUE(loader.nextSource().isEmpty());

    // A replacement that does not decode leaves the fallback, not the old picture.
    loader.setCoverId(QStringLiteral("cv-c"));
    loader.decoded(loader.nextSource(), false);
    EXPECT_TRUE(loader.showsFallback());
    // A late report about a picture no longer shown changes nothing.
    loader.decoded(a, true);
    EXPECT_TRUE(loader.showsFallback());
}

} // namespace
