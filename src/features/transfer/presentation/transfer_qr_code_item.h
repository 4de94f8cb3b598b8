#pragma once

// The QR code of an offer's text: black square modules at low error
// correction, drawn at whole pixels per module and centred in the item,
// without a quiet zone (the white panel around it is the page's). Text that
// cannot be encoded draws nothing and turns `valid` false.

#include "core/qr/qr_code.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::transfer {

// The code as an image of `side` pixels square with `quietZone` white modules
// around it (what the item draws, for tests and readers); null for text that
// cannot be encoded.
QImage renderTransferQrImage(const QString &text, int side, int quietZone = 0);

class TransferQrCode : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged FINAL)
    Q_PROPERTY(bool valid READ valid NOTIFY textChanged FINAL)

public:
    explicit TransferQrCode(QQuickItem *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    bool valid() const { return m_code.has_value(); }

    void paint(QPainter *painter) override;

signals:
    void textChanged();

private:
    QString m_text;
    std::optional<QrCode> m_code;
};

} // namespace orvane::transfer
