// Link previews: the link rule, the file names, the memory cache and its rate
// limit against the fake service, and the image downloads.
#include "core/storage/app_paths.h"
#include "features/live_feature_fixture.h"
#include "features/previews/application/link_preview_controller.h"
#include "features/previews/data/link_preview_repository.h"
#include "support/fake_service/fake_small_features.h"
#include "support/page/page_harness.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

namespace orvane::test {

using previews::firstHttpLink;
using previews::fnv1a64Hex;
using previews::LinkPreview;
using previews::LinkPreviewRepository;
using previews::LinkPreviewStatus;

TEST(FirstHttpLink, CaseTable)
{
    struct Case {
        const char16_t *text;
        std::optional<QString> link;
    };
    const std::vector<Case> cases{
        {u"看这里 https://orvane.test/a.", QStringLiteral("https://orvane.test/a")},
        {u"（见 https://orvane.test/b）。", QStringLiteral("https://orvane.test/b")},
        {u"http://a", std::nullopt},
        {u"http://ab", QStringLiteral("http://ab")},
        {u"HTTPS://Orvane.test/Up", QStringLiteral("HTTPS://Orvane.test/Up")},
        {u"ftp://orvane.test/x orvane.test/y", std::nullopt},
        {u"<https://orvane.test/c>", QStringLiteral("https://orvane.test/c")},
        {u"\"https://orvane.test/d\" and more", QStringLiteral("https://orvane.test/d")},
        {u"https://orvane.test/e next", QStringLiteral("https://orvane.test/e")},
        {u"http://a. then https://orvane.test/late", std::nullopt},
        {u"see https://x.y/z?q=1&r=2);!", QStringLiteral("https://x.y/z?q=1&r=2")},
        {u"「https://orvane.test/f」", QStringLiteral("https://orvane.test/f")},
        {u"https:// spaced", std::nullopt},
        {u"no links here", std::nullopt},
    };
    // The rows have no names, so the text itself is streamed to tell a failing one apart.
    for (const Case &c : cases)
        EXPECT_EQ(firstHttpLink(QString::fromUtf16(c.text)), c.link) << QString::fromUtf16(c.text).toStdString();
}

TEST(Fnv1a64, StandardVectors)
{
    // With no bytes to mix in, the hash is its own starting value, the FNV-1a 64-bit offset basis.
    // The digits also name the image files, so a change to the hash would leave kept downloads
    // unfound.
    EXPECT_EQ(fnv1a64Hex(QString()), u"cbf29ce484222325");
    EXPECT_EQ(fnv1a64Hex(QStringLiteral("a")), u"af63dc4c8601ec8c");
    EXPECT_EQ(fnv1a64Hex(QStringLiteral("foobar")), u"85944171f73967e8");
}

// Runs the real repository and card controller against the fake service, with one extra route that
// serves images. Preview calls are counted by the service, image calls by the fixture.
class LinkPreviewTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override { previews::registerPreviewProviders(registry); }

    void SetUp() override
    {
        LiveFeatureTest::SetUp();
        // Overridden before the repository provider is read at the end of SetUp, so that the
        // configuration names the fake service by then.
        container.override(appConfigProvider, std::make_shared<AppConfig>(AppConfig::parse(service.baseUrl())));
        QImage png(40, 30, QImage::Format_ARGB32);
        png.fill(Qt::darkCyan);
        // The buffer writes straight into the member, which the route below serves from for the
        // rest of the test.
        QBuffer buffer(&pngBytes);
        buffer.open(QIODevice::WriteOnly);
        png.save(&buffer, "PNG");
        FakeService *s = &service;
        // Each hit counts, also those whose body is later refused, so a test compares the count
        // with one taken just before.
        service.on("GET", QStringLiteral("/preview-images/{name}"), [this, s](const FakeRequest &r) {
            ++imageRequests;
            const QString name = r.params.value(QStringLiteral("name"));
            if (name == QLatin1String("huge"))
                return FakeResponse::text(200, "image/png", QByteArray(6 * 1024 * 1024, 'x'));
            // The header claims a PNG while the body is HTML, so a check of the content type alone
            // would let it through.
            if (name == QLatin1String("text"))
                return FakeResponse::text(200, "image/png", "<html>not an image</html>");
            (void)s;
            return FakeResponse::text(200, "image/png", pngBytes);
        });
        repo = container.read(previews::linkPreviewRepositoryProvider);
    }
    QString imageUrl(const char *name) const { return service.baseUrl() + QStringLiteral("/preview-images/") + name; }
    int previewRequests() const { return service.requestCount(QStringLiteral("/link-previews")); }

    QByteArray pngBytes;
    int imageRequests = 0;
    std::shared_ptr<LinkPreviewRepository> repo;
};

TEST_F(LinkPreviewTest, ReadyPreviewsAreCachedFailuresForTenMinutesAndTheTwentyFirstRequestWaits)
{
    // The image path is relative on purpose; the check on absoluteImageUrl below depends on it.
    fakeSmallFeatures(service).setPreview(
        QStringLiteral("https://orvane.test/ok"),
        {{"url", "https://orvane.test/ok"}, {"title", "标题"}, {"imageUrl", "/img/1.png"}, {"status", "READY"}});
    // Fetched with spaces around the link. The plain link further down makes no second request, so
    // both spellings must share one cache entry.
    const LinkPreview ok = runUntil(repo->fetch(QStringLiteral("  https://orvane.test/ok ")));
    EXPECT_EQ(ok.status, LinkPreviewStatus::ready);
    EXPECT_TRUE(ok.hasContent());
    // Sections 0 to 2 of a URL split at slashes are the scheme, the empty part and the host with
    // its port. A path in the base URL is therefore dropped before "/img/1.png" is added.
    EXPECT_EQ(repo->absoluteImageUrl(ok),
              service.baseUrl().section(QLatin1Char('/'), 0, 2) + QStringLiteral("/img/1.png"))
        << "a relative image is resolved against the API base";
    runUntil(repo->fetch(QStringLiteral("https://orvane.test/ok")));
    EXPECT_EQ(previewRequests(), 1);

    EXPECT_EQ(runUntil(repo->fetch(QStringLiteral("  "))).status, LinkPreviewStatus::failed);
    EXPECT_EQ(previewRequests(), 1) << "a blank link is not asked about";

    const LinkPreview failed = runUntil(repo->fetch(QStringLiteral("https://orvane.test/nothing")));
    EXPECT_EQ(failed.status, LinkPreviewStatus::failed);
    // The clock counts milliseconds. At 599 s the failure is still kept; the 2 s added below make
    // 601 s, past the ten minutes, and the third request goes out.
    clock.advance(599'000);
    runUntil(repo->fetch(QStringLiteral("https://orvane.test/nothing")));
    EXPECT_EQ(previewRequests(), 2) << "a failure is not asked again within ten minutes";
    clock.advance(2'000);
    runUntil(repo->fetch(QStringLiteral("https://orvane.test/nothing")));
    EXPECT_EQ(previewRequests(), 3);

    // Moves the earlier requests out of the 60 s window, so that all twenty slots are free. The
    // twenty new links then take the count from 3 to 23.
    clock.advance(61'000);
    for (int i = 0; i < 20; ++i)
        runUntil(repo->fetch(QStringLiteral("https://orvane.test/n%1").arg(i)));
    EXPECT_EQ(previewRequests(), 23);
    const LinkPreview limited = runUntil(repo->fetch(QStringLiteral("https://orvane.test/limited")));
    EXPECT_EQ(limited.status, LinkPreviewStatus::failed);
    EXPECT_EQ(previewRequests(), 23) << "the 21st request within 60 s makes no call";
    // 61 s frees the rate limit but is far less than the ten minutes a failure is kept. Had the
    // refusal been cached, this fetch would make no request and the count would stay at 23.
    clock.advance(61'000);
    runUntil(repo->fetch(QStringLiteral("https://orvane.test/limited")));
    EXPECT_EQ(previewRequests(), 24) << "the limited URL was not cached as a failure";
}

TEST_F(LinkPreviewTest, ImagesAreDownloadedOnceIntoTheUsersFolderAndOnlyWhenSafe)
{
    // Two cards at once: one download.
    auto first = repo->image(imageUrl("a"));
    // Asked for before the event loop has run for the first, so the two calls overlap and must
    // share one download.
    auto second = repo->image(imageUrl("a"));
    const auto a = runUntil(std::move(first));
    const auto b = runUntil(std::move(second));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(imageRequests, 1);
    EXPECT_EQ(QFileInfo(*a).fileName(), fnv1a64Hex(imageUrl("a")) + QStringLiteral(".img"));
    EXPECT_TRUE(a->contains(AppPaths::safeUserId(owner->id))) << "the folder is the user's own";
    // The mask covers read, write and execute for the group and for others; a single bit set there
    // would open the folder to another account.
    EXPECT_EQ(QFileInfo(QFileInfo(*a).path()).permissions() & 0x0077, 0) << "a private folder";

    struct Refused {
        QString url;
        const char *why;
    };
    // The first three are refused for the form of the URL. The last two reach the service and are
    // refused for what comes back.
    const std::vector<Refused> refused{
        {QStringLiteral("file:///etc/passwd"), "a local file"},
        {QStringLiteral("data:image/png;base64,iVBORw0KGgo="), "a data URL"},
        {QStringLiteral("http:///nohost.png"), "no host"},
        {imageUrl("huge"), "over the size cap"},
        {imageUrl("text"), "not an image"},
    };
    for (const Refused &r : refused) {
        EXPECT_FALSE(runUntil(repo->image(r.url))) << r.why;
        // A refused download must leave no file behind, since a later run takes a kept file with
        // content as the image.
        EXPECT_FALSE(QFile::exists(repo->imageFilePath(r.url))) << r.why;
    }

    // A new run reuses a kept file and downloads an emptied one again.
    const int before = imageRequests;
    // A new repository on the same folder has nothing in memory, so an unchanged request count
    // means that the file on disk answered.
    const auto again = std::make_shared<LinkPreviewRepository>(api, service.baseUrl(), QFileInfo(*a).path());
    EXPECT_EQ(runUntil(again->image(imageUrl("a"))), a);
    EXPECT_EQ(imageRequests, before);
    // An emptied file still exists, so existence alone must not count as a hit. Another new
    // repository is used below, so that nothing the second one remembers can answer.
    QFile(*a).resize(0);
    const auto third = std::make_shared<LinkPreviewRepository>(api, service.baseUrl(), QFileInfo(*a).path());
    EXPECT_EQ(runUntil(third->image(imageUrl("a"))), a);
    EXPECT_EQ(imageRequests, before + 1);
}

TEST_F(LinkPreviewTest, TheCardShowsOnlyReadyPreviewsWithContentAndOpensTheMessagesLink)
{
    // The service reports another URL than the one asked about, which is what lets the link check
    // below tell the two apart.
    fakeSmallFeatures(service).setPreview(QStringLiteral("https://orvane.test/card"),
                                          {{"url", "https://elsewhere.test/redirected"},
                                           {"title", "卡片"},
                                           {"siteName", "ORVANE"},
                                           {"imageUrl", imageUrl("a").toStdString()},
                                           {"status", "READY"}});
    fakeSmallFeatures(service).setPreview(QStringLiteral("https://orvane.test/empty"),
                                          {{"url", "https://orvane.test/empty"}, {"status", "READY"}});
    watches.push_back(container.watch(previews::linkPreviewProvider(QStringLiteral("https://orvane.test/card"))));
    auto *card = container.notifier(previews::linkPreviewProvider(QStringLiteral("https://orvane.test/card")));
    ASSERT_TRUE(card);
    // The image source is filled last, after the preview and its download, so the title and link
    // can be read without a further wait.
    ASSERT_TRUE(waitUntil([&] { return !card->imageSource().isEmpty(); }, 5000));
    EXPECT_TRUE(card->shown());
    EXPECT_EQ(card->title(), u"卡片");
    EXPECT_EQ(card->link(), u"https://orvane.test/card") << "the message's own link, not the service's";

    watches.push_back(container.watch(previews::linkPreviewProvider(QStringLiteral("https://orvane.test/empty"))));
    auto *empty = container.notifier(previews::linkPreviewProvider(QStringLiteral("https://orvane.test/empty")));
    // Waits for the answer first, so that the check below judges the empty preview and not a card
    // that is still loading.
    ASSERT_TRUE(waitUntil([&] { return empty->state().hasValue(); }, 5000));
    EXPECT_FALSE(empty->shown()) << "no title, description or image: no card";
}

} // namespace orvane::test

namespace orvane::test {

TEST(LinkPreviewCardPage, TheCardLoadsAndShowsTheServicesPreview)
{
    PageHarness page;
    // The page harness has its own container, so the providers are registered here again, before
    // the card is loaded.
    previews::registerPreviewProviders(page.container().registry());
    ASSERT_TRUE(page.signIn());
    fakeSmallFeatures(page.service())
        .setPreview(QStringLiteral("https://example.com/guide"),
                    {{"url", "https://example.com/guide"}, {"title", "协作指南"}, {"status", "READY"}});
    QQuickItem *card = page.load(QStringLiteral("Orvane.Previews"), QStringLiteral("LinkPreviewCard"),
                                 {{QStringLiteral("url"), QStringLiteral("https://example.com/guide")}});
    ASSERT_TRUE(card) << page.loadErrors().toStdString();
    // The card's object name carries its URL; finding it shows that the preview arrived and the
    // content was built.
    ASSERT_TRUE(page.waitUntil([&] { return page.find(QStringLiteral("link-preview-https://example.com/guide")); }));
    EXPECT_EQ(card->width(), 244);
}

} // namespace orvane::test
