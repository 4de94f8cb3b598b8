// The cover cache on disk with the fake service's public covers and time
// moved by hand: one download for views that ask at once, the 30-second
// hold-off after a failure, empty and leftover files, what a new process
// adopts, and file names that keep different ids apart; and the time-outs
// of covers moved without the media bridge.
#include "core/media/media_bridge.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/manual_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// Covers are kept under a temporary home, and the cache itself is reached through static calls.
// What it remembers would pass from one test to the next, so it is reset on both sides of each
// test.
class CardCoverCacheTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        signInOwner(channels, service, {owner, transport, session, api});
        CharacterCardCoverCache::resetForTests();
        cards = &fakeCharacterCards(service);
        cards->putCover(QStringLiteral("cv1"), png);
    }
    void TearDown() override
    {
        // Lets work that is still queued run out before the state it may touch is reset.
        runFor(20);
        CharacterCardCoverCache::resetForTests();
        OfflineCache::resetForTesting();
    }

    QUrl urlOf(const QString &coverId) const
    {
        return QUrl(service.baseUrl() + QStringLiteral("/character-card-covers/") + coverId);
    }
    // Runs one load to its end. An empty result means that no cover could be had, whether it
    // failed just now or is being held off.
    std::optional<QString> load(const QString &coverId)
    {
        return runUntil(CharacterCardCoverCache::load(coverId, urlOf(coverId), media));
    }
    QString coversDir() const { return home.appDir() + QStringLiteral("/character_card_covers"); }

    const QByteArray png = demoPng(40, 60, 77);
    // Declared ahead of the service and the client objects, so it is constructed before them and
    // destroyed after them. Hold-offs and time-outs pass only as far as a test advances it.
    ManualClock clock;
    ScopedChannelRegistry channels;
    FakeService service;
    FakeAccount *owner = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    std::shared_ptr<MediaBridge> media = std::make_shared<MediaBridge>();
    FakeCharacterCards *cards = nullptr;
};

// The outcome of a transfer that a test watches while it is still running. An empty bytes is also
// a valid result, so done is what tells a finished download from a pending one.
struct Settled {
    bool done = false;
    std::exception_ptr error;
    std::optional<QByteArray> bytes;
};

// Both parameters are taken by value, so the coroutine keeps the task and the outcome alive while
// it is suspended. The exception is stored instead of thrown, and done is set on either path.
QCoro::Task<> settleUpload(QCoro::Task<CharacterCard> task, std::shared_ptr<Settled> out)
{
    try {
        co_await task;
    } catch (...) {
        out->error = std::current_exception();
    }
    out->done = true;
}

// Has no catch, because a download that fails is expected to give an empty result and not an
// exception.
QCoro::Task<> settleDownload(QCoro::Task<std::optional<QByteArray>> task, std::shared_ptr<Settled> out)
{
    out->bytes = co_await task;
    out->done = true;
}

} // namespace

TEST_F(CardCoverCacheTest, ViewsAskingAtOnceShareOneDownload)
{
    // Both loads are started before either is waited for, so the second finds the first still
    // under way.
    auto first = CharacterCardCoverCache::load(QStringLiteral("cv1"), urlOf(QStringLiteral("cv1")), media);
    auto second = CharacterCardCoverCache::load(QStringLiteral("cv1"), urlOf(QStringLiteral("cv1")), media);
    const std::optional<QString> a = runUntil(std::move(first));
    const std::optional<QString> b = runUntil(std::move(second));
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    EXPECT_EQ(readFile(*a), png);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
    // Covers are public, so the request must not carry the account's token.
    EXPECT_FALSE(service.lastRequest(QStringLiteral("/character-card-covers/{coverId}"))->hasHeader("authorization"));
    // Known now: answered from memory, and no partial file is left beside it.
    EXPECT_EQ(CharacterCardCoverCache::peek(QStringLiteral("cv1")), a);
    EXPECT_EQ(load(QStringLiteral("cv1")), a);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
    EXPECT_EQ(QDir(coversDir()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(*a).fileName()});
}

TEST_F(CardCoverCacheTest, AFailedCoverIsNotAskedForAgainWithinThirtySeconds)
{
    cards->failCoverDownloads(1);
    EXPECT_FALSE(load(QStringLiteral("cv1")));
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
    // One millisecond short of the 30 000 ms hold-off: the load gives nothing and the service is
    // not asked. The single millisecond added further down completes the period, and the next load
    // makes request number two.
    clock.advance(29'999);
    EXPECT_FALSE(load(QStringLiteral("cv1")));
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
    EXPECT_FALSE(CharacterCardCoverCache::peek(QStringLiteral("cv1")));
    clock.advance(1);
    const std::optional<QString> file = load(QStringLiteral("cv1"));
    ASSERT_TRUE(file);
    EXPECT_EQ(readFile(*file), png);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 2);

    // A cover the service does not have is held off alike; a picture just
    // uploaded under that id ends the hold-off at once.
    EXPECT_FALSE(load(QStringLiteral("missing")));
    EXPECT_FALSE(load(QStringLiteral("missing")));
    EXPECT_EQ(cards->coverRequests(QStringLiteral("missing")), 1);
    // The clock has not moved since the failure, so it is the primed picture and not the passing
    // of time that lets the next load succeed. The request count stays at one.
    CharacterCardCoverCache::primeBytes(QStringLiteral("missing"), png);
    EXPECT_EQ(load(QStringLiteral("missing")), CharacterCardCoverCache::fileFor(QStringLiteral("missing")));
    EXPECT_EQ(cards->coverRequests(QStringLiteral("missing")), 1);
}

TEST_F(CardCoverCacheTest, AnEmptyFileIsFetchedAgainAndAWholeOneIsAdoptedByANewProcessOffline)
{
    const QString file = CharacterCardCoverCache::fileFor(QStringLiteral("cv1"));
    ASSERT_TRUE(QDir().mkpath(coversDir()));
    // An empty file under the final name must count as no cover; taken as it is, it would leave
    // the card without a picture for good.
    writeFile(file, QByteArray());
    EXPECT_EQ(load(QStringLiteral("cv1")), file);
    EXPECT_EQ(readFile(file), png);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);

    // A new process with the service out of reach uses the file on disk.
    CharacterCardCoverCache::resetForTests();
    // Looks in memory only: the file is on disk, yet nothing is known until load() has adopted it.
    EXPECT_FALSE(CharacterCardCoverCache::peek(QStringLiteral("cv1")));
    // With the service stopped, the answer below can come from nowhere but the disk.
    service.stop();
    EXPECT_EQ(load(QStringLiteral("cv1")), file);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
}

TEST_F(CardCoverCacheTest, ANewProcessNeverAdoptsATornFile)
{
    // What an interrupted write leaves behind: the temporary file of a prime
    // and the partial file of a download, each holding half the picture.
    const QString file = CharacterCardCoverCache::fileFor(QStringLiteral("cv1"));
    ASSERT_TRUE(QDir().mkpath(coversDir()));
    // Both leftovers sit beside the final name and differ from it by a suffix. Only a file under
    // the exact final name may be adopted.
    writeFile(file + QStringLiteral(".tmp"), png.left(png.size() / 2));
    writeFile(file + QStringLiteral(".part-1790000000000000"), png.left(png.size() / 3));
    CharacterCardCoverCache::resetForTests();

    service.stop();
    EXPECT_FALSE(load(QStringLiteral("cv1")));
    EXPECT_FALSE(QFileInfo::exists(file));
    ASSERT_TRUE(service.start());
    // The load that failed while the service was down began a hold-off, so 30 seconds have to pass
    // before the cover is asked for again. The stopped service recorded nothing, hence a single
    // request at the end.
    clock.advance(30'000);
    EXPECT_EQ(load(QStringLiteral("cv1")), file);
    EXPECT_EQ(readFile(file), png);
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 1);
}

TEST_F(CardCoverCacheTest, EveryCoverIdHasAFileOfItsOwnInsideTheCacheFolder)
{
    // Replacing awkward characters by an underscore would give the first three ids one shared
    // file, and the fourth would leave the folder if used as a path. The last shows that ids need
    // not be ASCII.
    const QStringList ids = {QStringLiteral("a/b"), QStringLiteral("a_b"), QStringLiteral("a:b"),
                             QStringLiteral("../x"), QStringLiteral("封面")};
    QSet<QString> files;
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const QFileInfo info(CharacterCardCoverCache::fileFor(id));
        EXPECT_EQ(info.absolutePath(), coversDir());
        ASSERT_TRUE(info.fileName().endsWith(QLatin1String(".img")));
        // The name gives the id back.
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromHex(info.fileName().chopped(4).toLatin1())), id);
        files.insert(info.filePath());
        // Each picture starts with its own id, so a file shared by two ids would show the wrong
        // content below.
        CharacterCardCoverCache::primeBytes(id, id.toUtf8() + png);
    }
    EXPECT_EQ(files.size(), ids.size());
    for (const QString &id : ids) {
        SCOPED_TRACE(id.toStdString());
        const std::optional<QString> primed = CharacterCardCoverCache::peek(id);
        ASSERT_TRUE(primed);
        EXPECT_EQ(readFile(*primed), id.toUtf8() + png);
        // Readable and writable by the owner alone.
        EXPECT_EQ(fileMode(*primed), 0600);
    }
    // Written through temporary files, none of which is left; empty bytes do nothing.
    EXPECT_EQ(QDir(coversDir()).entryList(QDir::Files | QDir::Hidden).size(), ids.size());
    CharacterCardCoverCache::primeBytes(QStringLiteral("nothing"), QByteArray());
    EXPECT_FALSE(CharacterCardCoverCache::peek(QStringLiteral("nothing")));
    EXPECT_EQ(QDir(coversDir()).entryList(QDir::Files | QDir::Hidden).size(), ids.size());
}

TEST_F(CardCoverCacheTest, APrimedCoverReplacesTheFileWholeUnderAReaderThatHasItOpen)
{
    const QByteArray older = demoPng(64, 64, 10);
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv1"), older);
    const QString file = CharacterCardCoverCache::fileFor(QStringLiteral("cv1"));
    // Opened before the second prime and read only after it. On a POSIX file system an open file
    // stays with its old content when another is renamed over its name, whereas writing in place
    // would mix the two pictures.
    QFile reading(file);
    ASSERT_TRUE(reading.open(QIODevice::ReadOnly));
    // A picture being decoded while the new one is stored reads the old one
    // to its end: the new bytes arrive by a rename, never over the old ones.
    CharacterCardCoverCache::primeBytes(QStringLiteral("cv1"), png);
    EXPECT_EQ(reading.readAll(), older);
    EXPECT_EQ(readFile(file), png);
    EXPECT_EQ(load(QStringLiteral("cv1")), file);
    // Primed covers are known already, so loading one asks the service for nothing.
    EXPECT_EQ(cards->coverRequests(QStringLiteral("cv1")), 0);
}

TEST_F(CardCoverCacheTest, WithoutTheBridgeAStalledTransferEndsAtItsTimeOut)
{
    CharacterCardRepository plain(api, std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl())));
    fakeCharacterCards(service).addCard(owner->id, QStringLiteral("c1"), QStringLiteral("卡"));
    // Ten minutes lies far beyond both time-outs, so the delayed answer cannot be what ends either
    // wait.
    service.delayResponses(600'000, onRoute("PUT", QStringLiteral("/character-card-cover-uploads/{coverId}")));
    auto upload = std::make_shared<Settled>();
    auto uploading =
        settleUpload(plain.uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")), upload);
    // An upload asks for its ticket first. The clock stays still until the PUT has arrived,
    // because the 60 seconds measured here are those of the transfer.
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/character-card-cover-uploads/{coverId}"), "PUT"));
    clock.advance(59'999);
    // Gives a timer that fires too early the chance to show itself before done is checked.
    runFor(20);
    EXPECT_FALSE(upload->done);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return upload->done; }));
    try {
        // Rethrowing brings back the concrete type and its code. An exception of another type
        // leaves the try block and fails the test.
        std::rethrow_exception(upload->error);
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), "NETWORK_TIMEOUT");
    }

    service.delayResponses(600'000, onRoute("GET", QStringLiteral("/character-card-covers/{coverId}")));
    auto download = std::make_shared<Settled>();
    auto downloading = settleDownload(plain.downloadCoverBytes(QStringLiteral("cv1")), download);
    ASSERT_TRUE(service.waitForRequests(1, 5000, QStringLiteral("/character-card-covers/{coverId}"), "GET"));
    // A download is given 30 000 ms, half as long as an upload, and its time-out ends in an empty
    // result where the upload reports an error.
    clock.advance(29'999);
    runFor(20);
    EXPECT_FALSE(download->done);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return download->done; }));
    EXPECT_EQ(download->bytes, std::nullopt);
}
