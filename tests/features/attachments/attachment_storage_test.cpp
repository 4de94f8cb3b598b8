// Transfers against a real storage server: nginx on loopback with WebDAV PUT
// and a rate-limited location. The fake service hands out signed URLs that
// point at it.
#include "attachment_fixture.h"
#include "loopback_nginx.h"

#include "core/errors/api_exception.h"

using namespace orvane;
using namespace orvane::test;

namespace {

// A xorshift generator with a fixed start value, of which the lowest byte is kept at each step.
// The start must not be zero, since zero would stay zero. Every call begins again from it, so a
// shorter result is the beginning of a longer one. There is no short cycle, so lost, doubled or
// swapped blocks change the digest.
QByteArray noise(qint64 size)
{
    QByteArray out(size, Qt::Uninitialized);
    quint32 x = 2463534242u;
    for (qint64 i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x);
    }
    return out;
}

// Adds a running nginx to the attachment fixture. Tests choose a location by the URL they use or
// by setting externalStorage.
class AttachmentStorageTest : public AttachmentTest {
protected:
    void SetUp() override
    {
        AttachmentTest::SetUp();
        // A fatal failure here skips the test body, but GoogleTest still calls TearDown; stop()
        // copes with a server that never came up.
        ASSERT_TRUE(nginx.start()) << nginx.error().toStdString();
    }
    void TearDown() override
    {
        nginx.stop();
        AttachmentTest::TearDown();
    }

    // The /slow/ location sends 262144 bytes a second.
    LoopbackNginx nginx{256 * 1024};
};

} // namespace

TEST_F(AttachmentStorageTest, StreamedPutAndGetKeepEveryByte)
{
    const QString source = home.path() + QStringLiteral("/big.bin");
    // That is 20971537 bytes. The odd 17 at the end leaves a last block that is not full, where a
    // streamed copy could lose its tail.
    writeFile(source, noise(20LL * 1024 * 1024 + 17));
    const FileDigest digest = digestFile(source);
    const QUrl url(nginx.baseUrl() + QStringLiteral("/bucket/big.bin"));

    runUntil(bridge->upload(url, source,
                            HttpHeaders{{QStringLiteral("content-type"), QStringLiteral("application/octet-stream")}}),
             60000);
    // The file is read straight from the server's folder, so the PUT is checked without relying on
    // the download.
    EXPECT_EQ(digestFile(nginx.root() + QStringLiteral("/bucket/big.bin")).sha256, digest.sha256);

    const QString target = home.path() + QStringLiteral("/copy/big.bin");
    runUntil(bridge->download(url, target, digest.sha256), 60000);
    EXPECT_EQ(digestFile(target).sha256, digest.sha256);
    // Hidden files count as well, so a partial file left beside the finished one would fail this.
    EXPECT_TRUE(QDir(home.path() + QStringLiteral("/copy")).entryList(QDir::Files | QDir::Hidden) ==
                QStringList{"big.bin"});

    // A missing object is the storage's status, and leaves nothing behind.
    try {
        runUntil(
            bridge->download(QUrl(nginx.baseUrl() + QStringLiteral("/bucket/none")), target + QStringLiteral("2")));
        ADD_FAILURE() << "downloaded a missing object";
    } catch (const MediaBridgeException &e) {
        // The status has to be checked before the body is kept, or nginx's error page would be
        // saved as the file.
        EXPECT_EQ(e.code(), QStringLiteral("HTTP_404"));
    }
    EXPECT_FALSE(QFile::exists(target + QStringLiteral("2")));
}

TEST_F(AttachmentStorageTest, UploadToStorageThenAnotherUserDownloadsChecked)
{
    attachments().externalStorage = nginx.baseUrl() + QStringLiteral("/att");
    const QByteArray bytes = noise(300000);
    const PreparedUpload p =
        prepared(QStringLiteral("现场照片.bin"), bytes, QStringLiteral("application/octet-stream"));
    const AttachmentMeta meta = runUntil(repo->upload(space, p));
    EXPECT_EQ(readFile(nginx.root() + QStringLiteral("/att/") + meta.id + QStringLiteral(".o")), bytes);

    // A second member, with an empty cache of their own.
    FakeAccount &member = account("member@example.cn", "成员");
    // The account joins the space before signing in and asking for a file there.
    service.store().space(space)->members.append(
        FakeMember{member.id, QStringLiteral("MEMBER"), QStringLiteral("HUMAN"), member.displayName, {}});
    signInAs(member);
    const auto theirs = makeRepository(member.id);
    // This makes sure that the bytes read next come from the storage and not from the uploader's
    // cache.
    ASSERT_FALSE(theirs->cachedFile(meta, AttachmentVariant::original));
    EXPECT_EQ(readFile(runUntil(theirs->file(space, meta, AttachmentVariant::original))), bytes);

    // The object is replaced behind the service's back: refused, nothing kept.
    QByteArray tampered = bytes;
    // One flipped bit leaves the length at 300000, so a size check would not notice the change.
    tampered[1000] = char(tampered[1000] ^ 1);
    writeFile(p.path + QStringLiteral(".tampered"), tampered);
    runUntil(bridge->upload(QUrl(nginx.baseUrl() + QStringLiteral("/att/") + meta.id + QStringLiteral(".o")),
                            p.path + QStringLiteral(".tampered")),
             10000);
    // The name only selects another empty cache folder; the session is still the member's. The
    // member's own repository already holds the file and would answer from its cache.
    const auto third = makeRepository(QStringLiteral("third"));
    EXPECT_EQ(apiFailure(third->file(space, meta, AttachmentVariant::original)).code(),
              QStringLiteral("ATTACHMENT_CHECKSUM_MISMATCH"));
    EXPECT_FALSE(third->cachedFile(meta, AttachmentVariant::original));
    EXPECT_TRUE(QDir(third->cacheDirectory()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(AttachmentStorageTest, SlowDownloadIsNotListedUntilItLands)
{
    // 1 MiB at 256 KiB/s: about four seconds in flight.
    const QByteArray bytes = noise(1024 * 1024);
    FakeAttachment &stored = attachments().add(space, QStringLiteral("慢.bin"),
                                               QStringLiteral("application/octet-stream"), bytes, owner->id);
    // This has to be set before signedUrl is called, because it decides where the signed links
    // point.
    attachments().externalStorage = nginx.baseUrl() + QStringLiteral("/slow");
    const QString staging = home.path() + QStringLiteral("/staging.bin");
    writeFile(staging, bytes);
    // The object must lie in nginx's folder before it can be fetched. The PUT is quick even under
    // /slow/, as limit_rate only slows responses.
    runUntil(bridge->upload(QUrl(attachments().signedUrl(stored, "o")), staging), 10000);
    const AttachmentMeta meta = metaOf(stored);

    auto download = repo->file(space, meta, AttachmentVariant::original);
    const QDir folder(repo->cacheDirectory());
    ASSERT_TRUE(
        waitUntil([&] { return !folder.entryList({QStringLiteral("*.part-*")}, QDir::Files).isEmpty(); }, 5000));
    runFor(300);
    // The partial file is looked for again after the pause. If the download had already ended, the
    // empty list expected next would mean nothing.
    ASSERT_FALSE(folder.entryList({QStringLiteral("*.part-*")}, QDir::Files).isEmpty())
        << "the download ended too soon";
    EXPECT_TRUE(runUntil(repo->cachedAttachments()).isEmpty()) << "a file still being downloaded was listed";

    EXPECT_EQ(readFile(runUntil(std::move(download), 30000)), bytes);
    const QList<CachedAttachment> listed = runUntil(repo->cachedAttachments());
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed[0].fileName, QStringLiteral("慢.bin"));
}
