// Two launches on one HOME: one stays the client, the other hands over and
// exits 0, also when both start at the same moment.
#include "app/single_instance.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <gtest/gtest.h>

#include <memory>

using namespace orvane;
using namespace orvane::test;

namespace {

std::unique_ptr<QProcess> startProbe(const QString &appDir, int waitMs)
{
    auto p = std::make_unique<QProcess>();
    p->setProcessChannelMode(QProcess::SeparateChannels);
    p->start(QStringLiteral(ORVANE_SINGLE_INSTANCE_PROBE), {appDir, QString::number(waitMs)});
    return p;
}

struct Ended {
    int code = -1;
    QByteArray out;
};

Ended finish(QProcess &p)
{
    Ended e;
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return e;
    }
    e.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    e.out = p.readAllStandardOutput();
    return e;
}

} // namespace

// The client holding the lock does not listen yet when the second launch
// asks: the second keeps asking and hands over once it listens.
TEST(SingleInstanceTest, ALaunchBeforeTheFirstListensHandsOverOnceItDoes)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.appDir()));
    QLockFile held(home.appDir() + QStringLiteral("/client.lock"));
    held.setStaleLockTime(0);
    ASSERT_TRUE(held.tryLock(0)); // this process is alive: the lock is not stale

    auto second = startProbe(home.appDir(), 0);
    ASSERT_TRUE(second->waitForStarted(10000));
    runFor(400);
    QLocalServer server;
    const QString name = SingleInstance::socketNameFor(home.appDir());
    QLocalServer::removeServer(name);
    ASSERT_TRUE(server.listen(name));
    QByteArray said;
    QObject::connect(&server, &QLocalServer::newConnection, [&] {
        QLocalSocket *s = server.nextPendingConnection();
        QObject::connect(s, &QLocalSocket::readyRead, [&said, s] { said += s->readAll(); });
    });

    const Ended e = finish(*second);
    EXPECT_EQ(e.code, 0) << e.out.toStdString();
    EXPECT_EQ(e.out.trimmed(), "forwarded");
    EXPECT_TRUE(waitUntil([&] { return said.contains("raise\n"); }, 5000));
}

TEST(SingleInstanceTest, TwoLaunchesAtOnceEndWithOneClient)
{
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        TempHome home;
        ASSERT_TRUE(QDir().mkpath(home.appDir()));
        auto a = startProbe(home.appDir(), 10000);
        auto b = startProbe(home.appDir(), 10000);
        const Ended ea = finish(*a);
        const Ended eb = finish(*b);
        EXPECT_EQ(ea.code, 0) << ea.out.toStdString();
        EXPECT_EQ(eb.code, 0) << eb.out.toStdString();
        const QByteArray both = ea.out + eb.out;
        EXPECT_EQ(both.count("first\n"), 1) << both.toStdString();
        EXPECT_EQ(both.count("forwarded\n"), 1) << both.toStdString();
        EXPECT_EQ(both.count("raised\n"), 1) << "the one client was asked to come forward";
        EXPECT_EQ(fileMode(home.appDir() + QStringLiteral("/client.lock")), -1) << "the lock goes with its client";
    }
}

TEST(SingleInstanceTest, TheLockFileIsOwnerOnly)
{
    TempHome home;
    ASSERT_TRUE(QDir().mkpath(home.appDir()));
    SingleInstance first(home.appDir());
    ASSERT_EQ(first.acquire(), SingleInstance::Outcome::First);
    EXPECT_EQ(fileMode(home.appDir() + QStringLiteral("/client.lock")), 0600);
}
