#include "features/character_cards/application/character_card_files.h"

#include "core/media/media_bridge.h"
#include "features/character_cards/api/character_card_records.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QUrl>
#include <stdexcept>

namespace orvane::charactercards {

namespace {

const QString kFileTooLarge = QStringLiteral("文件超过 5 MB 上限");
const QString kNoImageCard = QStringLiteral("未检测到有效的 PNG 角色卡数据。");
const QString kCoverTooLarge = QStringLiteral("卡面图不能超过 5 MB");
const QString kCoverUnsupported = QStringLiteral("不支持该图片格式，请选择 PNG、JPG 或 WebP");

// The local path of what a picker handed over, or empty when it is not a
// local file (another scheme, or nothing).
QString localPathOf(const QString &picked)
{
    if (picked.startsWith(QLatin1String("file:")))
        return QUrl(picked).toLocalFile();
    if (picked.contains(QLatin1String("://")))
        return QString();
    return picked;
}

QByteArray readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + QFileInfo(path).fileName().toStdString() + ": " +
                                 file.errorString().toStdString());
    return file.readAll();
}

// The bytes of a picked or prepared cover; empty when it cannot be read.
QByteArray readCover(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// A cover that fits as it is, or the words that refuse it.
std::optional<CardCoverPick> acceptCover(QByteArray bytes, const CardReport &report)
{
    if (bytes.size() > cardlimits::fileBytes) {
        report(kCoverTooLarge);
        return std::nullopt;
    }
    const std::optional<QString> type = sniffSupportedCoverImageContentType(bytes);
    if (!type) {
        report(kCoverUnsupported);
        return std::nullopt;
    }
    return CardCoverPick{std::move(bytes), *type};
}

} // namespace

CardReport errorToastReport()
{
    return [](QString message) { OrvaneToast::show(message, std::nullopt, OrvaneTone::coral); };
}

std::optional<QString> sniffSupportedCoverImageContentType(QByteArrayView bytes)
{
    static constexpr char png[] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
    if (bytes.size() >= 8 && bytes.first(8) == QByteArrayView(png, 8))
        return QStringLiteral("image/png");
    if (bytes.size() >= 3 && bytes.first(3) == QByteArrayView("\xff\xd8\xff", 3))
        return QStringLiteral("image/jpeg");
    if (bytes.size() >= 12 && bytes.first(4) == QByteArrayView("RIFF") && bytes.sliced(8, 4) == QByteArrayView("WEBP"))
        return QStringLiteral("image/webp");
    return std::nullopt;
}

std::optional<ParsedCharacterCardImport> readCharacterFile(const QString &path, const CardReport &report,
                                                           std::optional<qint64> reportedSize)
{
    const QString local = localPathOf(path);
    // What the picker says first, so a file too large is never read.
    const qint64 known = reportedSize ? *reportedSize : (local.isEmpty() ? 0 : QFileInfo(local).size());
    if (known > cardlimits::fileBytes) {
        report(kFileTooLarge);
        return std::nullopt;
    }
    if (local.isEmpty())
        return std::nullopt;
    const QByteArray bytes = readWhole(local);
    if (bytes.isEmpty())
        return std::nullopt;
    if (bytes.size() > cardlimits::fileBytes) {
        report(kFileTooLarge);
        return std::nullopt;
    }
    // The bytes decide as much as the name: a PNG under any accepted name is an image card.
    const bool png = QFileInfo(local).suffix().toLower() == QLatin1String("png") || isPngBytes(bytes);
    if (!png) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8.decode(bytes);
        return parseCharacterCardMarkdown(text);
    }
    std::optional<ParsedCharacterCardImport> card = parseCharacterCardPng(bytes);
    if (!card)
        report(kNoImageCard);
    return card;
}

QCoro::Task<std::optional<ParsedCharacterCardImport>> pickAndParseCharacterFile(std::shared_ptr<MediaBridge> media,
                                                                                CardReport report)
{
    if (!media)
        co_return std::nullopt;
    auto picking = media->pickFiles(
        1, {QStringLiteral("md"), QStringLiteral("markdown"), QStringLiteral("txt"), QStringLiteral("png")});
    const QList<PickedMedia> picked = co_await picking;
    if (picked.isEmpty())
        co_return std::nullopt;
    co_return readCharacterFile(picked.first().path, report);
}

QCoro::Task<std::optional<CardCoverPick>> pickCharacterCardCoverPhoto(std::shared_ptr<MediaBridge> media,
                                                                      QString workDirectory, CardReport report)
{
    if (!media)
        co_return std::nullopt;
    MediaCapabilities caps;
    try {
        auto asking = media->capabilities();
        caps = co_await asking;
    } catch (const std::exception &) {
        // A host that cannot say what it has: the file dialog still may.
        caps = MediaCapabilities();
    }

    if (!caps.gallery) {
        QList<PickedMedia> picked;
        try {
            auto picking = media->pickFiles(
                1, {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("webp")});
            picked = co_await picking;
        } catch (const MediaBridgeException &e) {
            report(e.message());
            co_return std::nullopt;
        }
        const QString local = picked.isEmpty() ? QString() : localPathOf(picked.first().path);
        if (local.isEmpty())
            co_return std::nullopt;
        // A file known to be too large is refused unread.
        if (QFileInfo(local).size() > cardlimits::fileBytes) {
            report(kCoverTooLarge);
            co_return std::nullopt;
        }
        QByteArray bytes = readCover(local);
        if (bytes.isEmpty())
            co_return std::nullopt;
        // A file from the dialog is never re-encoded.
        co_return acceptCover(std::move(bytes), report);
    }

    QList<PickedMedia> picked;
    try {
        auto picking = media->pickImages(false, 1);
        picked = co_await picking;
    } catch (const MediaBridgeException &e) {
        report(e.message());
        co_return std::nullopt;
    }
    if (picked.isEmpty())
        co_return std::nullopt;
    const PickedMedia photo = picked.first();
    const QString local = localPathOf(photo.path);
    const qint64 size = QFileInfo(local).size();
    if (size == 0)
        co_return std::nullopt;
    // One that fits is taken as it is; one known to be too large goes to the
    // host unread.
    if (size <= cardlimits::fileBytes) {
        QByteArray bytes = readCover(local);
        if (bytes.isEmpty())
            co_return std::nullopt;
        if (bytes.size() <= cardlimits::fileBytes) {
            if (const std::optional<QString> type = sniffSupportedCoverImageContentType(bytes))
                co_return CardCoverPick{std::move(bytes), *type};
        }
    }
    // Too large or of another kind: the host re-encodes it as a JPEG.
    PreparedUpload prepared;
    try {
        auto preparing = media->prepare(photo, workDirectory, 1600, 0.88);
        prepared = co_await preparing;
    } catch (const MediaBridgeException &e) {
        report(e.message());
        co_return std::nullopt;
    }
    QByteArray encoded = readCover(prepared.path);
    if (encoded.isEmpty())
        co_return std::nullopt;
    co_return acceptCover(std::move(encoded), report);
}

} // namespace orvane::charactercards
