#pragma once

// What leaves the model client: pieces of a streamed reply, a turn's token
// usage, the entries of a provider's model list, and the failure that ends a
// stream with a sentence for the user.

#include <QString>
#include <optional>
#include <stdexcept>

namespace orvane::localdirect {

struct LocalDirectTurnUsage {
    qint64 inputTokens = 0;
    qint64 outputTokens = 0;
    qint64 cacheReadTokens = 0;
    qint64 cacheCreationTokens = 0;
    bool inputIncludesCacheRead = false;
    bool operator==(const LocalDirectTurnUsage &) const = default;
};

// One piece of a reply; every field is an increment of this piece only.
struct LocalDirectStreamDelta {
    QString text;
    QString reasoning;
    QString signature;
    std::optional<QString> finishReason;
    std::optional<LocalDirectTurnUsage> usage;
    bool operator==(const LocalDirectStreamDelta &) const = default;
};

struct LocalDirectModelOption {
    QString id;
    QString displayName;
    std::optional<qint64> contextWindow;
    bool operator==(const LocalDirectModelOption &) const = default;
};

// A failure of a model call. message is the sentence shown to the user.
class LocalDirectLlmError : public std::runtime_error {
public:
    // transport: the HTTP client failed (also a failed lookup, a refused or
    // broken connection); socket: the network itself failed underneath it.
    enum class Kind { config, timeout, http, provider, transport, format, socket };
    LocalDirectLlmError(Kind kind, const QString &message, int status = 0)
        : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message), m_status(status)
    {}
    Kind kind() const { return m_kind; }
    QString message() const { return m_message; }
    int status() const { return m_status; }

private:
    Kind m_kind;
    QString m_message;
    int m_status;
};

// The sentences of the model client.
namespace llmtext {
inline const QString missingKey = QStringLiteral("请先在端侧 Bot 设置中填写 API Key。");
inline const QString invalidAddress = QStringLiteral("接口地址无效，请填写完整的模型 API 地址。");
inline const QString httpsOnly = QStringLiteral("非本机地址仅支持 HTTPS，防止 API Key 与对话明文传输。");
inline const QString connectTimeout = QStringLiteral("连接模型服务超时，请检查网络或接口地址。");
inline const QString idleTimeout = QStringLiteral("模型响应超时，已自动中断。");
inline const QString providerErrorPrefix = QStringLiteral("模型返回错误：");
inline const QString lineTooLong = QStringLiteral("模型响应中的单行数据过长，已中断。");
inline const QString malformedText = QStringLiteral("模型响应不是有效的 UTF-8 文本，已中断。");
inline const QString emptySummary = QStringLiteral("压缩记忆未生成有效摘要，已保留原上下文。");
inline const QString listMissingKey = QStringLiteral("请先填写 API Key。");
inline const QString listTimeout = QStringLiteral("拉取模型列表超时，请检查网络或接口地址。");
inline const QString listTooLarge = QStringLiteral("模型列表过大，已停止读取。");
inline const QString uploadNotDeepSeek = QStringLiteral("仅 DeepSeek 官方协议支持图片句柄上传。");
inline const QString uploadMissingKey = QStringLiteral("请先在端侧 Bot 设置中填写 DeepSeek API Key。");
inline const QString uploadTimeout = QStringLiteral("图片句柄上传超时，请检查网络后重试。");
inline const QString uploadFailedPrefix = QStringLiteral("图片句柄上传失败：");
inline const QString uploadNoFileId = QStringLiteral("图片句柄上传失败：接口未返回 file_id。");
} // namespace llmtext

} // namespace orvane::localdirect
