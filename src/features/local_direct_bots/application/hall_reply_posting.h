#pragma once

// What the hall runner sends to the service as the bot itself, with the
// bot's token instead of the signed-in user's: the reply chunks and the
// context metrics. Neither goes through the API client: no offline cache, no
// refresh and retry after a 401. And the Chinese texts of a failed or
// abnormally stopped model turn, as the room's activity strip shows them.

#include "core/networking/api_transport.h"
#include "features/bots/api/bot_runtime_metrics.h"

#include <QString>
#include <exception>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

// "ld_" and 20 base-36 characters derived from the bot, the message it
// answers and the chunk's index: the same chunk of the same answer has the
// same key on every device and at every attempt, so the service keeps one.
QString hallReplyIdempotencyKey(const QString &botId, const QString &triggerId, int chunkIndex);

// One reply chunk: POST /conversations/<id>/messages as the bot; only 201
// counts. replyToId is sent when not empty.
QCoro::Task<> postHallChunkAsBot(std::shared_ptr<const ApiTransport> transport, QString botToken,
                                 QString conversationId, QString text, QString replyToId, QString idempotencyKey);

// POST /bot/metrics as the bot; failures are swallowed.
QCoro::Task<> reportBotMetricsAsBot(std::shared_ptr<const ApiTransport> transport, QString botToken,
                                    bots::BotRuntimeMetrics metrics);

// A failure as one Chinese sentence.
QString formatHallError(const std::exception_ptr &error);
// The cleaned form of a raw message (prefixes dropped, known phrases named).
QString formatRawHallError(const QString &raw);

// The notice for an abnormal finish reason, or none for an ordinary stop.
std::optional<QString> modelStopNotice(const QString &finishReason);

// A notice of the runner (a bot without its key on this device) as the
// failure it is: through the error tone, with the text as it stands.
void reportHallNotice(const QString &text);
inline const char *const kHallNoticeCode = "LOCAL_DIRECT_NOTICE";

namespace halltext {
inline const QString emptyReply =
    QStringLiteral("模型未返回文本（可能被内容策略拦截或输出超限），请稍后重试或调整内容后重发。");
inline const QString postFailedPrefix = QStringLiteral("回复写入大厅失败：");
inline const QString policyNotice = QStringLiteral("回复被内容安全策略拦截，可能为空或不完整；请调整内容后重试。");
inline const QString lengthNotice =
    QStringLiteral("模型输出达到单轮上限被截断，可调大单轮最大输出或精简上下文后重试。");
QString unknownWindow(const QString &model);
QString missingKey(const QString &botName);
} // namespace halltext

} // namespace orvane::localdirect
