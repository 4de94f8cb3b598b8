// The attachment repository against the fake service: the three-step upload,
// signed downloads shared per file, the digest check, link resolution and the
// cache index kept by several repository instances of one user.
#include "attachment_fixture.h"

#include "core/errors/api_exception.h"

#include <QProcess>

using namespace orvane;
using namespace orvane::test;

namespace {

// Fills a buffer with a repeatable sequence that climbs by 7 and wraps at 256: seed 'a' (97) gives
// 97, 104, 111 and, at index 23, 258 wrapped to 2. Equal size and seed give equal bytes and so an
// equal digest, while another seed changes the byte at each index.
QByteArray pattern(int size, char seed)
{
    // The buffer starts uninitialized, so the loop has to write all `size` bytes.
    QByteArray out(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        out[i] = char(seed + i * 7);
    return out;
}

} // namespace

TEST_F(AttachmentTest, UploadTakesTicketThenPutsThenCompletesAndSeedsTheCache)
{
    // The picture's size and thumbnail are filled in by hand here. The thumbnail's byte size and
    // digest must match the file written to thumbPath, as the ticket announces both.
    PreparedUpload p = prepared(QStringLiteral("现场.jpg"), pattern(5000, 'a'), QStringLiteral("image/jpeg"));
    const QByteArray thumbBytes = pattern(300, 't');
    const QString thumbPath = home.path() + QStringLiteral("/picked/thumb.jpg");
    writeFile(thumbPath, thumbBytes);
    p.width = 640;
    p.height = 480;
    p.thumbPath = thumbPath;
    p.thumbByteSize = thumbBytes.size();
    p.thumbSha256 = sha256Hex(thumbBytes);

    QStringList stages;
    const AttachmentMeta meta =
        runUntil(repo->upload(space, p, [&stages](const QString &stage) { stages.append(stage); }));

    // The whole list is compared, so a missing, repeated or reordered stage fails the test.
    EXPECT_EQ(stages, (QStringList{"ticket", "upload", "verify"}));
    const FakeAttachment *stored = attachments().find(meta.id);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->completed);
    EXPECT_EQ(stored->original.value_or(QByteArray()), readFile(p.path));
    EXPECT_EQ(stored->thumbnail.value_or(QByteArray()), thumbBytes);
    EXPECT_TRUE(meta.hasThumbnail); // the completion's answer, not the ticket's
    // Exactly one ticket is asserted before ticket[0] is read, which also rules out a silent
    // second request.
    const auto ticket = service.requestsTo(QStringLiteral("/orvanes/{id}/attachments"), "POST");
    ASSERT_EQ(ticket.size(), 1);
    // The body is compared as text, not as parsed JSON, so the order of the keys, the unescaped
    // Chinese file name and the nested thumbnail object are all fixed by this test.
    EXPECT_EQ(bodyText(ticket[0]),
              "{\"fileName\":\"现场.jpg\",\"mimeType\":\"image/jpeg\",\"byteSize\":5000,\"sha256\":\"" +
                  p.sha256.toStdString() +
                  "\",\"width\":640,\"height\":480,\"thumbnail\":{\"byteSize\":300,"
                  "\"sha256\":\"" +
                  p.thumbSha256->toStdString() + "\"}}");

    // Both copies are in the cache, and the index says what they are.
    ASSERT_TRUE(repo->cachedFile(meta, AttachmentVariant::original));
    EXPECT_EQ(readFile(*repo->cachedFile(meta, AttachmentVariant::thumbnail)), thumbBytes);
    // One upload gives two entries, since original and thumbnail are listed separately. Both carry
    // the scope and the media kind of the original, and the thumbnail's name is the original's
    // with a suffix.
    const QList<CachedAttachment> listed = runUntil(repo->cachedAttachments());
    ASSERT_EQ(listed.size(), 2);
    for (const CachedAttachment &c : listed) {
        EXPECT_EQ(c.scope, space);
        EXPECT_EQ(c.mediaKind, QStringLiteral("IMAGE"));
        EXPECT_EQ(c.fileName, c.isThumbnail ? QStringLiteral("现场.jpg 缩略图") : QStringLiteral("现场.jpg"));
    }

    // Viewing it afterwards needs no request.
    service.clearRequests();
    // The upload's own requests were cleared just before, so a count of zero shows that the path
    // came from the seeded cache.
    EXPECT_EQ(runUntil(repo->file(space, meta, AttachmentVariant::original)),
              *repo->cachedFile(meta, AttachmentVariant::original));
    EXPECT_EQ(service.requestCount(), 0);
}

// The service already holds these bytes under another name. The two names differ on purpose of the
// checks below: the returned metadata carries the stored one, the cache entry the one just picked.
TEST_F(AttachmentTest, TicketThatNeedsNoUploadIsFinal)
{
    const QByteArray bytes = pattern(800, 'q');
    attachments().add(space, QStringLiteral("already.pdf"), QStringLiteral("application/pdf"), bytes, owner->id);
    const PreparedUpload p = prepared(QStringLiteral("again.pdf"), bytes, QStringLiteral("application/pdf"));
    // Clearing here makes the later count of 1 cover the upload alone.
    service.clearRequests();

    QStringList stages;
    const AttachmentMeta meta =
        runUntil(repo->upload(space, p, [&stages](const QString &stage) { stages.append(stage); }));

    // The verify stage is missing along with the upload stage, because the ticket's answer is
    // already the final metadata.
    EXPECT_EQ(stages, QStringList{"ticket"});
    EXPECT_EQ(meta.fileName, QStringLiteral("already.pdf"));
    EXPECT_EQ(service.requestCount(), 1); // no PUT, no completion
    // The cache is still seeded, under the name of this upload.
    const QList<CachedAttachment> listed = runUntil(repo->cachedAttachments());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].fileName, QStringLiteral("again.pdf"));
    EXPECT_EQ(listed[0].mediaKind, QStringLiteral("FILE"));
}

TEST_F(AttachmentTest, UploadFailuresStopAtTheirStep)
{
    const PreparedUpload p =
        prepared(QStringLiteral("a.bin"), pattern(100, 'x'), QStringLiteral("application/octet-stream"));
    // The storage refuses the PUT: no completion follows.
    attachments().linksExpired = true;
    // The PUT goes through the bridge, so its refusal arrives as a MediaBridgeException with the
    // HTTP status in its code. The failures of service calls further down are read with apiFailure
    // instead.
    try {
        runUntil(repo->upload(space, p));
        ADD_FAILURE() << "upload succeeded";
    } catch (const MediaBridgeException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("HTTP_403"));
    }
    // The counted prefix reaches past "/attachments/", so the ticket's own POST to the collection
    // is not counted, but a completion for an id starting with "att" would be.
    EXPECT_EQ(requestsUnder(QStringLiteral("/orvanes/") + space + QStringLiteral("/attachments/att"), "POST"), 0);
    // The service refuses the completion: its code passes through.
    attachments().linksExpired = false;
    // The PUT now succeeds and only the completion is answered with 409, which moves the failure
    // one step further along.
    service.on("POST", QStringLiteral("/orvanes/{id}/attachments/{aid}/complete"), [this](const FakeRequest &) {
        return service.error(409, QStringLiteral("ATTACHMENT_UPLOAD_INCOMPLETE"), QStringLiteral("incomplete"));
    });
    EXPECT_EQ(apiFailure(repo->upload(space, p)).code(), QStringLiteral("ATTACHMENT_UPLOAD_INCOMPLETE"));
    // Cached originals are named by their digest. None may exist here, since the cache is seeded
    // only by an upload that went through to the end.
    EXPECT_FALSE(QFileInfo::exists(repo->cacheDirectory() + QLatin1Char('/') + p.sha256));
}

TEST_F(AttachmentTest, ConcurrentCallsShareOneLinksRequestAndOneDownload)
{
    const QByteArray bytes = pattern(20000, 'd');
    const AttachmentMeta meta = metaOf(
        attachments().add(space, QStringLiteral("报告.pdf"), QStringLiteral("application/pdf"), bytes, owner->id));
    // The delay keeps the first download in flight while the other two calls arrive. Without it
    // the later calls might be answered from the cache, and the test would no longer show that
    // they join.
    service.delayResponses(50, onRoute("GET", QStringLiteral("/attachment-storage/{key}")));
    service.clearRequests();

    // A QCoro task starts running when it is created, so all three calls are under way before the
    // first runUntil waits for one of them.
    auto first = repo->file(space, meta, AttachmentVariant::original);
    // No thumbnail: a thumbnail request joins the original's download.
    auto second = repo->file(space, meta, AttachmentVariant::thumbnail);
    auto third = repo->file(space, meta, AttachmentVariant::original);
    const QString a = runUntil(std::move(first));
    const QString b = runUntil(std::move(second));
    const QString c = runUntil(std::move(third));

    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(readFile(a), bytes);
    // Three calls cost one links request and one GET. The links body below names the original
    // variant, although one of the callers asked for a thumbnail.
    EXPECT_EQ(service.requestCount(linksPath(), "POST"), 1);
    EXPECT_EQ(service.requestCount(QStringLiteral("/attachment-storage/{key}"), "GET"), 1);
    EXPECT_EQ(bodyText(*service.lastRequest(linksPath())),
              "{\"ids\":[\"" + meta.id.toStdString() + "\"],\"variant\":\"original\"}");

    // Once finished, the next call is a cache hit.
    runUntil(repo->file(space, meta, AttachmentVariant::original));
    EXPECT_EQ(service.requestCount(QStringLiteral("/attachment-storage/{key}"), "GET"), 1);
}

TEST_F(AttachmentTest, ThumbnailAndExpiredOriginals)
{
    const QByteArray original = pattern(4000, 'o');
    const QByteArray thumb = pattern(200, 'h');
    FakeAttachment &stored =
        attachments().add(space, QStringLiteral("p.png"), QStringLiteral("image/png"), original, owner->id, thumb);
    // The flag must be set before metaOf builds the metadata, or the repository would be handed an
    // original that still looks available.
    stored.originalExpired = true;
    const AttachmentMeta meta = metaOf(stored);
    ASSERT_TRUE(meta.originalExpired);

    // Expired and not cached: the thumbnail is the best copy there is.
    const QString best = runUntil(repo->bestAvailableFile(space, meta));
    EXPECT_EQ(readFile(best), thumb);
    EXPECT_TRUE(best.endsWith(QLatin1String(".thumb")));
    EXPECT_EQ(bodyText(*service.lastRequest(linksPath())),
              "{\"ids\":[\"" + meta.id.toStdString() + "\"],\"variant\":\"thumbnail\"}");

    // The original cannot be had: no link, ATTACHMENT_NOT_FOUND, nothing cached.
    EXPECT_EQ(apiFailure(repo->file(space, meta, AttachmentVariant::original)).code(),
              QStringLiteral("ATTACHMENT_NOT_FOUND"));
    EXPECT_FALSE(repo->cachedFile(meta, AttachmentVariant::original));

    // Expired but cached: the cached original wins, and a thumbnail request takes it too.
    writeFile(repo->cacheDirectory() + QLatin1Char('/') + meta.sha256, original);
    service.clearRequests();
    EXPECT_EQ(readFile(runUntil(repo->bestAvailableFile(space, meta))), original);
    // With the cached thumbnail gone, the request for one has to fall back to the cached original.
    // Otherwise it could be answered by the .thumb file and prove nothing.
    QFile::remove(best);
    EXPECT_EQ(readFile(runUntil(repo->file(space, meta, AttachmentVariant::thumbnail))), original);
    // The count covers both calls since the clearing: neither asked for a link, even though the
    // metadata still says the original has expired.
    EXPECT_EQ(service.requestCount(), 0);
}

TEST_F(AttachmentTest, TamperedOrTruncatedBodyIsRefusedAndNotCached)
{
    const QByteArray bytes = pattern(6000, 'r');
    const AttachmentMeta meta = metaOf(attachments().add(space, QStringLiteral("r.bin"),
                                                         QStringLiteral("application/octet-stream"), bytes, owner->id));

    // The first body keeps the length of 6000 and differs in one byte: index 100 holds 114 + 700 =
    // 814, wrapped to 46, and "!" is 33. Only a digest can tell that one apart. The second is the
    // first half, as after a broken transfer.
    for (const QByteArray &served : {QByteArray(bytes).replace(100, 1, "!"), bytes.left(3000)}) {
        SCOPED_TRACE(served.size());
        attachments().servedBodies.insert(meta.id, served);
        EXPECT_EQ(apiFailure(repo->file(space, meta, AttachmentVariant::original)).code(),
                  QStringLiteral("ATTACHMENT_CHECKSUM_MISMATCH"));
        EXPECT_FALSE(repo->cachedFile(meta, AttachmentVariant::original));
        // Hidden files are listed too, so a leftover partial file or an index entry written too
        // early would show up here.
        EXPECT_TRUE(QDir(repo->cacheDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }

    // The next request starts afresh and keeps the sound body.
    attachments().servedBodies.clear();
    // The same repository is used again, which shows that a failed download is not remembered and
    // handed to later callers.
    EXPECT_EQ(readFile(runUntil(repo->file(space, meta, AttachmentVariant::original))), bytes);
    const QList<CachedAttachment> listed = runUntil(repo->cachedAttachments());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].fileName, QStringLiteral("r.bin"));
}

TEST_F(AttachmentTest, LinksAreResolvedAndOnlyWebLinksFollowed)
{
    const QByteArray bytes = pattern(700, 'l');
    const AttachmentMeta meta =
        metaOf(attachments().add(space, QStringLiteral("l.txt"), QStringLiteral("text/plain"), bytes, owner->id));

    // A path without scheme and host is taken against the API base's scheme, host and port.
    attachments().relativeLinks = true;
    EXPECT_EQ(readFile(runUntil(repo->file(space, meta, AttachmentVariant::original))), bytes);
    // The query has to survive resolving, because that is where a signed link carries its
    // signature. An absolute link, checked next, comes back unchanged.
    EXPECT_EQ(repo->resolve(QStringLiteral("/x/y?sig=1")).toString(),
              QStringLiteral("http://%1:%2/x/y?sig=1").arg(service.host()).arg(service.port()));
    EXPECT_EQ(repo->resolve(QStringLiteral("https://cdn.example.cn/a")).toString(),
              QStringLiteral("https://cdn.example.cn/a"));

    // A link to a local file (or any other scheme) is never followed.
    const QString secret = home.path() + QStringLiteral("/secret.txt");
    writeFile(secret, "private");
    for (const QString &link :
         {QStringLiteral("file://") + secret, QStringLiteral("ftp://h/x"), QStringLiteral("data:,x")}) {
        SCOPED_TRACE(link.toStdString());
        // The handler stays registered after this round of the loop, so it captures its link and
        // the metadata by value.
        service.on("POST", QStringLiteral("/orvanes/{id}/attachments/links"), [this, link, meta](const FakeRequest &) {
            return service.ok(boost::json::object{
                {"links",
                 boost::json::array{boost::json::object{{"id", meta.id.toStdString()}, {"url", link.toStdString()}}}}});
        });
        // The download at the top of this test left a cached copy. Unless it is removed, the call
        // is a cache hit and the bad link is never looked at.
        QFile::remove(repo->cacheDirectory() + QLatin1Char('/') + meta.sha256);
        EXPECT_EQ(apiFailure(repo->file(space, meta, AttachmentVariant::original)).code(),
                  QStringLiteral("ATTACHMENT_LINK_INVALID"));
    }
    EXPECT_EQ(readFile(secret), QByteArray("private"));

    // An upload offer to a local file is refused before anything is written.
    attachments().relativeLinks = false;
    const QString victim = home.path() + QStringLiteral("/victim.txt");
    writeFile(victim, "keep");
    // The ticket answer is well formed apart from its upload URL, so the test reaches the check of
    // that URL. A PUT that followed it would replace "keep" with "overwrite".
    service.on("POST", QStringLiteral("/orvanes/{id}/attachments"), [this, victim, meta](const FakeRequest &) {
        return service.ok(
            boost::json::object{{"attachment", attachments().json(*attachments().find(meta.id))},
                                {"upload", boost::json::object{{"url", "file://" + victim.toStdString()}}}});
    });
    const PreparedUpload p = prepared(QStringLiteral("u.txt"), "overwrite", QStringLiteral("text/plain"));
    EXPECT_EQ(apiFailure(repo->upload(space, p)).code(), QStringLiteral("ATTACHMENT_LINK_INVALID"));
    EXPECT_EQ(readFile(victim), QByteArray("keep"));
}

// A scope is a plain string that decides between the two collections. The id is percent-encoded as
// one path segment, so "c 1" becomes "c%201". The last case begins with the word "conversation"
// but is an ordinary id and must stay under /orvanes.
TEST_F(AttachmentTest, ScopesPickTheirCollection)
{
    struct Case {
        QString scope;
        QString path;
    } cases[] = {
        {AttachmentRepository::conversationScope(QStringLiteral("c 1")),
         QStringLiteral("/conversations/c%201/attachments")},
        {QStringLiteral("orv-9"), QStringLiteral("/orvanes/orv-9/attachments")},
        {QStringLiteral("conversationless"), QStringLiteral("/orvanes/conversationless/attachments")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AttachmentRepository::collectionPath(c.scope), c.path) << c.scope.toStdString();
    // A slash would split the id into two path segments, so such a scope fails with INVALID_ID
    // instead of reaching another route.
    EXPECT_EQ(apiFailure(repo->links(QStringLiteral("a/b"), {QStringLiteral("x")}, AttachmentVariant::original)).code(),
              QStringLiteral("INVALID_ID"));

    // A direct conversation's file round trip, and its transcript.
    const QString scope = AttachmentRepository::conversationScope(QStringLiteral("dm-1"));
    const PreparedUpload p = prepared(QStringLiteral("语音.m4a"), pattern(900, 'v'), QStringLiteral("audio/mp4"));
    const AttachmentMeta meta = runUntil(repo->upload(scope, p));
    // Completion is the last request of an upload, so its path shows that the conversation scope
    // was kept through all the steps.
    EXPECT_EQ(service.lastRequest()->path,
              QStringLiteral("/conversations/dm-1/attachments/") + meta.id + QStringLiteral("/complete"));
    const AttachmentTranscriptResult t = runUntil(repo->getTranscript(scope, meta.id));
    // An unconfigured transcript is a normal result with a status of its own, not an exception,
    // and callers have to ask isReady before using it.
    EXPECT_EQ(t.status, QStringLiteral("unconfigured"));
    EXPECT_FALSE(t.isReady());
}

// A re-sign-in builds a new repository while the old one still records its
// downloads; both write one index, so neither may lose the other's entries.
TEST_F(AttachmentTest, RepositoriesOfOneUserShareOneIndexQueue)
{
    // This is a second handle on the fixture's repository. Both handles are reset further down, so
    // the test keeps no hold on that object while its downloads run.
    auto older = repo;
    auto newer = makeRepository(owner->id);
    std::vector<QCoro::Task<QString>> downloads;
    QList<AttachmentMeta> metas;
    // Size and seed both change with i, so the 24 digests differ. Equal bytes would share one
    // cache file and the counts at the end would fall short.
    for (int i = 0; i < 24; ++i) {
        metas.append(
            metaOf(attachments().add(space, QStringLiteral("f%1.bin").arg(i), QStringLiteral("application/x-test"),
                                     pattern(3000 + i, char('A' + i)), owner->id)));
    }
    // Even indexes go to the older repository and odd ones to the newer, 12 each, so entries from
    // both reach the index interleaved.
    for (int i = 0; i < metas.size(); ++i)
        downloads.push_back((i % 2 ? newer : older)->file(space, metas[i], AttachmentVariant::original));
    older.reset(); // replaced while its downloads still run
    repo.reset();
    for (auto &d : downloads)
        runUntil(std::move(d));

    // A cached file without an index entry is still listed, but has no file name. The size check
    // therefore proves the files, and the name check proves their entries.
    const QList<CachedAttachment> listed = runUntil(newer->cachedAttachments());
    ASSERT_EQ(listed.size(), metas.size());
    for (const CachedAttachment &c : listed)
        EXPECT_TRUE(c.fileName.has_value()) << c.relativeName.toStdString() << " lost its index entry";
    // Reading the index from disk shows that all 24 entries were really written and are not just
    // held in memory by the newer repository.
    EXPECT_EQ(readCacheIndexFile(newer->cacheDirectory()).size(), size_t(metas.size()));
}

// The id is trimmed and percent-encoded, so "u/1 x" gives the single folder "u_u%2F1%20x" instead
// of a nested one. A blank id counts as signed out. The "u_" prefix keeps user folders apart from
// the signed-out folder.
TEST_F(AttachmentTest, CacheFolderFollowsTheUser)
{
    struct Case {
        std::optional<QString> user;
        const char *folder;
    } cases[] = {
        {QStringLiteral("u/1 x"), "/attachments/u_u%2F1%20x"},
        {QStringLiteral(" ann "), "/attachments/u_ann"},
        {std::nullopt, "/attachments/_signed_out"},
        {QStringLiteral("  "), "/attachments/_signed_out"},
    };
    for (const Case &c : cases) {
        const auto r = makeRepository(c.user);
        EXPECT_EQ(r->cacheDirectory(), home.appDir() + QLatin1String(c.folder));
        // The work folder lies inside the user's cache folder, so it is separate for each user as
        // well.
        EXPECT_EQ(r->workDirectory(), home.appDir() + QLatin1String(c.folder) + QStringLiteral("/.work"));
    }
}

TEST_F(AttachmentTest, DemoTasksCarryEvidenceMadeAtStart)
{
    service.store().seedDemo(*owner);
    seedDemoAttachments(service);
    int images = 0;
    int files = 0;
    for (const FakeTask &task : service.store().tasks()) {
        const boost::json::object json = service.store().taskJson(task, owner->id);
        // The attachments are serialized and read back through the app's own parser, so the demo
        // data is tested in the form a client receives.
        const std::string text = boost::json::serialize(json.at("attachments"));
        const JsonDocument doc = JsonDocument::parse(std::string_view(text));
        for (const AttachmentMeta &meta : parseAttachmentIndex(doc.root())) {
            const QString path = runUntil(repo->file(*task.orvaneId, meta, AttachmentVariant::original));
            // Plain text has no signature to recognize, so an empty result is read as text/plain.
            // For the same reason a declared type such as text/csv is expected as text/plain
            // below.
            const QString sniffed = sniffMimeType(path).value_or(QStringLiteral("text/plain"));
            EXPECT_EQ(sniffed,
                      meta.mimeType.startsWith(QLatin1String("text/")) ? QStringLiteral("text/plain") : meta.mimeType)
                << meta.fileName.toStdString();
            if (meta.mediaKind == AttachmentMediaKind::image) {
                ++images;
                EXPECT_TRUE(meta.hasThumbnail);
                // Thumbnails are expected as PNG whatever the type of their original.
                EXPECT_EQ(sniffMimeType(runUntil(repo->file(*task.orvaneId, meta, AttachmentVariant::thumbnail))),
                          QStringLiteral("image/png"));
            } else {
                ++files;
            }
        }
    }
    // These lower bounds keep the test from passing when the loops above found no attachments and
    // so checked nothing.
    EXPECT_GE(images, 4);
    EXPECT_GE(files, 4);
    // The generated samples are real files: `file` reads them as we do.
    const QString png = home.path() + QStringLiteral("/demo.png");
    const QString pdf = home.path() + QStringLiteral("/demo.pdf");
    writeFile(png, demoPng(64, 32, 10));
    writeFile(pdf, demoPdf("x"));
    for (const QString &path : {png, pdf}) {
        // This needs the `file` program on the machine; if it cannot be started, waitForFinished
        // returns false and the assertion ends the test.
        QProcess p;
        p.start(QStringLiteral("file"), {QStringLiteral("--brief"), QStringLiteral("--mime-type"), path});
        ASSERT_TRUE(p.waitForFinished(10000));
        // The tool ends its output with a newline, hence the trim. The dereference relies on both
        // samples having a type that sniffMimeType recognizes.
        EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).trimmed(), *sniffMimeType(path));
    }
}
