#include "features/local_direct_bots/application/local_direct_demo_credential.h"

#include "core/actions/action_state.h"
#include "core/auth/auth_providers.h"
#include "core/config/app_config.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "core/networking/next_emission.h"
#include "core/time/clock.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"

#include <QFile>
#include <QPointer>
#include <QSet>
#include <QUrl>
#include <algorithm>
#include <boost/json.hpp>

#include <qcoro/qcorosignal.h>

namespace orvane::localdirect {

namespace {

QString text(const boost::json::object &o, const char *key)
{
    const boost::json::value *v = o.if_contains(key);
    return v && v->is_string() ? QString::fromUtf8(v->as_string().data(), qsizetype(v->as_string().size())) : QString();
}

struct DemoFile {
    LocalDirectBotCredential credential;
    std::optional<LocalDirectBot> standalone;
};

// The standalone bot of the file: the model connection of a private chat.
std::optional<LocalDirectBot> readStandalone(const boost::json::object &o)
{
    const boost::json::value *v = o.if_contains("standaloneBot");
    if (!v || !v->is_object())
        return std::nullopt;
    const boost::json::object &b = v->get_object();
    LocalDirectBot bot;
    bot.id = text(b, "id");
    bot.name = text(b, "name");
    bot.provider = parseLocalDirectProvider(text(b, "provider"));
    bot.baseUrl = text(b, "baseUrl");
    bot.apiKey = text(b, "apiKey");
    bot.model = text(b, "model");
    bot.personaPrompt = text(b, "personaPrompt");
    bot.createdAt = bot.updatedAt = localDirectNow();
    if (bot.id.isEmpty() || bot.name.trimmed().isEmpty() || bot.apiKey.isEmpty() || bot.model.isEmpty())
        return std::nullopt;
    return bot;
}

std::optional<DemoFile> readDemo(const QString &file)
{
    if (file.isEmpty())
        return std::nullopt; // no development service's file named (QFile would warn of an empty name)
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
    return DemoFile{c, readStandalone(o)};
}

// A credential the service wrote on an earlier start (its model provider
// listened on another port then), still with the demo key: the user has
// not made it their own, so this start's values replace it.
bool staleDemoCredential(const LocalDirectBotCredential &stored, const LocalDirectBotCredential &demo)
{
    return stored.apiKey == demo.apiKey && (stored.baseUrl != demo.baseUrl || stored.botToken != demo.botToken ||
                                            stored.model != demo.model || stored.provider != demo.provider);
}

template <typename N> QCoro::Task<bool> loaded(QPointer<N> notifier)
{
    while (notifier && !notifier->state().hasValue() && notifier->state().isLoading())
        co_await nextEmission(notifier, &NotifierObject::changed);
    co_return notifier && notifier->state().hasValue();
}

QCoro::Task<> adoptCredential(QPointer<LocalDirectCredentialsNotifier> notifier, LocalDirectBotCredential demo)
{
    const bool ready = co_await loaded(notifier);
    if (!ready)
        co_return;
    const LocalDirectCredentialMap map = notifier->state().value();
    const auto stored = map.constFind(demo.botId);
    if (stored != map.cend() && !staleDemoCredential(*stored, demo))
        co_return;
    co_await notifier->upsert(demo);
    AppLogger::instance().info(QStringLiteral("已为开发服务的演示端侧 Bot 配置本机凭据"));
}

// The standalone demo bot joins a list that does not hold it (once a run:
// removed, it stays away until the next start); one that still carries the
// demo key follows this start's model provider.
QCoro::Task<> adoptStandalone(QPointer<LocalDirectBotsNotifier> notifier, LocalDirectBot demo)
{
    const bool ready = co_await loaded(notifier);
    if (!ready)
        co_return;
    const LocalDirectBotList list = notifier->state().value();
    const auto stored =
        std::find_if(list.cbegin(), list.cend(), [&](const LocalDirectBot &b) { return b.id == demo.id; });
    if (stored == list.cend()) {
        co_await notifier->upsert(demo);
        AppLogger::instance().info(QStringLiteral("已添加开发服务的演示端侧私聊 Bot"));
        co_return;
    }
    if (stored->apiKey != demo.apiKey || (stored->baseUrl == demo.baseUrl && stored->provider == demo.provider))
        co_return;
    LocalDirectBot::Changes changes;
    changes.baseUrl = demo.baseUrl;
    changes.provider = demo.provider;
    changes.updatedAt = localDirectNow();
    co_await notifier->upsert(stored->copyWith(changes));
}

// The per-user state follows the session a little later than the session
// controller itself: wait until it is this user's.
QCoro::Task<> adoptFor(ProviderContainer *c, QPointer<QObject> guard, QString user, DemoFile values)
{
    for (int i = 0; i < 50 && guard && *c->read(sessionUserIdProvider) != user; ++i)
        co_await sleepFor(100);
    if (!guard || *c->read(sessionUserIdProvider) != user)
        co_return;
    QPointer<LocalDirectCredentialsNotifier> credentials = c->notifier(localDirectCredentialsProvider);
    if (credentials)
        co_await adoptCredential(credentials, values.credential);
    if (!guard || !values.standalone)
        co_return;
    QPointer<LocalDirectBotsNotifier> bots = c->notifier(localDirectBotsProvider);
    if (bots)
        co_await adoptStandalone(bots, *values.standalone);
}

} // namespace

Subscription adoptDemoCredential(ProviderContainer &container, const QString &file)
{
    const QString host = QUrl(container.read(appConfigProvider)->apiBase()).host();
    if (!AppConfig::isLoopbackHost(host) && !host.startsWith(QLatin1String("127.")))
        return {};
    const std::optional<DemoFile> demo = readDemo(file);
    if (!demo)
        return {};
    ProviderContainer *c = &container;
    auto adoptedFor = std::make_shared<QSet<QString>>();
    const DemoFile values = *demo;
    // The session controller changes whenever the session does (a restore, a
    // sign-in, another account); each user is seen to once a run.
    const auto follow = [c, values, adoptedFor](const auto &) {
        std::optional<QString> user = sessionUserIdOf(c->read(authControllerProvider));
        if (!user)
            user = *c->read(sessionUserIdProvider);
        if (!user || user->isEmpty() || adoptedFor->contains(*user))
            return;
        adoptedFor->insert(*user);
        QPointer<QObject> guard(c->notifier(authControllerProvider));
        spawnDetached(guard, adoptFor(c, guard, *user, values), "adopt the demo on-device bots");
    };
    Subscription subscription = container.listen(authControllerProvider, follow);
    follow(0);
    return subscription;
}

} // namespace orvane::localdirect
