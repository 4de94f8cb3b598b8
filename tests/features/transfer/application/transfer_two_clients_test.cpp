// Two controllers, each with its own drop server on 127.0.0.1, talking
// through an in-process relay: whole transfers over loopback.

#include "core/actions/action_state.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/lan_download.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/domain/transfer_messages.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QCryptographicHash>
#include <QDir>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::runUntil;
using orvane::test::waitUntil;

class TransferTwoClientsTest : public orvane::test::TempHomeTest {
protected:
    void SetUp() override
    {
        alice = std::make_unique<TransferController>(loopbackDeps(alicePort));
        bob = std::make_unique<TransferController>(loopbackDeps(bobPort, bobBackend));
    }
    QByteArray content(qint64 size) const
    {
        QByteArray bytes(size, Qt::Uninitialized);
        quint32 x = 2463534242u;
        for (qint64 i = 0; i < size; ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            bytes[i] = char(x);
        }
        return bytes;
    }
    QString makeFile(const QByteArray &bytes)
    {
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        const QString path = home.path() + QStringLiteral("/out/季度报告.pdf");
        orvane::test::writeFile(path, bytes);
        return path;
    }
    // The invite as it reached Bob.
    QString offer(const QString &path)
    {
        const auto id = runUntil(alice->sendFile(path, QStringLiteral("鲍勃"), QStringLiteral("u-b")));
        EXPECT_TRUE(id);
        EXPECT_TRUE(waitUntil([&] { return bob->find(id.value_or(QString())).has_value(); }));
        return id.value_or(QString());
    }
    QStringList savedFiles() const
    {
        return QDir(resolveTransferSaveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    Relay relay;
    std::shared_ptr<RelayPort> alicePort = relay.port(QStringLiteral("u-a"));
    std::shared_ptr<RelayPort> bobPort = relay.port(QStringLiteral("u-b"));
    std::shared_ptr<TransferWebRtcBackend> bobBackend = unavailableWebRtcBackend();
    std::unique_ptr<TransferController> alice;
    std::unique_ptr<TransferController> bob;
};

TEST_F(TransferTwoClientsTest, AFileGoesOverTheLocalNetworkAndBothSidesComplete)
{
    const QByteArray bytes = content(3 << 20);
    const QString id = offer(makeFile(bytes));
    const TransferSession incoming = *bob->find(id);
    EXPECT_EQ(incoming.status, TransferStatus::Incoming);
    EXPECT_EQ(incoming.direction, TransferDirection::Receive);
    EXPECT_EQ(incoming.peerUserId, QStringLiteral("u-a"));
    EXPECT_EQ(incoming.fileName, QStringLiteral("季度报告.pdf"));
    EXPECT_EQ(incoming.fileSize, bytes.size());
    EXPECT_EQ(incoming.sha256,
              QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
    EXPECT_EQ(incoming.localUrls, alice->find(id)->localUrls);

    runUntil(bob->acceptIncoming(id), 60'000);
    const TransferSession received = *bob->find(id);
    ASSERT_EQ(received.status, TransferStatus::Completed) << received.errorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(received.channelLabel, lanChannelLabel);
    EXPECT_EQ(received.transferredBytes, bytes.size());
    ASSERT_TRUE(received.localFilePath);
    EXPECT_EQ(orvane::test::readFile(*received.localFilePath), bytes);
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("季度报告.pdf")});

    ASSERT_TRUE(waitUntil([&] { return alice->find(id)->status == TransferStatus::Completed; }));
    EXPECT_EQ(alice->find(id)->transferredBytes, bytes.size());
    EXPECT_EQ(alice->find(id)->channelLabel, lanChannelLabel);
    const auto accepts = bobPort->sentOf(QStringLiteral("transfer.accept"));
    ASSERT_EQ(accepts.size(), 1u);
    EXPECT_EQ(str(accepts[0], "selectedChannel"), QStringLiteral("lan"));
    EXPECT_EQ(accepts[0].at("offset").to_number<qint64>(), bytes.size());
    EXPECT_EQ(str(accepts[0], "targetUserId"), QStringLiteral("u-a"));
    // Served and withdrawn.
    ASSERT_TRUE(waitUntil([&] { return headStatus(alice->find(id)->localUrls.value(0)) != 200; }));
}

// Either side cancels while the body is flowing: the download stops, no
// part file stays, the other side reads cancelled and the server's
// response is cut (the sender never reads completed). The cancel goes
// through the service more slowly than the cut reaches the receiver.
TEST_F(TransferTwoClientsTest, CancellingMidDownloadOnEitherSideEndsBothCancelled)
{
    for (const bool receiverCancels : {true, false}) {
        SCOPED_TRACE(receiverCancels ? "receiver cancels" : "sender cancels");
        relay.delayMs = 0;
        const qint64 size = 48 << 20;
        const QString id = offer(makeFile(content(size)));
        TransferController *canceller = receiverCancels ? bob.get() : alice.get();
        const auto connection =
            QObject::connect(bob.get(), &TransferController::sessionUpdated, [&](const QString &sid) {
                if (sid == id && bob->find(id)->status == TransferStatus::Transferring &&
                    !canceller->find(id)->terminal()) {
                    relay.delayMs = 300;
                    spawnDetached(canceller, canceller->cancelTransfer(id), "cancel in test");
                }
            });
        runUntil(bob->acceptIncoming(id), 60'000);
        QObject::disconnect(connection);

        ASSERT_TRUE(waitUntil([&] {
            return alice->find(id)->status == TransferStatus::Cancelled &&
                   bob->find(id)->status == TransferStatus::Cancelled;
        })) << int(alice->find(id)->status)
            << " " << int(bob->find(id)->status) << " "
            << bob->find(id)->errorMessage.value_or(QString()).toStdString();
        EXPECT_LT(alice->find(id)->transferredBytes, size);
        EXPECT_EQ(savedFiles(), QStringList{});
        EXPECT_NE(headStatus(alice->find(id)->localUrls.value(0)), 200);
        orvane::test::runFor(100);
        EXPECT_EQ(alice->find(id)->status, TransferStatus::Cancelled);
        EXPECT_TRUE(bobPort->sentOf(QStringLiteral("transfer.accept")).empty());
        alice->dismissSession(id);
        bob->dismissSession(id);
    }
}

// No URL answers: the receiver moves to WebRTC, which this build cannot do.
TEST_F(TransferTwoClientsTest, WithoutAnAnsweringUrlTheWebRtcAttemptFailsWithItsText)
{
    const QString id = hexId('c');
    bobPort->deliver(inviteBody(id, QStringLiteral("u-b"), {dropUrl(closedLoopbackPort(), id)}), QStringLiteral("u-a"));
    ASSERT_EQ(bob->find(id)->localUrls.size(), 1);
    runUntil(bob->acceptIncoming(id));
    const TransferSession failed = *bob->find(id);
    EXPECT_EQ(failed.status, TransferStatus::Failed);
    EXPECT_EQ(failed.errorMessage, webRtcUnavailableMessage);
    EXPECT_EQ(failed.channelLabel, webRtcChannelLabel);
    EXPECT_TRUE(bobPort->sentOf(QStringLiteral("transfer.accept")).empty());
    EXPECT_EQ(savedFiles(), QStringList{});
}

// The offered file changed before the receiver fetched it: the download
// fails verification, which ends the reception with its text and no WebRTC
// attempt (whose own failure text would show here otherwise).
TEST_F(TransferTwoClientsTest, AFileThatFailsVerificationFailsTheReceptionWithoutWebRtc)
{
    const qint64 size = 64 << 10;
    const QString path = makeFile(content(size));
    const QString id = offer(path);
    orvane::test::writeFile(path, QByteArray(size, 'x'));
    runUntil(bob->acceptIncoming(id), 60'000);
    const TransferSession failed = *bob->find(id);
    EXPECT_EQ(failed.status, TransferStatus::Failed);
    EXPECT_EQ(failed.errorMessage, QString::fromUtf8(TransferVerificationError(size, size).what()));
    EXPECT_EQ(failed.channelLabel, lanChannelLabel);
    EXPECT_TRUE(bobPort->sentOf(QStringLiteral("transfer.accept")).empty());
    EXPECT_EQ(savedFiles(), QStringList{});
}

// A declined offer: the sender reads rejected and stops offering.
TEST_F(TransferTwoClientsTest, ARejectedOfferEndsRejectedAndIsWithdrawn)
{
    const QString id = offer(makeFile(content(4096)));
    const QString url = alice->find(id)->localUrls.value(0);
    bob->rejectIncoming(id);
    EXPECT_EQ(bob->find(id)->status, TransferStatus::Rejected);
    ASSERT_TRUE(waitUntil([&] { return alice->find(id)->status == TransferStatus::Rejected; }));
    EXPECT_NE(headStatus(url), 200);
    // A resent invite that was already on its way makes no second session.
    bobPort->deliver(alicePort->sentOf(QStringLiteral("transfer.invite")).back(), QStringLiteral("u-a"));
    EXPECT_EQ(bob->sessions().size(), 1);
    EXPECT_EQ(bob->find(id)->status, TransferStatus::Rejected);
}

} // namespace
} // namespace orvane::transfer::harness
