#pragma once

// The sending side of the local-network path: a small HTTP/1.1 responder that
// serves each offered file under /drop/<transfer id>?token=<token> (GET and
// HEAD only), with an exact Content-Length, writing the next chunk only once
// the socket has drained the last. One server and one port for every hosted
// file; the server closes when the last one is withdrawn.

#include "features/transfer/data/local_addresses.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QTcpServer;

namespace orvane::transfer {

class LocalHttpTransferServer : public QObject {
    Q_OBJECT
public:
    explicit LocalHttpTransferServer(LocalAddressProvider addresses = systemLocalAddressProvider(),
                                     QObject *parent = nullptr);
    ~LocalHttpTransferServer() override;

    using Progress = std::function<void(qint64 servedBytes)>;
    using Completed = std::function<void()>;

    // Starts the server when needed and hosts the file under the id (an
    // earlier entry of the id is replaced); one URL per usable address. An
    // empty list: no usable address (the file stays hosted). Throws when the
    // server cannot bind.
    QStringList hostFile(const QString &filePath, qint64 size, Completed completed, Progress progress,
                         const QString &token, const QString &transferId);
    // Withdraws the file and aborts its running responses (their callbacks
    // are not called again); the server closes with the last file.
    void unhost(const QString &transferId);
    // Withdraws everything and closes the server at once.
    void dispose();

    bool running() const;
    quint16 port() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace orvane::transfer
