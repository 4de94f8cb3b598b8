#pragma once

// The face an exported card gets when it has no cover picture (512 × 768,
// dark blue, the name's first character in a medallion, the name, role tag
// and description), and PNG transcoding of covers in other formats: the card
// chunks can only be written into a PNG.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace orvane::charactercards {

// The texts of the face as they are laid out and drawn, each paragraph as its
// lines. The description keeps at most four lines, the fourth ended with "…"
// when the text goes on.
struct DefaultCardFaceText {
    QString monogram;
    QStringList nameLines;
    QStringList roleTagLines;
    QStringList descriptionLines;
};
DefaultCardFaceText layOutDefaultCardFace(const QString &name, const QString &roleTag, const QString &description);

// The PNG bytes of the face. Texts come trimmed; the name is never empty.
// Throws std::runtime_error "渲染默认卡面失败" when encoding yields nothing.
QByteArray renderDefaultCardPng(const QString &name, const QString &roleTag, const QString &description);

// The first frame of any image the platform decodes, as PNG at its own size.
// Throws std::runtime_error with the decoder's error for bytes it cannot
// decode, and "图片转换 PNG 失败" when encoding yields nothing.
QByteArray transcodeToPng(const QByteArray &bytes);

} // namespace orvane::charactercards
