// The invite's resend and the held responses of the drop server, on a clock
// that moves by hand: a minute of resends runs in milliseconds.

#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/domain/transfer_messages.h"
#include "support/log_capture.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QDir>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::ManualClock;
using orvane::test::runUntil;
using orvane::test::waitUntil;

const QString timeoutText = QStringLiteral("等待对方回应超时，请确认对方在线后重试");

class TransferResendTest : public orvane::test::TempHomeTest {
protected:
    void SetUp() override
    {
        sender = std::make_unique<TransferController>(loopbackDeps(senderPort));
        receiver = std::make_unique<TransferController>(loopbackDeps(receiverPort));
    }
    QString makeFile(qint64 size)
    {
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        const QString path = home.path() + QStringLiteral("/out/report.pdf");
        QByteArray bytes(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char((i * 131) >> 3);
        orvane::test::writeFile(path, bytes);
        return path;
    }
    QString send(qint64 size)
    {
        const auto id = runUntil(sender->sendFile(makeFile(size), QStringLiteral("林小满"), QStringLiteral("u-b")));
        EXPECT_TRUE(id);
        return id.value_or(QString());
    }
    TransferStatus status(const QString &id) const { return sender->find(id)->status; }

    ManualClock clock;
    Relay relay;
    std::shared_ptr<RelayPort> senderPort = relay.port(QStringLiteral("u-a"));
    std::shared_ptr<RelayPort> receiverPort = relay.port(QStringLiteral("u-b"));
    std::unique_ptr<TransferController> sender;
    std::unique_ptr<TransferController> receiver;
};

// Nobody answers: 20 invites at 0, 3, … 57 s, then the session fails, the
// file is withdrawn and the receiver is told, so it does not stay incoming.
TEST_F(TransferResendTest, AnUnansweredInviteGoesTwentyTimesThenFailsAndCancelsTheReceiver)
{
    for (const bool connected : {true, false}) {
        SCOPED_TRACE(connected ? "socket up" : "socket down");
        orvane::test::LogCapture log;
        senderPort->connected = connected;
        senderPort->sent.clear();
        senderPort->sentAtMs.clear();
        const qint64 start = clock.monotonicMs();
        const QString id = send(4096);
        const QString url = sender->find(id)->localUrls.value(0);
        ASSERT_EQ(headStatus(url), 200);

        for (int i = 0; i < 19; ++i)
            clock.advance(3000);
        const auto invites = senderPort->sentOf(QStringLiteral("transfer.invite"));
        ASSERT_EQ(invites.size(), 20u);
        for (int i = 0; i < 20; ++i)
            EXPECT_EQ(senderPort->sentAtMs[i] - start, i * 3000);
        EXPECT_EQ(str(invites.back(), "fileName"), QStringLiteral("report.pdf"));

        const TransferSession failed = *sender->find(id);
        EXPECT_EQ(failed.status, TransferStatus::Failed);
        EXPECT_EQ(failed.errorMessage, timeoutText);
        EXPECT_NE(headStatus(url), 200);
        EXPECT_TRUE(
            log.has(QtWarningMsg, QStringLiteral("快传信令重发 20 次仍未送达 kind=transfer.invite ok=%1 transferId=%2")
                                      .arg(connected ? QStringLiteral("true") : QStringLiteral("false"), id)));

        const auto cancels = senderPort->sentOf(QStringLiteral("transfer.cancel"));
        ASSERT_EQ(cancels.size(), 1u);
        EXPECT_EQ(str(cancels[0], "reason"), timeoutCancelledReason);
        EXPECT_EQ(str(cancels[0], "targetUserId"), QStringLiteral("u-b"));

        clock.advance(30'000);
        EXPECT_EQ(senderPort->sentOf(QStringLiteral("transfer.invite")).size(), 20u);
        EXPECT_EQ(sender->find(id)->status, TransferStatus::Failed);
        if (connected) {
            ASSERT_TRUE(receiver->find(id));
            EXPECT_EQ(receiver->sessions().size(), 1);
            EXPECT_EQ(receiver->find(id)->status, TransferStatus::Cancelled);
        } else {
            EXPECT_FALSE(receiver->find(id));
        }
    }
}

// The first GET answers the invite: a download that lasts past the minute
// is not failed by the 20th send, and ends completed.
TEST_F(TransferResendTest, ADownloadPastTheMinuteStaysTransferring)
{
    constexpr qint64 size = 48 << 20;
    const QString id = send(size);
    clock.advance(3000);
    HeldDownload get(sender->find(id)->localUrls.value(0));
    ASSERT_TRUE(waitUntil([&] { return status(id) == TransferStatus::Transferring; }));
    const std::size_t invites = senderPort->sentOf(QStringLiteral("transfer.invite")).size();
    EXPECT_LT(invites, 20u);

    for (int i = 0; i < 25; ++i)
        clock.advance(3000);
    EXPECT_EQ(senderPort->sentOf(QStringLiteral("transfer.invite")).size(), invites);
    EXPECT_TRUE(senderPort->sentOf(QStringLiteral("transfer.cancel")).empty());
    EXPECT_EQ(status(id), TransferStatus::Transferring);

    get.readAll();
    ASSERT_TRUE(waitUntil([&] { return status(id) == TransferStatus::Completed; }, 60'000));
    EXPECT_EQ(sender->find(id)->transferredBytes, size);
    ASSERT_TRUE(waitUntil([&] { return get.closed; }));
    EXPECT_GT(get.received, size);
}

// Cancelling cuts the response under way; nothing the server reports
// afterwards makes the session completed.
TEST_F(TransferResendTest, CancelAbortsTheResponseUnderWay)
{
    constexpr qint64 size = 48 << 20;
    const QString id = send(size);
    HeldDownload get(sender->find(id)->localUrls.value(0));
    ASSERT_TRUE(waitUntil([&] { return status(id) == TransferStatus::Transferring; }));

    runUntil(sender->cancelTransfer(id));
    get.readAll();
    ASSERT_TRUE(waitUntil([&] { return get.closed; }, 30'000));
    EXPECT_LT(get.received, size);
    orvane::test::runFor(100);
    EXPECT_EQ(status(id), TransferStatus::Cancelled);
    const auto cancels = senderPort->sentOf(QStringLiteral("transfer.cancel"));
    ASSERT_EQ(cancels.size(), 1u);
    EXPECT_EQ(str(cancels[0], "reason"), userCancelledReason);
}

// A face-to-face offer nobody fetches from for 10 minutes is withdrawn;
// bytes going out start the 10 minutes again.
TEST_F(TransferResendTest, AnIdleQrOfferIsWithdrawnAfterTenMinutes)
{
    const auto share = runUntil(sender->startOfflineQrShare(makeFile(48 << 20)));
    ASSERT_TRUE(share);
    const QString id = share->session.id;
    const QString url = share->session.localUrls.value(0);

    clock.advance(9 * 60'000);
    EXPECT_EQ(status(id), TransferStatus::Inviting);
    HeldDownload get(url);
    ASSERT_TRUE(waitUntil([&] { return status(id) == TransferStatus::Transferring; }));
    // Until the held download's buffers are full, every byte served starts
    // the 10 minutes again: let them fill before the clock moves on.
    qint64 served = -1;
    for (int round = 0; round < 40 && sender->find(id)->transferredBytes != served; ++round) {
        served = sender->find(id)->transferredBytes;
        orvane::test::runFor(250);
    }
    clock.advance(9 * 60'000);
    EXPECT_EQ(status(id), TransferStatus::Transferring);

    clock.advance(60'000);
    const TransferSession expired = *sender->find(id);
    EXPECT_EQ(expired.status, TransferStatus::Failed);
    EXPECT_EQ(expired.errorMessage, QStringLiteral("面对面快传码已过期，请重新生成"));
    EXPECT_NE(headStatus(url), 200);
    get.readAll();
    ASSERT_TRUE(waitUntil([&] { return get.closed; }, 30'000));
    EXPECT_LT(get.received, qint64(48 << 20));
    EXPECT_TRUE(senderPort->sent.empty());
}

} // namespace
} // namespace orvane::transfer::harness
