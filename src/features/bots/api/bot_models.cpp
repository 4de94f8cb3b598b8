#include "features/bots/api/bot_models.h"

#include "core/json/json_convert.h"
#include "core/json/json_readers.h"

#include <QRegularExpression>
#include <algorithm>

namespace orvane::bots {

namespace {

bool isTrue(JsonValue v)
{
    bool b = false;
    return !v.isMissing() && v.element().get(b) == simdjson::SUCCESS && b;
}

std::optional<QString> stringValue(JsonValue v)
{
    std::string_view s;
    if (v.isMissing() || v.element().get(s) != simdjson::SUCCESS)
        return std::nullopt;
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

std::optional<JsonObject> objectValue(JsonValue v)
{
    JsonObject o;
    if (v.isMissing() || v.element().get(o) != simdjson::SUCCESS)
        return std::nullopt;
    return o;
}

std::optional<JsonArray> arrayValue(JsonValue v)
{
    JsonArray a;
    if (v.isMissing() || v.element().get(a) != simdjson::SUCCESS)
        return std::nullopt;
    return a;
}

std::optional<double> numberValue(JsonValue v)
{
    if (v.isMissing())
        return std::nullopt;
    switch (v.element().type()) {
    case simdjson::dom::element_type::INT64:
        return double(v.element().get_int64().value_unsafe());
    case simdjson::dom::element_type::UINT64:
        return double(v.element().get_uint64().value_unsafe());
    case simdjson::dom::element_type::DOUBLE:
        return v.element().get_double().value_unsafe();
    default:
        return std::nullopt;
    }
}

QString textOrEmpty(JsonObject o, std::string_view key, std::string_view path)
{
    return jsonStringOrNull(field(o, key), path).value_or(QString());
}

// A list of required objects when the value is a list; otherwise empty.
template <typename Reader> auto optionalObjectList(JsonValue v, std::string_view path, Reader reader)
{
    using Model = std::decay_t<std::invoke_result_t<Reader &, JsonObject>>;
    if (!arrayValue(v))
        return QList<Model>();
    return jsonObjectList(v, path, reader);
}

QStringList requiredStrings(JsonArray array, std::string_view elementPath)
{
    QStringList out;
    for (simdjson::dom::element e : array)
        out.append(jsonString(JsonValue(e), elementPath));
    return out;
}

} // namespace

// ---- enumerations ----

QString botStatusWire(OrvaneBotStatus status)
{
    switch (status) {
    case OrvaneBotStatus::active:
        return QStringLiteral("ACTIVE");
    case OrvaneBotStatus::removed:
        return QStringLiteral("REMOVED");
    case OrvaneBotStatus::disabled:
        break;
    }
    return QStringLiteral("DISABLED");
}

QString botStatusLabel(OrvaneBotStatus status)
{
    switch (status) {
    case OrvaneBotStatus::active:
        return QStringLiteral("已启用");
    case OrvaneBotStatus::removed:
        return QStringLiteral("已移除");
    case OrvaneBotStatus::disabled:
        break;
    }
    return QStringLiteral("已停用");
}

OrvaneBotStatus parseBotStatus(JsonValue value)
{
    const QString wire = jsonString(value, "bot.status");
    for (OrvaneBotStatus s : {OrvaneBotStatus::active, OrvaneBotStatus::disabled, OrvaneBotStatus::removed}) {
        if (botStatusWire(s) == wire)
            return s;
    }
    return OrvaneBotStatus::disabled;
}

QString botBridgeModeWire(BotBridgeMode mode)
{
    switch (mode) {
    case BotBridgeMode::hostedByok:
        return QStringLiteral("HOSTED_BYOK");
    case BotBridgeMode::localBridge:
        return QStringLiteral("LOCAL_BRIDGE");
    case BotBridgeMode::localDirect:
        return QStringLiteral("LOCAL_DIRECT");
    case BotBridgeMode::external:
        break;
    }
    return QStringLiteral("EXTERNAL");
}

QString botBridgeModeLabel(BotBridgeMode mode)
{
    switch (mode) {
    case BotBridgeMode::hostedByok:
        return QStringLiteral("云端托管");
    case BotBridgeMode::localBridge:
        return QStringLiteral("本地遥控");
    case BotBridgeMode::localDirect:
        return QStringLiteral("端侧直连");
    case BotBridgeMode::external:
        break;
    }
    return QStringLiteral("外部令牌");
}

BotBridgeMode parseBotBridgeMode(JsonValue value)
{
    const std::optional<QString> wire = stringValue(value);
    for (BotBridgeMode m :
         {BotBridgeMode::external, BotBridgeMode::hostedByok, BotBridgeMode::localBridge, BotBridgeMode::localDirect}) {
        if (wire && botBridgeModeWire(m) == *wire)
            return m;
    }
    return BotBridgeMode::external;
}

QList<BotByokProvider> allByokProviders()
{
    return {BotByokProvider::deepseek,  BotByokProvider::openaiResponses, BotByokProvider::openaiCompatible,
            BotByokProvider::anthropic, BotByokProvider::googleGemini,    BotByokProvider::googleVertex};
}

QString byokProviderWire(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("deepseek");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("openai_responses");
    case BotByokProvider::anthropic:
        return QStringLiteral("anthropic");
    case BotByokProvider::googleGemini:
        return QStringLiteral("google_gemini");
    case BotByokProvider::googleVertex:
        return QStringLiteral("google_vertex");
    case BotByokProvider::openaiCompatible:
        break;
    }
    return QStringLiteral("openai_compatible");
}

QString byokProviderLabel(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("DeepSeek 官方");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("OpenAI 官方");
    case BotByokProvider::anthropic:
        return QStringLiteral("Anthropic 原生");
    case BotByokProvider::googleGemini:
        return QStringLiteral("Google AI Studio");
    case BotByokProvider::googleVertex:
        return QStringLiteral("Google Vertex Express");
    case BotByokProvider::openaiCompatible:
        break;
    }
    return QStringLiteral("OpenAI 兼容");
}

QString byokProviderShortLabel(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("DeepSeek");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("OpenAI");
    case BotByokProvider::anthropic:
        return QStringLiteral("Anthropic");
    case BotByokProvider::googleGemini:
        return QStringLiteral("AI Studio");
    case BotByokProvider::googleVertex:
        return QStringLiteral("Vertex Express");
    case BotByokProvider::openaiCompatible:
        break;
    }
    return QStringLiteral("OpenAI 兼容");
}

QString byokProviderDefaultBaseUrl(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("https://api.deepseek.com/anthropic");
    case BotByokProvider::anthropic:
        return QStringLiteral("https://api.anthropic.com");
    case BotByokProvider::googleGemini:
        return QStringLiteral("https://generativelanguage.googleapis.com/v1beta");
    case BotByokProvider::googleVertex:
        return QStringLiteral("https://aiplatform.googleapis.com");
    case BotByokProvider::openaiResponses:
    case BotByokProvider::openaiCompatible:
        break;
    }
    return QStringLiteral("https://api.openai.com/v1");
}

namespace {
QString keyPrefix(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::anthropic:
        return QStringLiteral("sk-ant-");
    case BotByokProvider::googleGemini:
        return QStringLiteral("AIza");
    case BotByokProvider::googleVertex:
        return QStringLiteral("AQ.");
    default:
        break;
    }
    return QStringLiteral("sk-");
}
} // namespace

QString byokProviderProtocolNote(BotByokProvider p)
{
    switch (p) {
    case BotByokProvider::deepseek:
        return QStringLiteral("DeepSeek 官方协议 · 深度思考与联网搜索");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("OpenAI Responses 协议 · 推理与视觉");
    case BotByokProvider::anthropic:
        return QStringLiteral("Anthropic Messages 协议（Claude 官方）");
    case BotByokProvider::googleGemini:
        return QStringLiteral("Gemini 开发者接口（") + keyPrefix(p) + QStringLiteral(" 开头密钥）");
    case BotByokProvider::googleVertex:
        return QStringLiteral("Vertex AI 快捷接口（") + keyPrefix(p) + QStringLiteral(" 开头密钥）");
    case BotByokProvider::openaiCompatible:
        break;
    }
    return QStringLiteral("兼容 OpenAI 接口的中转或自部署服务");
}

QString byokProviderKeyHint(BotByokProvider p)
{
    return keyPrefix(p) + QStringLiteral("...");
}

BotByokProvider parseByokProvider(JsonValue value)
{
    const QString wire = jsonString(value, "byok.provider");
    for (BotByokProvider p : allByokProviders()) {
        if (byokProviderWire(p) == wire)
            return p;
    }
    return BotByokProvider::openaiCompatible;
}

QString reasoningEffortWire(BotByokReasoningEffort e)
{
    switch (e) {
    case BotByokReasoningEffort::low:
        return QStringLiteral("low");
    case BotByokReasoningEffort::high:
        return QStringLiteral("high");
    case BotByokReasoningEffort::max:
        return QStringLiteral("max");
    case BotByokReasoningEffort::off:
        break;
    }
    return QStringLiteral("off");
}

QString reasoningEffortLabel(BotByokReasoningEffort e)
{
    switch (e) {
    case BotByokReasoningEffort::low:
        return QStringLiteral("低");
    case BotByokReasoningEffort::high:
        return QStringLiteral("高");
    case BotByokReasoningEffort::max:
        return QStringLiteral("极致");
    case BotByokReasoningEffort::off:
        break;
    }
    return QStringLiteral("关闭");
}

BotByokReasoningEffort parseReasoningEffort(JsonValue value)
{
    const std::optional<QString> wire = stringValue(value);
    for (BotByokReasoningEffort e : {BotByokReasoningEffort::off, BotByokReasoningEffort::low,
                                     BotByokReasoningEffort::high, BotByokReasoningEffort::max}) {
        if (wire && reasoningEffortWire(e) == *wire)
            return e;
    }
    return BotByokReasoningEffort::off;
}

// ---- records ----

BotByokConfig BotByokConfig::fromJson(JsonObject o)
{
    BotByokConfig c;
    c.enabled = jsonBool(field(o, "enabled"), "byok.enabled");
    c.provider = parseByokProvider(field(o, "provider"));
    c.baseUrl = jsonString(field(o, "baseUrl"), "byok.baseUrl");
    c.model = jsonString(field(o, "model"), "byok.model");
    c.apiKeyMask = jsonString(field(o, "apiKeyMask"), "byok.apiKeyMask");
    c.systemPrompt = textOrEmpty(o, "systemPrompt", "byok.systemPrompt");
    c.triggerOnMention = jsonBool(field(o, "triggerOnMention"), "byok.triggerOnMention");
    c.triggerOnTaskAssigned = jsonBool(field(o, "triggerOnTaskAssigned"), "byok.triggerOnTaskAssigned");
    c.maxSteps = jsonInt(field(o, "maxSteps"), "byok.maxSteps");
    c.webSearchEnabled = isTrue(field(o, "webSearchEnabled"));
    c.reasoningEffort = parseReasoningEffort(field(o, "reasoningEffort"));
    c.maxOutputTokens = jsonIntOrNull(field(o, "maxOutputTokens"), "byok.maxOutputTokens").value_or(8192);
    c.contextWindowOverride = jsonIntOrNull(field(o, "contextWindowOverride"), "byok.contextWindowOverride");
    (void)jsonIntOrNull(field(o, "resolvedContextWindow"), "byok.resolvedContextWindow");
    c.safetyCheckEnabled = isTrue(field(o, "safetyCheckEnabled"));
    c.safetyRules = textOrEmpty(o, "safetyRules", "byok.safetyRules");
    (void)jsonDateTime(field(o, "updatedAt"), "byok.updatedAt");
    return c;
}

BotLocalCwdEntry BotLocalCwdEntry::fromJson(JsonObject o)
{
    return {jsonString(field(o, "alias"), "localState.cwd.alias"), jsonString(field(o, "path"), "localState.cwd.path")};
}

BotLocalSlashCommand BotLocalSlashCommand::fromJson(JsonObject o)
{
    BotLocalSlashCommand c;
    c.name = jsonString(field(o, "name"), "localState.command.name").trimmed();
    if (!c.name.startsWith(QLatin1Char('/')))
        c.name.prepend(QLatin1Char('/'));
    c.description = jsonStringOrNull(field(o, "description"), "localState.command.description").value_or(QString());
    c.inputHint = jsonStringOrNull(field(o, "inputHint"), "localState.command.inputHint");
    return c;
}

BotLocalSessionSummary BotLocalSessionSummary::fromJson(JsonObject o)
{
    BotLocalSessionSummary s;
    s.id = jsonString(field(o, "id"), "localState.session.id");
    const QString title = jsonStringOrNull(field(o, "title"), "localState.session.title").value_or(QString()).trimmed();
    s.title = title.isEmpty() ? QStringLiteral("岚驿会话") : title;
    (void)jsonStringOrNull(field(o, "cwd"), "localState.session.cwd");
    s.turnCount = jsonIntOrNull(field(o, "turnCount"), "localState.session.turnCount");
    s.createdAt = jsonStringOrNull(field(o, "createdAt"), "localState.session.createdAt");
    s.updatedAt = jsonStringOrNull(field(o, "updatedAt"), "localState.session.updatedAt");
    return s;
}

BotLocalRuntimeState BotLocalRuntimeState::fromJson(JsonObject o)
{
    BotLocalRuntimeState s;
    if (const auto w = objectValue(field(o, "workspace")))
        s.workspace = BotLocalCwdEntry::fromJson(*w);
    s.allowedCwds = optionalObjectList(field(o, "allowedCwds"), "localState.allowedCwds", &BotLocalCwdEntry::fromJson);
    if (s.workspace)
        s.currentCwd = s.workspace->path;
    else
        s.currentCwd = jsonStringOrNull(field(o, "currentCwd"), "localState.currentCwd");
    s.engine = jsonStringOrNull(field(o, "engine"), "localState.engine").value_or(QStringLiteral("external"));
    s.currentSessionId = jsonStringOrNull(field(o, "currentSessionId"), "localState.currentSessionId");
    s.recentSessions =
        optionalObjectList(field(o, "recentSessions"), "localState.recentSessions", &BotLocalSessionSummary::fromJson);
    s.nativeCommands =
        optionalObjectList(field(o, "nativeCommands"), "localState.nativeCommands", &BotLocalSlashCommand::fromJson);
    s.busy = isTrue(field(o, "busy"));
    s.pendingInteractions =
        jsonIntOrNull(field(o, "pendingInteractions"), "localState.pendingInteractions").value_or(0);
    (void)jsonDateTimeOrNull(field(o, "updatedAt"), "localState.updatedAt");
    return s;
}

std::optional<BotLocalCwdEntry> BotLocalRuntimeState::resolvedWorkspace() const
{
    if (workspace)
        return workspace;
    if (currentCwd && !currentCwd->trimmed().isEmpty()) {
        for (const BotLocalCwdEntry &e : allowedCwds) {
            if (e.path == *currentCwd)
                return e;
        }
        QString alias;
        const QStringList parts = currentCwd->split(QRegularExpression(QStringLiteral("[/\\\\]")));
        for (auto it = parts.crbegin(); it != parts.crend(); ++it) {
            if (!it->isEmpty()) {
                alias = *it;
                break;
            }
        }
        return BotLocalCwdEntry{alias.isEmpty() ? *currentCwd : alias, *currentCwd};
    }
    if (allowedCwds.isEmpty())
        return std::nullopt;
    return allowedCwds.first();
}

OrvaneBot OrvaneBot::fromJson(JsonObject o)
{
    OrvaneBot b;
    if (const auto byok = objectValue(field(o, "byok")))
        b.byok = BotByokConfig::fromJson(*byok);
    b.bridgeMode = parseBotBridgeMode(field(o, "bridgeMode"));
    const QString persona = jsonStringOrNull(field(o, "personaPrompt"), "bot.personaPrompt").value_or(QString());
    b.personaPrompt = !persona.isEmpty() ? persona : (b.byok ? b.byok->systemPrompt : QString());
    b.id = jsonString(field(o, "id"), "bot.id");
    b.orvaneId = jsonString(field(o, "orvaneId"), "bot.orvaneId");
    b.botUserId = jsonString(field(o, "botUserId"), "bot.botUserId");
    b.name = jsonString(field(o, "name"), "bot.name");
    b.description = textOrEmpty(o, "description", "bot.description");
    b.avatarPreset = jsonStringOrNull(field(o, "avatarPreset"), "bot.avatarPreset");
    b.status = parseBotStatus(field(o, "status"));
    if (const auto duties = arrayValue(field(o, "duties"))) {
        for (simdjson::dom::element e : *duties) {
            if (const auto d = parseBotDuty(JsonValue(e)))
                b.duties.append(*d);
        }
    }
    b.dutyConfigs = BotDutyConfigs::fromJson(field(o, "dutyConfigs"));
    const JsonValue overhear = field(o, "overhearEnabled");
    b.overhearEnabled = overhear.isMissing() ? b.bridgeMode == BotBridgeMode::localBridge : isTrue(overhear);
    b.hostId = jsonStringOrNull(field(o, "hostId"), "bot.hostId");
    b.localEngine = jsonStringOrNull(field(o, "localEngine"), "bot.localEngine");
    b.localWorkspacePath = jsonStringOrNull(field(o, "localWorkspacePath"), "bot.localWorkspacePath");
    b.localWorkspaceAlias = jsonStringOrNull(field(o, "localWorkspaceAlias"), "bot.localWorkspaceAlias");
    b.localModel = jsonStringOrNull(field(o, "localModel"), "bot.localModel");
    if (const JsonValue effort = field(o, "localReasoningEffort"); stringValue(effort))
        b.localReasoningEffort = parseReasoningEffort(effort);
    if (const JsonValue metrics = field(o, "runtimeMetrics"); !metrics.isMissing())
        b.runtimeMetrics = BotRuntimeMetrics::tryParse(toBoostValue(metrics));
    b.scopes = requiredStrings(jsonList(field(o, "scopes"), "bot.scopes"), "bot.scopes[]");
    if (const auto categories = arrayValue(field(o, "toolCategories")))
        b.toolCategories = requiredStrings(*categories, "bot.toolCategories[]");
    b.autoCompactThreshold = std::clamp(numberValue(field(o, "autoCompactThreshold")).value_or(0.4), 0.3, 0.7);
    b.tokenPrefix = jsonString(field(o, "tokenPrefix"), "bot.tokenPrefix");
    b.online = isTrue(field(o, "online"));
    if (const auto state = objectValue(field(o, "localState")))
        b.localState = BotLocalRuntimeState::fromJson(*state);
    b.contextEpoch = jsonIntOrNull(field(o, "contextEpoch"), "bot.contextEpoch").value_or(1);
    b.createdBy = jsonString(field(o, "createdBy"), "bot.createdBy");
    b.lastUsedAt = jsonDateTimeOrNull(field(o, "lastUsedAt"), "bot.lastUsedAt");
    b.createdAt = jsonDateTime(field(o, "createdAt"), "bot.createdAt");
    b.updatedAt = jsonDateTime(field(o, "updatedAt"), "bot.updatedAt");
    return b;
}

bool OrvaneBot::isEffectivelyEnabled() const
{
    if (bridgeMode != BotBridgeMode::hostedByok && !byok)
        return status == OrvaneBotStatus::active;
    if (status != OrvaneBotStatus::active)
        return false;
    return byok && byok->enabled;
}

bool OrvaneBot::isHostedPaused() const
{
    if (bridgeMode != BotBridgeMode::hostedByok && !byok)
        return false;
    if (status != OrvaneBotStatus::active)
        return true;
    return !byok || !byok->enabled;
}

QString OrvaneBot::effectivePersonaPrompt() const
{
    if (!personaPrompt.isEmpty())
        return personaPrompt;
    return byok ? byok->systemPrompt : QString();
}

OrvaneBot OrvaneBot::copyWith(std::optional<bool> onlineFlag, std::optional<BotLocalRuntimeState> state,
                              std::optional<BotRuntimeMetrics> metrics, bool clearLocalState,
                              bool clearRuntimeMetrics) const
{
    OrvaneBot b = *this;
    if (clearRuntimeMetrics)
        b.runtimeMetrics.reset();
    else if (metrics)
        b.runtimeMetrics = std::move(metrics);
    if (onlineFlag)
        b.online = *onlineFlag;
    if (clearLocalState)
        b.localState.reset();
    else if (state)
        b.localState = std::move(state);
    return b;
}

OrvaneBotList OrvaneBotList::fromJson(JsonObject o)
{
    OrvaneBotList l;
    l.orvaneSandboxEnabled = isTrue(field(o, "orvaneSandboxEnabled"));
    l.byokSupported = isTrue(field(o, "byokSupported"));
    l.hasLocalBridgeBot = isTrue(field(o, "hasLocalBridgeBot"));
    l.hasLocalDirectBot = isTrue(field(o, "hasLocalDirectBot"));
    l.canCreateLocalBridgeBot = isTrue(field(o, "canCreateLocalBridgeBot"));
    l.myRole = jsonStringOrNull(field(o, "myRole"), "bots.myRole");
    l.items = jsonObjectList(field(o, "items"), "bots.items", &OrvaneBot::fromJson);
    return l;
}

CreatedOrvaneBot CreatedOrvaneBot::fromJson(JsonObject o)
{
    CreatedOrvaneBot c;
    c.token = textOrEmpty(o, "token", "createdBot.token");
    c.item = OrvaneBot::fromJson(jsonMap(field(o, "item"), "createdBot.item"));
    c.provisionedOnHost = isTrue(field(o, "provisionedOnHost"));
    return c;
}

TestByokConnectionResult TestByokConnectionResult::fromJson(JsonObject o)
{
    TestByokConnectionResult r;
    r.ok = isTrue(field(o, "ok"));
    (void)jsonStringOrNull(field(o, "model"), "byokTest.model");
    r.latencyMs = jsonIntOrNull(field(o, "latencyMs"), "byokTest.latencyMs").value_or(0);
    r.message = jsonStringOrNull(field(o, "message"), "byokTest.message");
    return r;
}

ByokModelOption ByokModelOption::fromJson(JsonObject o)
{
    ByokModelOption m;
    m.id = jsonString(field(o, "id"), "model.id");
    const QString display =
        jsonStringOrNull(field(o, "displayName"), "model.displayName").value_or(QString()).trimmed();
    m.displayName = display.isEmpty() ? m.id : display;
    m.contextWindow = jsonIntOrNull(field(o, "contextWindow"), "model.contextWindow");
    return m;
}

FetchByokModelsResult FetchByokModelsResult::fromJson(JsonObject o)
{
    FetchByokModelsResult r;
    r.ok = isTrue(field(o, "ok"));
    r.models = optionalObjectList(field(o, "models"), "byokModels.models", &ByokModelOption::fromJson);
    r.message = jsonStringOrNull(field(o, "message"), "byokModels.message");
    return r;
}

} // namespace orvane::bots
