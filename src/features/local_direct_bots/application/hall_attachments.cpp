/*
 * Each coroutine here takes a chat message or a stored session, gets bytes or a transcript through
 * HallMediaServices, and turns service failures into a note or an empty result instead of
 * throwing. File bytes follow one path: the local copy first, then the attachment repository, both
 * read by readFileWithin under a limit. DeepSeek file handles travel in a map that
 * prepareImageAttachment receives and returns, so reuse depends on the caller passing the returned
 * map on. Restoring fills image data into a copy of the session, and the strip functions take it
 * out again while keeping what a later restore needs.
 */
#include "features/local_direct_bots/application/hall_attachments.h"

#include "core/time/clock.h"
#include "features/chat/api/chat_local_media.h"
#include "features/local_direct_bots/application/hall_reply_posting.h"
#include "features/local_direct_bots/domain/hall_prompt.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <boost/json.hpp>

namespace orvane::localdirect {

namespace {

// A file name as the notes show it: the sender chose it, so one clean line.
QString noteName(const QString &fileName)
{
    return sanitizeUntrustedSingleLine(fileName);
}

// Prefers the id of the attachment object and falls back to the body field, which may still hold
// an empty string, so the caller tests for that too.
std::optional<QString> attachmentIdOf(const chat::ChatMessage &message)
{
    if (message.attachment && !message.attachment->id.isEmpty())
        return message.attachment->id;
    return message.bodyString("attachmentId");
}

// With both fields unset the file was missing, unreadable or empty; tooLarge is kept apart because
// it gets its own note.
struct LoadedBytes {
    std::optional<QByteArray> bytes;
    bool tooLarge = false;
};

// The local copy of a file sent from here, else the attachment service's
// original (cached or downloaded). Failures of the service propagate.
QCoro::Task<LoadedBytes> loadAttachmentBytes(HallMediaServices services, QString spaceId, AttachmentMeta meta,
                                             qint64 limit)
{
    LoadedBytes out;
    if (const std::optional<QString> local = chat::ChatLocalMedia::pathFor(meta.id)) {
        out.bytes = readFileWithin(*local, limit, &out.tooLarge);
        // A local copy over the limit ends the search without a download. A missing, unreadable or
        // empty one falls through to the service.
        if (out.bytes || out.tooLarge)
            co_return out;
    }
    if (!services.attachments)
        co_return out;
    const QString path = co_await services.attachments->file(spaceId, meta, AttachmentVariant::original);
    out.bytes = readFileWithin(path, limit, &out.tooLarge);
    co_return out;
}

} // namespace

std::optional<QByteArray> readFileWithin(const QString &path, qint64 limit, bool *tooLarge)
{
    // Cleared before the first return, so a flag left from an earlier read, as in
    // loadAttachmentBytes, cannot describe this one.
    if (tooLarge)
        *tooLarge = false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || !info.isFile())
        return std::nullopt;
    // A file of exactly limit bytes passes here and in the check after reading.
    if (info.size() > limit) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The file may have grown since it was measured.
    QByteArray bytes = file.read(limit + 1);
    // The extra byte requested is what reveals growth: with a limit of 262144, getting 262145
    // bytes means the file is over, while 262144 is still accepted.
    if (bytes.size() > limit) {
        if (tooLarge)
            *tooLarge = true;
        return std::nullopt;
    }
    // QFile::read also returns an empty array on a read error, so an error and an empty file both
    // end as none.
    if (bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

// Either the MIME type or the file name is enough. Both are lowercased first, so "Build.TOML" sent
// as application/octet-stream still counts as text.
bool isTextReadableAttachment(const AttachmentMeta &meta)
{
    const QString mime = meta.mimeType.toLower();
    if (mime.startsWith(QLatin1String("text/")))
        return true;
    for (const char *m :
         {"application/json", "application/xml", "application/yaml", "application/x-yaml", "application/javascript"})
        if (mime == QLatin1String(m))
            return true;
    const QString name = meta.fileName.toLower();
    for (const char *end : {".txt", ".md",    ".json", ".yaml", ".yml", ".csv",  ".tsv", ".log",  ".xml", ".html",
                            ".css", ".js",    ".ts",   ".tsx",  ".jsx", ".dart", ".py",  ".go",   ".rs",  ".java",
                            ".kt",  ".swift", ".c",    ".cpp",  ".h",   ".sql",  ".sh",  ".toml", ".ini", ".env"})
        if (name.endsWith(QLatin1String(end)))
            return true;
    return false;
}

// Sets either transcript or note, never both. The parameters are taken by value because a
// coroutine's frame keeps its own copies, which stay valid while it is suspended.
QCoro::Task<HallVoiceResult> resolveVoiceTranscript(HallMediaServices services, chat::ChatMessage message,
                                                    QString spaceId)
{
    HallVoiceResult out;
    const std::optional<QString> id = attachmentIdOf(message);
    if (!id || id->isEmpty()) {
        out.note = QStringLiteral("语音消息缺少附件编号，无法读取转写。");
        co_return out;
    }
    try {
        // Thrown inside the try so that a missing service takes the same route as a failed call
        // and ends as a note.
        if (!services.attachments)
            throw std::runtime_error("no attachment service");
        const AttachmentTranscriptResult result = co_await services.attachments->getTranscript(spaceId, *id);
        // Dereferencing the transcript relies on isReady() being true only when there is one.
        if (result.isReady()) {
            out.transcript = result.transcript->trimmed();
            co_return out;
        }
        // This local hides the parameter of the same name. A blank service message selects the
        // hint about configuring transcription.
        const QString message = result.message.value_or(QString()).trimmed();
        out.note = QStringLiteral("语音转写说明：") +
                   (message.isEmpty() ? QStringLiteral("岚驿尚未配置语音转写服务；请提醒店主前往「岚驿设置 → "
                                                       "语音转写」配置后即可自动转写语音消息。")
                                      : message);
    } catch (...) {
        out.note = QStringLiteral("语音转写失败：") + formatHallError(std::current_exception());
    }
    co_return out;
}

// image and note can both be set: a failed handle upload leaves a note, yet the image still goes
// out inline. A note without an image means the picture could not be used.
QCoro::Task<HallImageResult> prepareImageAttachment(HallMediaServices services, LocalDirectBot bot,
                                                    QMap<QString, QString> fileHandles, chat::ChatMessage message,
                                                    QString spaceId)
{
    HallImageResult out;
    // Copied before any return, so the caller gets the full handle map back even when the image is
    // skipped or fails.
    out.fileHandles = fileHandles;
    if (!message.attachment) {
        out.note = QStringLiteral("图片附件缺少元数据，无法转发给模型。");
        co_return out;
    }
    const AttachmentMeta meta = *message.attachment;
    const QString name = noteName(meta.fileName);
    // The declared size rules out a large image before anything is downloaded; the real size is
    // checked again while reading, since the two may differ.
    if (meta.byteSize > kHallImageLimitBytes) {
        out.note = QStringLiteral("图片「") + name + QStringLiteral("」体积超过 8 MB，已跳过原图编码。");
        co_return out;
    }
    try {
        const LoadedBytes loaded = co_await loadAttachmentBytes(services, spaceId, meta, kHallImageLimitBytes);
        if (loaded.tooLarge) {
            out.note = QStringLiteral("图片「") + name + QStringLiteral("」实际大小超过 8 MB，已跳过原图编码。");
            co_return out;
        }
        if (!loaded.bytes || loaded.bytes->isEmpty()) {
            out.note = QStringLiteral("图片「") + name + QStringLiteral("」下载失败，暂无法查看。");
            co_return out;
        }
        const QByteArray bytes = *loaded.bytes;
        std::optional<QString> handle;
        if (bot.provider == LocalDirectProvider::deepseek) {
            // Key of the handle map: the hash from the metadata, or the lowercase hex digest of
            // the bytes when that is empty. Images with the same key share one upload even if
            // their attachment ids differ.
            const QString digest =
                !meta.sha256.isEmpty()
                    ? meta.sha256
                    : QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
            // A blank stored handle counts as none and leads to a new upload.
            const QString known = out.fileHandles.value(digest).trimmed();
            if (!known.isEmpty()) {
                handle = known;
            } else {
                // Has its own try because the outer handler would drop the image; here a failed
                // upload only costs the handle.
                try {
                    const QString uploaded = co_await services.llm->uploadDeepSeekFile(bot, bytes, meta.fileName);
                    out.fileHandles.insert(digest, uploaded);
                    handle = uploaded;
                } catch (...) {
                    out.note = QStringLiteral("图片「") + name + QStringLiteral("」句柄上传失败，已改用内联 base64：") +
                               formatHallError(std::current_exception());
                }
            }
        }
        LocalDirectImageAttachment image;
        image.sha256 = meta.sha256;
        image.mimeType = meta.mimeType.isEmpty() ? QStringLiteral("image/jpeg") : meta.mimeType;
        image.fileName = meta.fileName;
        image.attachmentId = meta.id;
        // Filled even when a handle exists, so the image always carries its inline data.
        image.base64Data = QString::fromLatin1(bytes.toBase64());
        image.deepSeekFileId = handle;
        out.image = image;
    } catch (...) {
        out.image.reset();
        out.note = QStringLiteral("图片「") + name + QStringLiteral("」加载失败：") +
                   formatHallError(std::current_exception());
    }
    co_return out;
}

// Returns the contents in a code fence, or a note with only name and size when the declared size
// or type rules the file out. None means there was no attachment, or that a file which looked
// suitable could not be loaded, was blank, or proved larger than the limit.
QCoro::Task<std::optional<QString>> readTextFileNote(HallMediaServices services, chat::ChatMessage message,
                                                     QString spaceId)
{
    if (!message.attachment)
        co_return std::nullopt;
    const AttachmentMeta meta = *message.attachment;
    if (meta.byteSize <= kHallTextFileLimitBytes && isTextReadableAttachment(meta)) {
        try {
            const LoadedBytes loaded = co_await loadAttachmentBytes(services, spaceId, meta, kHallTextFileLimitBytes);
            if (!loaded.bytes || loaded.bytes->isEmpty())
                co_return std::nullopt;
            QString text = QString::fromUtf8(*loaded.bytes).trimmed();
            if (text.isEmpty())
                co_return std::nullopt;
            // The limit counts UTF-16 code units. Text longer than 16000 has a unit at index
            // 16000, so text.at(cut) is in range. If units 15999 and 16000 form a surrogate pair,
            // the cut moves back to 15999. The truncation mark is added on top of the limit.
            if (text.size() > kHallTextFileMaxChars) {
                // The cut never leaves half of a character made of two code units.
                qsizetype cut = kHallTextFileMaxChars;
                if (text.at(cut - 1).isHighSurrogate() && text.at(cut).isLowSurrogate())
                    --cut;
                text = text.left(cut) + QStringLiteral("\n…(后续内容已截断)");
            }
            co_return QStringLiteral("文件内容「") + noteName(meta.fileName) + QStringLiteral("」:\n```\n") + text +
                QStringLiteral("\n```");
        } catch (...) {
            co_return std::nullopt;
        }
    }
    co_return QStringLiteral("文件「") + noteName(meta.fileName) + QStringLiteral("」(") +
        formatByteSize(meta.byteSize) + QStringLiteral(") 为非纯文本或超过 256 KB，端侧直连仅看到文件名。");
}

namespace {

// Tries the local copy, then the repository's cache, then a download. Each read is capped by the
// whole budget, not by what remains of it; the caller keeps the running total. Service failures
// propagate to the caller.
QCoro::Task<std::optional<QByteArray>> loadHistoryImageBytes(HallMediaServices services, QString spaceId,
                                                             LocalDirectImageAttachment image)
{
    const QString id = image.attachmentId.value_or(QString());
    if (const std::optional<QString> local = chat::ChatLocalMedia::pathFor(id)) {
        if (std::optional<QByteArray> bytes = readFileWithin(*local, kHallHistoryImageBudgetBytes))
            co_return bytes;
    }
    if (!services.attachments)
        co_return std::nullopt;
    // The repository wants full metadata, so it is rebuilt from the stored image, with 0 and the
    // current time standing in for size and creation time.
    AttachmentMeta meta;
    meta.id = id;
    meta.fileName = image.fileName;
    meta.mimeType = image.mimeType;
    meta.mediaKind = AttachmentMediaKind::image;
    meta.byteSize = 0;
    meta.sha256 = image.sha256;
    meta.createdAt = std::chrono::time_point_cast<std::chrono::microseconds>(Clock::instance().now());
    // A cached path settles the result: if that file cannot be read, none is returned and no
    // download follows.
    if (const std::optional<QString> cached = services.attachments->cachedFile(meta, AttachmentVariant::original))
        co_return readFileWithin(*cached, kHallHistoryImageBudgetBytes);
    // An image stored without a hash is taken only from the local copy or the cache, never
    // downloaded.
    if (image.sha256.trimmed().isEmpty())
        co_return std::nullopt;
    const QString path = co_await services.attachments->file(spaceId, meta, AttachmentVariant::original);
    co_return readFileWithin(path, kHallHistoryImageBudgetBytes);
}

} // namespace

QCoro::Task<HallHistoryRestore> restoreHistoryImagePayloads(HallMediaServices services,
                                                            LocalDirectSessionRecord session, QString spaceId)
{
    HallHistoryRestore out;
    out.session = session;
    if (session.turns.isEmpty())
        co_return out;
    qint64 total = 0;
    bool exhausted = false;
    int omitted = 0;
    bool changedAny = false;
    QList<LocalDirectMessage> turns = session.turns;
    // Goes from the newest turn to the oldest, so recent images get the budget first. Images
    // within one turn keep their order.
    for (qsizetype t = turns.size() - 1; t >= 0; --t) {
        if (turns[t].images.isEmpty())
            continue;
        QList<LocalDirectImageAttachment> images = turns[t].images;
        bool changed = false;
        for (LocalDirectImageAttachment &image : images) {
            // Data already present is kept and does not count towards the total.
            if (image.base64Data)
                continue;
            if (!image.attachmentId || image.attachmentId->isEmpty()) {
                out.notes << QStringLiteral("历史图片「") + noteName(image.fileName) +
                                 QStringLiteral("」缺少附件编号，本轮模型无法看到该图。");
                continue;
            }
            // Tested after the id check, so an image without an id gets its own note and is not
            // counted as omitted.
            if (exhausted) {
                ++omitted;
                continue;
            }
            std::optional<QByteArray> bytes;
            try {
                std::optional<QByteArray> loaded = co_await loadHistoryImageBytes(services, spaceId, image);
                bytes = std::move(loaded);
            } catch (...) {
                out.notes << QStringLiteral("历史图片「") + noteName(image.fileName) + QStringLiteral("」加载失败：") +
                                 formatHallError(std::current_exception());
                continue;
            }
            // A single image larger than the whole budget also lands here, because the loader
            // returns none for it; it does not set exhausted.
            if (!bytes || bytes->isEmpty()) {
                out.notes << QStringLiteral("历史图片「") + noteName(image.fileName) +
                                 QStringLiteral("」加载失败（本机缓存缺失且无法下载），本轮模型无法看到该图。");
                continue;
            }
            // The total counts raw bytes, not the longer base64 text. With 10485760 bytes loaded,
            // an image of 3145728 would make 13631488, over 12582912, so it is omitted. From then
            // on every remaining image is skipped unloaded, even one that would fit.
            if (total + bytes->size() > kHallHistoryImageBudgetBytes) {
                ++omitted;
                exhausted = true;
                continue;
            }
            image.base64Data = QString::fromLatin1(bytes->toBase64());
            total += bytes->size();
            changed = true;
        }
        if (changed) {
            turns[t].images = images;
            changedAny = true;
        }
    }
    if (omitted > 0)
        out.notes << QStringLiteral("本轮有 ") + QString::number(omitted) +
                         QStringLiteral(" 张历史图片超出 12MB 总量上限，已省略。");
    if (changedAny)
        out.session.turns = turns;
    co_return out;
}

// Clears only the inline data. The attachment id, hash and any DeepSeek handle stay, and the first
// two are what restoreHistoryImagePayloads needs to load the image again.
LocalDirectMessage stripImageBase64(const LocalDirectMessage &message)
{
    if (message.images.isEmpty())
        return message;
    LocalDirectMessage out = message;
    for (LocalDirectImageAttachment &image : out.images)
        image.base64Data.reset();
    return out;
}

LocalDirectSessionRecord stripSessionImageBase64(const LocalDirectSessionRecord &session)
{
    LocalDirectSessionRecord out = session;
    for (LocalDirectMessage &turn : out.turns)
        turn = stripImageBase64(turn);
    return out;
}

} // namespace orvane::localdirect
