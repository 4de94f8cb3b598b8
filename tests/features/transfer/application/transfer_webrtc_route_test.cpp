// Two controllers on the WebRTC backend as the client builds it: the ICE list
// fetched from the fake service, the connections the two ends of one
// in-memory pair, the messages through an in-process relay. Without a local
// network route the file goes peer to peer.

#include "features/feature_fixture.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/data/webrtc/memory_peer.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "support/fake_service/fake_small_features.h"
#include "transfer_harness.h"

#include <QDir>
#include <boost/json.hpp>

namespace orvane::transfer::harness {
namespace {

using orvane::test::runUntil;
using orvane::test::waitUntil;

class TransferWebRtcRouteTest : public orvane::test::FeatureTest {
protected:
    void SetUp() override
    {
        FeatureTest::SetUp();
        orvane::test::fakeSmallFeatures(service).iceServers.push_back(
            *orvane::test::FakeSmallFeatures::turnIceServer(QStringLiteral("10.77.0.1:3478:relay-user:pa/ss")));
        auto [first, second] = webrtc::MemoryPeerConnection::createPair();
        ends.push_back(std::move(first));
        ends.push_back(std::move(second));
        // Each connection made takes the next end of the pair.
        const PeerConnectionFactory factory = [this](const QList<webrtc::IceServer> &iceServers) {
            givenServers.append(iceServers);
            if (ends.empty())
                throw std::runtime_error("no connection left");
            std::unique_ptr<webrtc::PeerConnection> end = std::move(ends.front());
            ends.erase(ends.begin());
            return end;
        };
        TransferControllerDeps a = loopbackDeps(alicePort, webRtcTransferBackend(repository(), factory));
        a.localAddresses = [] { return QStringList(); }; // her invite carries no URL
        alice = std::make_unique<TransferController>(std::move(a));
        bob = std::make_unique<TransferController>(loopbackDeps(bobPort, webRtcTransferBackend(repository(), factory)));
    }
    void TearDown() override
    {
        alice.reset();
        bob.reset();
        FeatureTest::TearDown();
    }
    std::shared_ptr<TransferIceRepository> repository() { return std::make_shared<TransferIceRepository>(api); }

    Relay relay;
    std::shared_ptr<RelayPort> alicePort = relay.port(QStringLiteral("u-a"));
    std::shared_ptr<RelayPort> bobPort = relay.port(QStringLiteral("u-b"));
    std::vector<std::unique_ptr<webrtc::PeerConnection>> ends;
    QList<QList<webrtc::IceServer>> givenServers;
    std::unique_ptr<TransferController> alice;
    std::unique_ptr<TransferController> bob;
};

TEST_F(TransferWebRtcRouteTest, WithoutALocalRouteTheFileGoesPeerToPeerOverTheServicesIceList)
{
    QByteArray bytes(600 << 10, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char((i * 131) ^ (i >> 9));
    const QString path = home.path() + QStringLiteral("/季度报告.pdf");
    orvane::test::writeFile(path, bytes);

    const auto id = runUntil(alice->sendFile(path, QStringLiteral("鲍勃"), QStringLiteral("u-b")));
    ASSERT_TRUE(id);
    ASSERT_TRUE(waitUntil([&] { return bob->find(*id).has_value(); }));
    EXPECT_TRUE(bob->find(*id)->localUrls.isEmpty());
    runUntil(bob->acceptIncoming(*id), 30'000);

    ASSERT_TRUE(waitUntil([&] { return bob->find(*id)->terminal() && alice->find(*id)->terminal(); }, 30'000));
    const TransferSession received = *bob->find(*id);
    ASSERT_EQ(received.status, TransferStatus::Completed) << received.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(received.channelLabel, webRtcChannelLabel);
    ASSERT_TRUE(received.localFilePath);
    EXPECT_EQ(orvane::test::readFile(*received.localFilePath), bytes);
    EXPECT_EQ(alice->find(*id)->status, TransferStatus::Completed);
    EXPECT_EQ(alice->find(*id)->channelLabel, webRtcChannelLabel);

    // Both connections were made with the relay of the service's list, and
    // the list, which carries its credential, was never cached.
    ASSERT_EQ(givenServers.size(), 2);
    for (const QList<webrtc::IceServer> &servers : givenServers) {
        ASSERT_EQ(servers.size(), 1);
        EXPECT_EQ(servers[0].urls, (QStringList{QStringLiteral("turn:10.77.0.1:3478?transport=udp"),
                                                QStringLiteral("turn:10.77.0.1:3478?transport=tcp")}));
        EXPECT_EQ(servers[0].username, QStringLiteral("relay-user"));
        EXPECT_EQ(servers[0].credential, QStringLiteral("pa/ss"));
    }
    EXPECT_FALSE(cached(QStringLiteral("/transfer/ice-servers")));
}

} // namespace
} // namespace orvane::transfer::harness
