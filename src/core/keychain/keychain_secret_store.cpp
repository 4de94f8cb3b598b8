#include "core/keychain/keychain_secret_store.h"

#include <QtGlobal>
#include <memory>
#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#define ORVANE_SECRET_SERVICE 1
#endif

namespace orvane {

namespace {

// Jobs are deleted by us, later, never by themselves: a job that deleted
// itself right after `finished` would take the queued resumption with it.
struct LaterDeleter {
    void operator()(QKeychain::Job *job) const { job->deleteLater(); }
};
template <typename JobType> using JobPtr = std::unique_ptr<JobType, LaterDeleter>;

template <typename JobType> JobPtr<JobType> makeJob(const QString &service, const QString &account)
{
    JobPtr<JobType> job(new JobType(service));
    job->setAutoDelete(false);
    job->setInsecureFallback(false);
    job->setKey(account);
    return job;
}

// Starts the job and waits for it to finish.
QCoro::Task<> run(QKeychain::Job *job)
{
    auto finished = qCoro(job, &QKeychain::Job::finished);
    job->start();
    co_await finished;
}

#ifdef ORVANE_SECRET_SERVICE
// Whether a Secret Service is running on the session bus or can be started
// there. QtKeychain reports an unreachable bus or a missing service only as
// OtherError with the D-Bus library's text; this tells those cases apart.
bool secretServiceReachable()
{
    const QString name = QStringLiteral("org.freedesktop.secrets");
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *daemon = bus.interface();
    if (!daemon)
        return false;
    if (daemon->isServiceRegistered(name).value())
        return true;
    const QDBusReply<QStringList> activatable = daemon->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(name);
}
#endif

SecretStoreException failure(const QKeychain::Job &job)
{
    QString code;
    switch (job.error()) {
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        code = SecretStoreException::unavailable;
        break;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        code = SecretStoreException::accessDenied;
        break;
    default:
        code = SecretStoreException::failed;
#ifdef ORVANE_SECRET_SERVICE
        if (!secretServiceReachable())
            code = SecretStoreException::unavailable;
#endif
        break;
    }
    return SecretStoreException(code, job.errorString());
}

} // namespace

QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString service, QString account)
{
    auto job = makeJob<QKeychain::ReadPasswordJob>(service, account);
    co_await run(job.get());
    if (job->error() == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (job->error() != QKeychain::NoError)
        throw failure(*job);
    co_return job->textData();
}

QCoro::Task<> KeychainSecretStore::write(QString service, QString account, QString secret)
{
    auto job = makeJob<QKeychain::WritePasswordJob>(service, account);
    job->setTextData(secret);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError)
        throw failure(*job);
}

QCoro::Task<> KeychainSecretStore::remove(QString service, QString account)
{
    auto job = makeJob<QKeychain::DeletePasswordJob>(service, account);
    co_await run(job.get());
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failure(*job);
}

} // namespace orvane
