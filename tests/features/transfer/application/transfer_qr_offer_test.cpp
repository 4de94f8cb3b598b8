// Face-to-face offers between two controllers over loopback, with no
// realtime service on either side.

#include "core/actions/action_state.h"
#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/data/received_files.h"
#include "features/transfer/domain/qr_transfer_payload.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QDir>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::runUntil;
using orvane::test::waitUntil;

// Plays both ends of an offer in one process: the phone controller shares a file and returns an
// encoded payload, and the laptop controller is given that string as if it had scanned it. Neither
// has a signal port, so the payload and the HTTP fetch from its URLs are all that links them.
// Tasks are driven with runUntil, while changes on the side that was not awaited are polled with
// waitUntil.
class TransferQrOfferTest : public orvane::test::TempHomeTest {
protected:
    QString makeFile(qint64 size)
    {
        // Each call writes the same path, so a second file in one test would replace the first.
        QDir().mkpath(home.path() + QStringLiteral("/out"));
        const QString path = home.path() + QStringLiteral("/out/photo.heic");
        QByteArray bytes(size, Qt::Uninitialized);
        // The shifted term changes the pattern from one 512-byte block to the next, so swapped or
        // repeated neighbouring blocks show up when contents are compared. Byte 0 is 0, while byte
        // 512 is 3584 + 1 = 3585, which is 1 in the low eight bits; 7 * i alone would repeat every
        // 256 bytes.
        for (qint64 i = 0; i < size; ++i)
            bytes[i] = char(i * 7 + (i >> 9));
        orvane::test::writeFile(path, bytes);
        return path;
    }
    QStringList savedFiles() const
    {
        // Hidden entries are listed too, so a leftover part file with a leading dot would still
        // make the comparisons fail.
        return QDir(resolveTransferSaveDirectory()).entryList(QDir::Files | QDir::Hidden);
    }

    TransferController phone{loopbackDeps(nullptr)};
    TransferController laptop{loopbackDeps(nullptr)};
};

TEST_F(TransferQrOfferTest, AScannedOfferIsFetchedAndBothSidesComplete)
{
    const QString path = makeFile(2 << 20);
    const auto share = runUntil(phone.startOfflineQrShare(path));
    ASSERT_TRUE(share);
    const TransferSession offered = share->session;
    EXPECT_EQ(offered.peerUserId, qrOfflinePeerId);
    EXPECT_EQ(offered.peerName, QStringLiteral("面对面扫码"));
    EXPECT_EQ(offered.status, TransferStatus::Inviting);
    EXPECT_EQ(offered.channelLabel, qrChannelLabel);
    const auto payload = QrTransferPayload::tryDecode(share->qrPayload);
    ASSERT_TRUE(payload);
    EXPECT_EQ(payload->id, offered.id);
    EXPECT_EQ(payload->urls, offered.localUrls);
    EXPECT_EQ(payload->size, 2 << 20);
    EXPECT_EQ(payload->sha256, offered.sha256);

    // Held without waiting so that the next scan overlaps it. A QCoro task starts running when
    // called, so this reception is already under way by then.
    auto first = laptop.receiveFromQrPayload(share->qrPayload);
    // Scanned again while the first download runs: no second download.
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(share->qrPayload)));
    EXPECT_TRUE(runUntil(std::move(first), 60'000));
    const TransferSession received = *laptop.find(offered.id);
    EXPECT_EQ(received.status, TransferStatus::Completed);
    EXPECT_EQ(received.peerUserId, qrOfflinePeerId);
    EXPECT_EQ(received.channelLabel, qrChannelLabel);
    ASSERT_TRUE(received.localFilePath);
    EXPECT_EQ(orvane::test::readFile(*received.localFilePath), orvane::test::readFile(path));
    EXPECT_EQ(savedFiles(), QStringList{QStringLiteral("photo.heic")});
    // The laptop's task can end before the phone has marked its own session, so this state is
    // polled.
    ASSERT_TRUE(waitUntil([&] { return phone.find(offered.id)->status == TransferStatus::Completed; }));
    // Scanned after it has completed: nothing.
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(share->qrPayload)));
    EXPECT_EQ(laptop.sessions().size(), 1);
}

// A code whose URLs are not drop URLs of its own offer on a private
// address fetches nothing and makes no session; one nobody answers fails.
TEST_F(TransferQrOfferTest, ACodeIsFetchedOnlyFromItsOwnDropUrls)
{
    const QString id = hexId('d');
    // Each URL breaks one rule only: the first has the right id on a public address, the second is
    // on loopback but carries another offer's id. Neither check can therefore hide the absence of
    // the other.
    QrTransferPayload crafted{id,
                              {QStringLiteral("http://93.184.216.34:80/drop/%1?token=%2").arg(id, QString(32, u'a')),
                               dropUrl(closedLoopbackPort(), hexId('e'))},
                              QStringLiteral("x.sh"),
                              10,
                              QString(64, u'0')};
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(crafted.encode())));
    EXPECT_TRUE(laptop.sessions().isEmpty());
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(QStringLiteral("not an offer"))));
    EXPECT_TRUE(laptop.sessions().isEmpty());

    // Now both address and id fit, so a session is made and the closed port is what fails it.
    crafted.urls = {dropUrl(closedLoopbackPort(), id)};
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(crafted.encode()), 30'000));
    const TransferSession failed = *laptop.find(id);
    EXPECT_EQ(failed.status, TransferStatus::Failed);
    EXPECT_EQ(failed.errorMessage, QStringLiteral("无法连接到发送端，请确认处于同一网络/热点"));
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(crafted.encode())));
    EXPECT_EQ(savedFiles(), QStringList{});
}

// Cancelling the receiving side stops the download and leaves no part
// file; the offering side is not told.
TEST_F(TransferQrOfferTest, CancellingTheReceptionLeavesNoPartFile)
{
    // 48 MiB leaves plenty still to come when the first progress update triggers the cancel.
    const auto share = runUntil(phone.startOfflineQrShare(makeFile(48 << 20)));
    ASSERT_TRUE(share);
    const QString id = share->session.id;
    QObject::connect(&laptop, &TransferController::sessionUpdated, [&](const QString &sid) {
        // Waits for received bytes so that the cancel lands in mid-download, and skips finished
        // sessions because cancelling brings updates of its own.
        if (sid == id && laptop.find(id)->transferredBytes > 0 && !laptop.find(id)->terminal())
            spawnDetached(&laptop, laptop.cancelTransfer(id), "cancel in test");
    });
    EXPECT_FALSE(runUntil(laptop.receiveFromQrPayload(share->qrPayload), 60'000));
    EXPECT_EQ(laptop.find(id)->status, TransferStatus::Cancelled);
    EXPECT_EQ(savedFiles(), QStringList{});
    EXPECT_FALSE(phone.find(id)->terminal());
}

// No usable address: no offer and no session.
TEST_F(TransferQrOfferTest, NoAddressMeansNoOffer)
{
    TransferControllerDeps deps = loopbackDeps(nullptr);
    deps.localAddresses = [] { return QStringList{}; };
    TransferController offline(deps);
    // The file itself is valid, which leaves the empty address list as the reason for the refusal.
    EXPECT_FALSE(runUntil(offline.startOfflineQrShare(makeFile(100))));
    EXPECT_TRUE(offline.sessions().isEmpty());
}

} // namespace
} // namespace orvane::transfer::harness
