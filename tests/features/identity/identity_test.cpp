// Personal tokens and the profile repository against the fake service, with
// avatar uploads through its storage endpoint.
#include "features/feature_fixture.h"
#include "features/identity/data/pat_repository.h"
#include "features/identity/data/profile_repository.h"

#include <QCryptographicHash>
#include <QFile>

using namespace orvane;
using namespace orvane::test;

namespace {

// Checks how personal tokens are read from JSON, then runs the token and profile repositories
// against the fake service. The reader tests need no service; the others share a fixture that
// signs in the owner and builds both repositories over the same ApiClient. Tests compare the
// request that reached the service with the record or error that came back, and for tokens also
// whether the cached list survived. An avatar upload takes three steps, ticket, storage PUT and
// completion, and the failure tests check that a broken step stops the ones after it.
const std::string kToken =
    R"({"id":"p1","name":"CLI","tokenPrefix":"orv_pat_ab","scopes":["tasks:read"],)"
    R"("allowPersonalScope":false,"expiresAt":"2026-04-01T00:00:00Z","createdAt":"2026-03-01T00:00:00Z",)"
    R"("lastUsedAt":null,"status":"ACTIVE")";

TEST(PatModels, Readers)
{
    // kToken has no closing brace, so each case can append a member of its own or just "}". An
    // empty result from readFailure means that the record was read, and a null allowedOrvaneIds
    // becomes an empty optional.
    EXPECT_TRUE(readFailure(kToken + R"(,"allowedOrvaneIds":null})", &PatToken::fromJson, [](const PatToken &t) {
                    EXPECT_FALSE(t.allowedOrvaneIds);
                    EXPECT_EQ(t.status, PatStatus::active);
                }).isEmpty());
    // A status the reader doesn't know becomes revoked, so such a token never passes for an active
    // one.
    std::string unknown = kToken + "}";
    unknown.replace(unknown.find("ACTIVE"), 6, "PAUSED");
    readFailure(unknown, &PatToken::fromJson, [](const PatToken &t) { EXPECT_EQ(t.status, PatStatus::revoked); });
    // Renaming the key makes createdAt missing while the JSON stays valid; the message has to name
    // the missing key.
    std::string noCreated = kToken + "}";
    noCreated.replace(noCreated.find("createdAt"), 9, "createdOn");
    EXPECT_TRUE(readFailure(noCreated, &PatToken::fromJson).contains("createdAt"));
    // The trailing [] in the message tells a bad element from a bad list.
    EXPECT_TRUE(
        readFailure(kToken + R"(,"allowedOrvaneIds":[1]})", &PatToken::fromJson).contains("allowedOrvaneIds[]"));
    // Reading order: allowedOrvaneIds comes first.
    EXPECT_TRUE(readFailure(R"({"allowedOrvaneIds":"x"})", &PatToken::fromJson).contains("allowedOrvaneIds"));
}

class IdentityTest : public FeatureTest {
protected:
    void SetUp() override
    {
        // Must come first: it creates the api, the service account and the owner that the lines
        // below use.
        FeatureTest::SetUp();
        pats = std::make_shared<PatRepository>(api);
        media = std::make_shared<MediaBridge>();
        profiles = std::make_shared<ProfileRepository>(api, AppConfig::parse(service.baseUrl()), media);
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
    }

    // Writes the bytes to disk and describes them with matching size and SHA-256. The path is the
    // same for each call, so finish one upload before preparing the next.
    PreparedUpload file(const QByteArray &bytes)
    {
        const QString path = home.path() + QStringLiteral("/avatar.jpg");
        writeFile(path, bytes);
        PreparedUpload u;
        u.path = path;
        u.fileName = QStringLiteral("avatar.jpg");
        u.mimeType = QStringLiteral("image/jpeg");
        u.byteSize = bytes.size();
        u.sha256 = QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
        return u;
    }

    std::shared_ptr<PatRepository> pats;
    std::shared_ptr<MediaBridge> media;
    std::shared_ptr<ProfileRepository> profiles;
    QString spaceId;
};

TEST_F(IdentityTest, TokensAreListedCreatedAndRevoked)
{
    PatRepository::CreateRequest request;
    request.name = QStringLiteral("脚本");
    request.scopes = {QStringLiteral("tasks:read")};
    request.expiresInDays = 30;
    seed(QStringLiteral("/users/me/tokens"));
    const CreatedPatToken created = runUntil(pats->create(request));
    EXPECT_TRUE(created.token.startsWith(QStringLiteral("orv_pat_")));
    // The unset allowedOrvaneIds is sent as an explicit null, unlike a profile change, which
    // leaves unset members out.
    EXPECT_EQ(
        bodyText(last()),
        R"({"name":"脚本","scopes":["tasks:read"],"allowedOrvaneIds":null,"allowPersonalScope":false,"expiresInDays":30})");
    EXPECT_FALSE(pats->peekList());

    const QList<PatToken> listed = runUntil(pats->list());
    ASSERT_EQ(listed.size(), 1);
    // The list carries just a prefix of the token, so the full text from the create answer is
    // matched against it.
    EXPECT_TRUE(created.token.startsWith(listed[0].tokenPrefix));
    EXPECT_EQ(created.item.id, listed[0].id);
    EXPECT_EQ(created.item.name, QStringLiteral("脚本"));
    // Gives the list answer time to reach the cache before peekList() looks there.
    runFor(20);
    ASSERT_TRUE(pats->peekList());

    const PatToken revoked = runUntil(pats->revoke(listed[0].id));
    EXPECT_EQ(revoked.status, PatStatus::revoked);
    EXPECT_FALSE(pats->peekList());
    EXPECT_EQ(apiFailure(pats->revoke(QStringLiteral("pat_missing"))).code(), QStringLiteral("PAT_NOT_FOUND"));

    // A malformed create answer fails before the cached list is touched.
    runUntil(pats->list());
    runFor(20);
    // The request succeeds over HTTP, but a lone token is too little for a CreatedPatToken, so the
    // failure arises while reading the answer.
    service.on("POST", QStringLiteral("/users/me/tokens"),
               [&](const FakeRequest &) { return service.ok(boost::json::parse(R"({"token":"t"})")); });
    EXPECT_EQ(apiFailure(pats->create(request)).code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_TRUE(pats->peekList());
}

TEST_F(IdentityTest, ProfileChangesSendOnlyTheGivenMembers)
{
    ProfileRepository::ProfileChange change;
    // An explicit false counts as given and is sent; members that were never set are not.
    change.discoverable = false;
    UserProfile p = runUntil(profiles->update(change));
    EXPECT_EQ(bodyText(last()), R"({"discoverable":false})");
    EXPECT_FALSE(p.discoverable);
    // An empty change still sends a request, with {} as its body.
    p = runUntil(profiles->update({}));
    EXPECT_EQ(bodyText(last()), "{}");
    // Cleared so that discoverable from the first change isn't sent again.
    change = {};
    change.displayName = QStringLiteral("新名字");
    change.notificationRetentionDays = 30;
    p = runUntil(profiles->update(change));
    EXPECT_EQ(p.displayName, QStringLiteral("新名字"));
    EXPECT_EQ(p.notificationRetentionDays, 30);
    EXPECT_EQ(apiFailure(profiles->deleteAccount(QStringLiteral("wrong-password"))).code(),
              QStringLiteral("AUTH_INVALID_CREDENTIALS"));
}

TEST_F(IdentityTest, AvatarUploadGoesTicketStorageCompletionWithoutTheBearerToken)
{
    const UserProfile profile = runUntil(profiles->uploadAvatar(file("jpeg-bytes")));
    ASSERT_TRUE(profile.avatarPreset);
    EXPECT_TRUE(profile.avatarPreset->startsWith(QStringLiteral("upload:")));
    const QList<FakeRequest> puts = service.requestsTo(QStringLiteral("/storage/{id}"), "PUT");
    ASSERT_EQ(puts.size(), 1);
    // The ticket's address may lie on another host, which must not receive the session's token.
    EXPECT_FALSE(puts[0].hasHeader("authorization"));
    // The PUT goes out as application/octet-stream although the prepared upload says image/jpeg.
    EXPECT_EQ(puts[0].header("content-type"), QByteArray("application/octet-stream"));
    EXPECT_EQ(puts[0].body, QByteArray("jpeg-bytes"));
    // The ticket and the completion carry the session; the storage PUT does not.
    EXPECT_TRUE(service.requestsTo(QStringLiteral("/users/me/avatar"), "POST").first().hasHeader("authorization"));

    const OrvaneDetail detail = runUntil(profiles->uploadOrvaneAvatar(spaceId, file("space-avatar")));
    EXPECT_TRUE(detail.avatar);
    EXPECT_FALSE(runUntil(profiles->removeOrvaneAvatar(spaceId)).avatar);
}

TEST_F(IdentityTest, StorageUrlsMustBeHttpsOrLoopbackHttp)
{
    const AppConfig config = AppConfig::parse(QStringLiteral("https://api.orvane.example/api/v1"));
    struct Case {
        const char *url;
        const char *expected; // empty: refused
    };
    const std::vector<Case> cases = {
        {"https://storage.example/a?sig=1", "https://storage.example/a?sig=1"},
        {"/api/v1/storage/x", "https://api.orvane.example/api/v1/storage/x"},
        {"http://127.0.0.2:9000/put", "http://127.0.0.2:9000/put"},
        {"http://[::1]/put", "http://[::1]/put"},
        {"http://storage.example/put", ""},
        {"ftp://storage.example/put", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
    };
    for (const Case &c : cases) {
        if (*c.expected) {
            EXPECT_EQ(ProfileRepository::storageUrl(QString::fromLatin1(c.url), config).toString(),
                      QString::fromLatin1(c.expected));
        } else {
            // A refusal is a thrown ApiException, so reaching the line after the call is itself
            // the failure.
            try {
                ProfileRepository::storageUrl(QString::fromLatin1(c.url), config);
                ADD_FAILURE() << c.url << " was accepted";
            } catch (const ApiException &e) {
                EXPECT_EQ(e.code(), QStringLiteral("INVALID_RESPONSE")) << c.url;
            }
        }
    }

    // A ticket pointing at a plain-http host is refused before any byte is sent.
    service.on("POST", QStringLiteral("/users/me/avatar"), [&](const FakeRequest &) {
        return service.ok(boost::json::parse(R"({"avatarId":"x","upload":{"url":"http://evil.example/put"}})"));
    });
    EXPECT_EQ(apiFailure(profiles->uploadAvatar(file("abc"))).code(), QStringLiteral("INVALID_RESPONSE"));
    EXPECT_EQ(service.requestCount(QStringLiteral("/users/me/avatar/{id}/complete")), 0);
}

TEST_F(IdentityTest, AFailedStoragePutIsAnApiExceptionAndTheTicketStaysOpen)
{
    PreparedUpload upload = file("bytes");
    // Size and path still match the file, so the upload gets as far as the storage and is refused
    // there.
    upload.sha256 = QStringLiteral("00"); // the storage refuses the digest
    const ApiException e = apiFailure(profiles->uploadAvatar(upload));
    // The code is formed from the status, 400. An answer did arrive, so this isn't a network
    // error.
    EXPECT_EQ(e.code(), QStringLiteral("HTTP_400"));
    EXPECT_FALSE(e.isNetwork());
    EXPECT_EQ(service.requestCount(QStringLiteral("/users/me/avatar/{id}/complete")), 0);
}

} // namespace
