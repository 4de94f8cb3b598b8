#pragma once

#include <QObject>
#include <QVariantMap>

class QQuickItem;

namespace orvane::test {
class PageHarness;
}

namespace orvane::screenshots {

// Hands the tickets sheet its tickets: a receipt with signers, one without,
// an order slip and a list row's stub.
class TicketSheetFiller : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    // `which`: "signed", "receipt", "order" or "stub".
    Q_INVOKABLE void fill(QQuickItem *item, const QString &which) const;
};

// The sheet of one era: its machine idle and printing, its cards and its stub.
QVariantMap ticketSheetProperties(test::PageHarness &page, int era);

} // namespace orvane::screenshots
