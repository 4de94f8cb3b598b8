#pragma once

// The four request protocols: each builds its request (URL, headers, JSON
// body) from a bot, the prepared messages and the system prompt, and turns
// the JSON objects of its event stream into reply pieces. No network here:
// the client frame sends the request and feeds the events.

#include "features/local_direct_bots/api/local_direct_bot_models.h"
#include "features/local_direct_bots/api/local_direct_protocol.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QUrl>
#include <boost/json/fwd.hpp>
#include <functional>
#include <memory>

namespace orvane::localdirect {

using DeltaSink = std::function<void(const LocalDirectStreamDelta &)>;

struct LocalDirectHttpRequest {
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QByteArray header(const QByteArray &name) const;
};

enum class LocalDirectProtocol { anthropic, deepseek, openaiResponses, openaiCompatible, gemini };
LocalDirectProtocol protocolOf(LocalDirectProvider provider);

// Thrown by an event handler for the provider's own error events; the frame
// ends the stream with it. Any other exception skips the one payload.
class ProviderStreamError : public std::runtime_error {
public:
    explicit ProviderStreamError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message)
    {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class ProtocolEventHandler {
public:
    virtual ~ProtocolEventHandler() = default;
    virtual void handle(const boost::json::object &event, const DeltaSink &sink) = 0;
    // The body ended (a final usage piece may follow).
    virtual void finish(const DeltaSink &sink) { (void)sink; }
};

std::unique_ptr<ProtocolEventHandler> makeEventHandler(LocalDirectProtocol protocol);

// Thinking budgets and output limits as sent.
qint64 anthropicThinkingBudget(BotByokReasoningEffort effort, bool deepSeek);
qint64 anthropicMaxTokens(const LocalDirectBot &bot, bool deepSeek);
qint64 geminiThinkingBudget(BotByokReasoningEffort effort);

// The JSON bodies, members in the protocols' order.
QByteArray buildAnthropicBody(const LocalDirectBot &bot, bool deepSeek, const QList<LocalDirectMessage> &messages,
                              const QString &systemPrompt, bool *usesUploadedFile = nullptr);
QByteArray buildOpenAiResponsesBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                                    const QString &systemPrompt);
QByteArray buildOpenAiChatBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                               const QString &systemPrompt);
QByteArray buildGeminiBody(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                           const QString &systemPrompt);

// The whole streamed request of a bot: endpoint, headers and body. Throws
// LocalDirectLlmError for a key of the wrong form or a bad endpoint.
LocalDirectHttpRequest buildStreamRequest(const LocalDirectBot &bot, const QList<LocalDirectMessage> &messages,
                                          const QString &systemPrompt);

// Error texts.
QString extractErrorMessage(const QByteArray &body, int status);
QString inlineErrorMessage(const boost::json::value &value);

// A usage count: a number truncated to an integer; anything else 0.
qint64 usageCount(const boost::json::value *value);

} // namespace orvane::localdirect
