#include "app/single_instance.h"

#include <QCryptographicHash>
#include <QDebug>
#include <QDirIterator>
#include <QFile>
#include <QLocalSocket>

namespace orvane {
namespace {

constexpr int kConnectTimeoutMs = 2000;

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

SingleInstance::Outcome SingleInstance::acquire()
{
    const QString name = socketNameFor(m_directory);
    m_lock = std::make_unique<QLockFile>(m_directory + QStringLiteral("/client.lock"));
    m_lock->setStaleLockTime(0); // only a dead holder makes the lock stale, never its age
    if (m_lock->tryLock(0)) {
        // A socket file left by a client that died would refuse the listen.
        QLocalServer::removeServer(name);
        if (!m_server.listen(name))
            qWarning().noquote() << "single instance: cannot listen:" << m_server.errorString();
        return Outcome::First;
    }
    m_lock.reset();
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kConnectTimeoutMs))
        return Outcome::Failed;
    socket.write("raise\n");
    if (!socket.waitForBytesWritten(kConnectTimeoutMs))
        return Outcome::Failed;
    socket.disconnectFromServer();
    return Outcome::Forwarded;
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
