#pragma once

// The two pickers of the card pages: a persona file to import (an image card
// or a Markdown persona, at most 5 MB) and a cover picture (PNG, JPEG or
// WebP, at most 5 MB, re-encoded by the host when the gallery picked a file
// that does not fit). Each reports its refusals through `report` with the
// user-facing text and yields nothing then; a cancelled dialog yields
// nothing without a word.

#include "features/character_cards/domain/character_card_codec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {
class MediaBridge;
}

namespace orvane::charactercards {

using CardReport = std::function<void(QString message)>;

struct CardCoverPick {
    QByteArray bytes;
    QString contentType; // "image/png", "image/jpeg" or "image/webp"
};

// The report the card pages pass to both pickers: each refusal as an error
// toast, the one tone that is shown, so that a refused file never looks as if
// nothing happened.
CardReport errorToastReport();

// "image/png", "image/jpeg", "image/webp" by the leading bytes, else none.
std::optional<QString> sniffSupportedCoverImageContentType(QByteArrayView bytes);

// The file picker for one .md, .markdown, .txt or .png file, then the file
// read by its bytes: a PNG goes to the image-card reader ("未检测到有效的 PNG
// 角色卡数据。" when it holds no card), anything else is a Markdown persona.
// Over 5,242,880 bytes: "文件超过 5 MB 上限".
QCoro::Task<std::optional<ParsedCharacterCardImport>> pickAndParseCharacterFile(std::shared_ptr<MediaBridge> media,
                                                                                CardReport report);
// The reading half of the import, for a file already chosen. reportedSize is
// the size the picker gave (0: it could not tell); none takes the file's own.
// A file that cannot be read throws.
std::optional<ParsedCharacterCardImport> readCharacterFile(const QString &path, const CardReport &report,
                                                           std::optional<qint64> reportedSize = std::nullopt);

// The cover picker; workDirectory is the attachments' ".work" scratch folder
// the host re-encodes into.
QCoro::Task<std::optional<CardCoverPick>> pickCharacterCardCoverPhoto(std::shared_ptr<MediaBridge> media,
                                                                      QString workDirectory, CardReport report);

} // namespace orvane::charactercards
