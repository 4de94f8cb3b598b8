// The sessions list follows the controller row by row: inserts at the head,
// data changes of one row, removals, never a reset.

#include "features/transfer/api/transfer_controller.h"
#include "features/transfer/application/transfer_session_list.h"
#include "support/manual_clock.h"
#include "support/run_until.h"
#include "support/temp_home.h"
#include "transfer_harness.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::transfer::harness {
namespace {

using orvane::test::runUntil;

class TransferSessionListTest : public orvane::test::TempHomeTest {
protected:
    void receiveInvite(const QString &id, qint64 size = 1000)
    {
        port->deliver(inviteBody(id, QStringLiteral("u-b"), {}, size), QStringLiteral("u-a"));
    }
    std::vector<QString> ids() const
    {
        std::vector<QString> out;
        for (const auto &row : model.rows())
            out.push_back(row.sessionId);
        return out;
    }
    TransferSessionRow row(int at) const
    {
        return model.data(model.index(at), model.roleOf("row")).value<TransferSessionRow>();
    }

    orvane::test::ManualClock clock;
    Relay relay;
    std::shared_ptr<RelayPort> port = relay.port(QStringLiteral("u-b"));
    std::shared_ptr<FakeBackend> backend = std::make_shared<FakeBackend>();
    std::shared_ptr<TransferController> controller = std::make_shared<TransferController>(loopbackDeps(port, backend));
    TransferSessionListModel model;
};

TEST_F(TransferSessionListTest, RowsFollowTheControllerOneByOne)
{
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    receiveInvite(hexId('1'));
    model.setController(controller);
    EXPECT_EQ(ids(), std::vector<QString>{hexId('1')});

    receiveInvite(hexId('2'), 4000);
    EXPECT_EQ(ids(), (std::vector<QString>{hexId('2'), hexId('1')}));
    EXPECT_EQ(row(0).status, TransferStatus::Incoming);
    EXPECT_EQ(row(0).peerUserId, QStringLiteral("u-a"));
    EXPECT_EQ(row(0).fileName, QStringLiteral("report.pdf"));
    EXPECT_FALSE(row(0).terminal);

    runUntil(controller->acceptIncoming(hexId('2')));
    backend->engines[0]->params.onProgress(1000);
    const TransferSessionRow moving = row(0);
    EXPECT_EQ(moving.status, TransferStatus::Transferring);
    EXPECT_EQ(moving.channelLabel, webRtcChannelLabel);
    EXPECT_EQ(moving.transferredBytes, 1000);
    EXPECT_DOUBLE_EQ(moving.progress, 0.25);
    ASSERT_FALSE(changes.isEmpty());
    for (const auto &change : changes) {
        EXPECT_EQ(change[0].value<QModelIndex>().row(), 0);
        EXPECT_EQ(change[1].value<QModelIndex>().row(), 0);
    }

    backend->engines[0]->params.onStatus(TransferStatus::Failed, QStringLiteral("通道中断"), std::nullopt);
    EXPECT_TRUE(row(0).terminal);
    EXPECT_TRUE(row(0).hasErrorMessage);
    EXPECT_EQ(row(0).errorMessage, QStringLiteral("通道中断"));
    controller->dismissSession(hexId('2'));
    EXPECT_EQ(ids(), std::vector<QString>{hexId('1')});

    // Another signed-in user: the rows become that controller's.
    auto other = std::make_shared<TransferController>(loopbackDeps(relay.port(QStringLiteral("u-c")), backend));
    model.setController(other);
    EXPECT_TRUE(ids().empty());
    receiveInvite(hexId('3'));
    EXPECT_TRUE(ids().empty());
    controller->resetAll();
    EXPECT_EQ(resets.size(), 0);
}

} // namespace
} // namespace orvane::transfer::harness
