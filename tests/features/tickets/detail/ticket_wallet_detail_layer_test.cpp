#include "features/tickets/application/wallet/ticket_receipt_store.h"
#include "features/tickets/application/wallet/ticket_wallet_detail.h"
#include "features/tickets/presentation/wallet/detail/ticket_wallet_card.h"
#include "features/tickets/ticket_samples.h"

#include "core/media/media_bridge.h"
#include "core/media/voice/album_export.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QQuickItem>
#include <QTest>
#include <gtest/gtest.h>

namespace orvane::tickets {
namespace {

// The layer as the wallet page stacks it, over the client's own channels.
class WalletDetailLayerTest : public ::testing::Test {
protected:
    WalletDetailLayerTest()
    {
        page.serveAsTheClient();
        detail.setMediaBridge(std::make_shared<MediaBridge>());
        root = page.load(
            QStringLiteral("Orvane.Tickets"), QStringLiteral("TicketWalletDetailLayer"),
            {{QStringLiteral("detail"), QVariant::fromValue<QObject *>(&detail)}, {QStringLiteral("era"), 1}});
    }

    void pickAndOpen()
    {
        const TicketData full = test_fixture::receiptTicket(5);
        receipts.put(full.id, full);
        TaskListItem item;
        item.id = full.id;
        item.title = full.title;
        detail.pick(item, test_fixture::listRowReceipt(), {316, 300, 368, 84}, {1000, 800}, {});
        ASSERT_TRUE(page.waitFor(&detail, "open", true));
    }

    // The detail outlives the layer that draws it.
    TicketReceiptStore receipts;
    TicketWalletDetail detail{nullptr, receipts};
    test::PageHarness page{QSize(1000, 800)};
    QQuickItem *root = nullptr;
};

TEST_F(WalletDetailLayerTest, TheOpenCardSavesAndTheBackControlDropsIt)
{
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    EXPECT_FALSE(root->isVisible());
    pickAndOpen();
    EXPECT_TRUE(root->isVisible());
    QQuickItem *scrim = page.find(QStringLiteral("walletDetailScrim"));
    ASSERT_TRUE(scrim);
    EXPECT_EQ(scrim->property("label").toString(), QStringLiteral("收回票夹"));

    // The card's item is the capture boundary the save paints, at its full height.
    auto *card = qobject_cast<TicketWalletCardItem *>(page.find(QStringLiteral("walletDetailCard")));
    ASSERT_TRUE(card);
    EXPECT_EQ(card->height(), ticketLongHeight(test_fixture::receiptTicket(5)));

    // A tap on the card stays on it.
    page.click(page.find(QStringLiteral("walletDetailTilt")));
    EXPECT_TRUE(detail.picked());
    EXPECT_FALSE(detail.dropping());

    QQuickItem *save = page.find(QStringLiteral("walletDetailSave"));
    ASSERT_TRUE(save);
    EXPECT_EQ(save->property("label").toString(), QStringLiteral("存成图片"));
    page.click(save);
    EXPECT_TRUE(detail.saving());
    EXPECT_FALSE(save->isEnabled());
    ASSERT_TRUE(page.waitFor(&detail, "saving", false, 20000));
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
    const QString album = defaultAlbumFolder();
    EXPECT_TRUE(QFileInfo::exists(album + QStringLiteral("/ticket_") + detail.pickedId() + QStringLiteral(".png")))
        << album.toStdString();

    page.click(page.find(QStringLiteral("walletDetailBack")));
    EXPECT_TRUE(detail.dropping());
    ASSERT_TRUE(page.waitFor(&detail, "picked", false));
    EXPECT_FALSE(root->isVisible());
}

TEST_F(WalletDetailLayerTest, AScrimTapDropsTheTicket)
{
    ASSERT_TRUE(root) << page.loadErrors().toStdString();
    pickAndOpen();
    // Outside the card, which covers the middle of the window.
    QTest::mouseClick(&page.window(), Qt::LeftButton, {}, QPoint(60, 760));
    EXPECT_TRUE(detail.dropping());
    ASSERT_TRUE(page.waitFor(&detail, "picked", false));
}

} // namespace
} // namespace orvane::tickets
