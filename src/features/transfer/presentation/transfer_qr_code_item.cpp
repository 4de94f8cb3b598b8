/*
 * Encodes an offer's text as a QR symbol and paints it, either into an image or as a Qt Quick
 * item. The item encodes in setText and keeps the result, so repaints reuse it; both routes draw
 * through drawModules.
 */
#include "features/transfer/presentation/transfer_qr_code_item.h"

#include <QPainter>
#include <algorithm>

namespace orvane::transfer {

namespace {

std::optional<QrCode> encodeOffer(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    try {
        return QrCode::encode(text, QrErrorCorrection::low);
    } catch (const QrEncodeException &) {
        // Text the encoder refuses becomes an empty result, which callers treat like empty text.
        return std::nullopt;
    }
}

// Whole pixels per module, the symbol centred in a square of `side`.
void drawModules(QPainter &painter, const QrCode &code, qreal left, qreal top, int side, int quietZone)
{
    const int modules = code.size() + 2 * quietZone;
    // The division rounds down and the leftover is split evenly: 29 modules in 300 pixels get 10
    // each, with an offset of 5.
    const int unit = std::max(1, side / modules);
    const qreal offset = (side - unit * modules) / 2.0 + unit * quietZone;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int y = 0; y < code.size(); ++y)
        for (int x = 0; x < code.size(); ++x)
            if (code.isDark(x, y))
                painter.drawRect(QRectF(left + offset + x * unit, top + offset + y * unit, unit, unit));
}

} // namespace

QImage renderTransferQrImage(const QString &text, int side, int quietZone)
{
    const std::optional<QrCode> code = encodeOffer(text);
    if (!code || side <= 0)
        return {};
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    drawModules(painter, *code, 0, 0, side, quietZone);
    return image;
}

TransferQrCode::TransferQrCode(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void TransferQrCode::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    // The code is replaced before the signal, as textChanged also announces `valid` and its
    // listeners read the new state.
    m_code = encodeOffer(text);
    emit textChanged();
    update();
}

void TransferQrCode::paint(QPainter *painter)
{
    if (!m_code)
        return;
    // The largest centred square is used, so a non-square item does not stretch the symbol.
    const int side = int(std::min(width(), height()));
    const qreal left = (width() - side) / 2.0;
    const qreal top = (height() - side) / 2.0;
    drawModules(*painter, *m_code, left, top, side, 0);
}

} // namespace orvane::transfer
