/*
 * Exercises the session store against a temporary home folder, an in-memory keychain and a manual
 * clock, then the reader that supplies its install fingerprint. A session is split on write: the
 * tokens go to the keychain first, then the other fields and the fingerprint go to a JSON file,
 * and a read joins the two again. Tests often build a second store over the same path to play the
 * next start of the application. They judge the outcome from the file, the keychain item and the
 * captured log lines, because a wrong result can leave one of these behind while the others look
 * right.
 */
#include "auth_test_util.h"

#include "core/auth/session_store.h"
#include "core/keychain/install_fingerprint_channel.h"
#include "core/keychain/memory_secret_store.h"
#include "core/keychain/session_token_keychain.h"
#include "core/storage/app_paths.h"
#include "core/storage/ui_prefs.h"
#include "support/fake_channels.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;
using namespace std::chrono;

namespace {

// Both expiry times are counted from the moment of the call, so two calls can give unequal
// sessions once the clock has moved. Tests that compare whole sessions therefore keep one object
// and reuse it.
AuthSession sampleSession(const char *access = "access-secret-1", const char *refresh = "refresh-secret-1")
{
    AuthSession s;
    s.accessToken = QString::fromUtf8(access);
    s.refreshToken = QString::fromUtf8(refresh);
    s.accessTokenExpiresAt = currentInstant() + minutes(15);
    s.refreshTokenExpiresAt = currentInstant() + days(30);
    s.user = withObject(userJson(), [](JsonObject o) { return UserProfile::fromJson(o); });
    return s;
}

class SessionStoreTest : public TempHomeTest {
protected:
    // Each call gives a new store over the same file and keychain, so nothing but stored state can
    // carry over between two of them. Passing std::nullopt stands for an installation whose
    // fingerprint is not known, which switches the reinstallation check off.
    SessionStore makeStore(std::optional<InstallFingerprintRecord> fingerprint = enforced("fp-1"))
    {
        return SessionStore(AppPaths::sessionFilePath(), fixedFingerprint(std::move(fingerprint)));
    }
    QString path() const { return AppPaths::sessionFilePath(); }
    // Looks into the fake keychain directly, not through a SessionStore, so a test can tell
    // whether an item was left behind. The account is derived from the session path, so an item
    // stored for another path is not found.
    std::optional<QString> keychainItem() const
    {
        return secrets.store.peek(SessionTokenKeychain::service, SessionTokenKeychain(path()).account());
    }
    // parse() throws on malformed text and as_object() on any other JSON type, so a bad file ends
    // the test with an exception and not with a misleading value.
    boost::json::object fileObject() const { return boost::json::parse(readFile(path()).toStdString()).as_object(); }

    ScopedMemorySecretStore secrets;
    ManualClock clock;
};

} // namespace

TEST_F(SessionStoreTest, WriteKeepsTokensInTheKeychainAndReadBringsThemBack)
{
    SessionStore store = makeStore();
    const AuthSession session = sampleSession();
    runUntil(store.write(session));

    const QByteArray text = readFile(path());
    EXPECT_FALSE(text.contains("access-secret-1"));
    EXPECT_FALSE(text.contains("refresh-secret-1"));
    const boost::json::object o = fileObject();
    // Boost.JSON keeps members in insertion order, so this comparison pins the order of the
    // members as well as the exact set. A token member added to the file would fail here even if
    // its value were changed.
    std::vector<std::string> keys;
    for (const auto &m : o)
        keys.emplace_back(m.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"storageVersion", "accessTokenExpiresAt", "refreshTokenExpiresAt", "user",
                                              "installFingerprint"}));
    EXPECT_EQ(o.at("installFingerprint").as_string(), "fp-1");
    EXPECT_EQ(fileMode(path()), 0600);
    EXPECT_EQ(fileMode(home.appDir()), 0700);
    ASSERT_TRUE(keychainItem());
    EXPECT_TRUE(keychainItem()->contains(QStringLiteral("refresh-secret-1")));

    // A second store over the same file (the next start) reads the same session.
    SessionStore again = makeStore();
    // The file holds no tokens, so equality with the full session shows that they were fetched
    // from the keychain and merged in.
    EXPECT_EQ(runUntil(again.read()), session);
}

TEST_F(SessionStoreTest, FileThatStillHoldsTokensIsReadAndTheNextWriteMovesThemOut)
{
    const AuthSession session = sampleSession();
    ASSERT_TRUE(QDir().mkpath(home.appDir()));
    // toStorageJson() still includes both tokens, so writing its output by hand gives a file that
    // needs no keychain item.
    writeFile(path(), QByteArray::fromStdString(boost::json::serialize(session.toStorageJson())));
    // The fingerprint has to be absent here: an enforced one would treat this file, which records
    // none, as left by another installation and reset it.
    SessionStore store = makeStore(std::nullopt);
    const std::optional<AuthSession> read = runUntil(store.read());
    EXPECT_EQ(read, session);
    EXPECT_FALSE(keychainItem()); // reading alone changes nothing

    runUntil(store.write(*read));
    EXPECT_FALSE(readFile(path()).contains("refresh-secret-1"));
    EXPECT_FALSE(fileObject().contains("installFingerprint")); // no fingerprint, no member
    // Now the file has no refresh token, so this second read takes the keychain path and must
    // still give an equal session.
    EXPECT_EQ(runUntil(store.read()), session);
}

TEST_F(SessionStoreTest, BadFilesAreDeletedWithTheirOwnLine)
{
    struct Case {
        const char *name;
        QByteArray content;
        bool withKeychainItem;
        QString line;
    };
    const AuthSession session = sampleSession();
    boost::json::object withoutTokens = session.toStorageJson();
    // With both tokens erased and nothing in the keychain, the remaining fields are valid but
    // cannot form a session.
    withoutTokens.erase("accessToken");
    withoutTokens.erase("refreshToken");
    boost::json::object version2 = session.toStorageJson();
    version2["storageVersion"] = 2;
    const QString corrupt = QStringLiteral("会话文件损坏，已删除；需要重新登录");
    const QString invalid = QStringLiteral("会话文件字段不合法，已删除；需要重新登录");
    // Only text that does not parse counts as corrupt. JSON that parses but has the wrong shape,
    // such as an array or storageVersion 2, gets the line about invalid fields.
    const std::vector<Case> cases = {
        {"not JSON", "{\"storageVersion\": 1,", false, corrupt},
        {"not an object", "[1, 2]", false, invalid},
        {"other version", QByteArray::fromStdString(boost::json::serialize(version2)), false, invalid},
        {"no tokens anywhere", QByteArray::fromStdString(boost::json::serialize(withoutTokens)), false, invalid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The capture is made anew for each case because three cases expect the same line; a
        // shared one would let an earlier case satisfy a later one.
        LogCapture log;
        ASSERT_TRUE(QDir().mkpath(home.appDir()));
        writeFile(path(), c.content);
        SessionStore store = makeStore(std::nullopt);
        EXPECT_FALSE(runUntil(store.read()));
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_TRUE(log.has(QtWarningMsg, c.line));
    }
}

TEST_F(SessionStoreTest, ExpiredRefreshTokenClearsFileAndKeychain)
{
    SessionStore store = makeStore();
    runUntil(store.write(sampleSession()));
    // The sample refresh token lasts 30 days, so 31 days puts the clock past its end. The move
    // comes after the write, so the session was still valid when stored.
    clock.setWallTime(clock.now() + days(31));
    LogCapture log;
    EXPECT_FALSE(runUntil(store.read()));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(keychainItem());
    EXPECT_TRUE(log.has(QtInfoMsg, QStringLiteral("本机会话的 refresh token 已过期，清除会话文件")));
}

TEST_F(SessionStoreTest, UnreadableFileStaysInPlace)
{
    // A folder where the file should be cannot be read as a file.
    ASSERT_TRUE(QDir().mkpath(path()));
    LogCapture log;
    SessionStore store = makeStore();
    EXPECT_FALSE(runUntil(store.read()));
    // Failing to read says nothing about the content, so unlike a corrupt file this path must not
    // be deleted.
    EXPECT_TRUE(QFileInfo(path()).isDir());
    EXPECT_TRUE(log.has(QtCriticalMsg, QStringLiteral("读取会话文件失败")));
}

TEST_F(SessionStoreTest, KeychainThatCannotBeReadKeepsTheFile)
{
    SessionStore store = makeStore();
    runUntil(store.write(sampleSession()));
    // The file is fine and only the tokens are out of reach. Deleting it here would turn a passing
    // keychain failure into a lost sign-in, as the last read, with the failure lifted, shows.
    secrets.store.setFailure(SecretStoreException::unavailable);
    EXPECT_FALSE(runUntil(store.read()));
    EXPECT_TRUE(QFile::exists(path()));
    secrets.store.setFailure(std::nullopt);
    EXPECT_TRUE(runUntil(store.read()));
}

TEST_F(SessionStoreTest, WriteFailuresAreLoggedAndRaised)
{
    LogCapture log;
    SessionStore store = makeStore();
    secrets.store.setFailure(SecretStoreException::failed);
    // The keychain is written before the file, so a failure there has to stop the write before any
    // file appears.
    EXPECT_THROW(runUntil(store.write(sampleSession())), SecretStoreException);
    EXPECT_FALSE(QFile::exists(path())); // the file never goes without its tokens
    secrets.store.setFailure(std::nullopt);

    // A file where the application folder should be.
    ASSERT_TRUE(QDir(home.appDir()).removeRecursively());
    writeFile(home.appDir(), "in the way");
    EXPECT_ANY_THROW(runUntil(store.write(sampleSession())));
    EXPECT_TRUE(log.has(QtCriticalMsg, QStringLiteral("写入会话文件失败")));
    // The capture has been open since before the first failure, so this covers the messages of
    // both failed writes.
    EXPECT_FALSE(log.anyContains(QStringLiteral("refresh-secret-1")));
}

TEST_F(SessionStoreTest, PermissionThatCannotBeTightenedLogsTheSystemError)
{
    // No one, root included, may change the mode of a process folder; the write
    // goes on and fails later, at the file itself.
    LogCapture log;
    // This path exists on Linux only. Its parent is the folder whose mode the store tries to set
    // to 700 before it writes the file.
    SessionStore store(QStringLiteral("/proc/self/session.json"), fixedFingerprint(enforced("fp-1")));
    EXPECT_ANY_THROW(runUntil(store.write(sampleSession())));
    const QString warning = QStringLiteral("chmod 700 /proc/self 失败：");
    EXPECT_TRUE(log.has(QtWarningMsg, warning));
    bool named = false;
    for (const auto &line : log.all()) {
        // The expected text is asked from strerror() at run time because its wording depends on
        // the C library and the locale.
        if (line.text.startsWith(warning))
            named = line.text.contains(QString::fromLocal8Bit(std::strerror(EPERM)));
    }
    EXPECT_TRUE(named) << "the warning names the system error";
    EXPECT_FALSE(log.anyContains(QStringLiteral("exit")));
    EXPECT_TRUE(log.has(QtCriticalMsg, QStringLiteral("写入会话文件失败")));
}

// Awaits `task`, then sets *done (a coroutine with no captures to outlive).
QCoro::Task<> flagWhenDone(QCoro::Task<> task, bool *done)
{
    co_await task;
    *done = true;
}

TEST_F(SessionStoreTest, ClearIssuedDuringAWriteWins)
{
    // The write waits for the fingerprint after storing the tokens; a sign-out
    // that clears meanwhile must not be undone when the write goes on.
    SessionStore store = makeStore(enforced("fp-1"));
    // The fingerprint answers only after the manual clock has moved by 500, which holds the write
    // open at a known point for as long as the test needs.
    SessionStore slow(AppPaths::sessionFilePath(), fixedFingerprint(enforced("fp-1"), 500));
    bool written = false, cleared = false;
    // The order of these two calls is the point of the test: the write starts and stops at the
    // fingerprint, then the clear is issued and has to queue behind it. Run the other way round,
    // the write would rightly leave a session.
    auto w = flagWhenDone(slow.write(sampleSession()), &written);
    auto c = flagWhenDone(slow.clear(), &cleared);
    EXPECT_FALSE(cleared); // waits for the write
    clock.advance(500);
    ASSERT_TRUE(waitUntil([&] { return written && cleared; }));
    // Both halves are checked, since a clear that ran too early would miss the file that the
    // resumed write creates.
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(keychainItem());
    EXPECT_FALSE(runUntil(store.read()));
}

TEST_F(SessionStoreTest, ReinstallationResetsSignInAndFirstLaunchGuides)
{
    // Records fp-old in the session file, the value that the later store compares with its own.
    SessionStore first = makeStore(enforced("fp-old"));
    runUntil(first.write(sampleSession()));
    const QString app = home.appDir();
    writeFile(app + QStringLiteral("/offline_cache.json"), "{}");
    writeFile(app + QStringLiteral("/tours.json"), "[]");
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/local_host/u1")));
    writeFile(app + QStringLiteral("/local_host/u1/prefs.json"), "{}");
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/chat_drafts")));
    writeFile(app + QStringLiteral("/chat_drafts/u1.json"), "{}");
    // The name starts with that of the cache file, which shows that the reset removes exact names
    // and not everything sharing a prefix.
    ASSERT_TRUE(QDir().mkpath(app + QStringLiteral("/offline_cache.json.d")));
    runUntil(UiPrefs::writeMacOsSetupGuideSeen(true));

    LogCapture log;
    SessionStore reinstalled = makeStore(enforced("fp-new"));
    // The reset happens inside read(): the recorded fp-old differs from the enforced fp-new, so no
    // session is returned although its tokens have not expired.
    EXPECT_FALSE(runUntil(reinstalled.read()));
    EXPECT_TRUE(
        log.has(QtInfoMsg, QStringLiteral("检测到应用已重新安装（安装实例指纹变更），已重置本地登录态与首次引导")));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(keychainItem());
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/offline_cache.json")));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/tours.json")));
    EXPECT_FALSE(QFile::exists(app + QStringLiteral("/local_host")));
    EXPECT_FALSE(UiPrefs::readMacOsSetupGuideSeen());
    // What a reinstallation leaves alone.
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/chat_drafts/u1.json")));
    EXPECT_TRUE(QFile::exists(app + QStringLiteral("/offline_cache.json.d")));
}

TEST_F(SessionStoreTest, FingerprintRulesOfReleaseAndDebugBuilds)
{
    const AuthSession session = sampleSession();
    // A release build that finds a file without a fingerprint resets.
    {
        // Writing without a fingerprint is how a file with no installFingerprint member comes
        // about; the assertion below makes sure that the case is really set up.
        SessionStore unknown = makeStore(std::nullopt);
        runUntil(unknown.write(session));
        ASSERT_FALSE(fileObject().contains("installFingerprint"));
        SessionStore release = makeStore(enforced("fp-1"));
        EXPECT_FALSE(runUntil(release.read()));
        EXPECT_FALSE(QFile::exists(path()));
    }
    // A debug build never resets but still records its fingerprint.
    {
        SessionStore old = makeStore(enforced("fp-old"));
        runUntil(old.write(session));
        // The first field is the enforce flag. With false, the mismatch between fp-old and
        // fp-debug is ignored on read, and the next write replaces the recorded value.
        SessionStore debug = makeStore(InstallFingerprintRecord{false, QStringLiteral("fp-debug")});
        const auto read = runUntil(debug.read());
        EXPECT_EQ(read, session);
        runUntil(debug.write(*read));
        EXPECT_EQ(fileObject().at("installFingerprint").as_string(), "fp-debug");
    }
    // The same installation keeps its session; the recorded value is compared trimmed.
    {
        SessionStore same = makeStore(enforced("fp-1"));
        runUntil(same.write(session));
        SessionStore padded = makeStore(enforced(" fp-1 "));
        EXPECT_EQ(runUntil(padded.read()), session);
    }
}

TEST(InstallFingerprintReaderTest, ReadsTheHostAnswer)
{
    struct Case {
        const char *name;
        std::function<QVariant(const QVariantMap &)> answer; // empty: no handler
        std::optional<InstallFingerprintRecord> expected;
    };
    // Builds a handler for one answer. An invalid QVariant leaves its key out of the map, so a
    // missing key and a value of the wrong type can both be expressed.
    const auto map = [](QVariant fingerprint, QVariant debug) {
        return [fingerprint, debug](const QVariantMap &) {
            QVariantMap m;
            if (fingerprint.isValid())
                m.insert(QStringLiteral("fingerprint"), fingerprint);
            if (debug.isValid())
                m.insert(QStringLiteral("isDebugBuild"), debug);
            return QVariant(m);
        };
    };
    // Enforcement is the default: only a real boolean true turns it off, so the text "true" and a
    // missing flag both give enforce = true. The fingerprint is trimmed, " abc " becoming "abc",
    // and when it is blank, not text or absent there is no record at all.
    const std::vector<Case> cases = {
        {"release", map(QStringLiteral(" abc "), false), InstallFingerprintRecord{true, QStringLiteral("abc")}},
        {"debug", map(QStringLiteral("abc"), true), InstallFingerprintRecord{false, QStringLiteral("abc")}},
        {"debug flag as text", map(QStringLiteral("abc"), QStringLiteral("true")),
         InstallFingerprintRecord{true, QStringLiteral("abc")}},
        {"no debug flag", map(QStringLiteral("abc"), QVariant()),
         InstallFingerprintRecord{true, QStringLiteral("abc")}},
        {"blank fingerprint", map(QStringLiteral("  "), false), std::nullopt},
        {"fingerprint not text", map(42, false), std::nullopt},
        {"no fingerprint", map(QVariant(), false), std::nullopt},
        {"host error", [](const QVariantMap &) -> QVariant { throw PlatformException(QStringLiteral("boom")); },
         std::nullopt},
        {"no handler", {}, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ScopedChannelRegistry channels;
        FakeMethodChannel channel(channels.registry, QStringLiteral("orvane/macos_setup"));
        // An empty std::function converts to false, so the last case leaves the channel without a
        // handler for this method.
        if (c.answer)
            channel.on(QStringLiteral("getInstallFingerprint"), c.answer);
        EXPECT_EQ(runUntil(readInstallFingerprint()), c.expected);
    }
}

TEST_F(SessionStoreTest, HostFingerprintChannelFeedsTheReader)
{
    ScopedChannelRegistry channels;
    // Both inputs of the fingerprint are files in the temporary home, so the result does not
    // depend on the machine running the test.
    writeFile(home.path() + QStringLiteral("/program"), "binary");
    writeFile(home.path() + QStringLiteral("/machine-id"), "0123456789abcdef0123456789abcdef\n");
    InstallFingerprintSources sources;
    sources.installationPath = home.path() + QStringLiteral("/program");
    sources.machineIdFiles = {home.path() + QStringLiteral("/machine-id")};
    registerInstallFingerprintChannel(channels.registry, sources);

    const auto record = runUntil(readInstallFingerprint());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->fingerprint.size(), 64);
    // The expected flag is computed because this test has to pass in debug and in release builds.
    EXPECT_EQ(record->enforce, !InstallFingerprint::isDebugBuild());

    // No fingerprint source is passed, so the store falls back on its default; the comparison
    // below shows that this gives the same value as the channel.
    SessionStore store(AppPaths::sessionFilePath());
    runUntil(store.write(sampleSession()));
    EXPECT_EQ(QString::fromStdString(std::string(fileObject().at("installFingerprint").as_string())),
              record->fingerprint);
    EXPECT_TRUE(runUntil(store.read()));
}
