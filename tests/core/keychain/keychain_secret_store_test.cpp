// The system keychain store against a real Secret Service. scripts/run-tests.sh
// runs the tests on a private session bus with gnome-keyring and sets
// ORVANE_REQUIRE_SECRET_SERVICE, so there these tests always run; elsewhere
// they are skipped when no Secret Service is on the session bus.
#include "core/keychain/keychain_secret_store.h"
#include "core/keychain/session_token_keychain.h"
#include "support/run_until.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

// The checks depend on their order: interface() may be null without a connection, so it is tested
// before use. A service counts only when its name has an owner now; one that the bus could merely
// start on demand does not. A failed query yields false.
bool secretServiceOnBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.secrets")).value();
}

// An exitCode of -1 means that the process did not start, did not finish in time or crashed.
struct ProcessResult {
    int exitCode = -1;
    QString out;
};

// Standard error is kept apart so that warnings from a tool never end up in out, which the tests
// compare exactly.
ProcessResult runProcess(const QString &program, const QStringList &args,
                         const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start(program, args);
    // Waits up to 10 seconds for the start and 30 for the end. After kill() it waits once more, so
    // that the QProcess is not destroyed while its child still runs.
    if (!p.waitForStarted(10000) || !p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        return {};
    }
    // QProcess gives a meaningful exit code only after a normal exit, so a crash is mapped to -1.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput())};
}

// What secret-tool, a separate client of the Secret Service, finds.
ProcessResult lookup(const QString &service, const QString &account)
{
    // The attribute names server and user must match the ones the store writes, or an existing
    // item would not be found.
    return runProcess("secret-tool", {"lookup", "server", service, "user", account});
}
int itemCount(const QString &service)
{
    // One "[/object/path]" line on standard output for every item found.
    const ProcessResult r = runProcess("secret-tool", {"search", "--all", "server", service});
    // Without the multiline option ^ would match only at the start of the output, and the count
    // could not exceed 1.
    return int(r.out.count(QRegularExpression("^\\[/", QRegularExpression::MultilineOption)));
}

class RealKeychain : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both branches return from SetUp and keep the test body from running. The variable turns
        // a missing service from a skip into a failure, so a run that is meant to have one cannot
        // pass without testing anything.
        if (!secretServiceOnBus()) {
            if (qEnvironmentVariableIsSet("ORVANE_REQUIRE_SECRET_SERVICE"))
                FAIL() << "no Secret Service on the session bus, though the test run started one";
            GTEST_SKIP() << "no Secret Service on the session bus (DBUS_SESSION_BUS_ADDRESS="
                         << qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").toStdString()
                         << "); scripts/run-tests.sh provides one";
        }
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, hence the second look at the bus. Clearing by
        // service alone removes the items of all accounts, also after a test that failed halfway.
        if (secretServiceOnBus())
            runProcess("secret-tool", {"clear", "server", service});
    }

    // A service of its own, so that parallel runs and the user's own items never meet.
    const QString service = "orvane_client.test." + QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace

TEST_F(RealKeychain, ItemIsWrittenReplacedAndDeleted)
{
    KeychainSecretStore store;
    const QString account = "user@example.com";
    EXPECT_EQ(runUntil(store.read(service, account)), std::nullopt);

    // Spaces, quotes and non-ASCII characters show that the text is stored unchanged and as UTF-8,
    // since a separate program must read back exactly the same.
    const QString secret = "s3cr3t 令牌 \"quoted\"";
    runUntil(store.write(service, account, secret));
    ProcessResult found = lookup(service, account);
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(found.out, secret);
    EXPECT_EQ(runUntil(store.read(service, account)), secret);

    runUntil(store.write(service, account, "second"));
    EXPECT_EQ(lookup(service, account).out, "second");
    // A count of 1 shows that the second write replaced the item; lookup alone could not tell that
    // from a second item beside the first.
    EXPECT_EQ(itemCount(service), 1);
    // Another account of the same service is another item.
    runUntil(store.write(service, "other", "third"));
    EXPECT_EQ(itemCount(service), 2);
    EXPECT_EQ(runUntil(store.read(service, account)), "second");

    runUntil(store.remove(service, account));
    found = lookup(service, account);
    EXPECT_NE(found.exitCode, 0);
    EXPECT_TRUE(found.out.isEmpty());
    EXPECT_EQ(itemCount(service), 1);
    EXPECT_EQ(runUntil(store.read(service, account)), std::nullopt);
    // Removing an item that is already gone is no error, so callers need not check first.
    EXPECT_NO_THROW(runUntil(store.remove(service, account)));
    EXPECT_EQ(lookup(service, "other").out, "third");
}

TEST_F(RealKeychain, SessionTokensGoToTheSystemKeychainByDefault)
{
    QTemporaryDir dir;
    const QString path = dir.path() + "/session.json";
    // No store is passed, so the default one is used, and lookup() confirms from outside that the
    // tokens arrived in the keychain.
    SessionTokenKeychain item(path);
    runUntil(item.write({"acc-1", "ref-1"}));

    const ProcessResult found = lookup(SessionTokenKeychain::service, item.account());
    EXPECT_EQ(found.exitCode, 0);
    EXPECT_EQ(SessionTokenKeychain::decode(found.out), (SessionTokens{"acc-1", "ref-1"}));
    EXPECT_EQ(runUntil(item.read()), (SessionTokens{"acc-1", "ref-1"}));

    // Needed for cleaning up as well: TearDown clears only the fixture's own random service name,
    // not the one used by SessionTokenKeychain.
    runUntil(item.remove());
    EXPECT_NE(lookup(SessionTokenKeychain::service, item.account()).exitCode, 0);
    EXPECT_EQ(runUntil(item.read()), std::nullopt);
}

// Every operation fails with keystore_unavailable when no Secret Service can
// be reached, whatever the reason; the child process keeps the test's own bus apart.
TEST(KeychainSecretStore, UnreachableServiceIsKeystoreUnavailable)
{
    QTemporaryDir runtimeDir;
    const QProcessEnvironment base = QProcessEnvironment::systemEnvironment();

    QProcessEnvironment busNowhere = base;
    // The directory is new and empty, so no socket can exist at this path and connecting fails.
    busNowhere.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + runtimeDir.path() + "/no-bus");
    QProcessEnvironment noBusAtAll = base;
    // Removing the address alone is not enough: D-Bus clients can fall back to a bus socket in
    // XDG_RUNTIME_DIR or start a bus through the X display. Both ways are closed so that the child
    // cannot find the user's real bus.
    noBusAtAll.remove("DBUS_SESSION_BUS_ADDRESS");
    noBusAtAll.remove("DISPLAY");
    noBusAtAll.insert("XDG_RUNTIME_DIR", runtimeDir.path());

    const struct {
        const char *name;
        QProcessEnvironment env;
    } settings[] = {{"bus address pointing nowhere", busNowhere}, {"no session bus", noBusAtAll}};
    const QStringList operations[] = {
        {"read", "orvane_client.test", "a"},
        {"write", "orvane_client.test", "a", "secret"},
        {"remove", "orvane_client.test", "a"},
    };
    for (const auto &setting : settings) {
        for (const QStringList &op : operations) {
            SCOPED_TRACE(std::string(setting.name) + ": " + op.first().toStdString());
            // The probe exits with 1 for a SecretStoreException, 0 for success and 2 for wrong
            // usage, while -1 comes from runProcess itself. Expecting 1 therefore also rules out a
            // probe that failed to start.
            const ProcessResult r = runProcess(ORVANE_KEYCHAIN_PROBE, op, setting.env);
            EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
            // The trailing space makes the whole code match, not just a longer code that begins
            // the same way.
            EXPECT_TRUE(r.out.startsWith("error keystore_unavailable ")) << r.out.toStdString();
        }
    }
}
