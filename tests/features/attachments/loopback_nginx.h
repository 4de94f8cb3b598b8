/*
 * Runs an nginx child process for tests that need real HTTP transfers. start() makes up to three
 * attempts, and each one picks a free port, writes a config for it, launches nginx and waits until
 * the port accepts a connection. The port and base URL mean something only after start() has
 * returned true. All attempts share one temporary folder, which holds the config, the log and the
 * uploaded files and goes away with the object.
 */
#pragma once

// A real nginx on loopback as a storage endpoint: WebDAV PUT below "/", and
// below "/slow/" the same files served at `slowRate` bytes a second
// (limit_rate). Runs in the foreground in a temporary folder with a config of
// its own; stopped with the object.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <optional>

namespace orvane::test {

// Owns both the process and its folder, so it cannot be copied. The destructor stops nginx before
// the members, and with them the folder, are destroyed.
class LoopbackNginx {
public:
    explicit LoopbackNginx(qint64 slowRate = 512 * 1024, QString host = QStringLiteral("127.0.0.2"))
        : m_host(std::move(host)), m_slowRate(slowRate)
    {}
    ~LoopbackNginx() { stop(); }
    LoopbackNginx(const LoopbackNginx &) = delete;
    LoopbackNginx &operator=(const LoopbackNginx &) = delete;

    static QString executable()
    {
        // Only the listed folders are searched, not PATH, which often lacks the sbin folders for
        // ordinary users. The result is empty when nginx is in none of them.
        return QStandardPaths::findExecutable(
            QStringLiteral("nginx"),
            {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"), QStringLiteral("/usr/bin")});
    }

    // Starts it on a free port; false (with error()) when it does not come up.
    bool start()
    {
        if (executable().isEmpty()) {
            m_error = QStringLiteral("nginx is missing (scripts/install-deps.sh installs it)");
            return false;
        }
        // Another process can take the port between the probe and nginx's own bind, so a failed
        // attempt is repeated with a new port.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (tryStart())
                return true;
            stop();
        }
        return false;
    }

    // May be called at any time, also twice or before start(). It asks nginx to end and kills it
    // after five seconds, so it blocks for ten at most.
    void stop()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(5000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    // http://<host>:<port>
    QString baseUrl() const { return QStringLiteral("http://%1:%2").arg(m_host).arg(m_port); }
    // Where the files PUT below "/" land.
    QString root() const { return m_dir.path() + QStringLiteral("/www"); }

private:
    bool tryStart()
    {
        {
            // The system picks a free port for the probe. The inner block closes the probe again,
            // since nginx could not bind the port while it is held.
            QTcpServer probe;
            if (!probe.listen(QHostAddress(m_host), 0)) {
                m_error = QStringLiteral("cannot bind ") + m_host;
                return false;
            }
            m_port = probe.serverPort();
        }
        const QString d = m_dir.path();
        for (const char *sub : {"www/slow", "tmp/body", "tmp/proxy", "tmp/fastcgi", "tmp/uwsgi", "tmp/scgi"})
            QDir().mkpath(d + QLatin1Char('/') + QLatin1String(sub));
        // Without a daemon or a master, nginx is the very process that m_process started, so
        // stopping that one leaves no workers behind. A body size of 0 lifts nginx's default limit
        // of 1 MiB, which would refuse large uploads.
        const QString config = QStringLiteral(R"(daemon off;
master_process off;
worker_processes 1;
pid %1/nginx.pid;
error_log %1/error.log warn;
events { worker_connections 256; }
http {
    access_log off;
    client_body_temp_path %1/tmp/body;
    proxy_temp_path %1/tmp/proxy;
    fastcgi_temp_path %1/tmp/fastcgi;
    uwsgi_temp_path %1/tmp/uwsgi;
    scgi_temp_path %1/tmp/scgi;
    client_max_body_size 0;
    client_body_buffer_size 1m;
    sendfile on;
    default_type application/octet-stream;
    server {
        listen %2:%3;
        root %1/www;
        location /slow/ {
            limit_rate %4;
            dav_methods PUT DELETE;
            create_full_put_path on;
        }
        location / {
            dav_methods PUT DELETE;
            create_full_put_path on;
        }
    }
}
)")
                                   .arg(d, m_host)
                                   .arg(m_port)
                                   .arg(m_slowRate);
        QFile file(d + QStringLiteral("/nginx.conf"));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        file.write(config.toUtf8());
        // Closing flushes the config to disk before nginx reads it.
        file.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(executable(), {QStringLiteral("-p"), d, QStringLiteral("-c"), d + QStringLiteral("/nginx.conf"),
                                       QStringLiteral("-e"), d + QStringLiteral("/error.log")});
        if (!m_process.waitForStarted(5000)) {
            m_error = m_process.errorString();
            return false;
        }
        // A started process may not be listening yet, so a connection is tried until one succeeds.
        // With 200 rounds of up to 50 ms plus a 20 ms pause, this takes about 14 seconds at most.
        for (int i = 0; i < 200; ++i) {
            if (m_process.state() == QProcess::NotRunning)
                break;
            QTcpSocket socket;
            socket.connectToHost(m_host, m_port);
            if (socket.waitForConnected(50))
                return true;
            QThread::msleep(20);
        }
        QFile log(d + QStringLiteral("/error.log"));
        log.open(QIODevice::ReadOnly);
        // Early errors may appear in the output or in the log, so the message joins both.
        m_error = QStringLiteral("nginx did not start: ") + QString::fromUtf8(m_process.readAll() + log.readAll());
        return false;
    }

    QTemporaryDir m_dir;
    QString m_host;
    qint64 m_slowRate;
    quint16 m_port = 0;
    QProcess m_process;
    QString m_error;
};

} // namespace orvane::test
