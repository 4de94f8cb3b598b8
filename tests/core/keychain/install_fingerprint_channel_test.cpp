/*
 * Tests the channel that answers with a fingerprint of the installation: it must stay the same
 * across restarts and upgrades but change with the program's location or the machine id. The
 * fixture builds a fake installation in a temporary directory and describes it in sources. Tests
 * register the channel on a registry and query it with ask(); fingerprintOfNewRun does both on a
 * new registry, to stand for a restart.
 */
#include "core/keychain/install_fingerprint_channel.h"
#include "core/platform/private_files.h"
#include "support/fake_channels.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::test;

namespace {

QVariantMap ask(ChannelRegistry &registry)
{
    return runUntil(registry.invokeMethod(installFingerprintChannelName, "getInstallFingerprint")).toMap();
}

// What a fresh run of the client on these sources answers.
QString fingerprintOfNewRun(const InstallFingerprintSources &sources)
{
    // A registry of its own for every call, so an answer kept by an earlier registration cannot be
    // reused and the sources are evaluated afresh.
    ChannelRegistry registry;
    registerInstallFingerprintChannel(registry, sources);
    return ask(registry).value("fingerprint").toString();
}

// A fake installation: a program file and a machine id.
class InstallFingerprintChannel : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works on paths in
        // a directory that was not created.
        ASSERT_TRUE(dir.isValid());
        // The literal is split because a hex escape takes every hex digit that follows: in one
        // piece, the E of ELF would become part of \x7f.
        writeFile(program(), "\x7f"
                             "ELF program v1");
        writeFile(machineIdFile(), "3d1219c7c4c5404aaa1f6d2a48adfda4\n");
        sources.installationPath = program();
        // The first candidate does not exist, so every test using these sources also needs the
        // lookup to go on to the second file.
        sources.machineIdFiles = {dir.path() + "/missing-machine-id", machineIdFile()};
    }
    QString program() const { return dir.path() + "/bin/orvane-client"; }
    QString machineIdFile() const { return dir.path() + "/machine-id"; }

    QTemporaryDir dir;
    InstallFingerprintSources sources;
};

} // namespace

TEST_F(InstallFingerprintChannel, AnswersTheSameFingerprintForOneInstallation)
{
    ScopedChannelRegistry scoped;
    registerInstallFingerprintChannel(scoped.registry, sources);
    const QVariantMap first = ask(scoped.registry);
    const QVariantMap second = ask(scoped.registry);

    ASSERT_EQ(first.value("fingerprint").typeId(), QMetaType::QString);
    ASSERT_EQ(first.value("isDebugBuild").typeId(), QMetaType::Bool);
    EXPECT_TRUE(QRegularExpression("^[0-9a-f]{64}$").match(first.value("fingerprint").toString()).hasMatch());
#ifdef NDEBUG
    // The expected flag follows the way the test itself is compiled, so both build types can run
    // this.
    EXPECT_FALSE(first.value("isDebugBuild").toBool());
#else
    EXPECT_TRUE(first.value("isDebugBuild").toBool());
#endif
    EXPECT_EQ(first, second);
    // Another run of the same installation.
    EXPECT_EQ(fingerprintOfNewRun(sources), first.value("fingerprint").toString());
}

TEST_F(InstallFingerprintChannel, UpdatesInPlaceKeepTheInstallation)
{
    // The path stays the same while the content goes from v1 to v2 to v3 and the file itself is
    // replaced, so neither the bytes nor the file's identity on disk may enter the fingerprint.
    const QString before = fingerprintOfNewRun(sources);
    // A package upgrade renames a new file over the program; a rebuild rewrites it.
    ASSERT_TRUE(writeFileAtomically(program(), "\x7f"
                                               "ELF program v2"));
    EXPECT_EQ(fingerprintOfNewRun(sources), before);
    ASSERT_TRUE(QFile::remove(program()));
    writeFile(program(), "\x7f"
                         "ELF program v3");
    EXPECT_EQ(fingerprintOfNewRun(sources), before);
}

TEST_F(InstallFingerprintChannel, ChangesForAnotherLocationOrMachine)
{
    const QString before = fingerprintOfNewRun(sources);
    InstallFingerprintSources elsewhere = sources;
    elsewhere.installationPath = dir.path() + "/opt-orvane-client";
    // Same bytes at a different path, with the machine id unchanged, so only the location can
    // cause the difference. The next check does the reverse: the original path with a new machine
    // id.
    writeFile(elsewhere.installationPath, readFile(program()));
    EXPECT_NE(fingerprintOfNewRun(elsewhere), before);

    writeFile(machineIdFile(), "0123456789abcdef\n");
    EXPECT_NE(fingerprintOfNewRun(sources), before);
}

TEST_F(InstallFingerprintChannel, TheRunningInstallationKeepsItsAnswer)
{
    ScopedChannelRegistry scoped;
    registerInstallFingerprintChannel(scoped.registry, sources);
    const QVariantMap running = ask(scoped.registry);
    // A new run would now give another fingerprint, as the test above shows; the registered
    // channel must keep the answer it has already given.
    writeFile(machineIdFile(), "0123456789abcdef\n");
    EXPECT_EQ(ask(scoped.registry), running);
}

TEST_F(InstallFingerprintChannel, WorksWithoutAMachineId)
{
    // With no readable candidate left, the fingerprint must still have full length and be
    // repeatable.
    sources.machineIdFiles = {dir.path() + "/missing-machine-id"};
    const QString fingerprint = fingerprintOfNewRun(sources);
    EXPECT_EQ(fingerprint.size(), 64);
    EXPECT_EQ(fingerprintOfNewRun(sources), fingerprint);
}

TEST_F(InstallFingerprintChannel, FailuresAreHostErrorsOrMissingMethods)
{
    ScopedChannelRegistry scoped;
    // The path does not exist. Registration is outside the try, as the failure is expected only
    // when the fingerprint is asked for.
    sources.installationPath = dir.path() + "/not-installed";
    registerInstallFingerprintChannel(scoped.registry, sources);
    try {
        ask(scoped.registry);
        FAIL() << "expected a host error";
    } catch (const PlatformException &e) {
        EXPECT_EQ(e.code, "install_fingerprint_unavailable");
    }
    EXPECT_THROW(runUntil(scoped.registry.invokeMethod(installFingerprintChannelName, "openSettings")),
                 MissingPluginException);
}

TEST(InstallFingerprint, TheRunningProgramHasAStableFingerprint)
{
    const InstallFingerprintSources sources = InstallFingerprintSources::current();
    // Canonical paths are compared because either side may reach the program through a symbolic
    // link.
    EXPECT_EQ(QFileInfo(sources.installationPath).canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
    const QString fingerprint = InstallFingerprint::compute(sources);
    EXPECT_EQ(fingerprint.size(), 64);
    // The sources are determined a second time, so this covers their stability as well as that of
    // the computation.
    EXPECT_EQ(InstallFingerprint::compute(InstallFingerprintSources::current()), fingerprint);
}
