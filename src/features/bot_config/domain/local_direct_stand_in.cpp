/*
 * Supplies the per-provider texts and defaults for bots that call a model directly, settles a
 * model's context window and refuses unsuitable endpoints. The code here keeps no state between
 * calls. resolveContextWindowStrict falls back on lookupOfficialModelContextWindow, and
 * endpointRefusal asks isLoopbackHost where plain http may go. The provider type is the hosted
 * one, so default URLs and key hints are taken straight from the hosted helpers.
 */
#include "features/bot_config/domain/local_direct_stand_in.h"

#include <array>

namespace orvane::botconfig {

using bots::BotByokProvider;

QString localDirectProviderLabel(LocalDirectProvider p)
{
    // The switch has no default label, so a compiler can warn when a provider joins the enum but
    // not this list. A value outside the enum falls through to the empty string below.
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("DeepSeek 官方");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("OpenAI 官方");
    case BotByokProvider::openaiCompatible:
        return QStringLiteral("OpenAI 兼容");
    case BotByokProvider::anthropic:
        return QStringLiteral("Anthropic 原生");
    case BotByokProvider::googleGemini:
        return QStringLiteral("Google AI Studio");
    case BotByokProvider::googleVertex:
        return QStringLiteral("Google Vertex Express");
    }
    return {};
}

QString localDirectProviderSubtitle(LocalDirectProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("DeepSeek 官方协议 · 深度思考与前缀缓存");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("OpenAI Responses 协议 · 推理与多模态视觉");
    case BotByokProvider::openaiCompatible:
        return QStringLiteral("兼容 OpenAI 接口的中转或本机服务");
    case BotByokProvider::anthropic:
        return QStringLiteral("Anthropic Messages 协议（Claude 官方）");
    case BotByokProvider::googleGemini:
        return QStringLiteral("Gemini 开发者接口（AIza 开头密钥）");
    case BotByokProvider::googleVertex:
        return QStringLiteral("Vertex AI 快捷接口（AQ. 开头密钥）");
    }
    return {};
}

QString localDirectDefaultModel(LocalDirectProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("deepseek-chat");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("gpt-5-mini");
    case BotByokProvider::openaiCompatible:
        return QStringLiteral("gpt-4o-mini");
    case BotByokProvider::anthropic:
        return QStringLiteral("claude-sonnet-4-5");
    // Both Google providers share one default model; they differ in label, subtitle and key
    // format.
    case BotByokProvider::googleGemini:
    case BotByokProvider::googleVertex:
        return QStringLiteral("gemini-2.5-flash");
    }
    return {};
}

QString localDirectDefaultBaseUrl(LocalDirectProvider p)
{
    return bots::byokProviderDefaultBaseUrl(p);
}

QString localDirectKeyHint(LocalDirectProvider p)
{
    return bots::byokProviderKeyHint(p);
}

// Matches the trimmed, lower-cased id against a fixed table. For example, " OpenAI/GPT-4o-Mini "
// becomes "gpt-4o-mini", meets the "gpt-4o" prefix and gives 128000.
std::optional<qint64> lookupOfficialModelContextWindow(const QString &model)
{
    QString id = model.trimmed().toLower();
    if (id.isEmpty())
        return std::nullopt;
    // Relay services may put a vendor path before the model name, so what follows the last slash
    // is looked up. An id ending in a slash becomes empty here and then matches no row.
    if (const qsizetype slash = id.lastIndexOf(QLatin1Char('/')); slash >= 0)
        id = id.mid(slash + 1);
    struct Row {
        bool exact;
        const char *text;
        qint64 window;
    };
    // Rows are tried from the top and the first match wins, so a narrower prefix with a different
    // window must stand above a broader one. Exact rows keep longer names out: "deepseek-chat"
    // matches, "deepseek-chat-x" does not. Every window here lies within 8192..2000000, which
    // matters because the resolver does not range-check catalogue values.
    static constexpr std::array rows{
        Row{true, "deepseek-flash", 1048576},
        Row{false, "deepseek-flash-", 1048576},
        Row{true, "deepseek-v4-pro", 1048576},
        Row{false, "deepseek-v4", 1048576},
        Row{true, "deepseek-chat", 131072},
        Row{true, "deepseek-reasoner", 131072},
        Row{false, "deepseek-v3", 131072},
        Row{false, "deepseek-r1", 131072},
        Row{false, "claude-opus-4", 200000},
        Row{false, "claude-sonnet-4", 200000},
        Row{false, "claude-haiku-4", 200000},
        Row{false, "claude-3-7-", 200000},
        Row{false, "claude-3-5-", 200000},
        Row{false, "claude-3-", 200000},
        Row{false, "gpt-5", 400000},
        Row{false, "codex-", 400000},
        Row{false, "gpt-4.1", 1047576},
        Row{false, "o3", 200000},
        Row{false, "o4-mini", 200000},
        Row{false, "o1", 200000},
        Row{false, "gpt-4o", 128000},
        Row{false, "gpt-4-turbo", 128000},
        Row{false, "gemini-3", 1048576},
        Row{false, "gemini-2.5", 1048576},
        Row{false, "gemini-2.0", 1048576},
        Row{false, "gemini-1.5-pro", 2000000},
        Row{false, "gemini-1.5-flash", 1048576},
    };
    for (const Row &r : rows) {
        const QLatin1String text(r.text);
        if (r.exact ? id == text : id.startsWith(text))
            return r.window;
    }
    return std::nullopt;
}

std::optional<ResolvedContextWindow>
resolveContextWindowStrict(const QString &model, std::optional<qint64> userOverride, std::optional<qint64> apiDeclared)
{
    // Both bounds are inclusive. With an override of 4096 and a declared 65536, the override is
    // skipped and the result is 65536 from "api_declared"; with neither in range the catalogue
    // decides, and an unlisted model gives none.
    const auto valid = [](std::optional<qint64> v) { return v && *v >= 8192 && *v <= 2000000; };
    if (valid(userOverride))
        return ResolvedContextWindow{*userOverride, QStringLiteral("user_override")};
    if (valid(apiDeclared))
        return ResolvedContextWindow{*apiDeclared, QStringLiteral("api_declared")};
    if (const auto w = lookupOfficialModelContextWindow(model))
        return ResolvedContextWindow{*w, QStringLiteral("official_catalog")};
    return std::nullopt;
}

bool isLoopbackHost(const QString &host)
{
    // Names are compared whole, without resolving them. The IPv6 form has no brackets because
    // QUrl::host() returns it that way.
    const QString h = host.toLower();
    return h == QLatin1String("localhost") || h == QLatin1String("127.0.0.1") || h == QLatin1String("::1");
}

std::optional<QString> endpointRefusal(const QUrl &uri)
{
    // The host is checked before the scheme, so an incomplete address is told it is invalid rather
    // than that it needs HTTPS.
    if (uri.host().trimmed().isEmpty())
        return QStringLiteral("接口地址无效，请填写完整的模型 API 地址。");
    const QString scheme = uri.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return std::nullopt;
    // Plain http passes for this computer alone, where the key does not cross the network; any
    // other scheme is refused even on loopback.
    if (scheme == QLatin1String("http") && isLoopbackHost(uri.host()))
        return std::nullopt;
    return QStringLiteral("非本机地址仅支持 HTTPS，防止 API Key 与对话明文传输。");
}

} // namespace orvane::botconfig
