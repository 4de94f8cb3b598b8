// The peers a file can go to as the sheet watches them, over the real
// realtime connection: the user's own other devices only while connected and
// while no client of theirs is on the network; nothing else without a space.

#include "features/live_feature_fixture.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/presence/api/presence_registration.h"
#include "features/transfer/api/transfer_peers.h"
#include "features/transfer/api/transfer_registration.h"
#include "features/transfer/application/transfer_harness.h"

#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using transfer::EligibleTransferPeer;

class TransferPeersTest : public LiveFeatureTest {
protected:
    void registerFeature(ProviderRegistry &registry) override
    {
        registerOrvaneProviders(registry);
        presence::registerPresenceProviders(registry);
        transfer::registerTransferProviders(registry);
        lan = std::make_unique<transfer::harness::LanPeersFeed>(container);
    }
    QStringList peers()
    {
        QStringList out;
        for (const EligibleTransferPeer &p : *container.read(transfer::eligibleTransferPeersProvider(QString())))
            out << p.displayName + QLatin1Char('/') + p.badge + (p.isLan ? QStringLiteral("/lan") : QString());
        return out;
    }
    std::unique_ptr<transfer::harness::LanPeersFeed> lan;
};

TEST_F(TransferPeersTest, TheOwnDevicesEntryFollowsTheConnectionAndGivesWayToAClientOnTheNetwork)
{
    watches.push_back(container.watch(transfer::eligibleTransferPeersProvider(QString())));
    connectRealtime();
    ASSERT_TRUE(waitUntil([&] { return !peers().isEmpty(); }));
    EXPECT_EQ(peers(), QStringList{QStringLiteral("我的其他设备/同账号")});

    lan->set({{QStringLiteral("u-lin"), QStringLiteral("i-lin"), QStringLiteral("林"), QString()},
              {owner->id, QStringLiteral("i-own"), QStringLiteral("我"), QStringLiteral("客厅的电脑")}});
    settle();
    EXPECT_EQ(peers(), (QStringList{QStringLiteral("林/局域网/lan"), QStringLiteral("客厅的电脑/同账号/lan")}));

    lan->set({});
    settle();
    EXPECT_EQ(peers(), QStringList{QStringLiteral("我的其他设备/同账号")});

    // The connection breaks (and waits on the clock to come back): the entry goes.
    service.realtime().abortAll();
    EXPECT_TRUE(waitUntil([&] { return peers().isEmpty(); })) << peers().join(", ").toStdString();
}

} // namespace
} // namespace orvane::test
