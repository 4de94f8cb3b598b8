// This computer's identity for the signed-in user: the local host folder,
// prefs.json, the fingerprint, the host token in the keychain and the
// registration before every start.
#include "features/local_hosts/api/desktop_local_host_controller.h"

#include "core/errors/api_exception.h"
#include "core/errors/network_failure.h"
#include "core/keychain/secret_store.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/platform/channel_values.h"
#include "core/platform/desktop_tray_channel.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/local_hosts/api/local_host_repository.h"
#include "features/local_hosts/application/desktop_local_host_internal.h"
#include "features/local_hosts/domain/daemon_output.h"
#include "features/local_hosts/domain/host_prefs.h"

#include <QFile>
#include <QHostAddress>
#include <QHostInfo>
#include <QUrl>

namespace orvane::localhosts {

namespace detail {

QString failureText(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.userMessage();
    } catch (const StateError &e) {
        return e.message();
    } catch (...) {
        return NetworkFailure::describe(error);
    }
}

bool isDevelopmentService(const QString &apiBase)
{
    const QUrl url(apiBase);
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || QHostAddress(host).isLoopback();
}

} // namespace detail

namespace {

QCoro::Task<std::optional<QString>> askMachineId()
{
    QVariant answer;
    try {
        auto asking =
            ChannelRegistry::instance().invokeMethod(desktoptray::channelName(), QStringLiteral("getMachineId"));
        answer = co_await asking;
    } catch (...) {
        co_return std::nullopt;
    }
    const std::optional<QString> text = variantString(answer);
    if (!text || text->trimmed().isEmpty())
        co_return std::nullopt;
    co_return text->trimmed();
}

} // namespace

QString DesktopLocalHostController::tokenService()
{
    return QStringLiteral("orvane_client.local_host");
}

QCoro::Task<> DesktopLocalHostController::initPrefsAndMaybeStart()
{
    QPointer<DesktopLocalHostController> self(this);
    std::exception_ptr failure;
    try {
        co_await loadPrefs();
        if (!self || m_disposed)
            co_return;
        if (m_live.enabled)
            co_await ensureRegisteredAndStart();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !self)
        co_return;
    AppLogger::instance().warn(QStringLiteral("初始化桌面端本机主机失败"),
                               maskSecret(NetworkFailure::describe(failure), m_hostToken.value_or(QString())));
    if (m_disposed)
        co_return;
    m_live.initialized = true;
    m_live.error = detail::failureText(failure);
    commit();
    scheduleStartupRetry();
}

QCoro::Task<> DesktopLocalHostController::loadPrefs()
{
    QPointer<DesktopLocalHostController> self(this);
    const QString folder = AppPaths::localHostUserDirectory(m_userId);
    QString error;
    if (!ensurePrivateDir(folder, &error))
        throw StateError(QStringLiteral("无法创建本机主机目录：") + error);
    m_userDirectory = folder;
    m_prefsFile = folder + QStringLiteral("/prefs.json");

    const QString defaultName = displayNameFromHostName(QHostInfo::localHostName());
    HostPrefs prefs;
    prefs.displayName = defaultName;
    QFile file(m_prefsFile);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw StateError(QStringLiteral("无法读取本机主机配置：") + file.errorString());
        prefs = readHostPrefs(file.readAll(), defaultName);
    }
    auto reading = SecretStore::instance().read(tokenService(), m_userDirectory);
    const std::optional<QString> stored = co_await reading;
    if (!self || m_disposed)
        co_return;
    m_tokenOnlyInFile = !stored && prefs.legacyHostToken;
    m_hostToken = stored ? stored : prefs.legacyHostToken;

    auto asking = askMachineId();
    const std::optional<QString> machineId = co_await asking;
    if (!self || m_disposed)
        co_return;
    if (machineId)
        m_fingerprint = deriveHardwareFingerprint(*machineId);
    else if (prefs.fingerprint)
        m_fingerprint = *prefs.fingerprint;
    else
        m_fingerprint = randomFingerprint();

    m_live.initialized = true;
    m_live.enabled = prefs.enabled;
    m_live.hostId = prefs.hostId;
    m_live.machineFingerprint = m_fingerprint;
    m_live.displayName = prefs.displayName;
    commit();
    co_await savePrefs();
}

QCoro::Task<> DesktopLocalHostController::savePrefs()
{
    QPointer<DesktopLocalHostController> self(this);
    if (m_prefsFile.isEmpty())
        co_return;
    const QString prefsFile = m_prefsFile;
    const QString account = m_userDirectory;
    const std::optional<QString> token = m_hostToken;
    HostPrefs prefs;
    prefs.fingerprint = m_fingerprint.isEmpty() ? std::nullopt : std::optional<QString>(m_fingerprint);
    prefs.enabled = m_live.enabled;
    prefs.displayName = m_live.displayName;
    prefs.hostId = m_live.hostId;

    // The token goes to the keychain first: a file that still holds an
    // older token keeps it until the keychain does.
    bool tokenKept = true;
    try {
        if (token) {
            auto writing = SecretStore::instance().write(tokenService(), account, *token);
            co_await writing;
        } else {
            auto removing = SecretStore::instance().remove(tokenService(), account);
            co_await removing;
        }
    } catch (...) {
        tokenKept = false;
        AppLogger::instance().warn(QStringLiteral("保存本机主机凭证失败"),
                                   NetworkFailure::describe(std::current_exception()));
    }
    if (!self)
        co_return;
    if (tokenKept)
        m_tokenOnlyInFile = false;
    if (m_tokenOnlyInFile)
        co_return;
    QString error;
    if (!writeFileAtomically(prefsFile, writeHostPrefs(prefs), &error))
        AppLogger::instance().warn(QStringLiteral("保存本机主机配置失败"), error);
}

QCoro::Task<QString> DesktopLocalHostController::resolveAppVersion()
{
    QPointer<DesktopLocalHostController> self(this);
    const QString last = m_lastAppVersion;
    QString version;
    try {
        const std::shared_ptr<MediaBridge> media = ref().read(mediaBridgeProvider);
        auto asking = media->appInfo();
        const AppInfo info = co_await asking;
        version = info.version.trimmed();
    } catch (...) {
        version.clear();
    }
    co_return version.isEmpty() ? last : version;
}

QCoro::Task<> DesktopLocalHostController::registerHost()
{
    QPointer<DesktopLocalHostController> self(this);
    auto resolving = resolveAppVersion();
    const QString version = co_await resolving;
    if (!self || m_disposed)
        co_return;
    const std::shared_ptr<LocalHostRepository> repository = this->repository();
    const QString name =
        m_live.displayName.isEmpty() ? displayNameFromHostName(QHostInfo::localHostName()) : m_live.displayName;
    const QString fingerprint = m_fingerprint.isEmpty() ? randomFingerprint() : m_fingerprint;
    auto registering = repository->registerHost(version, name, fingerprint);
    const RegisteredLocalHost answer = co_await registering;
    if (!self || m_disposed)
        co_return;
    m_hostToken = answer.hostToken;
    m_lastAppVersion = version;
    m_live.hostId = answer.host.id;
    commit();
    co_await savePrefs();
}

QCoro::Task<> DesktopLocalHostController::forgetHostToken()
{
    m_hostToken.reset();
    const QString account = m_userDirectory;
    if (account.isEmpty())
        co_return;
    try {
        auto removing = SecretStore::instance().remove(tokenService(), account);
        co_await removing;
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("清除本机主机凭证失败"),
                                   NetworkFailure::describe(std::current_exception()));
    }
}

} // namespace orvane::localhosts
