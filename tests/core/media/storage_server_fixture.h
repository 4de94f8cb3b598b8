#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QUrl>

namespace orvane::test {

// A small storage endpoint on 127.0.0.2 for transfer tests, speaking just
// enough HTTP/1.1: one request per connection, answered as the script says.
class StorageServer : public QObject {
    Q_OBJECT
public:
    struct Script {
        int status = 200;
        QByteArray body;
        // Content-Length sent; -1 means body.size().
        qint64 declaredLength = -1;
        // After writing the body: close the connection (a body shorter than
        // declared is then interrupted) or keep it open and silent.
        bool closeAfterBody = false;
        // Read the whole request, then never answer.
        bool neverAnswer = false;
        // Read the request body at most readChunk bytes every readIntervalMs
        // (0: as fast as it comes).
        qint64 readChunk = 0;
        int readIntervalMs = 50;
        // Stop reading the request body after this many bytes (-1: never stop).
        qint64 stopReadingAfter = -1;
    };

    struct Received {
        QByteArray method;
        QByteArray target;
        QHash<QByteArray, QByteArray> headers; // lower-case names
        QByteArray body;
        bool complete = false;
    };

    StorageServer();
    ~StorageServer() override;

    QUrl url(const QString &path) const;
    Script script;
    QList<Received> received;

private:
    void accept();
    QTcpServer m_server;
};

} // namespace orvane::test
