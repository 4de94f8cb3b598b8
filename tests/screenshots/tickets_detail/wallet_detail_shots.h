#pragma once

#include <QObject>
#include <QVariantMap>
#include <memory>

namespace orvane::test {
class PageHarness;
}

namespace orvane::tickets {
class TicketReceiptStore;
class TicketWalletDetail;
} // namespace orvane::tickets

namespace orvane::screenshots {

// A wallet's detail layer with a receipt of five signers picked from a stub
// in the middle of the page.
class WalletDetailStage : public QObject {
    Q_OBJECT

public:
    explicit WalletDetailStage(QObject *parent = nullptr);
    ~WalletDetailStage() override;
    tickets::TicketWalletDetail *detail() const { return m_detail; }
    // Picks the receipt on a page of width × height.
    Q_INVOKABLE void open(double width, double height);

private:
    std::unique_ptr<tickets::TicketReceiptStore> m_receipts;
    tickets::TicketWalletDetail *m_detail;
};

QVariantMap walletDetailProperties(test::PageHarness &page);

} // namespace orvane::screenshots
