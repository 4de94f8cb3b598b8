#include "features/local_direct_bots/api/local_direct_bot_models.h"

#include "core/json/json_format_exception.h"
#include "features/local_direct_bots/api/local_direct_context.h"

#include <QRandomGenerator>
#include <boost/json.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace orvane::localdirect {

namespace json = boost::json;

namespace {

const json::value *member(const json::object &o, std::string_view key)
{
    const json::value *v = o.if_contains(key);
    return v;
}

QString fromJsonString(const json::string &s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Text or absent (null counts as absent); any other type fails the record.
std::optional<QString> textOrNone(const json::object &o, std::string_view key, const char *path)
{
    const json::value *v = member(o, key);
    if (!v || v->is_null())
        return std::nullopt;
    if (!v->is_string())
        throw JsonFormatException(
            QStringLiteral("%1.%2: expected text").arg(QLatin1String(path), QLatin1String(key.data(), key.size())));
    return fromJsonString(v->get_string());
}

QString textOr(const json::object &o, std::string_view key, const char *path, const QString &fallback = {})
{
    return textOrNone(o, key, path).value_or(fallback);
}

std::optional<QString> trimmedNonBlank(const std::optional<QString> &v)
{
    if (!v)
        return std::nullopt;
    const QString t = v->trimmed();
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

std::optional<double> finiteNumber(const json::value *v)
{
    if (!v || !v->is_number())
        return std::nullopt;
    const double d = v->to_number<double>();
    if (!std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<qint64> truncatedInt(const json::value *v)
{
    if (!v)
        return std::nullopt;
    if (v->is_int64())
        return v->get_int64();
    if (v->is_uint64())
        return qint64(std::min<std::uint64_t>(v->get_uint64(), std::uint64_t(INT64_MAX)));
    const std::optional<double> d = finiteNumber(v);
    if (!d)
        return std::nullopt;
    const double t = std::trunc(*d);
    if (t >= 9.2e18 || t <= -9.2e18)
        return std::nullopt;
    return qint64(t);
}

// A time's text; absent, another type or unparsable gives now.
Instant timeOrNow(const json::object &o, std::string_view key)
{
    const json::value *v = member(o, key);
    if (v && v->is_string()) {
        const json::string &s = v->get_string();
        if (const std::optional<Instant> t = parseIso8601(std::string_view(s.data(), s.size())))
            return *t;
    }
    return localDirectNow();
}

json::value text(const QString &s)
{
    return json::value(json::string(s.toStdString()));
}

BotByokReasoningEffort effortFromWire(const QString &wire)
{
    for (BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                     BotByokReasoningEffort::high, BotByokReasoningEffort::max}) {
        if (bots::reasoningEffortWire(e) == wire)
            return e;
    }
    return BotByokReasoningEffort::off;
}

// A text effort wins (unknown text is off); otherwise reasoningEnabled true gives high.
BotByokReasoningEffort readEffort(const json::object &o)
{
    const json::value *effort = member(o, "reasoningEffort");
    if (effort && effort->is_string())
        return effortFromWire(fromJsonString(effort->get_string()));
    const json::value *enabled = member(o, "reasoningEnabled");
    return enabled && enabled->is_bool() && enabled->get_bool() ? BotByokReasoningEffort::high
                                                                : BotByokReasoningEffort::off;
}

qint64 readMaxOutputTokens(const json::object &o)
{
    const std::optional<qint64> v = truncatedInt(member(o, "maxOutputTokens"));
    if (!v)
        return kDefaultOutputTokens;
    return std::clamp<qint64>(*v, kMinOutputTokens, kMaxOutputTokens);
}

std::optional<double> readTemperature(const json::object &o)
{
    const std::optional<double> v = finiteNumber(member(o, "temperature"));
    if (!v)
        return std::nullopt;
    return std::clamp(*v, 0.0, 2.0);
}

// The model-connection keys shared by the standalone bot and the credential.
void writeConnection(json::object &out, LocalDirectProvider provider, const QString &baseUrl, const QString &apiKey,
                     const QString &model)
{
    out["provider"] = text(providerWireId(provider));
    out["baseUrl"] = text(baseUrl);
    out["apiKey"] = text(apiKey);
    out["model"] = text(model);
}

void writeTuning(json::object &out, BotByokReasoningEffort effort, qint64 maxOutputTokens,
                 const std::optional<double> &temperature, const std::optional<qint64> &override_,
                 const std::optional<qint64> &declared)
{
    out["reasoningEnabled"] = effort != BotByokReasoningEffort::off;
    out["reasoningEffort"] = text(bots::reasoningEffortWire(effort));
    out["maxOutputTokens"] = maxOutputTokens;
    if (temperature)
        out["temperature"] = *temperature;
    if (override_)
        out["contextWindowOverride"] = *override_;
    if (declared)
        out["apiDeclaredContextWindow"] = *declared;
}

QString time(Instant t)
{
    return toIso8601(t);
}

} // namespace

Instant localDirectNow()
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

// ---- provider ----

QList<LocalDirectProvider> allLocalDirectProviders()
{
    return {LocalDirectProvider::deepseek,  LocalDirectProvider::openaiResponses, LocalDirectProvider::openaiCompatible,
            LocalDirectProvider::anthropic, LocalDirectProvider::googleGemini,    LocalDirectProvider::googleVertex};
}

QString providerWireId(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("deepseek");
    case LocalDirectProvider::openaiResponses:
        return QStringLiteral("openai_responses");
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("openai_compatible");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("anthropic");
    case LocalDirectProvider::googleGemini:
        return QStringLiteral("google_gemini");
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("google_vertex");
    }
    return {};
}

QString providerLabel(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("DeepSeek 官方");
    case LocalDirectProvider::openaiResponses:
        return QStringLiteral("OpenAI 官方");
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("OpenAI 兼容");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("Anthropic 原生");
    case LocalDirectProvider::googleGemini:
        return QStringLiteral("Google AI Studio");
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("Google Vertex Express");
    }
    return {};
}

QString providerShortLabel(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("DeepSeek");
    case LocalDirectProvider::openaiResponses:
        return QStringLiteral("OpenAI");
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("OpenAI 兼容");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("Anthropic");
    case LocalDirectProvider::googleGemini:
        return QStringLiteral("AI Studio");
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("Vertex Express");
    }
    return {};
}

QString providerDefaultBaseUrl(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("https://api.deepseek.com/anthropic");
    case LocalDirectProvider::openaiResponses:
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("https://api.openai.com/v1");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("https://api.anthropic.com");
    case LocalDirectProvider::googleGemini:
        return QStringLiteral("https://generativelanguage.googleapis.com/v1beta");
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("https://aiplatform.googleapis.com");
    }
    return {};
}

QString providerDefaultModel(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("deepseek-chat");
    case LocalDirectProvider::openaiResponses:
        return QStringLiteral("gpt-5-mini");
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("gpt-4o-mini");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("claude-sonnet-4-5");
    case LocalDirectProvider::googleGemini:
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("gemini-2.5-flash");
    }
    return {};
}

QString providerSubtitle(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
        return QStringLiteral("DeepSeek 官方协议 · 深度思考与前缀缓存");
    case LocalDirectProvider::openaiResponses:
        return QStringLiteral("OpenAI Responses 协议 · 推理与多模态视觉");
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("兼容 OpenAI 接口的中转或本机服务");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("Anthropic Messages 协议（Claude 官方）");
    case LocalDirectProvider::googleGemini:
        return QStringLiteral("Gemini 开发者接口（%1 开头密钥）").arg(QLatin1String(kGoogleAiStudioKeyPrefix));
    case LocalDirectProvider::googleVertex:
        return QStringLiteral("Vertex AI 快捷接口（%1 开头密钥）").arg(QLatin1String(kGoogleVertexExpressKeyPrefix));
    }
    return {};
}

QString providerKeyHint(LocalDirectProvider p)
{
    switch (p) {
    case LocalDirectProvider::deepseek:
    case LocalDirectProvider::openaiResponses:
    case LocalDirectProvider::openaiCompatible:
        return QStringLiteral("sk-...");
    case LocalDirectProvider::anthropic:
        return QStringLiteral("sk-ant-...");
    case LocalDirectProvider::googleGemini:
        return QLatin1String(kGoogleAiStudioKeyPrefix) + QStringLiteral("...");
    case LocalDirectProvider::googleVertex:
        return QLatin1String(kGoogleVertexExpressKeyPrefix) + QStringLiteral("...");
    }
    return {};
}

LocalDirectProvider parseLocalDirectProvider(const QString &wireId)
{
    for (LocalDirectProvider p : allLocalDirectProviders()) {
        if (providerWireId(p) == wireId)
            return p;
    }
    return LocalDirectProvider::deepseek;
}

LocalDirectProvider parseLocalDirectProvider(const json::value *value)
{
    if (!value || !value->is_string())
        return LocalDirectProvider::deepseek;
    return parseLocalDirectProvider(fromJsonString(value->get_string()));
}

// ---- ids ----

QString generateLocalDirectId()
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const qint64 micros = localDirectNow().time_since_epoch().count();
    QString random;
    random.reserve(8);
    QRandomGenerator *rng = QRandomGenerator::system();
    for (int i = 0; i < 8; ++i)
        random.append(QLatin1Char(digits[rng->bounded(36)]));
    return QStringLiteral("ld_") + QString::number(micros, 36) + QLatin1Char('_') + random;
}

// ---- image attachment ----

LocalDirectImageAttachment LocalDirectImageAttachment::fromJson(const json::object &o)
{
    LocalDirectImageAttachment a;
    a.sha256 = textOr(o, "sha256", "image");
    a.mimeType = textOr(o, "mimeType", "image", QStringLiteral("image/jpeg"));
    a.fileName = textOr(o, "fileName", "image", QStringLiteral("image.jpg"));
    const json::value *id = member(o, "attachmentId");
    if (id && id->is_string())
        a.attachmentId = trimmedNonBlank(fromJsonString(id->get_string()));
    a.deepSeekFileId = textOrNone(o, "deepSeekFileId", "image");
    return a;
}

json::object LocalDirectImageAttachment::toJson() const
{
    json::object out;
    out["sha256"] = text(sha256);
    out["mimeType"] = text(mimeType);
    out["fileName"] = text(fileName);
    if (attachmentId && !attachmentId->isEmpty())
        out["attachmentId"] = text(*attachmentId);
    if (deepSeekFileId)
        out["deepSeekFileId"] = text(*deepSeekFileId);
    return out;
}

// ---- message ----

qint64 LocalDirectMessage::estimatedTokens() const
{
    const double chars = double(content.size() + reasoning.size());
    return qint64(std::ceil(chars / 2.6)) + 1024 * qint64(images.size()) + 16;
}

LocalDirectMessage LocalDirectMessage::copyWith(const Changes &c) const
{
    LocalDirectMessage m = *this;
    if (c.content)
        m.content = *c.content;
    if (c.reasoning)
        m.reasoning = *c.reasoning;
    if (c.reasoningSignature)
        m.reasoningSignature = *c.reasoningSignature;
    if (c.images)
        m.images = *c.images;
    if (c.isError)
        m.isError = *c.isError;
    return m;
}

namespace {
QList<LocalDirectImageAttachment> readImages(const json::value *v)
{
    QList<LocalDirectImageAttachment> out;
    if (!v || !v->is_array())
        return out;
    for (const json::value &e : v->get_array()) {
        if (e.is_object())
            out.append(LocalDirectImageAttachment::fromJson(e.get_object()));
    }
    return out;
}
} // namespace

LocalDirectMessage LocalDirectMessage::fromJson(const json::object &o)
{
    LocalDirectMessage m;
    m.id = textOrNone(o, "id", "message").value_or(QString());
    if (m.id.isNull())
        m.id = generateLocalDirectId();
    const json::value *role = member(o, "role");
    m.role = role && role->is_string() && role->get_string() == "assistant" ? QStringLiteral("assistant")
                                                                            : QStringLiteral("user");
    m.content = textOr(o, "content", "message");
    m.reasoning = textOr(o, "reasoning", "message");
    m.reasoningSignature = textOrNone(o, "reasoningSignature", "message");
    m.images = readImages(member(o, "images"));
    m.createdAt = timeOrNow(o, "createdAt");
    const json::value *err = member(o, "isError");
    m.isError = err && err->is_bool() && err->get_bool();
    return m;
}

json::object LocalDirectMessage::toJson() const
{
    json::object out;
    out["id"] = text(id);
    out["role"] = text(role);
    out["content"] = text(content);
    out["reasoning"] = text(reasoning);
    if (reasoningSignature && !reasoningSignature->isEmpty())
        out["reasoningSignature"] = text(*reasoningSignature);
    if (!images.isEmpty()) {
        json::array list;
        for (const LocalDirectImageAttachment &a : images)
            list.push_back(a.toJson());
        out["images"] = std::move(list);
    }
    out["createdAt"] = text(time(createdAt));
    out["isError"] = isError;
    return out;
}

// ---- standalone bot ----

LocalDirectBot LocalDirectBot::fromJson(const json::object &o)
{
    LocalDirectBot b;
    const std::optional<QString> id = textOrNone(o, "id", "bot");
    b.id = id ? *id : generateLocalDirectId();
    b.name = trimmedNonBlank(textOrNone(o, "name", "bot")).value_or(QStringLiteral("端侧 Bot"));
    b.avatarPreset = trimmedNonBlank(textOrNone(o, "avatarPreset", "bot"));
    b.provider = parseLocalDirectProvider(member(o, "provider"));
    b.baseUrl = trimmedNonBlank(textOrNone(o, "baseUrl", "bot")).value_or(providerDefaultBaseUrl(b.provider));
    b.apiKey = textOr(o, "apiKey", "bot");
    b.model = trimmedNonBlank(textOrNone(o, "model", "bot")).value_or(providerDefaultModel(b.provider));
    b.personaPrompt = textOr(o, "personaPrompt", "bot");
    b.reasoningEffort = readEffort(o);
    b.maxOutputTokens = readMaxOutputTokens(o);
    b.temperature = readTemperature(o);
    b.contextWindowOverride = truncatedInt(member(o, "contextWindowOverride"));
    b.apiDeclaredContextWindow = truncatedInt(member(o, "apiDeclaredContextWindow"));
    b.createdAt = timeOrNow(o, "createdAt");
    b.updatedAt = timeOrNow(o, "updatedAt");
    return b;
}

json::object LocalDirectBot::toJson() const
{
    json::object out;
    out["id"] = text(id);
    out["name"] = text(name);
    out["avatarPreset"] = avatarPreset ? text(*avatarPreset) : json::value(nullptr);
    writeConnection(out, provider, baseUrl, apiKey, model);
    // personaPrompt sits between model and the tuning keys.
    out["personaPrompt"] = text(personaPrompt);
    writeTuning(out, reasoningEffort, maxOutputTokens, temperature, contextWindowOverride, apiDeclaredContextWindow);
    out["createdAt"] = text(time(createdAt));
    out["updatedAt"] = text(time(updatedAt));
    return out;
}

LocalDirectBot LocalDirectBot::copyWith(const Changes &c) const
{
    LocalDirectBot b = *this;
    if (c.name)
        b.name = *c.name;
    if (c.avatarPreset)
        b.avatarPreset = *c.avatarPreset;
    if (c.provider)
        b.provider = *c.provider;
    if (c.baseUrl)
        b.baseUrl = *c.baseUrl;
    if (c.apiKey)
        b.apiKey = *c.apiKey;
    if (c.model)
        b.model = *c.model;
    if (c.personaPrompt)
        b.personaPrompt = *c.personaPrompt;
    if (c.reasoningEffort)
        b.reasoningEffort = *c.reasoningEffort;
    else
        b.reasoningEffort =
            c.reasoningEnabled.value_or(false) ? BotByokReasoningEffort::high : BotByokReasoningEffort::off;
    if (c.maxOutputTokens)
        b.maxOutputTokens = *c.maxOutputTokens;
    if (c.updatedAt)
        b.updatedAt = *c.updatedAt;
    return b;
}

// ---- credential ----

LocalDirectBotCredential LocalDirectBotCredential::fromJson(const json::object &o)
{
    LocalDirectBotCredential c;
    c.botId = textOr(o, "botId", "credential");
    c.botToken = textOr(o, "botToken", "credential");
    c.provider = parseLocalDirectProvider(member(o, "provider"));
    c.baseUrl = trimmedNonBlank(textOrNone(o, "baseUrl", "credential")).value_or(providerDefaultBaseUrl(c.provider));
    c.apiKey = textOr(o, "apiKey", "credential");
    c.model = trimmedNonBlank(textOrNone(o, "model", "credential")).value_or(providerDefaultModel(c.provider));
    c.reasoningEffort = readEffort(o);
    c.maxOutputTokens = readMaxOutputTokens(o);
    c.temperature = readTemperature(o);
    c.contextWindowOverride = truncatedInt(member(o, "contextWindowOverride"));
    c.apiDeclaredContextWindow = truncatedInt(member(o, "apiDeclaredContextWindow"));
    c.updatedAt = timeOrNow(o, "updatedAt");
    return c;
}

json::object LocalDirectBotCredential::toJson() const
{
    json::object out;
    out["botId"] = text(botId);
    out["botToken"] = text(botToken);
    writeConnection(out, provider, baseUrl, apiKey, model);
    writeTuning(out, reasoningEffort, maxOutputTokens, temperature, contextWindowOverride, apiDeclaredContextWindow);
    out["updatedAt"] = text(time(updatedAt));
    return out;
}

LocalDirectBotCredential LocalDirectBotCredential::copyWith(const Changes &c) const
{
    LocalDirectBotCredential out = *this;
    if (c.botToken)
        out.botToken = *c.botToken;
    if (c.apiKey)
        out.apiKey = *c.apiKey;
    if (c.updatedAt)
        out.updatedAt = *c.updatedAt;
    return out;
}

LocalDirectBot LocalDirectBotCredential::toDirectBot(const QString &name, const std::optional<QString> &avatarPreset,
                                                     const QString &personaPrompt) const
{
    LocalDirectBot b;
    b.id = botId;
    b.name = name;
    b.avatarPreset = avatarPreset;
    b.personaPrompt = personaPrompt;
    b.provider = provider;
    b.baseUrl = baseUrl;
    b.apiKey = apiKey;
    b.model = model;
    b.reasoningEffort = reasoningEffort;
    b.maxOutputTokens = maxOutputTokens;
    b.temperature = temperature;
    b.contextWindowOverride = contextWindowOverride;
    b.apiDeclaredContextWindow = apiDeclaredContextWindow;
    b.createdAt = updatedAt;
    b.updatedAt = updatedAt;
    return b;
}

bool LocalDirectBotCredential::hasCompleteConfig() const
{
    return !botToken.trimmed().isEmpty() && !apiKey.trimmed().isEmpty() && !model.trimmed().isEmpty();
}

QString LocalDirectBotCredential::apiKeyMask() const
{
    const QString key = apiKey.trimmed();
    if (key.size() < 20)
        return QStringLiteral("••••");
    return QStringLiteral("•••") + key.right(4);
}

std::optional<ResolvedContextWindowResult> LocalDirectBotCredential::resolveContextWindow() const
{
    return resolveContextWindowStrict(model, contextWindowOverride, apiDeclaredContextWindow);
}

// ---- session ----

LocalDirectSessionRecord LocalDirectSessionRecord::fromJson(const json::object &o)
{
    LocalDirectSessionRecord s;
    s.botId = textOr(o, "botId", "session");
    s.contextEpoch = truncatedInt(member(o, "contextEpoch")).value_or(1);
    s.summaryAnchor = trimmedNonBlank(textOrNone(o, "summaryAnchor", "session"));
    if (const json::value *turns = member(o, "turns"); turns && turns->is_array()) {
        for (const json::value &e : turns->get_array()) {
            if (e.is_object())
                s.turns.append(LocalDirectMessage::fromJson(e.get_object()));
        }
    }
    if (const json::value *handles = member(o, "deepSeekFileHandles"); handles && handles->is_object()) {
        for (const auto &kv : handles->get_object()) {
            if (kv.value().is_string())
                s.deepSeekFileHandles.insert(QString::fromUtf8(kv.key().data(), qsizetype(kv.key().size())),
                                             fromJsonString(kv.value().get_string()));
        }
    }
    s.lastHallSeq = truncatedInt(member(o, "lastHallSeq")).value_or(0);
    if (const json::value *metrics = member(o, "metrics"))
        s.metrics = BotRuntimeMetrics::tryParse(*metrics);
    s.updatedAt = timeOrNow(o, "updatedAt");
    return s;
}

json::object LocalDirectSessionRecord::toJson() const
{
    json::object out;
    out["botId"] = text(botId);
    out["contextEpoch"] = contextEpoch;
    if (summaryAnchor && !summaryAnchor->isEmpty())
        out["summaryAnchor"] = text(*summaryAnchor);
    json::array list;
    list.reserve(size_t(turns.size()));
    for (const LocalDirectMessage &m : turns)
        list.push_back(m.toJson());
    out["turns"] = std::move(list);
    if (!deepSeekFileHandles.isEmpty()) {
        json::object handles;
        for (auto it = deepSeekFileHandles.cbegin(); it != deepSeekFileHandles.cend(); ++it)
            handles[it.key().toStdString()] = text(it.value());
        out["deepSeekFileHandles"] = std::move(handles);
    }
    out["lastHallSeq"] = lastHallSeq;
    if (metrics)
        out["metrics"] = metrics->toJson();
    out["updatedAt"] = text(time(updatedAt));
    return out;
}

LocalDirectSessionRecord LocalDirectSessionRecord::copyWith(const Changes &c) const
{
    LocalDirectSessionRecord s = *this;
    if (c.summaryAnchor)
        s.summaryAnchor = *c.summaryAnchor;
    if (c.turns)
        s.turns = *c.turns;
    if (c.deepSeekFileHandles)
        s.deepSeekFileHandles = *c.deepSeekFileHandles;
    if (c.lastHallSeq)
        s.lastHallSeq = *c.lastHallSeq;
    if (c.metrics)
        s.metrics = *c.metrics;
    if (c.updatedAt)
        s.updatedAt = *c.updatedAt;
    return s;
}

} // namespace orvane::localdirect
