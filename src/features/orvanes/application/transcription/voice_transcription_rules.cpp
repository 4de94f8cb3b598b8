/*
 * Pure decisions behind the voice-transcription row and sheet: starting values, provider switches,
 * the check before saving, the request to send, and the row's texts. The functions keep no state
 * and work only from their arguments. asrSheetStart() fills the form, asrTextsAfterSwitch()
 * adjusts it, and asrSaveRefusal() has to pass before asrChangeOf() builds the request; both trim
 * the texts the same way, so what was checked is what is sent.
 */
#include "features/orvanes/application/transcription/voice_transcription_rules.h"

#include <QUrl>

namespace orvane::orvanes {

namespace {

bool takesModel(OrvaneAsrProvider provider)
{
    return provider == OrvaneAsrProvider::openaiCompatible;
}

bool isConfigured(const std::optional<OrvaneAsrConfig> &config)
{
    return config && config->configured;
}

} // namespace

std::optional<QString> asrSaveRefusal(const AsrForm &form, const std::optional<OrvaneAsrConfig> &config)
{
    if (!form.online)
        return QStringLiteral("当前网络不可用，联网后才能保存语音转写配置");
    const QString baseUrl = form.baseUrl.trimmed();
    const QString model = form.model.trimmed();
    const QString key = form.apiKey.trimmed();
    const QUrl url(baseUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return QStringLiteral("接口地址必须为有效的 HTTPS 地址");
    if (takesModel(form.provider) && model.isEmpty())
        return QStringLiteral("请填写模型名称（如 whisper-1）");
    if (!isConfigured(config)) {
        if (key.isEmpty())
            return QStringLiteral("首次配置请填写 API Key");
        return std::nullopt;
    }
    // A missing stored address reads as empty and so differs from any address that got this far.
    // The comparison is textual: adding just a trailing slash already requires the key again.
    const QString stored = config->baseUrl.value_or(QString()).trimmed();
    if (baseUrl != stored && key.isEmpty())
        return QStringLiteral("更换接口地址时请重新填写 API Key");
    return std::nullopt;
}

OrvaneRepository::AsrConfigChange asrChangeOf(const AsrForm &form)
{
    OrvaneRepository::AsrConfigChange change;
    change.provider = form.provider;
    change.baseUrl = form.baseUrl.trimmed();
    change.enabled = form.enabled;
    // Model and key stay unset when they do not apply, rather than being sent as empty strings.
    if (takesModel(form.provider) && !form.model.trimmed().isEmpty())
        change.model = form.model.trimmed();
    if (!form.apiKey.trimmed().isEmpty())
        change.apiKey = form.apiKey.trimmed();
    return change;
}

AsrTexts asrTextsAfterSwitch(OrvaneAsrProvider from, OrvaneAsrProvider to, const AsrTexts &texts)
{
    if (from == to)
        return texts;
    AsrTexts out = texts;
    const QString baseUrl = texts.baseUrl.trimmed();
    // Each text is judged on its own: with an empty address and a typed model, the address becomes
    // the new default and the model stays.
    if (baseUrl.isEmpty() || baseUrl == orvaneAsrProviderDefaultBaseUrl(from))
        out.baseUrl = orvaneAsrProviderDefaultBaseUrl(to);
    const QString model = texts.model.trimmed();
    if (model.isEmpty() || model == orvaneAsrProviderDefaultModel(from))
        out.model = orvaneAsrProviderDefaultModel(to);
    return out;
}

AsrSheetStart asrSheetStart(const std::optional<OrvaneAsrConfig> &config)
{
    AsrSheetStart start;
    if (config && config->provider)
        start.provider = *config->provider;
    // Only an absent address falls back to the provider's default; one stored as an empty string
    // is shown empty.
    start.baseUrl = config && config->baseUrl ? *config->baseUrl : orvaneAsrProviderDefaultBaseUrl(start.provider);
    start.model = config && config->model ? *config->model : orvaneAsrProviderDefaultModel(start.provider);
    // An unconfigured space starts switched on whatever its flag says, so after a removal, which
    // stores enabled as false, the sheet still opens with true.
    start.enabled = !config || !config->configured ? true : config->enabled;
    return start;
}

QString asrKeyHint(const std::optional<OrvaneAsrConfig> &config)
{
    if (config && config->apiKeyMask && !config->apiKeyMask->isEmpty())
        return *config->apiKeyMask + QStringLiteral(" · 留空保持不变");
    return QStringLiteral("sk-…");
}

QString asrRowValue(const std::optional<OrvaneAsrConfig> &config, bool loading, bool loadFailed)
{
    if (loadFailed)
        return QStringLiteral("加载失败");
    // With neither a configuration nor a running load the value is left blank.
    if (!config)
        return loading ? QStringLiteral("加载中…") : QString();
    if (!config->configured)
        return QStringLiteral("未配置");
    return config->enabled ? QStringLiteral("已开启") : QStringLiteral("已停用");
}

QString asrRowSubtitle(bool loadFailed)
{
    return loadFailed ? QStringLiteral("读取失败，点击重试") : QStringLiteral("厅内 Bot 共享语音转文字");
}

} // namespace orvane::orvanes
