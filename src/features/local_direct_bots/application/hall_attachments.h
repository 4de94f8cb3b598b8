#pragma once

// What a hall turn makes of the media it carries, since the model cannot
// fetch anything from the service: a voice message becomes its transcript,
// an image inline image data (for DeepSeek also a file handle, uploaded once
// per image), a small text file its contents; whatever cannot be used
// becomes a short note in the trigger block. Images of earlier turns are
// kept without their data and fetched again for each turn within a budget.
// Files are measured before they are read, and never read past the limit.

#include "features/attachments/api/attachment_repository.h"
#include "features/chat/api/chat_models.h"
#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_llm_client.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

inline constexpr qint64 kHallImageLimitBytes = 8388608;
inline constexpr qint64 kHallHistoryImageBudgetBytes = 12582912;
inline constexpr qint64 kHallTextFileLimitBytes = 262144;
inline constexpr qsizetype kHallTextFileMaxChars = 16000;

struct HallMediaServices {
    std::shared_ptr<AttachmentRepository> attachments;
    std::shared_ptr<LocalDirectLlmClient> llm;
};

struct HallVoiceResult {
    std::optional<QString> note;
    std::optional<QString> transcript;
};

struct HallImageResult {
    std::optional<LocalDirectImageAttachment> image;
    std::optional<QString> note;
    QMap<QString, QString> fileHandles; // the turn's DeepSeek handles, updated
};

struct HallHistoryRestore {
    QStringList notes;
    LocalDirectSessionRecord session;
};

// Reads at most limit + 1 bytes of a file, after checking its size: none when
// it is missing, empty or larger than limit. *tooLarge tells the last case.
std::optional<QByteArray> readFileWithin(const QString &path, qint64 limit, bool *tooLarge = nullptr);

bool isTextReadableAttachment(const AttachmentMeta &meta);

QCoro::Task<HallVoiceResult> resolveVoiceTranscript(HallMediaServices services, chat::ChatMessage message,
                                                    QString spaceId);
QCoro::Task<HallImageResult> prepareImageAttachment(HallMediaServices services, LocalDirectBot bot,
                                                    QMap<QString, QString> fileHandles, chat::ChatMessage message,
                                                    QString spaceId);
QCoro::Task<std::optional<QString>> readTextFileNote(HallMediaServices services, chat::ChatMessage message,
                                                     QString spaceId);
QCoro::Task<HallHistoryRestore> restoreHistoryImagePayloads(HallMediaServices services,
                                                            LocalDirectSessionRecord session, QString spaceId);

LocalDirectMessage stripImageBase64(const LocalDirectMessage &message);
LocalDirectSessionRecord stripSessionImageBase64(const LocalDirectSessionRecord &session);

} // namespace orvane::localdirect
