// The card resource against the fake service: what each call sends and in
// which member order, what it forgets of the cached library, the cover upload
// through a ticket (its scratch file, the upload URL and headers, the primed
// cover), the refusals, and the cover GET without a token.
#include "core/media/media_bridge.h"
#include "features/character_cards/api/character_card_repository.h"
#include "features/character_cards/domain/character_card_codec.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_character_cards.h"
#include "support/fake_service/routes/attachment_routes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <boost/json.hpp>

using namespace orvane;
using namespace orvane::charactercards;
using namespace orvane::test;

namespace {

// Route patterns as the fake service knows them. Handlers, faults and counts set on a pattern
// apply whatever id the request carries, which matters for cover ids that are known only once the
// ticket is given.
const QString kUploadRoute = QStringLiteral("/character-card-cover-uploads/{coverId}");
const QString kCompleteRoute = QStringLiteral("/character-cards/{id}/cover/{coverId}/complete");
const QString kCoverRoute = QStringLiteral("/character-card-covers/{coverId}");

// The repository under test has an API client, a configuration and the media bridge; tests that
// leave out one of the last two build their own. Temporary files go to a private folder, so a
// scratch file left behind can be seen.
class CharacterCardRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        CharacterCardCoverCache::resetForTests();
        ASSERT_TRUE(scratch.isValid());
        // qgetenv() gives an empty value both for an unset variable and for an empty one. The flag
        // keeps them apart, so TearDown() can put back exactly what was there.
        hadTmp = qEnvironmentVariableIsSet("TMPDIR");
        savedTmp = qgetenv("TMPDIR");
        // Qt takes its temporary folder from TMPDIR on Unix, so this has to be set before the
        // repository writes a scratch file.
        qputenv("TMPDIR", scratch.path().toUtf8());
        config = std::make_shared<const AppConfig>(AppConfig::parse(service.baseUrl()));
        media = std::make_shared<MediaBridge>();
        repo = std::make_unique<CharacterCardRepository>(api, config, media);
        cards = &fakeCharacterCards(service);
        // The stored preset and document give the update test something to keep when the request
        // leaves both out.
        cards->addCard(owner->id, QStringLiteral("c1"), QStringLiteral("旧名"),
                       {{"avatarPreset", "gradient:aqua"}, {"cardMetadata", boost::json::object{{"spec", "old"}}}});
    }
    void TearDown() override
    {
        // The variable belongs to the whole process. It is restored here, while the scratch folder
        // still exists, so that later tests are not pointed at a folder that is gone.
        if (hadTmp)
            qputenv("TMPDIR", savedTmp);
        else
            qunsetenv("TMPDIR");
        FeatureTest::TearDown();
        CharacterCardCoverCache::resetForTests();
    }
    // The cached entries that seedAll() fills in and forgotten() reports on by label. The last one
    // has nothing to do with cards: a write that cleared too much would add its label to the
    // expected set.
    std::vector<CacheKey> cacheKeys() const override
    {
        return {{QStringLiteral("/character-cards"), {}, "library"},
                {QStringLiteral("/character-cards/c1"), {}, "card"},
                {QStringLiteral("/local-hosts"), {}, "unrelated"}};
    }

    // Hidden files are listed too, since a leftover whose name begins with a dot would otherwise
    // be missed.
    QStringList scratchFiles() const { return QDir(scratch.path()).entryList(QDir::Files | QDir::Hidden); }

    // Runs `check` inside the cover PUT, before the fake service answers it.
    void duringUpload(std::function<void(const FakeRequest &)> check)
    {
        // The current handler is fetched before the wrapper takes its place, and the wrapper holds
        // its own copy. The PUT is therefore still stored and answered as usual once the check has
        // run.
        auto original = service.handler("PUT", kUploadRoute);
        service.on("PUT", kUploadRoute, [original, check](const FakeRequest &r) {
            check(r);
            return original(r);
        });
    }

    QTemporaryDir scratch;
    QByteArray savedTmp;
    bool hadTmp = false;
    std::shared_ptr<const AppConfig> config;
    std::shared_ptr<MediaBridge> media;
    std::unique_ptr<CharacterCardRepository> repo;
    FakeCharacterCards *cards = nullptr;
};

// Lower-case hex, the form in which the ticket request states the digest.
QString sha256Of(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Preset and document are left unset, and unset members are left out of the request body, not sent
// as null.
CharacterCardFields fields(const char *name)
{
    return {QString::fromUtf8(name), QStringLiteral("简介"), std::nullopt,
            QStringLiteral("角色"),  QStringLiteral("人设"), {}};
}

} // namespace

// The rows run in order, and each gives the call, its method, path and exact body, and the cached
// entries it must forget. Listing forgets none; each write forgets the library and the single card
// but not the unrelated entry.
TEST_F(CharacterCardRepositoryTest, EachCallSendsItsMembersInOrderAndEveryWriteForgetsTheLibrary)
{
    CharacterCardFields full = fields("甲");
    full.avatarPreset = QStringLiteral("gradient:iris");
    // The card document goes back as it is, member order included.
    full.cardMetadata = SharedJsonObject(
        boost::json::object{{"spec", "chara_card_v3"}, {"z", 1}, {"data", boost::json::object{{"b", 2}, {"a", 3}}}});
    // Filled by the first create row and used by the removal row at the end. The path there is a
    // function because the id is unknown while the table is being built.
    QString created;
    expectRequests({
        {"list",
         [&] { EXPECT_EQ(runUntil(repo->list()).items.size(), 1); },
         "GET",
         [] { return QStringLiteral("/character-cards"); },
         "",
         "none",
         {}},
        {"create with every member",
         [&] {
             const CharacterCard card = runUntil(repo->create(full));
             created = card.id;
             EXPECT_EQ(card.name, "甲");
             EXPECT_EQ(card.avatarPreset, full.avatarPreset);
             EXPECT_EQ(card.cardMetadata, full.cardMetadata);
         },
         "POST",
         [] { return QStringLiteral("/character-cards"); },
         "",
         R"({"name":"甲","description":"简介","avatarPreset":"gradient:iris","roleTag":"角色","systemPrompt":"人设",)"
         R"("cardMetadata":{"spec":"chara_card_v3","z":1,"data":{"b":2,"a":3}}})",
         {"library", "card"}},
        {"create without a preset or a document",
         [&] { EXPECT_FALSE(runUntil(repo->create(fields("乙"))).avatarPreset); },
         "POST",
         [] { return QStringLiteral("/character-cards"); },
         "",
         R"({"name":"乙","description":"简介","roleTag":"角色","systemPrompt":"人设"})",
         {"library", "card"}},
        {"update without a preset keeps the stored one",
         [&] {
             // The request names neither preset nor document, so the service leaves both alone and
             // answers with gradient:aqua and the old document that SetUp() stored.
             const CharacterCard card = runUntil(repo->update(QStringLiteral("c1"), fields("新名")));
             EXPECT_EQ(card.name, "新名");
             EXPECT_EQ(card.avatarPreset, std::optional<QString>(QStringLiteral("gradient:aqua")));
             ASSERT_TRUE(card.cardMetadata);
             EXPECT_EQ(card.cardMetadata->at("spec"), "old");
         },
         "PATCH",
         [] { return QStringLiteral("/character-cards/c1"); },
         "",
         R"({"name":"新名","description":"简介","roleTag":"角色","systemPrompt":"人设"})",
         {"library", "card"}},
        {"cover removal",
         [&] { EXPECT_FALSE(runUntil(repo->removeCover(QStringLiteral("c1"))).coverImageId); },
         "DELETE",
         [] { return QStringLiteral("/character-cards/c1/cover"); },
         "",
         "none",
         {"library", "card"}},
        {"removal",
         [&] { runUntil(repo->remove(created)); },
         "DELETE",
         [&] { return QStringLiteral("/character-cards/") + created; },
         "",
         "none",
         {"library", "card"}},
    });
    // One card from SetUp() and two created, less the one removed.
    EXPECT_EQ(cards->cardsOf(owner->id).size(), 2);
    // Creating a card sends an idempotency key.
    EXPECT_FALSE(service.lastRequest(QStringLiteral("/character-cards"), "POST")->header("idempotency-key").isEmpty());
}

TEST_F(CharacterCardRepositoryTest, RefusalsPassOnAndForgetNothing)
{
    const FakeAccount &other = account("other@example.cn", "旁人");
    cards->addCard(other.id, QStringLiteral("theirs"), QStringLiteral("别人的卡"));

    // The entries have to be in the cache before the calls, or there would be nothing whose loss
    // could be noticed.
    seedAll();
    // The name is 41 characters long, and the service refuses it. The error points at the member
    // by its path, name, and the message for the user puts the label 名称 in its place.
    const ApiException tooLong = apiFailure(repo->create(fields("12345678901234567890123456789012345678901")));
    EXPECT_EQ(tooLong.code(), "VALIDATION_FAILED");
    ASSERT_FALSE(tooLong.fieldErrors().isEmpty());
    EXPECT_EQ(tooLong.fieldErrors().first().path, "name");
    EXPECT_EQ(tooLong.userMessage(), "名称：内容超出长度上限，请适当精简");
    EXPECT_TRUE(forgotten().empty());

    // Another account's card is answered as one that does not exist, so the reply does not reveal
    // that the id is taken.
    EXPECT_EQ(apiFailure(repo->update(QStringLiteral("theirs"), fields("改"))).code(), "CHARACTER_CARD_NOT_FOUND");
    EXPECT_EQ(apiFailure(repo->removeCover(QStringLiteral("theirs"))).code(), "CHARACTER_CARD_NOT_FOUND");
    service.serverError(500, onRoute("DELETE", QStringLiteral("/character-cards/{id}")));
    EXPECT_EQ(apiFailure(repo->remove(QStringLiteral("c1"))).code(), "INTERNAL_ERROR");
    EXPECT_TRUE(forgotten().empty());
    // The removal that failed has left c1 where it was.
    EXPECT_EQ(cards->cardsOf(owner->id).size(), 1);

    // A changed card that does not read is an invalid answer naming the member.
    service.on("PATCH", QStringLiteral("/character-cards/{id}"), [this](const FakeRequest &) {
        // The answer has an id, a name and updatedAt but no createdAt. The error message gives the
        // member with its full path, characterCard.createdAt.
        return service.ok(boost::json::object{{"id", "c1"}, {"name", "n"}, {"updatedAt", "2026-01-01T00:00:00Z"}});
    });
    const ApiException invalid = apiFailure(repo->update(QStringLiteral("c1"), fields("改")));
    EXPECT_EQ(invalid.code(), "INVALID_RESPONSE");
    EXPECT_TRUE(invalid.message().contains(QLatin1String("characterCard.createdAt")));
}

TEST_F(CharacterCardRepositoryTest, CoverUploadResolvesTheRelativeUrlSendsTheDefaultTypeAndPrimesTheCover)
{
    const QByteArray png = demoPng(48, 64, 30);
    // Stays at -1 if the check finds no scratch file, which cannot be mistaken for a file mode.
    int scratchMode = -1;
    QStringList scratchNames;
    // The upload is the moment to look: the scratch file exists while the PUT is waiting for its
    // answer and is deleted afterwards.
    duringUpload([&](const FakeRequest &) {
        scratchNames = scratchFiles();
        if (!scratchNames.isEmpty())
            scratchMode = fileMode(scratch.filePath(scratchNames.first()));
    });
    seedAll();
    const CharacterCard card = runUntil(repo->uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));

    // Copied out of the service's record, since further requests follow. The ticket is asked for
    // with size, digest and type in this order, all taken from the bytes themselves and the type
    // given by the caller.
    const FakeRequest ticket = *service.lastRequest(QStringLiteral("/character-cards/c1/cover"), "POST");
    EXPECT_EQ(bodyText(ticket), QStringLiteral(R"({"byteSize":%1,"sha256":"%2","contentType":"image/png"})")
                                    .arg(png.size())
                                    .arg(sha256Of(png))
                                    .toStdString());
    // The ticket gave "/api/v1/character-card-cover-uploads/<id>?sig=…", a path
    // below the service's root: resolved against the API base it reaches the
    // upload endpoint, with the ticket's signature and without the bearer token.
    ASSERT_TRUE(card.coverImageId);
    const auto put = service.lastRequest(kUploadRoute, "PUT");
    ASSERT_TRUE(put);
    EXPECT_EQ(put->path, QStringLiteral("/character-card-cover-uploads/") + *card.coverImageId);
    EXPECT_TRUE(put->rawQuery.startsWith("sig="));
    EXPECT_EQ(put->header("content-type"), "image/png");
    EXPECT_FALSE(put->hasHeader("authorization"));
    EXPECT_EQ(put->body, png);
    EXPECT_EQ(cards->cover(*card.coverImageId), std::optional<QByteArray>(png));

    // The scratch file was private while it lived and is gone now.
    ASSERT_EQ(scratchNames.size(), 1);
    // The card id appears in hex, so c1 reads 6331 and an id with a slash in it could not lead out
    // of the folder.
    EXPECT_TRUE(scratchNames.first().startsWith(QStringLiteral("card-cover-") +
                                                QString::fromLatin1(QByteArray("c1").toHex()) + QLatin1Char('-')));
    // The extension follows from the content type passed in.
    EXPECT_TRUE(scratchNames.first().endsWith(QLatin1String(".png")));
    EXPECT_EQ(scratchMode, 0600);
    EXPECT_TRUE(scratchFiles().isEmpty());
    // An upload changes the card and so forgets the same two entries as the other writes.
    EXPECT_EQ(forgotten(), (std::set<std::string>{"library", "card"}));

    // The new cover shows from the primed cache, without a download.
    ASSERT_TRUE(CharacterCardCoverCache::peek(*card.coverImageId));
    // A repository with the bridge downloads through the cover cache, which already holds the
    // bytes just sent; the request count below stays at zero.
    EXPECT_EQ(runUntil(repo->downloadCoverBytes(*card.coverImageId)), std::optional<QByteArray>(png));
    EXPECT_EQ(cards->coverRequests(*card.coverImageId), 0);
}

TEST_F(CharacterCardRepositoryTest, TicketHeadersAndAbsoluteUrlsAreUsedAsGiven)
{
    // With these two switches the ticket brings headers of its own and a complete upload URL,
    // where the fake service otherwise gives a relative one.
    cards->ticketHeaders = true;
    cards->absoluteUploadUrls = true;
    const std::pair<const char *, const char *> types[] = {
        {"image/jpeg", ".jpg"}, {"image/webp", ".webp"}, {"image/png", ".png"}};
    QStringList names;
    duringUpload([&](const FakeRequest &) { names = scratchFiles(); });
    for (const auto &[type, extension] : types) {
        SCOPED_TRACE(type);
        // Emptied for each type, so that the names seen in one round cannot satisfy the checks of
        // the next.
        names.clear();
        // These bytes are no picture at all. The upload goes by the type it is told, which decides
        // the header and the extension, and does not look into the data.
        const QByteArray bytes = QByteArray("cover bytes of ") + type;
        const CharacterCard card =
            runUntil(repo->uploadCoverBytes(QStringLiteral("c1"), bytes, QString::fromLatin1(type)));
        const FakeRequest put = *service.lastRequest(kUploadRoute, "PUT");
        EXPECT_EQ(put.header("content-type"), QByteArray(type));
        // The header comes from the ticket and holds the id of the new cover. Finding it on the
        // PUT shows that the ticket's headers were passed on.
        EXPECT_EQ(put.header("x-cover-ticket"), card.coverImageId.value_or(QString()).toUtf8());
        ASSERT_EQ(names.size(), 1);
        EXPECT_TRUE(names.first().endsWith(QLatin1String(extension)));
    }
    EXPECT_TRUE(scratchFiles().isEmpty());
}

TEST_F(CharacterCardRepositoryTest, AFailedUploadOrCompletionLeavesNoScratchFileAndTheLibraryCached)
{
    const QByteArray png = demoPng(16, 16, 90);
    // Seeded once for all four attempts below. The check at the end therefore covers each of them:
    // none may forget an entry.
    seedAll();
    service.serverError(500, onRoute("POST", kCompleteRoute));
    const ApiException completion =
        apiFailure(repo->uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));
    EXPECT_EQ(completion.code(), "INTERNAL_ERROR");
    // The picture did arrive; only the completion failed. The card is not changed by that, so the
    // library may stay cached.
    EXPECT_EQ(service.requestCount(kUploadRoute, "PUT"), 1);

    // The upload itself refused (the bridge's own failure passes on), so nothing is completed.
    service.serverError(500, onRoute("PUT", kUploadRoute));
    // apiFailure() deals in ApiException, while here the bridge's own exception is expected, so it
    // is caught by hand. Reaching the line after the upload means that nothing was thrown.
    try {
        runUntil(repo->uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));
        ADD_FAILURE() << "the upload succeeded";
    } catch (const MediaBridgeException &e) {
        EXPECT_EQ(e.code(), "HTTP_500");
    }
    // Still the one completion from the first attempt; the refused PUT ended the second before it
    // got that far.
    EXPECT_EQ(service.requestCount(kCompleteRoute, "POST"), 1);

    // A ticket that does not read fails naming its member.
    service.on("POST", QStringLiteral("/character-cards/{id}/cover"), [this](const FakeRequest &) {
        // The url is a number where a string is needed, and the error names the nested member as
        // upload.url.
        return service.ok(boost::json::object{{"coverId", "x"}, {"upload", boost::json::object{{"url", 3}}}});
    });
    const ApiException ticket =
        apiFailure(repo->uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));
    EXPECT_EQ(ticket.code(), "INVALID_RESPONSE");
    EXPECT_TRUE(ticket.message().contains(QLatin1String("upload.url")));
    // Nor does a ticket ever send the picture anywhere but to the web.
    const QString target = scratch.filePath(QStringLiteral("written-by-ticket"));
    service.on("POST", QStringLiteral("/character-cards/{id}/cover"), [this, target](const FakeRequest &) {
        // A file URL is well formed and could be written to by something that handles local files.
        // It has to be refused as an invalid answer before the picture is moved.
        return service.ok(boost::json::object{
            {"coverId", "x"},
            {"upload", boost::json::object{{"url", QUrl::fromLocalFile(target).toString().toStdString()}}}});
    });
    EXPECT_EQ(apiFailure(repo->uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png"))).code(),
              "INVALID_RESPONSE");
    EXPECT_FALSE(QFileInfo::exists(target));

    EXPECT_TRUE(scratchFiles().isEmpty());
    EXPECT_TRUE(forgotten().empty());
    // No attempt has attached a cover, so the service still holds null for c1.
    EXPECT_EQ(cards->card(QStringLiteral("c1"))->at("coverImageId"), nullptr);
}

TEST_F(CharacterCardRepositoryTest, WithoutTheMediaBridgeCoversMoveByPlainRequests)
{
    // Left without the third argument, the repository has no bridge and sends the PUT and the GET
    // itself.
    CharacterCardRepository plain(api, config);
    const QByteArray png = demoPng(24, 24, 140);
    const CharacterCard card = runUntil(plain.uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));
    ASSERT_TRUE(card.coverImageId);
    EXPECT_EQ(service.lastRequest(kUploadRoute, "PUT")->header("content-type"), "image/png");
    EXPECT_EQ(cards->cover(*card.coverImageId), std::optional<QByteArray>(png));

    service.serverError(503, onRoute("PUT", kUploadRoute));
    const ApiException refused =
        apiFailure(plain.uploadCoverBytes(QStringLiteral("c1"), png, QStringLiteral("image/png")));
    // Without the bridge a refused upload is an ApiException with a message fit for the user, not
    // the MediaBridgeException of the other path. The HTTP status is part of the code in both.
    EXPECT_EQ(refused.code(), "HTTP_503");
    EXPECT_EQ(refused.userMessage(), "上传卡面图失败（HTTP 503）");
    EXPECT_TRUE(scratchFiles().isEmpty());

    // Downloads: the bytes of a 2xx answer that has a body, none otherwise.
    cards->putCover(QStringLiteral("cv-plain"), png);
    // Forgets the covers known so far, so that the bytes below must come from the service.
    CharacterCardCoverCache::resetForTests();
    EXPECT_EQ(runUntil(plain.downloadCoverBytes(QStringLiteral("cv-plain"))), std::optional<QByteArray>(png));
    EXPECT_FALSE(service.lastRequest(kCoverRoute, "GET")->hasHeader("authorization"));
    // An unknown cover is an empty result and not an exception, so a view can simply go without
    // the picture.
    EXPECT_EQ(runUntil(plain.downloadCoverBytes(QStringLiteral("unknown"))), std::nullopt);
    // Put straight into the served covers to get a successful answer without a body. It counts as
    // no picture, just like the unknown id.
    cards->servedCovers.insert(QStringLiteral("cv-empty"), QByteArray());
    EXPECT_EQ(runUntil(plain.downloadCoverBytes(QStringLiteral("cv-empty"))), std::nullopt);
    // Nothing is kept on disk on this path.
    EXPECT_FALSE(QFileInfo::exists(CharacterCardCoverCache::fileFor(QStringLiteral("cv-plain"))));
}

TEST_F(CharacterCardRepositoryTest, CoverUrlsAndTheCoverGetWithoutAToken)
{
    EXPECT_EQ(repo->coverUrl(QStringLiteral("cv1")), service.baseUrl() + QStringLiteral("/character-card-covers/cv1"));
    // An id is one path segment whatever it holds.
    EXPECT_EQ(repo->coverUrl(QStringLiteral("a/b?c")),
              service.baseUrl() + QStringLiteral("/character-card-covers/a%2Fb%3Fc"));
    // Ordinary percent-encoding leaves dots alone, yet a bare .. segment stands for the parent
    // folder. The dots are therefore escaped as well.
    EXPECT_EQ(repo->coverUrl(QStringLiteral("..")),
              service.baseUrl() + QStringLiteral("/character-card-covers/%2E%2E"));
    // Without a configuration the URL has no scheme and nothing is fetched.
    CharacterCardRepository bare(api);
    EXPECT_EQ(bare.coverUrl(QStringLiteral("cv1")), "/character-card-covers/cv1");
    // Having no place to fetch from gives an empty result, not an error. The count below names no
    // method, so it would notice a request of a different kind too.
    EXPECT_EQ(runUntil(bare.downloadCoverBytes(QStringLiteral("cv1"))), std::nullopt);
    EXPECT_EQ(service.requestCount(kCoverRoute), 0);

    const QByteArray png = demoPng(20, 30, 200);
    // The cover is stored under the plain id. The request finds it only if the slash travels
    // escaped, as one segment, and is decoded by the service.
    cards->putCover(QStringLiteral("a/b"), png);
    EXPECT_EQ(runUntil(repo->downloadCoverBytes(QStringLiteral("a/b"))), std::optional<QByteArray>(png));
    const auto get = service.lastRequest(kCoverRoute, "GET");
    ASSERT_TRUE(get);
    EXPECT_FALSE(get->hasHeader("authorization"));
    EXPECT_EQ(cards->coverRequests(QStringLiteral("a/b")), 1);
}

TEST_F(CharacterCardRepositoryTest, PeekListReadsTheCachedLibraryOnly)
{
    // Nothing has been listed yet, so there is nothing to show, and peeking does not send a
    // request to find out.
    EXPECT_FALSE(repo->peekList());
    const CharacterCardLibrary listed = runUntil(repo->list());
    EXPECT_EQ(repo->peekList(), std::optional<CharacterCardLibrary>(listed));
    // Valid JSON in which an item is a number and not a card. A cached entry that does not read
    // counts as nothing cached; peeking at it must not throw.
    api->seedCache(QStringLiteral("/character-cards"), JsonBody::parse(std::string_view(R"({"items":[3]})")));
    // Gives the seeded entry a moment to settle before it is read.
    runFor(5);
    EXPECT_FALSE(repo->peekList());
}

TEST_F(CharacterCardRepositoryTest, TheDevelopmentDemoReadsAndItsCoverCarriesTheCard)
{
    // Takes away the card from SetUp(), so that the counts below are those of the demo alone.
    cards->removeCard(QStringLiteral("c1"));
    seedDemoCharacterCards(service, owner->id);
    const CharacterCardLibrary library = runUntil(repo->list());
    ASSERT_EQ(library.items.size(), 2);
    EXPECT_EQ(library.templates.size(), 3);
    // The first demo card has a cover and a document, as an imported card does; the last one has
    // no cover.
    const CharacterCard &imported = library.items.first();
    ASSERT_TRUE(imported.coverImageId);
    ASSERT_TRUE(imported.cardMetadata);
    EXPECT_EQ(imported.cardMetadata->at("spec"), "chara_card_v3");
    EXPECT_FALSE(library.items.last().coverImageId);

    const std::optional<QByteArray> png = runUntil(repo->downloadCoverBytes(*imported.coverImageId));
    ASSERT_TRUE(png);
    // The eight bytes that begin each PNG file.
    EXPECT_TRUE(png->startsWith("\x89PNG\r\n\x1a\n"));
    // Both card chunks sit right before IEND and carry the stored document.
    const qsizetype chara = png->indexOf(QByteArray("tEXtchara", 9) + '\0');
    const qsizetype ccv3 = png->indexOf(QByteArray("tEXtccv3", 8) + '\0');
    const qsizetype iend = png->indexOf("IEND");
    // indexOf() gives -1 for a missing chunk. With the first position above zero and each of the
    // others greater than the one before, none of the three can be missing.
    ASSERT_GT(chara, 0);
    EXPECT_LT(chara, ccv3);
    EXPECT_LT(ccv3, iend);
    // Importing the cover gives the card as the library holds it.
    const std::optional<ParsedCharacterCardImport> read = parseCharacterCardPng(*png);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->name, imported.name);
    EXPECT_EQ(read->roleTag, imported.roleTag);
    EXPECT_EQ(read->description, imported.description);
    EXPECT_EQ(read->systemPrompt, imported.systemPrompt);
    EXPECT_EQ(read->cardMetadata, imported.cardMetadata);
}
