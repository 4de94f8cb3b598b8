// Two controllers whose files can only go over WebRTC (the sender hosts no
// drop URL), with the real file engine on both sides joined by an in-memory
// connection pair and their signals by the in-process relay.

#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/data/webrtc/memory_peer.h"
#include "features/transfer/data/webrtc_transfer/webrtc_transfer_backend.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QDir>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::runUntil;
using orvane::test::waitUntil;
using webrtc::MemoryDataChannel;
using webrtc::MemoryPeerConnection;

// Engines over one in-memory pair: the sending side gets the first end, the
// receiving side the second.
struct MemoryPairBackend final : TransferWebRtcBackend {
    explicit MemoryPairBackend(
        std::shared_ptr<std::pair<std::unique_ptr<MemoryPeerConnection>, std::unique_ptr<MemoryPeerConnection>>> ends)
        : ends(std::move(ends))
    {}
    QCoro::Task<IceServersBundle> fetchIceServers() override { co_return IceServersBundle{}; }
    std::shared_ptr<WebRtcTransferEngine> createEngine(TransferEngineParams params) override
    {
        const bool sending = params.direction == TransferDirection::Send;
        auto pair = ends;
        return createWebRtcFileEngine(
            std::move(params),
            [pair, sending](const QList<webrtc::IceServer> &) -> std::unique_ptr<webrtc::PeerConnection> {
                auto &end = sending ? pair->first : pair->second;
                if (!end)
                    throw std::runtime_error("no connection left");
                return std::move(end);
            });
    }
    std::shared_ptr<std::pair<std::unique_ptr<MemoryPeerConnection>, std::unique_ptr<MemoryPeerConnection>>> ends;
};

class TransferWebRtcEngineTest : public orvane::test::TempHomeTest {
protected:
    void SetUp() override
    {
        auto [a, b] = MemoryPeerConnection::createPair();
        senderEnd = a.get();
        auto ends =
            std::make_shared<std::pair<std::unique_ptr<MemoryPeerConnection>, std::unique_ptr<MemoryPeerConnection>>>(
                std::move(a), std::move(b));
        auto backend = std::make_shared<MemoryPairBackend>(ends);
        TransferControllerDeps aliceDeps = loopbackDeps(alicePort, backend);
        aliceDeps.localAddresses = [] { return QStringList{}; }; // no drop URL: WebRTC only
        alice = std::make_unique<TransferController>(aliceDeps);
        bob = std::make_unique<TransferController>(loopbackDeps(bobPort, backend));
    }
    void TearDown() override
    {
        alice.reset();
        bob.reset();
        orvane::test::runFor(50);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString offer(qint64 size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 7919) >> 3);
        content = bytes;
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        const QString path = home.path() + QStringLiteral("/out/plan.bin");
        orvane::test::writeFile(path, bytes);
        const auto id = runUntil(alice->sendFile(path, QStringLiteral("鲍勃"), QStringLiteral("u-b")));
        EXPECT_TRUE(id);
        EXPECT_TRUE(waitUntil([&] { return bob->find(id.value_or(QString())).has_value(); }));
        return id.value_or(QString());
    }
    TransferStatus status(TransferController &c, const QString &id) const
    {
        const auto s = c.find(id);
        return s ? s->status : TransferStatus::Failed;
    }
    QStringList savedFiles() const
    {
        return QDir(resolveTransferSaveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    Relay relay;
    std::shared_ptr<RelayPort> alicePort = relay.port(QStringLiteral("u-a"));
    std::shared_ptr<RelayPort> bobPort = relay.port(QStringLiteral("u-b"));
    MemoryPeerConnection *senderEnd = nullptr;
    QByteArray content;
    std::unique_ptr<TransferController> alice;
    std::unique_ptr<TransferController> bob;
};

TEST_F(TransferWebRtcEngineTest, AFileWithoutALocalRouteGoesByWebRtc)
{
    const QString id = offer(1 << 20);
    ASSERT_TRUE(bob->find(id)->localUrls.isEmpty());
    runUntil(bob->acceptIncoming(id));
    ASSERT_TRUE(waitUntil([&] { return isTerminal(status(*alice, id)) && isTerminal(status(*bob, id)); }, 20000));

    const TransferSession received = *bob->find(id);
    EXPECT_EQ(received.status, TransferStatus::Completed);
    EXPECT_EQ(received.channelLabel, webRtcChannelLabel);
    EXPECT_EQ(orvane::test::readFile(received.localFilePath.value_or(QString())), content);
    EXPECT_EQ(status(*alice, id), TransferStatus::Completed);
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("plan.bin")});
}

// Fault: a transfer.error disposed the receiving engine and left its part
// file behind.
TEST_F(TransferWebRtcEngineTest, AnErrorMidTransferLeavesNoPartFile)
{
    const QString id = offer(8 << 20);
    runUntil(bob->acceptIncoming(id));
    ASSERT_TRUE(waitUntil([&] { return bob->find(id)->transferredBytes > 0; }, 20000));
    senderEnd->channels().first()->holdDelivery(true); // the rest stays on its way
    ASSERT_EQ(savedFiles().size(), 1);                 // the part file

    bobPort->deliver(peerBody("transfer.error", id, QStringLiteral("u-b")), std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return savedFiles().isEmpty(); }, 5000)) << savedFiles().join(u',').toStdString();
    EXPECT_EQ(status(*bob, id), TransferStatus::Failed);
}

} // namespace
} // namespace orvane::transfer::harness
