#include "app/single_instance.h"

#include "core/platform/private_files.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLocalSocket>
#include <QThread>
#include <sys/stat.h>

namespace orvane {
namespace {

constexpr int kConnectTimeoutMs = 2000;
constexpr qint64 kHandOverWindowMs = 3000;
constexpr unsigned long kRetryPauseMs = 20;

} // namespace

SingleInstance::SingleInstance(QString appDirectory, QObject *parent)
    : QObject(parent), m_directory(std::move(appDirectory))
{
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::onConnection);
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::socketNameFor(const QString &appDirectory)
{
    const QByteArray digest = QCryptographicHash::hash(appDirectory.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QStringLiteral("orvane-client-") + QString::fromLatin1(digest.left(24));
}

bool SingleInstance::tryToBeFirst(const QString &name)
{
    m_lock = std::make_unique<QLockFile>(m_directory + QStringLiteral("/client.lock"));
    m_lock->setStaleLockTime(0); // only a dead holder makes the lock stale, never its age
    // The lock file is created owner-only, like every file of the client.
    const mode_t previous = ::umask(077);
    const bool locked = m_lock->tryLock(0);
    ::umask(previous);
    if (!locked) {
        m_lock.reset();
        return false;
    }
    restrictToOwner(m_directory + QStringLiteral("/client.lock"));
    // A socket file left by a client that died would refuse the listen.
    QLocalServer::removeServer(name);
    if (!m_server.listen(name))
        qWarning().noquote() << "single instance: cannot listen:" << m_server.errorString();
    return true;
}

bool SingleInstance::askToRaise(const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return false;
    socket.write("raise\n");
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

SingleInstance::Outcome SingleInstance::acquire()
{
    const QString name = socketNameFor(m_directory);
    // Two launches at the same moment: the one that took the lock may not
    // listen yet (or may still be writing the lock file) when the other asks.
    // The other tries again for a short while: the lock (its holder may have
    // died meanwhile) and then the socket.
    QElapsedTimer waited;
    waited.start();
    while (true) {
        if (tryToBeFirst(name))
            return Outcome::First;
        if (askToRaise(name))
            return Outcome::Forwarded;
        if (waited.elapsed() >= kHandOverWindowMs)
            return Outcome::Failed;
        QThread::msleep(kRetryPauseMs);
    }
}

void SingleInstance::onConnection()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine().trimmed() == "raise")
                    emit raiseRequested();
            }
            // Nothing else is said on this socket.
            if (socket->bytesAvailable() > 64)
                socket->abort();
        });
    }
}

int removeStaleTemporaryFiles(const QString &appDirectory)
{
    int removed = 0;
    QDirIterator it(appDirectory, {QStringLiteral("*.tmp")}, QDir::Files | QDir::Hidden | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        if (QFile::remove(it.next()))
            ++removed;
    }
    return removed;
}

} // namespace orvane
