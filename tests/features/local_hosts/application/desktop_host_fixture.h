#pragma once

// This computer's host controller in a container of its own over the real
// fake service, with the project's stand-in daemon run by Node as a real
// child process, the keychain in memory, the tray channel served by the
// test and time moved by hand.

#include "core/auth/auth_providers.h"
#include "core/connectivity/app_connectivity.h"
#include "core/keychain/memory_secret_store.h"
#include "core/networking/networking_providers.h"
#include "core/platform/desktop_tray_channel.h"
#include "core/realtime/realtime_providers.h"
#include "core/wiring/api_client_provider.h"
#include "features/bots/api/bots_registration.h"
#include "features/feature_fixture.h"
#include "features/local_hosts/api/desktop_local_host_controller.h"
#include "features/local_hosts/api/local_host_registration.h"
#include "support/manual_clock.h"
#include "support/process_alive.h"

#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <boost/json.hpp>
#include <cerrno>
#include <csignal>

namespace orvane::test {

class DesktopHostTest : public TempHomeTest {
public:
    static inline const QString kToken = QStringLiteral("lh_secret_7f3a9c");

    void SetUp() override
    {
        signInOwner(channels, service, {owner, transport, session, api});
        for (const char *name :
             {"ORVANE_NODE_BIN", "ORVANE_LOCAL_BRIDGE_ENTRY", "ORVANE_MCP_ENTRY_PATH", "ORVANE_MCP_ENTRY",
              "ORVANE_FAKE_DAEMON_RECORD", "ORVANE_FAKE_DAEMON_SCRIPT", "NODE_USE_ENV_PROXY"})
            saved.append({name, qgetenv(name), qEnvironmentVariableIsSet(name)});
        qputenv("ORVANE_NODE_BIN", "/usr/bin/node");
        qputenv("ORVANE_LOCAL_BRIDGE_ENTRY", ORVANE_FAKE_HOST_DAEMON);
        qunsetenv("ORVANE_MCP_ENTRY_PATH");
        qunsetenv("ORVANE_MCP_ENTRY");
        qunsetenv("ORVANE_FAKE_DAEMON_SCRIPT");
        recordPath = outside.filePath(QStringLiteral("record.json"));
        qputenv("ORVANE_FAKE_DAEMON_RECORD", recordPath.toUtf8());

        installHostRoutes();
        trayCalls.clear();
        channels.registry.setMethodHandler(desktoptray::channelName(), [this](QString method, QVariantMap args) {
            return answerTray(this, std::move(method), std::move(args));
        });
        container.override(apiClientProvider, api);
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(userId); });
        container.override(appConfigProvider, AppConfig::parse(service.baseUrl()));
        container.override(realtimeEnvironmentProvider, [](Ref &) { return RealtimeEnvironment{}; });
        bots::registerBotProviders(container.registry());
        localhosts::registerLocalHostProviders(container.registry());
        userId = owner->id;
    }
    void TearDown() override
    {
        // The daemon goes with its controller; its stop runs on the clock.
        subscription.reset();
        containerOwner.reset();
        for (int i = 0; i < 400 && anyAlive(); ++i) {
            clock.advance(20);
            runFor(5);
        }
        desktoptray::clearClientHandler();
        for (const auto &[name, value, set] : saved) {
            if (set)
                qputenv(name, value);
            else
                qunsetenv(name);
        }
        runFor(20);
        OfflineCache::resetForTesting();
        OfflineState::markOnline();
    }

    static QCoro::Task<QVariant> answerTray(DesktopHostTest *self, QString method, QVariantMap args)
    {
        self->trayCalls.append({method, args});
        if (method == QLatin1String("getMachineId")) {
            QVariant id = self->machineId;
            co_return id;
        }
        if (method == QLatin1String("pickDirectory"))
            notImplemented(desktoptray::channelName(), method);
        co_return QVariant();
    }

    // The local-hosts resource as far as this computer needs it.
    void installHostRoutes()
    {
        FakeService *s = &service;
        service.on("POST", QStringLiteral("/local-hosts/register"), [this, s](const FakeRequest &r) {
            s->requireUser(r);
            const boost::json::object body = s->requireJsonObject(r);
            if (registerRefusal)
                return s->error(registerRefusal->first, registerRefusal->second, QStringLiteral("refused"));
            host = hostObject(QString::fromUtf8(body.at("displayName").as_string().c_str()));
            return s->ok(boost::json::object{{"hostToken", kToken.toStdString()}, {"host", host}});
        });
        service.on("PATCH", QStringLiteral("/local-hosts/{hostId}"), [this, s](const FakeRequest &r) {
            s->requireUser(r);
            const boost::json::object body = s->requireJsonObject(r);
            if (body.contains("displayName"))
                host["displayName"] = body.at("displayName");
            if (body.contains("enabled"))
                host["enabled"] = body.at("enabled");
            return s->ok(host);
        });
        service.on("DELETE", QStringLiteral("/local-hosts/{hostId}"), [this, s](const FakeRequest &r) {
            s->requireUser(r);
            if (boundBots > 0 && !r.queryValue(QStringLiteral("force")))
                return s->error(409, QStringLiteral("LOCAL_HOST_HAS_BOUND_BOTS"), QStringLiteral("bound"),
                                boost::json::object{{"count", boundBots}, {"boundBots", boost::json::array{}}});
            if (boundBots == 0)
                return s->noContent();
            return s->ok(boost::json::object{{"removedBotCount", boundBots}});
        });
        service.on("POST", QStringLiteral("/local-hosts/dev/check-in"), [s](const FakeRequest &r) {
            if (QString::fromUtf8(r.header("x-orvane-host-token")) != kToken)
                return s->error(401, QStringLiteral("AUTH_INVALID_TOKEN"), QStringLiteral("token"));
            return s->ok(boost::json::object{{"boundBots", boost::json::array{}}});
        });
        service.on("POST", QStringLiteral("/local-hosts/dev/check-out"),
                   [s](const FakeRequest &) { return s->ok(boost::json::object{}); });
    }
    static boost::json::object hostObject(const QString &name)
    {
        return boost::json::object{{"id", "host-1"},
                                   {"displayName", name.toStdString()},
                                   {"platform", "linux"},
                                   {"createdAt", "2026-12-30T05:00:00Z"},
                                   {"updatedAt", "2026-12-30T05:00:00Z"}};
    }

    localhosts::DesktopLocalHostController *controller()
    {
        if (!subscription) {
            subscription = std::make_unique<Subscription>(container.watch(localhosts::desktopLocalHostProvider));
        }
        return container.notifier(localhosts::desktopLocalHostProvider);
    }
    const localhosts::DesktopLocalHostRuntimeState &state() { return controller()->state(); }

    // Runs the event loop, moving the clock a millisecond a turn, until the
    // predicate holds (10 s of real time at most).
    bool settle(const std::function<bool()> &predicate, int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (!predicate()) {
            if (t.elapsed() > timeoutMs)
                return false;
            clock.advance(1);
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }
    template <typename T> T run(QCoro::Task<T> task)
    {
        auto done = std::make_shared<bool>(false);
        auto result = std::make_shared<std::optional<T>>();
        auto error = std::make_shared<std::exception_ptr>();
        auto driver = drive(std::move(task), done, result, error);
        EXPECT_TRUE(settle([&] { return *done; }));
        if (*error)
            std::rethrow_exception(*error);
        return **result;
    }
    void run(QCoro::Task<> task)
    {
        auto wrapped = [](QCoro::Task<> t) -> QCoro::Task<bool> {
            co_await t;
            co_return true;
        };
        run(wrapped(std::move(task)));
    }
    template <typename T>
    static QCoro::Task<> drive(QCoro::Task<T> task, std::shared_ptr<bool> done,
                               std::shared_ptr<std::optional<T>> result, std::shared_ptr<std::exception_ptr> error)
    {
        try {
            T value = co_await task;
            result->emplace(std::move(value));
        } catch (...) {
            *error = std::current_exception();
        }
        *done = true;
    }

    // The scripted misbehaviour for the next daemon.
    void script(const QByteArray &json)
    {
        const QString path = outside.filePath(QStringLiteral("script-%1.json").arg(++scripts));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
        f.close();
        qputenv("ORVANE_FAKE_DAEMON_SCRIPT", path.toUtf8());
    }
    boost::json::object record() const
    {
        QFile f(recordPath);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        boost::system::error_code ec;
        boost::json::value v = boost::json::parse(f.readAll().toStdString(), ec);
        return ec || !v.is_object() ? boost::json::object{} : v.as_object();
    }
    qint64 recordedPid(const char *key = "pid") const
    {
        const boost::json::object r = record();
        return r.contains(key) ? r.at(key).to_number<qint64>() : 0;
    }
    bool anyAlive() const { return processAlive(recordedPid()) || processAlive(recordedPid("childPid")); }
    QStringList logLines()
    {
        QStringList out;
        for (const auto &e : state().logs)
            out.append(e.message);
        return out;
    }
    bool logged(const QString &text) { return logLines().contains(text); }
    // Switched on and the daemon reporting.
    void startHosting()
    {
        run(controller()->setEnabled(true));
        ASSERT_TRUE(settle([&] { return state().connected; })) << logLines().join('\n').toStdString();
    }
    // Signs in as another user: a controller of its own, loaded.
    void switchUser(const QString &id)
    {
        QPointer<localhosts::DesktopLocalHostController> before(controller());
        userId = id;
        container.invalidate(sessionUserIdProvider);
        ASSERT_TRUE(settle([&] { return !before && state().initialized && state().machineFingerprint; }));
    }
    QString prefsPath() const { return AppPaths::localHostUserDirectory(owner->id) + QStringLiteral("/prefs.json"); }
    QByteArray prefsText() const
    {
        QFile f(prefsPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ManualClock clock; // first: the service and the container use it to the end
    ScopedChannelRegistry channels;
    FakeService service;
    FakeAccount *owner = nullptr;
    std::shared_ptr<const ApiTransport> transport;
    std::shared_ptr<AccountSession> session;
    std::shared_ptr<ApiClient> api;
    ScopedMemorySecretStore keychain;
    QTemporaryDir outside; // records and scripts, away from HOME
    QString recordPath;
    int scripts = 0;
    std::optional<QString> userId;
    QVariant machineId;
    QList<QPair<QString, QVariantMap>> trayCalls;
    std::optional<std::pair<int, QString>> registerRefusal;
    boost::json::object host;
    int boundBots = 0;
    struct Saved {
        const char *name;
        QByteArray value;
        bool set;
    };
    QList<Saved> saved;
    std::unique_ptr<ProviderContainer> containerOwner = std::make_unique<ProviderContainer>();
    ProviderContainer &container = *containerOwner;
    std::unique_ptr<Subscription> subscription;
};

} // namespace orvane::test
