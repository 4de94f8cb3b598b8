#include "features/local_direct_bots/application/local_direct_demo_credential.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "features/local_direct_bots/application/local_direct_bot_providers.h"

#include <QFile>
#include <QPointer>
#include <QUrl>
#include <boost/json.hpp>

namespace orvane::localdirect {

namespace {

QString text(const boost::json::object &o, const char *key)
{
    const boost::json::value *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
}

std::optional<LocalDirectBotCredential> readDemo(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    boost::system::error_code ec;
    const boost::json::value v = boost::json::parse(f.readAll().toStdString(), ec);
    if (ec || !v.is_object())
        return std::nullopt;
    const boost::json::object &o = v.get_object();
    LocalDirectBotCredential c;
    c.botId = text(o, "botId");
    c.botToken = text(o, "botToken");
    c.provider = parseLocalDirectProvider(text(o, "provider"));
    c.baseUrl = text(o, "baseUrl");
    c.apiKey = text(o, "apiKey");
    c.model = text(o, "model");
    if (const boost::json::value *w = o.if_contains("contextWindowOverride"); w && w->is_int64())
        c.contextWindowOverride = w->as_int64();
    c.updatedAt = localDirectNow();
    if (!c.hasCompleteConfig() || c.botId.isEmpty())
        return std::nullopt;
    return c;
}

QCoro::Task<> adopt(QPointer<LocalDirectCredentialsNotifier> notifier, LocalDirectBotCredential credential)
{
    if (!notifier)
        co_return;
    co_await notifier->upsert(credential);
    AppLogger::instance().info(QStringLiteral("已为开发服务的演示端侧 Bot 配置本机凭据"));
}

} // namespace

Subscription adoptDemoCredential(ProviderContainer &container, const QString &file)
{
    const QString host = QUrl(container.read(appConfigProvider)->apiBase()).host();
    if (!AppConfig::isLoopbackHost(host) && !host.startsWith(QLatin1String("127.")))
        return {};
    const std::optional<LocalDirectBotCredential> demo = readDemo(file);
    if (!demo)
        return {};
    ProviderContainer *c = &container;
    const LocalDirectBotCredential credential = *demo;
    return container.listen(
        localDirectCredentialsProvider,
        [c, credential](const AsyncValue<LocalDirectCredentialMap> &value) {
            if (!value.hasValue() || value.value().contains(credential.botId))
                return;
            const std::optional<QString> user = *c->read(sessionUserIdProvider);
            QPointer<LocalDirectCredentialsNotifier> notifier = c->notifier(localDirectCredentialsProvider);
            if (notifier && user && !user->isEmpty())
                spawnDetached(notifier, adopt(notifier, credential), "adopt the demo on-device credential");
        },
        true);
}

} // namespace orvane::localdirect
