/*
 * Derives what a bot's detail page and list row show, and what a save of the page sends.
 * BotDetailForm::fromBot fills the editable form from a bot; the status, summary and visibility
 * functions read bot, form or view and return labels and flags. planSave checks the same form step
 * by step and builds the requests, returning at the first failure with error set, so a caller must
 * look at error before using the rest of the plan. The only state kept between calls is the
 * replaceable function behind contextWindowResolver, which planSave uses.
 */
#include "features/bot_config/domain/bot_detail_rules.h"

#include "features/bot_config/domain/bot_scope_vocabulary.h"
#include "features/bot_config/domain/local_host_rules.h"
#include "features/local_direct_bots/api/local_direct_endpoints.h"

#include <QUrl>
#include <algorithm>
#include <cmath>

namespace orvane::botconfig {

using namespace bots;

namespace {

bool isLocalMode(BotBridgeMode mode)
{
    return mode == BotBridgeMode::localBridge || mode == BotBridgeMode::localDirect;
}

// An unknown or empty wire name falls back to deepseek. The default address, default model and
// short name below all go through here, so they agree on the same fallback.
BotByokProvider directProviderOf(const QString &wire)
{
    for (BotByokProvider p : allByokProviders())
        if (byokProviderWire(p) == wire)
            return p;
    return BotByokProvider::deepseek;
}

} // namespace

bool hasHostedConfig(const OrvaneBot &bot)
{
    // Neither the bridge mode nor the config's enabled flag counts, so a bot with a paused config
    // still has one.
    return bot.byok.has_value();
}

BotDetailForm BotDetailForm::fromBot(const OrvaneBot &bot)
{
    BotDetailForm f;
    f.name = bot.name;
    f.description = bot.description;
    f.avatarPreset = bot.avatarPreset;
    f.scopes = bot.scopes;
    f.toolCategories = bot.toolCategories;
    // The form holds the clamped value and planSave sends it, so a stored 0.9 is shown as 0.7 and
    // becomes 0.7 on the next save.
    f.autoCompactThreshold = std::clamp(bot.autoCompactThreshold, 0.3, 0.7);
    f.duties = bot.duties;
    f.dutyConfigs = bot.dutyConfigs;
    f.directBaseUrl = byokProviderDefaultBaseUrl(BotByokProvider::deepseek);
    f.localModel = bot.localModel.value_or(QString());
    f.localReasoningEffort = bot.localReasoningEffort;
    // The switch starts off for a hosted bot that is paused or disabled, although its config is
    // still there.
    f.hostingEnabled =
        (bot.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(bot)) && bot.isEffectivelyEnabled();
    const std::optional<BotByokConfig> &c = bot.byok;
    // Set before the base URL and the web search default, which both read f.provider when there is
    // no config.
    f.provider = c ? c->provider : BotByokProvider::deepseek;
    f.baseUrl = c ? c->baseUrl : byokProviderDefaultBaseUrl(f.provider);
    f.systemPrompt = bot.effectivePersonaPrompt();
    f.overhearEnabled = bot.overhearEnabled;
    f.safetyRules = c ? c->safetyRules : QString();
    f.selectedModel = c ? std::optional<QString>(c->model) : std::nullopt;
    f.contextWindowOverride = c ? c->contextWindowOverride : std::nullopt;
    f.triggerOnMention = c ? c->triggerOnMention : true;
    f.triggerOnTaskAssigned = c ? c->triggerOnTaskAssigned : false;
    f.maxSteps = c ? c->maxSteps : 30;
    // Without a config the provider is deepseek by now, so web search starts on.
    f.webSearchEnabled = c ? c->webSearchEnabled : f.provider == BotByokProvider::deepseek;
    f.reasoningEffort = c ? c->reasoningEffort : BotByokReasoningEffort::off;
    f.maxOutputTokens = c ? c->maxOutputTokens : 8192;
    f.safetyCheckEnabled = c ? c->safetyCheckEnabled : false;
    return f;
}

bool awaitingConnection(const DetailView &v)
{
    // Only bots that depend on something outside connecting can wait: hosted and on-device bots
    // are ruled out, and so is any bot with a stored hosted config.
    const OrvaneBot &b = v.liveBot;
    return v.appOnline && b.isEffectivelyEnabled() && !b.online && b.bridgeMode != BotBridgeMode::hostedByok &&
           b.bridgeMode != BotBridgeMode::localDirect && !hasHostedConfig(b);
}

DetailStatus detailStatus(const DetailView &v)
{
    const OrvaneBot &b = v.liveBot;
    // The order of the checks is the priority of the labels. Being offline hides everything else,
    // and a disabled on-device bot reads as disabled even when its key is complete.
    if (!v.appOnline)
        return {QStringLiteral("本机已离线"), StatusTone::muted};
    if (!b.isEffectivelyEnabled())
        return {b.isHostedPaused() ? QStringLiteral("已暂停") : QStringLiteral("已停用"), StatusTone::danger};
    if (b.bridgeMode == BotBridgeMode::localDirect)
        return v.hasCompleteDirectConfig ? DetailStatus{QStringLiteral("本机就绪"), StatusTone::success}
                                         : DetailStatus{QStringLiteral("待配置密钥"), StatusTone::warning};
    if (b.online)
        return {QStringLiteral("在线"), StatusTone::success};
    if (b.bridgeMode == BotBridgeMode::localBridge)
        return {QStringLiteral("电脑未连接"), StatusTone::muted};
    if (b.bridgeMode != BotBridgeMode::hostedByok && !hasHostedConfig(b))
        return {QStringLiteral("令牌接入"), StatusTone::muted};
    // What is left is an enabled bot that is hosted or has a hosted config and is not reported
    // online.
    return {QStringLiteral("待机中"), StatusTone::secondary};
}

QString recoveryHint(const DetailView &v)
{
    if (!v.appOnline)
        return QStringLiteral("联网后自动同步");
    // This can't hide the paused hint below, because a waiting bot is effectively enabled.
    if (awaitingConnection(v))
        return v.liveBot.bridgeMode == BotBridgeMode::localBridge ? QStringLiteral("电脑连接后自动恢复")
                                                                  : QStringLiteral("外部接入后自动恢复");
    if (v.liveBot.isHostedPaused())
        return QStringLiteral("已暂停，可重新开启");
    return QString();
}

bool showHostedSections(const OrvaneBot &bot, const OrvaneBot &liveBot, bool byokSupported, bool hostingEnabled)
{
    // The local modes are judged on the page's own copy of the bot, the hosted state on the live
    // one.
    if (isLocalMode(bot.bridgeMode) || !byokSupported)
        return false;
    // A stored config keeps the sections visible after the hosting switch is turned off; the
    // switch decides only for a bot that was never hosted.
    if (liveBot.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(liveBot))
        return true;
    return hostingEnabled;
}

bool showModelRows(const OrvaneBot &bot, bool hostedSections)
{
    return isLocalMode(bot.bridgeMode) || hostedSections;
}

QString outputSizeLabel(qint64 tokens)
{
    // Integer division rounds down: 8192 gives "8K" and 10000 gives "9K".
    return QString::number(tokens / 1024) + QLatin1Char('K');
}

QString modelSummary(const OrvaneBot &bot, const BotDetailForm &f, bool hasCompleteDirectConfig)
{
    if (bot.bridgeMode == BotBridgeMode::localDirect) {
        // The missing-key label waits until the credential has been loaded. Before that the row
        // shows the typed model or the provider's short name, so a configured bot does not briefly
        // look unconfigured.
        if (f.directCredentialLoaded && !hasCompleteDirectConfig)
            return QStringLiteral("待配置密钥");
        const QString model = f.directModel.trimmed();
        return model.isEmpty() ? directProviderShortName(f.directProvider) : model;
    }
    if (bot.bridgeMode == BotBridgeMode::localBridge) {
        QStringList parts;
        if (bot.localEngine)
            parts << localEngineDisplayName(*bot.localEngine);
        if (bot.localWorkspaceAlias)
            parts << *bot.localWorkspaceAlias;
        return parts.isEmpty() ? QStringLiteral("已绑定") : parts.join(QStringLiteral(" · "));
    }
    const QString model = f.selectedModel.value_or(QString()).trimmed();
    return model.isEmpty() ? QStringLiteral("待配置") : model;
}

QString paramsSummary(const OrvaneBot &bot, const BotDetailForm &f)
{
    // A bridge bot has no token limit to show here, so its row falls from the model to the effort
    // to "默认".
    if (bot.bridgeMode == BotBridgeMode::localBridge) {
        const QString model = f.localModel.trimmed();
        if (!model.isEmpty())
            return model;
        if (f.localReasoningEffort)
            return reasoningEffortLabel(*f.localReasoningEffort);
        return QStringLiteral("默认");
    }
    const bool direct = bot.bridgeMode == BotBridgeMode::localDirect;
    const BotByokReasoningEffort effort = direct ? f.directReasoningEffort : f.reasoningEffort;
    const qint64 tokens = direct ? f.directMaxOutputTokens : f.maxOutputTokens;
    // With reasoning on, the row shows the effort and output size, ending in "16K" for 16384
    // tokens. With it off, the compaction threshold takes the effort's place, after the size.
    if (effort != BotByokReasoningEffort::off)
        return QStringLiteral("思考") + reasoningEffortLabel(effort) + QStringLiteral(" · ") + outputSizeLabel(tokens);
    return outputSizeLabel(tokens) + QStringLiteral(" · 压缩") + compactThresholdPercent(f.autoCompactThreshold);
}

QString behaviorSummary(const BotDetailForm &f, bool hostedSections)
{
    // Parts are added in order of importance, since only the first two are shown: with all four
    // on, the row reads "@唤醒 · 任务自动". Overhearing is the one part that does not need the hosted
    // sections.
    QStringList parts;
    if (hostedSections && f.triggerOnMention)
        parts << QStringLiteral("@唤醒");
    if (hostedSections && f.triggerOnTaskAssigned)
        parts << QStringLiteral("任务自动");
    if (f.overhearEnabled)
        parts << QStringLiteral("旁听开");
    if (hostedSections && f.safetyCheckEnabled)
        parts << QStringLiteral("安全底线");
    if (parts.isEmpty())
        return QStringLiteral("默认");
    return parts.mid(0, 2).join(QStringLiteral(" · "));
}

QString personaSummary(const BotDetailForm &f)
{
    // Trimmed as planSave does it, so a prompt of blanks counts as not set.
    const qsizetype n = f.systemPrompt.trimmed().size();
    return n == 0 ? QStringLiteral("未设置") : QStringLiteral("已设 %1 字").arg(n);
}

QString dutiesSummary(const BotDetailForm &f)
{
    return f.duties.isEmpty() ? QStringLiteral("未开启") : QStringLiteral("已开 %1 项").arg(f.duties.size());
}

QString capabilitiesSummary(const OrvaneBot &bot, const BotDetailForm &f)
{
    if (bot.bridgeMode == BotBridgeMode::localDirect)
        return QStringLiteral("%1 类工具").arg(f.toolCategories.size());
    return QStringLiteral("%1 类 · %2 权限").arg(f.toolCategories.size()).arg(f.scopes.size());
}

QStringList scopesToSend(BotBridgeMode mode, const QStringList &scopes)
{
    // An on-device bot with no scopes gets this minimal set, so its result is never empty and
    // planSave can skip the empty check for it.
    if (mode == BotBridgeMode::localDirect)
        return scopes.isEmpty() ? QStringList{QStringLiteral("orvanes:read"), QStringLiteral("chat:read"),
                                              QStringLiteral("chat:send")}
                                : scopes;
    if (mode != BotBridgeMode::localBridge)
        return scopes;
    // A bridge bot keeps only the scopes its descriptors list, in their original order. If none is
    // left, planSave stops with an error.
    QStringList allowed;
    for (const BotScopeDescriptor &d : localBridgeScopeDescriptors())
        allowed << d.scope;
    QStringList out;
    for (const QString &s : scopes)
        if (allowed.contains(s))
            out << s;
    return out;
}

// Picks the mode whose tool categories apply. Turning on hosting in the form already switches an
// external bot to the hosted set, before anything is saved.
BotBridgeMode detailCategoryBridgeMode(const OrvaneBot &liveBot, bool hostingEnabled)
{
    if (isLocalMode(liveBot.bridgeMode))
        return liveBot.bridgeMode;
    if (liveBot.bridgeMode == BotBridgeMode::hostedByok || hasHostedConfig(liveBot) || hostingEnabled)
        return BotBridgeMode::hostedByok;
    return BotBridgeMode::external;
}

// Returns a reference to one shared function, so assigning to the result replaces the resolver for
// later calls. The default ignores the model name: an override of 0 with a declared 128000 gives
// 128000, and with neither above zero it gives no value, which planSave can treat as an error.
ContextWindowResolver &contextWindowResolver()
{
    static ContextWindowResolver resolver = [](const QString &, std::optional<qint64> override,
                                               std::optional<qint64> declared) -> std::optional<qint64> {
        if (override && *override > 0)
            return override;
        if (declared && *declared > 0)
            return declared;
        return std::nullopt;
    };
    return resolver;
}

bool isHttpsUrl(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    return url.isValid() && url.scheme().toLower() == QLatin1String("https") && !url.host().isEmpty();
}

QString directProviderDefaultBaseUrl(const QString &providerWire)
{
    return byokProviderDefaultBaseUrl(directProviderOf(providerWire));
}

QString directProviderDefaultModel(const QString &providerWire)
{
    switch (directProviderOf(providerWire)) {
    case BotByokProvider::deepseek:
        return QStringLiteral("deepseek-chat");
    case BotByokProvider::openaiResponses:
        return QStringLiteral("gpt-5-mini");
    case BotByokProvider::openaiCompatible:
        return QStringLiteral("gpt-4o-mini");
    case BotByokProvider::anthropic:
        return QStringLiteral("claude-sonnet-4-5");
    case BotByokProvider::googleGemini:
    // Both Google providers leave the switch and share the model returned after it.
    case BotByokProvider::googleVertex:
        break;
    }
    return QStringLiteral("gemini-2.5-flash");
}

QString directProviderShortName(const QString &providerWire)
{
    return byokProviderShortLabel(directProviderOf(providerWire));
}

DirectUrlCheck validateDirectBaseUrl(const QString &text, const QString &providerWire)
{
    const QString trimmed = text.trimmed();
    // Blank text stands for the provider's default address, which then passes through the same
    // checks as a typed one.
    const QString url = trimmed.isEmpty() ? directProviderDefaultBaseUrl(providerWire) : trimmed;
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.host().trimmed().isEmpty())
        return {QString(), QStringLiteral("接口地址无效，请填写完整的模型 API 地址。")};
    const QString scheme = parsed.scheme().toLower();
    // Plain http is accepted only for a loopback host, where the key does not cross the network.
    // The trimmed text is returned, not a form rebuilt from the parsed URL.
    if (scheme == QLatin1String("https") ||
        (scheme == QLatin1String("http") && localdirect::isLoopbackHost(parsed.host())))
        return {url, QString()};
    return {QString(), QStringLiteral("非本机地址仅支持 HTTPS，防止 API Key 与对话明文传输。")};
}

bool byokEnabledOnSave(const OrvaneBot &liveBot)
{
    // The first hosted setup starts enabled. After that the live state is kept, so editing a
    // paused bot does not start it again.
    if (liveBot.bridgeMode != BotBridgeMode::hostedByok && !hasHostedConfig(liveBot))
        return true;
    return liveBot.isEffectivelyEnabled();
}

// The mode and the question whether hosting exists come from liveBot, while bot supplies the
// stored config that the form's connection is compared with.
SavePlan planSave(const OrvaneBot &bot, const OrvaneBot &liveBot, const BotDetailForm &form, bool byokSupported)
{
    SavePlan plan;
    const BotBridgeMode mode = liveBot.bridgeMode;
    // 1. Name.
    const QString name = form.name.trimmed();
    const QString description = form.description.trimmed();
    if (name.isEmpty()) {
        plan.error = QStringLiteral("请输入 Bot 名称");
        return plan;
    }
    // 2. Scopes.
    const QStringList scopes = scopesToSend(mode, form.scopes);
    if (mode != BotBridgeMode::localDirect && scopes.isEmpty()) {
        plan.error = QStringLiteral("请至少保留一项能力权限");
        return plan;
    }
    // 3. Tool categories.
    const BotBridgeMode categoryMode = detailCategoryBridgeMode(liveBot, form.hostingEnabled);
    const QList<BotToolCategoryDef> offered = supportedBotToolCategories(categoryMode);
    QStringList categories;
    // Categories that the mode does not offer are dropped without an error, for instance after the
    // mode changed; only an empty remainder stops the save.
    for (const QString &id : form.toolCategories)
        if (std::any_of(offered.begin(), offered.end(), [&](const BotToolCategoryDef &d) { return d.id == id; }))
            categories << id;
    if (categories.isEmpty()) {
        plan.error = QStringLiteral("请至少选择一类工具与能力");
        return plan;
    }
    for (const BotToolCategoryDef &d : offered) {
        // Checked against the scopes that will be sent, not those in the form, so a scope filtered
        // out for a bridge bot can't satisfy a category.
        if (categories.contains(d.id) && !d.canSelect(scopes, form.duties)) {
            plan.error = QStringLiteral("工具类别「") + d.label + QStringLiteral("」缺少所需权限，请检查能力权限");
            return plan;
        }
    }
    // 4. The hosted part.
    const bool hosted = byokSupported && !isLocalMode(mode) &&
                        (mode == BotBridgeMode::hostedByok || hasHostedConfig(liveBot) || form.hostingEnabled);
    // A stored config is enough to get here, so these checks also run when the form's hosting
    // switch is off.
    if (hosted) {
        const QString baseUrl = form.baseUrl.trimmed();
        const QString model = form.selectedModel.value_or(QString()).trimmed();
        const QString key = form.apiKey.trimmed();
        if (!isHttpsUrl(baseUrl)) {
            plan.error = QStringLiteral("接口地址必须以 https:// 开头");
            return plan;
        }
        // The key is required only while no config is stored. Later an empty field leaves apiKey
        // unset in the request.
        if (!hasHostedConfig(liveBot) && key.isEmpty()) {
            plan.error = QStringLiteral("首次启用云端托管请填写 API Key");
            return plan;
        }
        if (form.connectionDirty || model.isEmpty()) {
            plan.error = QStringLiteral("请先验证密钥并从拉取列表中选择模型");
            return plan;
        }
        const std::optional<BotByokConfig> &stored = bot.byok;
        const bool changed = !stored || form.connectionDirty || stored->provider != form.provider ||
                             stored->baseUrl != baseUrl || stored->model != model ||
                             stored->contextWindowOverride != form.contextWindowOverride;
        // The context window has to resolve only when the connection or model differs from the
        // stored config, so a plain rename still saves for a model whose window is unknown.
        if (changed && !contextWindowResolver()(model, form.contextWindowOverride, form.resolvedContextWindow)) {
            plan.error =
                QStringLiteral("无法自动识别「") + model + QStringLiteral("」的上下文窗口，请手动选择后再保存");
            return plan;
        }
        BotByokUpsertRequest r;
        r.enabled = byokEnabledOnSave(liveBot);
        r.provider = form.provider;
        r.baseUrl = baseUrl;
        r.model = model;
        if (!key.isEmpty())
            r.apiKey = key;
        r.systemPrompt = form.systemPrompt.trimmed();
        r.triggerOnMention = form.triggerOnMention;
        r.triggerOnTaskAssigned = form.triggerOnTaskAssigned;
        r.maxSteps = form.maxSteps;
        // The form may still hold the flag from before a provider change, so it is sent as on only
        // for deepseek.
        r.webSearchEnabled = form.webSearchEnabled && form.provider == BotByokProvider::deepseek;
        r.reasoningEffort = form.reasoningEffort;
        r.maxOutputTokens = form.maxOutputTokens;
        // Clearing is a separate flag: with 64000 stored and nothing in the form it is set, and
        // with neither there is nothing to send about the override.
        if (form.contextWindowOverride)
            r.contextWindowOverride = form.contextWindowOverride;
        else if (stored && stored->contextWindowOverride)
            r.clearContextWindowOverride = true;
        r.apiDeclaredContextWindow = form.resolvedContextWindow;
        r.safetyCheckEnabled = form.safetyCheckEnabled;
        // Rules typed in the form are not sent while the check is off.
        r.safetyRules = form.safetyCheckEnabled ? form.safetyRules.trimmed() : QString();
        plan.byok = r;
    }
    // 5. The on-device part (before the stored credential is read).
    if (mode == BotBridgeMode::localDirect) {
        const DirectUrlCheck url = validateDirectBaseUrl(form.directBaseUrl, form.directProvider);
        if (!url.error.isEmpty()) {
            plan.error = url.error;
            return plan;
        }
        DirectSavePart direct;
        direct.baseUrl = url.url;
        const QString t = form.directTemperature.trimmed();
        // A blank field leaves the temperature unset, which differs from 0.0. Both ends of the
        // range are accepted, and isfinite is needed because NaN would pass the two comparisons.
        if (!t.isEmpty()) {
            bool ok = false;
            const double value = t.toDouble(&ok);
            if (!ok || !std::isfinite(value) || value < 0.0 || value > 2.0) {
                plan.error = QStringLiteral("温度参数需填写 0.0 到 2.0 之间的数字，或留空");
                return plan;
            }
            direct.temperature = value;
        }
        const QString typed = form.directModel.trimmed();
        direct.model = typed.isEmpty() ? directProviderDefaultModel(form.directProvider) : typed;
        // Unlike the hosted part, this runs on every save, and for the default model as well as a
        // typed one.
        if (!contextWindowResolver()(direct.model, form.directContextWindowOverride,
                                     form.directApiDeclaredContextWindow)) {
            plan.error =
                QStringLiteral("无法自动识别「") + direct.model + QStringLiteral("」的上下文窗口，请手动选择后再保存");
            return plan;
        }
        plan.direct = direct;
    }
    // The general settings.
    BotUpdateRequest &u = plan.update;
    u.name = name;
    u.description = description;
    u.personaPrompt = form.systemPrompt.trimmed();
    // Local modes send empty duties in place of the form's, so duties left over in the form don't
    // reach the update.
    if (isLocalMode(mode)) {
        u.duties = QList<BotDuty>();
        u.dutyConfigs = BotDutyConfigs();
    } else {
        u.duties = form.duties;
        u.dutyConfigs = form.dutyConfigs;
    }
    u.overhearEnabled = mode == BotBridgeMode::localDirect ? false : form.overhearEnabled;
    u.scopes = scopes;
    u.toolCategories = categories;
    u.autoCompactThreshold = form.autoCompactThreshold;
    if (mode == BotBridgeMode::localBridge) {
        const QString model = form.localModel.trimmed();
        // An emptied field needs the clear flag, since leaving localModel unset would not say that
        // the old model is to go. The effort below follows the same pattern.
        if (model.isEmpty())
            u.clearLocalModel = true;
        else
            u.localModel = model;
        if (form.localReasoningEffort)
            u.localReasoningEffort = form.localReasoningEffort;
        else
            u.clearLocalReasoningEffort = true;
    }
    return plan;
}

BotPill botListPill(const OrvaneBot &bot)
{
    // The connection kind is shown only for an enabled bot; otherwise the pill says paused or
    // disabled, whatever the mode.
    if (bot.isEffectivelyEnabled()) {
        if (bot.bridgeMode == BotBridgeMode::localDirect)
            return {QStringLiteral("端侧"), StatusTone::success};
        if (bot.bridgeMode == BotBridgeMode::localBridge)
            return {QStringLiteral("本地"), StatusTone::success};
        if (!hasHostedConfig(bot))
            return {QStringLiteral("令牌"), StatusTone::muted};
        return {QStringLiteral("云端"), StatusTone::secondary, true};
    }
    return {bot.isHostedPaused() ? QStringLiteral("已暂停") : QStringLiteral("已停用"), StatusTone::danger};
}

QString botListSubtitle(const OrvaneBot &bot)
{
    if (bot.bridgeMode == BotBridgeMode::localDirect)
        return bot.description.isEmpty() ? QStringLiteral("端侧直连 · 密钥仅存本机") : bot.description;
    if (bot.bridgeMode == BotBridgeMode::localBridge) {
        QStringList parts{QStringLiteral("本地遥控")};
        if (bot.localEngine && !bot.localEngine->isEmpty())
            parts << localEngineDisplayName(*bot.localEngine);
        // The alias wins over the full path, so at most one of them appears in the row.
        if (bot.localWorkspaceAlias && !bot.localWorkspaceAlias->isEmpty())
            parts << *bot.localWorkspaceAlias;
        else if (bot.localWorkspacePath && !bot.localWorkspacePath->isEmpty())
            parts << *bot.localWorkspacePath;
        if (!bot.localEngine && !bot.description.isEmpty())
            parts << bot.description;
        return parts.join(QStringLiteral(" · "));
    }
    if (!hasHostedConfig(bot))
        return bot.description.isEmpty() ? QStringLiteral("%1 项权限").arg(bot.scopes.size()) : bot.description;
    // byok can be read here because the check above returned for bots without a config.
    return byokProviderShortLabel(bot.byok->provider) + QStringLiteral(" · ") + bot.byok->model +
           (bot.byok->enabled ? QString() : QStringLiteral("（已暂停）"));
}

qint64 outputLimitForEffort(BotByokReasoningEffort effort, qint64 current)
{
    // Raises the limit when reasoning is on: 8192 becomes 16384, while 32768 stays. Turning
    // reasoning off returns the current value and does not lower it again.
    return effort != BotByokReasoningEffort::off && current < 16384 ? 16384 : current;
}

} // namespace orvane::botconfig
