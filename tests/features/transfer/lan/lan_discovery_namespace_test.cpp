// Discovery against a real avahi-daemon (see avahi_namespace.h): what this
// client advertises as another browser sees it, what it makes of the
// instances others publish, and when the peers provider advertises at all.

#include "avahi_namespace.h"

#include "core/platform_settings/application_lifecycle.h"
#include "core/providers/provider.h"
#include "core/providers/provider_container.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/data/lan_discovery.h"

#include <QHostInfo>
#include <QProcessEnvironment>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::transfer {
namespace {

using test::AvahiNamespace;
using test::BrowsedInstance;
using test::waitUntil;

// The tests' literals depend on this value: its first eight characters, 3f2a9c1e, are part of the
// service name expected for this client and of the name given to the user's other client.
const QString userId = QStringLiteral("3f2a9c1e-77b0-4d2e-9a51-0c8e6f1d2b34");

class LanDiscoveryNamespaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A machine that cannot host the namespace skips the test. GoogleTest then leaves out the
        // body, so no test runs with a null avahi pointer.
        if (const QString why = AvahiNamespace::unavailable(); !why.isEmpty())
            GTEST_SKIP() << why.toStdString();
        avahi = std::make_unique<AvahiNamespace>();
        // A namespace that should work but reports an error is a failure, not a skip. A fatal
        // failure in SetUp also keeps the body from running.
        ASSERT_TRUE(avahi->error.isEmpty()) << avahi->error.toStdString();
    }

    // Picks out this client's advertisement by uid alone and returns a copy of the first match.
    // Once a second instance with the same uid is published, the result depends on list order, so
    // callers must then compare inst or count matches.
    static std::optional<BrowsedInstance> ours(const QList<BrowsedInstance> &all)
    {
        for (const BrowsedInstance &i : all)
            if (i.txt.value(QStringLiteral("uid")) == userId)
                return i;
        return std::nullopt;
    }
    // An empty inst means any instance of that uid will do. Pass one to tell apart two clients of
    // the same user.
    static bool hasPeer(const LanDiscoveryService &s, const QString &uid, const QString &inst = {})
    {
        for (const LanPeer &p : s.peers())
            if (p.uid == uid && (inst.isEmpty() || p.inst == inst))
                return true;
        return false;
    }

    // Belongs to the fixture, so it outlives the services declared in a test body: they are
    // destroyed while the namespace still exists.
    std::unique_ptr<AvahiNamespace> avahi;
};

TEST_F(LanDiscoveryNamespaceTest, TheAdvertisementCarriesTheUserTheInstanceAndTheDevice)
{
    LanDiscoveryService service;
    service.start(QStringLiteral("测试用户"), userId);
    ASSERT_TRUE(service.running());
    const QString inst = service.instanceId();

    // Filled from inside the wait predicate, so the expectations below look at the same browse
    // result that ended the wait.
    std::optional<BrowsedInstance> seen;
    ASSERT_TRUE(
        avahi->waitForBrowsed([&](const QList<BrowsedInstance> &all) { return (seen = ours(all)).has_value(); }));
    // The name ends in the first four characters of the instance id: an id of c0ffee000001 would
    // give orvane-3f2a9c1e-c0ff.
    EXPECT_EQ(seen->name, QStringLiteral("orvane-3f2a9c1e-") + inst.left(4));
    EXPECT_EQ(seen->port, 41920);
    EXPECT_EQ(seen->txt.value(QStringLiteral("inst")), inst);
    EXPECT_EQ(seen->txt.value(QStringLiteral("name")), QStringLiteral("测试用户"));
    // Checked on its own because the comparison that follows would also hold if both device names
    // were empty.
    EXPECT_FALSE(seen->txt.value(QStringLiteral("dev")).isEmpty());
    EXPECT_EQ(seen->txt.value(QStringLiteral("dev")), deviceNameForHost(QHostInfo::localHostName()));

    // A restart withdraws the old instance and advertises a new one.
    service.start(QStringLiteral("测试用户"), userId);
    const QString next = service.instanceId();
    // The second start came without a stop in between, so this also shows that starting a running
    // service gives it a fresh instance id.
    EXPECT_NE(next, inst);
    // Both conditions are needed. While the old and the new advertisement overlap, two entries
    // carry this uid; the count of one shows that the old entry has gone and not merely been
    // joined by the new one.
    ASSERT_TRUE(avahi->waitForBrowsed([&](const QList<BrowsedInstance> &all) {
        const auto o = ours(all);
        return o && o->txt.value(QStringLiteral("inst")) == next &&
               std::count_if(all.begin(), all.end(), [](const BrowsedInstance &i) {
                   return i.txt.value(QStringLiteral("uid")) == userId;
               }) == 1;
    }));

    service.stop();
    EXPECT_TRUE(avahi->waitForBrowsed([&](const QList<BrowsedInstance> &all) { return !ours(all); }));
}

TEST_F(LanDiscoveryNamespaceTest, OthersBecomePeersOnceResolvedAndLeaveWhenWithdrawn)
{
    LanDiscoveryService service;
    // The spy is connected before start, so it also records lists published while the service is
    // starting up.
    QSignalSpy lists(&service, &LanDiscoveryService::peersChanged);
    service.start(QStringLiteral("测试用户"), userId);
    // Our own advertisement must be visible before others are published, because the count of
    // seven further down includes it.
    ASSERT_TRUE(avahi->waitForBrowsed([&](const QList<BrowsedInstance> &all) { return ours(all).has_value(); }));

    // Malformed ones first, so that they are seen before the peers we wait for.
    ASSERT_TRUE(avahi->publish(QStringLiteral("orvane-nouid-1"),
                               {QStringLiteral("name=无名"), QStringLiteral("inst=aaaa00000000")}));
    ASSERT_TRUE(avahi->publish(QStringLiteral("orvane-emptyuid-1"),
                               {QStringLiteral("uid="), QStringLiteral("inst=bbbb00000000")}));
    // The returned process stands for this one advertisement and is kept so that the peer can be
    // withdrawn later.
    QProcess *lin = avahi->publish(QStringLiteral("orvane-u2-c0ff"),
                                   {QStringLiteral("uid=u2"), QStringLiteral("inst=c0ffee000001"),
                                    QStringLiteral("name=林小满"), QStringLiteral("dev=林小满的 MacBook")});
    ASSERT_TRUE(lin);
    // Two instances without "inst", of one user: two peers, keyed by their names.
    ASSERT_TRUE(avahi->publish(QStringLiteral("orvane-u3-first"), {QStringLiteral("uid=u3")}));
    ASSERT_TRUE(
        avahi->publish(QStringLiteral("orvane-u3-second"), {QStringLiteral("uid=u3"), QStringLiteral("inst=")}));
    // Another client of the same user: same uid, another instance.
    ASSERT_TRUE(avahi->publish(
        QStringLiteral("orvane-3f2a9c1e-dddd"),
        {QStringLiteral("uid=") + userId, QStringLiteral("inst=dddd00000001"), QStringLiteral("name=测试用户")}));

    // The four expected peers are u2, the two instances of u3 and the user's other client.
    ASSERT_TRUE(waitUntil([&] { return service.peers().size() >= 4; }, 15000));
    // Everything has been resolved by another browser; ours has had its turn too.
    avahi->waitForBrowsed([](const QList<BrowsedInstance> &all) { return all.size() >= 7; });
    // The extra half second gives a wrongly accepted instance time to turn up before the exact
    // count is checked. Seven instances are on the network: six published here and our own.
    test::runFor(500);

    EXPECT_TRUE(hasPeer(service, QStringLiteral("u2"), QStringLiteral("c0ffee000001")));
    EXPECT_TRUE(hasPeer(service, QStringLiteral("u3"), QStringLiteral("orvane-u3-first")));
    EXPECT_TRUE(hasPeer(service, QStringLiteral("u3"), QStringLiteral("orvane-u3-second")));
    EXPECT_TRUE(hasPeer(service, userId, QStringLiteral("dddd00000001"))) << "the user's other client";
    // The uid cannot be what filters out our own advertisement, since the other client with the
    // same uid has to stay listed. The instance id tells them apart.
    EXPECT_FALSE(hasPeer(service, userId, service.instanceId())) << "never this client itself";
    EXPECT_EQ(service.peers().size(), 4) << "the instances without a uid never show";
    for (const LanPeer &p : service.peers()) {
        if (p.uid == u"u2") {
            EXPECT_EQ(p.name, QStringLiteral("林小满"));
            EXPECT_EQ(p.dev, QStringLiteral("林小满的 MacBook"));
        }
        if (p.uid == u"u3") {
            EXPECT_EQ(p.name, QStringLiteral("u3")) << "the uid stands in for a missing name";
            EXPECT_TRUE(p.dev.isEmpty());
        }
    }
    // Calling last() on an empty spy is invalid, so the test stops here if nothing was published.
    ASSERT_FALSE(lists.isEmpty());
    EXPECT_EQ(lists.last().at(0).value<QList<LanPeer>>(), service.peers()) << "every change is published";

    AvahiNamespace::unpublish(lin);
    // No instance is given, so this waits until u2 has no entry left at all. The other three peers
    // must survive the withdrawal.
    EXPECT_TRUE(waitUntil([&] { return !hasPeer(service, QStringLiteral("u2")); }, 15000));
    EXPECT_EQ(service.peers().size(), 3);
    EXPECT_EQ(lists.last().at(0).value<QList<LanPeer>>(), service.peers());

    // Stopping forgets the peers and publishes nothing.
    const qsizetype published = lists.size();
    service.stop();
    EXPECT_TRUE(service.peers().isEmpty());
    EXPECT_TRUE(service.instanceId().isEmpty());
    // Leaves time for a late signal to arrive; without the wait, the unchanged count would prove
    // little.
    test::runFor(300);
    EXPECT_EQ(lists.size(), published);
}

// The signed-in user as the provider sees it, set by the test.
inline const StateProvider<std::optional<LanAdvertisedUser>> testUserProvider{"testLanUser", std::nullopt};

TEST_F(LanDiscoveryNamespaceTest, TheProviderAdvertisesOnlyWhileSignedInAndInTheForeground)
{
    // Fixes the lifecycle state, so the result does not depend on whether the test process really
    // has the focus.
    ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
    ProviderContainer container;
    container.registry().add(testUserProvider);
    container.registry().add(lanAdvertisedUserProvider);
    container.registry().add(lanPeersProvider);
    // Routes the advertised user through testUserProvider, so setting that provider acts as
    // signing in and setting nullopt as signing out.
    container.override(lanAdvertisedUserProvider, [](Ref &ref) { return ref.watch(testUserProvider); });
    // Held to the end of the test, so the peers provider has a listener through every change of
    // user and lifecycle.
    auto watch = container.watch(lanPeersProvider);
    // Browses anew on every call. An empty string means that no advertisement with this uid was
    // seen, or that it carried no inst.
    const auto advertisedInst = [&]() -> QString {
        const auto o = ours(avahi->browse());
        return o ? o->txt.value(QStringLiteral("inst")) : QString();
    };

    // Signed out: nothing is advertised.
    test::runFor(300);
    EXPECT_FALSE(container.notifier(lanPeersProvider)->discovery());
    EXPECT_TRUE(advertisedInst().isEmpty());

    container.notifier(testUserProvider)->set(LanAdvertisedUser{userId, QStringLiteral("测试用户")});
    QString first;
    // The id is stored while waiting, for comparison with the one advertised after the return to
    // the foreground.
    ASSERT_TRUE(waitUntil([&] { return !(first = advertisedInst()).isEmpty(); }, 15000));

    // Another client finds it and is found in turn.
    ASSERT_TRUE(
        avahi->publish(QStringLiteral("orvane-u2-c0ff"),
                       {QStringLiteral("uid=u2"), QStringLiteral("inst=c0ffee000001"), QStringLiteral("name=林小满")}));
    ASSERT_TRUE(waitUntil([&] { return container.read(lanPeersProvider).size() == 1; }, 15000));

    // The window loses the focus: the advertisement is withdrawn, the last
    // list stays; back in the foreground, a new instance is advertised.
    ApplicationLifecycle::instance().setOverride(LifecycleState::inactive);
    EXPECT_TRUE(waitUntil([&] { return advertisedInst().isEmpty(); }, 15000));
    // Losing the focus keeps the list of one peer, while signing out, further down, empties it.
    EXPECT_EQ(container.read(lanPeersProvider).size(), 1);
    ApplicationLifecycle::instance().setOverride(LifecycleState::resumed);
    QString second;
    ASSERT_TRUE(waitUntil([&] { return !(second = advertisedInst()).isEmpty(); }, 15000));
    EXPECT_NE(second, first);

    // Signing out withdraws it.
    container.notifier(testUserProvider)->set(std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return advertisedInst().isEmpty(); }, 15000));
    EXPECT_TRUE(container.read(lanPeersProvider).isEmpty());
    // The lifecycle object is shared by the whole process, so the override is lifted for the tests
    // that follow.
    ApplicationLifecycle::instance().setOverride(std::nullopt);
}

// The development service's demo peer is a nearby device wherever a DNS-SD
// daemon answers, so that the client lists her under 局域网.
TEST_F(LanDiscoveryNamespaceTest, TheDemoPeerOfTheDevelopmentServiceAdvertisesHerself)
{
    // Declared before the process, so it is destroyed after it: the directory is still there while
    // the service runs.
    QTemporaryDir home;
    QProcess service;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    service.setProcessEnvironment(env);
    // Both output streams end up in one buffer, so the awaited line is found whichever stream it
    // is printed to.
    service.setProcessChannelMode(QProcess::MergedChannels);
    service.start(QStringLiteral(ORVANE_FAKE_SERVICE_BINARY),
                  {"--port", "0", "--hall-messages", "0", "--transfer-home", home.path(), "--transfer-loopback"});
    QByteArray output;
    // Output is collected across polls, so a text split between two reads is still found. The wait
    // also ends when the process exits, which is why the text is looked for once more afterwards:
    // an exit alone does not count as success.
    const auto printed = [&](const char *text) {
        return waitUntil(
                   [&] {
                       output += service.readAll();
                       return output.contains(text) || service.state() == QProcess::NotRunning;
                   },
                   90000) &&
               output.contains(text);
    };
    ASSERT_TRUE(printed("advertised to nearby clients")) << output.toStdString();

    std::optional<BrowsedInstance> her;
    EXPECT_TRUE(avahi->waitForBrowsed([&](const QList<BrowsedInstance> &all) {
        for (const BrowsedInstance &i : all)
            if (i.txt.value(QStringLiteral("name")) == u"林小满")
                her = i;
        return her.has_value();
    }));
    // The expectations are not fatal and sit behind this check, so the service is shut down below
    // even when she was not found.
    if (her) {
        EXPECT_FALSE(her->txt.value(QStringLiteral("uid")).isEmpty());
        EXPECT_EQ(her->txt.value(QStringLiteral("inst")).size(), 12);
        EXPECT_EQ(her->port, 41920);
    }
    // The service first gets ten seconds to end by itself and is killed after that. The last wait
    // collects a killed process before the QProcess object is destroyed.
    service.terminate();
    if (!service.waitForFinished(10000))
        service.kill();
    service.waitForFinished(5000);
}

} // namespace
} // namespace orvane::transfer
