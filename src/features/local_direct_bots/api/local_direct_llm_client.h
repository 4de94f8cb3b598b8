#pragma once

// The one client through which this computer talks to a model provider with
// the user's own key. A streaming call sends one request in the bot's
// protocol and hands each piece of the reply to the sink as it arrives; every
// failure ends the call with LocalDirectLlmError and its sentence for the
// user. Nothing is retried. The caller owns the HTTP client of a streaming
// call; closing it, or cancelling, aborts the request.

#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_http_calls.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"
#include "features/local_direct_bots/data/local_direct_protocols.h"
#include "features/local_direct_bots/domain/local_direct_session_assembly.h"

#include <QNetworkAccessManager>
#include <QPointer>
#include <chrono>

#include <qcoro/qcorotask.h>

namespace orvane::localdirect {

struct LocalDirectLlmSettings {
    std::chrono::milliseconds sendTimeout{60000};
    std::chrono::milliseconds streamIdleTimeout{120000};
    int maxHistoryMessages = kMaxHistoryMessages;
    qsizetype maxHistoryChars = kMaxHistoryChars;
    // Model list and Vertex probe; the upload and its body read.
    std::chrono::milliseconds listTimeout{15000};
    std::chrono::milliseconds uploadTimeout{30000};
    std::chrono::milliseconds uploadBodyTimeout{15000};
};

struct LocalDirectCompactionResult {
    LocalDirectSessionRecord session;
};

inline const QString kCompactionInstruction = QStringLiteral(
    "【系统记忆整理指令】请将以上历史对话压缩为一份高密度、结构化的长期记忆摘要：\n1. "
    "保留关键事实、已达成结论、明确的用户偏好、任务/代码/参数细节以及未解决事项；\n2. "
    "去除重复寒暄与无效试探过程，总字数控制在 900 字以内；\n3. 直接输出清晰分点的摘要正文，不要额外客套或反问。");

// The models Vertex express answers with when its key cannot list them.
QList<LocalDirectModelOption> vertexExpressFixedModels();
// The first of the declared-window keys of a model-list entry within 8192..2000000.
std::optional<qint64> extractDeclaredContextWindow(const boost::json::object &entry);
// The options of a model-list body (throws on a body that is not JSON).
QList<LocalDirectModelOption> parseModelOptions(LocalDirectProvider provider, const QByteArray &body);

class LocalDirectLlmClient {
public:
    explicit LocalDirectLlmClient(LocalDirectLlmSettings settings = {}) : m_settings(settings) {}
    const LocalDirectLlmSettings &settings() const { return m_settings; }

    // Plain chat of a standalone bot: the thread, oldest first, ending with the new message.
    QCoro::Task<> streamCompletion(LocalDirectBot bot, QNetworkAccessManager *http, QList<LocalDirectMessage> messages,
                                   DeltaSink sink, QPointer<LocalDirectStreamCancel> cancel = {}) const;
    // One hall turn of a hall bot.
    QCoro::Task<> streamSessionCompletion(LocalDirectBot bot, QNetworkAccessManager *http,
                                          LocalDirectMessage newMessage, LocalDirectSessionRecord session,
                                          DeltaSink sink, QPointer<LocalDirectStreamCancel> cancel = {}) const;
    QCoro::Task<LocalDirectCompactionResult> compactSessionHotPrefix(LocalDirectBot bot, QNetworkAccessManager *http,
                                                                     qint64 contextWindow,
                                                                     LocalDirectSessionRecord session,
                                                                     double thresholdRatio) const;
    QCoro::Task<QList<LocalDirectModelOption>> fetchModelOptions(QString apiKey, QString baseUrl,
                                                                 LocalDirectProvider provider) const;
    QCoro::Task<QString> uploadDeepSeekFile(LocalDirectBot bot, QByteArray bytes, QString fileName) const;

    // Sends the prepared messages in the bot's protocol.
    QCoro::Task<> dispatchStream(LocalDirectBot bot, QNetworkAccessManager *http, QList<LocalDirectMessage> messages,
                                 QString systemPrompt, DeltaSink sink,
                                 QPointer<LocalDirectStreamCancel> cancel = {}) const;

private:
    QCoro::Task<QList<LocalDirectModelOption>> probeVertexExpressAndListModels(QString apiKey, QString baseUrl,
                                                                               QNetworkAccessManager *http) const;
    LocalDirectLlmSettings m_settings;
};

} // namespace orvane::localdirect
