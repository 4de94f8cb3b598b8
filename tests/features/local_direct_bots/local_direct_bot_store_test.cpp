// The on-device store against real files in a temporary HOME and the
// in-memory keychain (with failures on demand), and once against the
// system keychain.
#include "core/keychain/keychain_secret_store.h"
#include "core/keychain/memory_secret_store.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/api/local_direct_bot_store.h"
#include "support/log_capture.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <boost/json.hpp>
#include <gtest/gtest.h>
#include <qcoro/qcorotimer.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

namespace {

const QString kService = PlatformSecretStore::serviceName;

LocalDirectBotCredential credential(const QString &botId, const QString &token, const QString &key,
                                    const QString &model = QStringLiteral("deepseek-chat"))
{
    LocalDirectBotCredential c;
    c.botId = botId;
    c.botToken = token;
    c.apiKey = key;
    c.model = model;
    c.baseUrl = providerDefaultBaseUrl(c.provider);
    c.updatedAt = localDirectNow();
    return c;
}

QStringList filesUnder(const QString &dir)
{
    QStringList out;
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    out.sort();
    return out;
}

class LocalDirectStore : public TempHomeTest {
protected:
    QString userDir(const QString &userId) { return LocalDirectBotStore::userDirectory(userId); }
    std::optional<QString> secret(const QString &user, const QString &bot, SecretKind kind)
    {
        return keychain.store.peek(kService, LocalDirectBotStore::secretKey(user, bot, kind));
    }

    ScopedMemorySecretStore keychain;
    LocalDirectBotStore store;
};

} // namespace

TEST_F(LocalDirectStore, FilesArePrivateAndHoldNoSecret)
{
    runUntil(store.saveCredentials("u1", {{"b1", credential("b1", "tok-secret-1", "sk-model-secret-1")}}));
    LocalDirectBot bot;
    bot.id = "ld_x";
    bot.name = "本机";
    bot.apiKey = "sk-standalone-secret";
    bot.createdAt = bot.updatedAt = localDirectNow();
    runUntil(store.saveBots("u1", {bot}));
    LocalDirectMessage m;
    m.id = "m1";
    m.content = "你好";
    runUntil(store.saveMessages("u1", "ld_x", {m}));
    LocalDirectSessionRecord s;
    s.botId = "b1";
    s.turns = {m};
    runUntil(store.saveSession("u1", s));

    const QString base = LocalDirectBotStore::baseDirectory();
    EXPECT_EQ(fileMode(base), 0700);
    EXPECT_EQ(fileMode(userDir("u1")), 0700);
    EXPECT_EQ(fileMode(userDir("u1") + "/threads"), 0700);
    EXPECT_EQ(fileMode(userDir("u1") + "/sessions"), 0700);
    const QStringList files = filesUnder(base);
    EXPECT_EQ(files.size(), 4) << files.join('\n').toStdString();
    for (const QString &f : files) {
        EXPECT_EQ(fileMode(f), 0600) << f.toStdString();
        const QByteArray content = readFile(f);
        for (const char *secretText : {"tok-secret-1", "sk-model-secret-1", "sk-standalone-secret"})
            EXPECT_FALSE(content.contains(secretText)) << f.toStdString();
    }
    EXPECT_EQ(secret("u1", "b1", SecretKind::botToken), "tok-secret-1");
    EXPECT_EQ(secret("u1", "b1", SecretKind::apiKey), "sk-model-secret-1");
    EXPECT_EQ(secret("u1", "ld_x", SecretKind::apiKey), "sk-standalone-secret");

    const auto loaded = runUntil(store.loadCredentials("u1"));
    EXPECT_EQ(loaded.value("b1").botToken, "tok-secret-1");
    EXPECT_EQ(runUntil(store.loadBots("u1")).value(0).apiKey, "sk-standalone-secret");
    EXPECT_EQ(runUntil(store.loadMessages("u1", "ld_x")).value(0).content, "你好");
    EXPECT_EQ(runUntil(store.loadSession("u1", "b1"))->turns.size(), 1);
}

TEST_F(LocalDirectStore, SafeIdsAreOneToOne)
{
    // Ids that the earlier "_" form folded together keep apart: files and keychain entries.
    EXPECT_EQ(safeLocalDirectId("a.b"), "a%2Eb");
    EXPECT_EQ(safeLocalDirectId("x/y"), "x%2Fy");
    EXPECT_EQ(safeLocalDirectId(""), "%");
    EXPECT_EQ(safeLocalDirectId("用户"), "%E7%94%A8%E6%88%B7");
    const QStringList ids{"a/b", "a_b", "a:b", "a.b", "a%2Fb", ".", ".."};
    QSet<QString> names;
    for (const QString &id : ids)
        names.insert(safeLocalDirectId(id));
    EXPECT_EQ(names.size(), ids.size());
    for (const QString &n : names)
        EXPECT_TRUE(n != "." && n != ".." && !n.contains('/') && !n.contains('.')) << n.toStdString();

    LocalDirectMessage m;
    m.content = "one";
    runUntil(store.saveMessages("u", "x/y", {m}));
    m.content = "two";
    runUntil(store.saveMessages("u", "x_y", {m}));
    EXPECT_EQ(runUntil(store.loadMessages("u", "x/y")).value(0).content, "one");
    EXPECT_EQ(runUntil(store.loadMessages("u", "x_y")).value(0).content, "two");
    EXPECT_TRUE(QFileInfo::exists(userDir("u") + "/threads/x%2Fy.json"));

    runUntil(store.saveCredentials("a.b", {{"k", credential("k", "t-dot", "")}}));
    runUntil(store.saveCredentials("a_b", {{"k", credential("k", "t-under", "")}}));
    EXPECT_EQ(runUntil(store.loadCredentials("a.b")).value("k").botToken, "t-dot");
    EXPECT_EQ(runUntil(store.loadCredentials("a_b")).value("k").botToken, "t-under");
}

TEST_F(LocalDirectStore, FilesOfTheEarlierNamesStayReadableWhereUnambiguous)
{
    // Written by an earlier version under the "_" names.
    const QString legacyUser = LocalDirectBotStore::baseDirectory() + "/a_b";
    QDir().mkpath(legacyUser + "/threads");
    writeFile(legacyUser + "/threads/x_y.json", R"([{"id":"m1","content":"旧"}])");
    writeFile(legacyUser + "/bots.json", R"([{"id":"x/y","name":"旧 Bot"}])");
    runUntil(keychain.store.write(kService, "local_direct.a_b.x_y.apiKey", "sk-legacy"));

    const auto bots = runUntil(store.loadBots("a.b"));
    ASSERT_EQ(bots.size(), 1);
    EXPECT_EQ(bots[0].apiKey, "sk-legacy");
    EXPECT_EQ(secret("a.b", "x/y", SecretKind::apiKey), "sk-legacy");
    EXPECT_EQ(runUntil(store.loadMessages("a.b", "x/y")).value(0).content, "旧");

    // Two bots that shared the earlier name: neither takes the other's file.
    writeFile(userDir("a.b") + "/bots.json", R"([{"id":"x/y"},{"id":"x:y"}])");
    EXPECT_TRUE(runUntil(store.loadMessages("a.b", "x:y")).isEmpty());
}

TEST_F(LocalDirectStore, AnotherUsersFolderIsNotTakenForAnEarlierName)
{
    // "a_b" is both the name of user a_b's folder and the earlier name of a.b's.
    LocalDirectBot bot;
    bot.id = "ld_x";
    bot.name = "a_b 的";
    bot.apiKey = "sk-of-a_b";
    runUntil(store.saveBots("a_b", {bot}));
    LocalDirectMessage m;
    m.content = "a_b 的消息";
    runUntil(store.saveMessages("a_b", "ld_x", {m}));
    runUntil(keychain.store.write(kService, "local_direct.a_b.x_y.apiKey", "sk-also-of-a_b"));

    EXPECT_TRUE(runUntil(store.loadBots("a.b")).isEmpty());
    EXPECT_TRUE(runUntil(store.loadMessages("a.b", "ld_x")).isEmpty());
    writeFile(userDir("a.b") + "/bots.json", R"([{"id":"x/y"}])");
    EXPECT_EQ(runUntil(store.loadBots("a.b")).value(0).apiKey, "");

    const auto bots = runUntil(store.loadBots("a_b"));
    ASSERT_EQ(bots.size(), 1);
    EXPECT_EQ(bots[0].apiKey, "sk-of-a_b");
    EXPECT_EQ(runUntil(store.loadMessages("a_b", "ld_x")).value(0).content, "a_b 的消息");
    EXPECT_EQ(keychain.store.peek(kService, "local_direct.a_b.x_y.apiKey"), "sk-also-of-a_b");
}

namespace {

// A keychain that answers reads but can refuse every write.
class RefusingSecrets final : public LocalDirectSecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        if (items.contains(key))
            co_return items.value(key);
        co_return std::nullopt;
    }
    QCoro::Task<> write(QString key, QString value) override
    {
        if (refuse)
            throw SecretStoreException(SecretStoreException::accessDenied, "refused");
        items.insert(key, value);
        co_return;
    }
    QCoro::Task<> remove(QString key) override
    {
        items.remove(key);
        co_return;
    }
    QHash<QString, QString> items;
    bool refuse = false;
};

} // namespace

TEST_F(LocalDirectStore, ClearTextSecretsMoveIntoTheKeychain)
{
    auto secrets = std::make_shared<RefusingSecrets>();
    LocalDirectBotStore refusing(secrets);
    const QString path = userDir("u") + "/orvane_credentials.json";
    QDir().mkpath(userDir("u"));
    const QByteArray clear = R"({"other-key":{"botId":"b1","botToken":"tok-clear","apiKey":"sk-clear","model":"m"},)"
                             R"("b2":{"model":"no id"}})";
    writeFile(path, clear);

    // The keychain refuses writes: the secrets are used, the file stays, the failure is logged.
    secrets->refuse = true;
    LogCapture log;
    LocalDirectCredentialsLoad load = runUntil(refusing.loadCredentialsDetailed("u"));
    EXPECT_EQ(load.credentials.keys(), QStringList{"b1"});
    EXPECT_EQ(load.credentials.value("b1").botToken, "tok-clear");
    EXPECT_EQ(load.credentials.value("b1").apiKey, "sk-clear");
    EXPECT_EQ(load.migrationFailedBotIds, QStringList{"b1"});
    EXPECT_EQ(readFile(path), clear);
    AppLogger::instance().flush();
    bool logged = false;
    for (const auto &l : log.of())
        logged = logged || l.text.contains("could not be moved into the keychain");
    EXPECT_TRUE(logged);

    // Once the keychain takes them, the file is rewritten without them.
    secrets->refuse = false;
    load = runUntil(refusing.loadCredentialsDetailed("u"));
    EXPECT_TRUE(load.migrationFailedBotIds.isEmpty());
    EXPECT_EQ(load.credentials.value("b1").botToken, "tok-clear");
    EXPECT_EQ(secrets->items.value(LocalDirectBotStore::secretKey("u", "b1", SecretKind::botToken)), "tok-clear");
    EXPECT_EQ(secrets->items.value(LocalDirectBotStore::secretKey("u", "b1", SecretKind::apiKey)), "sk-clear");
    const QByteArray rewritten = readFile(path);
    EXPECT_FALSE(rewritten.contains("tok-clear"));
    EXPECT_FALSE(rewritten.contains("sk-clear"));
    EXPECT_EQ(fileMode(path), 0600);

    // The same for a standalone bot's key, seen by its notifier while it lasts.
    const QString bots = userDir("u") + "/bots.json";
    writeFile(bots, R"([{"id":"ld_k","apiKey":"sk-bot-clear"}])");
    secrets->refuse = true;
    LocalDirectBotsLoad botsLoad = runUntil(refusing.loadBotsDetailed("u"));
    EXPECT_EQ(botsLoad.bots.value(0).apiKey, "sk-bot-clear");
    EXPECT_EQ(botsLoad.migrationFailedBotIds, QStringList{"ld_k"});
    EXPECT_TRUE(readFile(bots).contains("sk-bot-clear"));
    secrets->refuse = false;
    botsLoad = runUntil(refusing.loadBotsDetailed("u"));
    EXPECT_EQ(botsLoad.bots.value(0).apiKey, "sk-bot-clear");
    EXPECT_FALSE(readFile(bots).contains("sk-bot-clear"));
}

TEST_F(LocalDirectStore, AKeychainReadFailureDeletesNoSecret)
{
    ProviderContainer container;
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("u")));
    registerLocalDirectBotProviders(container.registry());
    runUntil(store.saveCredentials(
        "u", {{"b1", credential("b1", "tok-1", "sk-1")}, {"b2", credential("b2", "tok-2", "sk-2")}}));

    // One transient read failure while the credentials load.
    keychain.store.setFailure(SecretStoreException::failed);
    auto watch = container.watch(localDirectCredentialsProvider);
    auto *notifier = container.notifier(localDirectCredentialsProvider);
    ASSERT_TRUE(waitUntil([&] { return notifier->state().hasValue(); }));
    EXPECT_TRUE(notifier->state().value().value("b2").botToken.isEmpty());
    keychain.store.setFailure(std::nullopt);

    // Editing bot 1's model writes only bot 1, and its unknown secrets stay.
    LocalDirectBotCredential edited = notifier->state().value().value("b1");
    edited.model = "deepseek-reasoner";
    runUntil(notifier->upsert(edited));
    EXPECT_EQ(secret("u", "b1", SecretKind::botToken), "tok-1");
    EXPECT_EQ(secret("u", "b1", SecretKind::apiKey), "sk-1");
    EXPECT_EQ(secret("u", "b2", SecretKind::botToken), "tok-2");
    EXPECT_EQ(secret("u", "b2", SecretKind::apiKey), "sk-2");
    EXPECT_EQ(runUntil(store.loadCredentials("u")).value("b1").model, "deepseek-reasoner");

    // A new token is written; a key cleared by a caller that knew it is deleted.
    edited.botToken = "tok-1b";
    runUntil(notifier->upsert(edited));
    EXPECT_EQ(secret("u", "b1", SecretKind::botToken), "tok-1b");
    EXPECT_EQ(secret("u", "b1", SecretKind::apiKey), "sk-1");
    runUntil(store.saveCredentials("u", {{"b2", credential("b2", "tok-2", "  ")}}));
    EXPECT_EQ(secret("u", "b2", SecretKind::apiKey), std::nullopt);
}

TEST_F(LocalDirectStore, RemovingABotWhoseCredentialDidNotLoadDeletesItsSecretsAndSession)
{
    ProviderContainer container;
    container.override(sessionUserIdProvider, std::make_shared<std::optional<QString>>(QStringLiteral("u")));
    registerLocalDirectBotProviders(container.registry());
    runUntil(store.saveCredentials("u", {{"b1", credential("b1", "tok-1", "sk-1")}}));
    LocalDirectSessionRecord s;
    s.botId = "b9";
    runUntil(store.saveSession("u", s));
    runUntil(keychain.store.write(kService, LocalDirectBotStore::secretKey("u", "b9", SecretKind::apiKey), "sk-9"));

    auto watch = container.watch(localDirectCredentialsProvider);
    auto *notifier = container.notifier(localDirectCredentialsProvider);
    ASSERT_TRUE(waitUntil([&] { return notifier->state().hasValue(); }));
    ASSERT_FALSE(notifier->state().value().contains("b9"));
    runUntil(notifier->remove("b9"));
    EXPECT_EQ(secret("u", "b9", SecretKind::apiKey), std::nullopt);
    EXPECT_EQ(runUntil(store.loadSession("u", "b9")), std::nullopt);
    EXPECT_TRUE(notifier->state().value().contains("b1"));

    runUntil(notifier->remove("b1"));
    EXPECT_EQ(secret("u", "b1", SecretKind::botToken), std::nullopt);
    EXPECT_TRUE(runUntil(store.loadCredentials("u")).isEmpty());
}

TEST_F(LocalDirectStore, UnreadableFilesAreKeptAsideAndBadEntriesSkippedAlone)
{
    QDir().mkpath(userDir("u") + "/threads");
    const QString bots = userDir("u") + "/bots.json";
    // One bot with a number for its name: only that bot is skipped.
    writeFile(bots, R"([{"id":"ld_a","name":"好"},{"id":"ld_b","name":5},7])");
    const auto loaded = runUntil(store.loadBots("u"));
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].id, "ld_a");
    EXPECT_TRUE(readFile(bots + ".corrupt").contains("\"ld_b\""));

    // A file that is not JSON loads as nothing and is moved aside, not overwritten.
    const QString creds = userDir("u") + "/orvane_credentials.json";
    writeFile(creds, "{not json");
    EXPECT_TRUE(runUntil(store.loadCredentials("u")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(creds));
    EXPECT_EQ(readFile(creds + ".corrupt"), "{not json");
    runUntil(store.saveCredentials("u", {{"b1", credential("b1", "t", "k")}}));
    EXPECT_EQ(readFile(creds + ".corrupt"), "{not json");

    const QString thread = userDir("u") + "/threads/ld_a.json";
    writeFile(thread, R"([3,{"content":"只有内容"},{"content":1}])");
    const auto messages = runUntil(store.loadMessages("u", "ld_a"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].content, "只有内容");
    EXPECT_EQ(messages[0].role, "user");
    EXPECT_TRUE(messages[0].id.startsWith("ld_"));

    const QString session = userDir("u") + "/sessions/b1.json";
    QDir().mkpath(userDir("u") + "/sessions");
    writeFile(session, "[]");
    EXPECT_EQ(runUntil(store.loadSession("u", "b1")), std::nullopt);
    EXPECT_EQ(readFile(session + ".corrupt"), "[]");
}

TEST_F(LocalDirectStore, AFileWithABadRecordIsKeptAsideOnceHoweverOftenItIsRead)
{
    QDir().mkpath(userDir("u") + "/threads");
    // A record of the wrong type, and an element that is no record at all.
    const QList<QByteArray> files{R"([{"content":1},{"content":"好"}])", R"([3,{"content":"好"}])"};
    for (const QByteArray &content : files) {
        const QString thread = userDir("u") + "/threads/ld_a.json";
        writeFile(thread, content);
        for (int open = 0; open < 5; ++open)
            EXPECT_EQ(runUntil(store.loadMessages("u", "ld_a")).size(), 1);
        const QStringList asides = QDir(userDir("u") + "/threads").entryList({"*.corrupt"}, QDir::Files);
        ASSERT_EQ(asides.size(), 1) << content.toStdString() << ": " << asides.join(' ').toStdString();
        EXPECT_EQ(readFile(userDir("u") + "/threads/" + asides[0]), content);
        QFile::remove(userDir("u") + "/threads/" + asides[0]);
    }
}

TEST_F(LocalDirectStore, TemporaryFilesOfInterruptedWritesAreRemovedAtStart)
{
    const QString dir = userDir("u");
    QDir().mkpath(dir + "/threads");
    const QStringList stale{dir + "/bots.json.m1x2y3.k9z.tmp", dir + "/threads/ld_a.json.m1x2y4.a0.tmp"};
    const QStringList kept{dir + "/bots.json", dir + "/threads/ld_a.json", dir + "/notes.tmp"};
    for (const QString &path : stale + kept) {
        writeFile(path, "[]");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    }
    LocalDirectBotStore restarted;
    for (const QString &path : stale)
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    for (const QString &path : kept)
        EXPECT_TRUE(QFileInfo::exists(path)) << path.toStdString();
}

TEST_F(LocalDirectStore, AFailedRenameLeavesTheTargetAndNoTemporaryFile)
{
    // The target is a folder with something in it: the rename over it fails.
    const QString target = userDir("u") + "/threads/b.json";
    QDir().mkpath(target);
    writeFile(target + "/keep", "kept");
    LocalDirectMessage m;
    m.content = "x";
    EXPECT_THROW(runUntil(store.saveMessages("u", "b", {m})), LocalDirectStoreError);
    EXPECT_EQ(readFile(target + "/keep"), "kept");
    EXPECT_EQ(QDir(userDir("u") + "/threads").entryList(QDir::Files | QDir::Hidden), QStringList{});
}

namespace {

// A keychain whose writes take as long as told.
class SlowSecrets final : public LocalDirectSecretStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override { co_return items.value(key); }
    QCoro::Task<> write(QString key, QString value) override
    {
        if (value.startsWith("slow"))
            co_await QCoro::sleepFor(std::chrono::milliseconds(150));
        items.insert(key, value);
    }
    QCoro::Task<> remove(QString key) override
    {
        items.remove(key);
        co_return;
    }
    QHash<QString, QString> items;
};

QCoro::Task<> saveAndCount(LocalDirectBotStore *store, QMap<QString, LocalDirectBotCredential> map, int *done)
{
    co_await store->saveCredentials("u", map);
    ++*done;
}

} // namespace

TEST_F(LocalDirectStore, OverlappingWritesOfOneFileLandInCallOrder)
{
    auto secrets = std::make_shared<SlowSecrets>();
    LocalDirectBotStore slow(secrets);
    // The first save's keychain writes are slow, the second's quick.
    int done = 0;
    auto first = saveAndCount(&slow, {{"b1", credential("b1", "slow-t", "slow-k", "first")}}, &done);
    auto second = saveAndCount(&slow, {{"b1", credential("b1", "t", "k", "second")}}, &done);
    ASSERT_TRUE(waitUntil([&] { return done == 2; }));
    EXPECT_EQ(runUntil(slow.loadCredentials("u")).value("b1").model, "second");
}

TEST(LocalDirectStoreKeychain, TheSystemKeychainHoldsTheToken)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const bool service = bus.isConnected() && bus.interface() &&
                         bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
    if (!service) {
        if (qEnvironmentVariableIsSet("ORVANE_REQUIRE_SECRET_SERVICE"))
            FAIL() << "no Secret Service on the session bus, though the test run started one";
        GTEST_SKIP() << "no Secret Service on the session bus; scripts/run-tests.sh provides one";
    }
    TempHome home;
    KeychainSecretStore system;
    LocalDirectBotStore store(std::make_shared<PlatformSecretStore>(&system));
    const QString user = "keychain-test-" + QString::number(QCoreApplication::applicationPid());
    runUntil(store.saveCredentials(user, {{"b1", credential("b1", "tok-in-keychain", "sk-in-keychain")}}));

    QProcess p;
    p.start("secret-tool",
            {"lookup", "server", kService, "user", LocalDirectBotStore::secretKey(user, "b1", SecretKind::botToken)});
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()), "tok-in-keychain");
    EXPECT_EQ(runUntil(store.loadCredentials(user)).value("b1").apiKey, "sk-in-keychain");
    EXPECT_FALSE(filesUnder(home.path()).isEmpty());
    for (const QString &f : filesUnder(home.path()))
        EXPECT_FALSE(readFile(f).contains("tok-in-keychain"));
    runUntil(store.deleteCredentialSecrets(user, "b1"));
    QProcess gone;
    gone.start("secret-tool", {"lookup", "server", kService, "user",
                               LocalDirectBotStore::secretKey(user, "b1", SecretKind::botToken)});
    ASSERT_TRUE(gone.waitForFinished(30000));
    EXPECT_NE(gone.exitCode(), 0);
}
