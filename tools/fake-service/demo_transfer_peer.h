#pragma once

// A demo user of the development service who trades files with the client on
// the client's own transfer core: she takes part in the relay in-process,
// accepts and downloads every file offered to her, and offers files to the
// demo user on request; what the local network cannot carry goes by WebRTC.
// Where a DNS-SD daemon runs she advertises herself to nearby clients. What
// happens is written to the console.

#include "features/transfer/api/transfer_records.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane::test {
class FakeRealtime;
}

namespace orvane::transfer {
class LanDiscoveryService;
class TransferController;
class TransferWebRtcBackend;
} // namespace orvane::transfer

class DemoTransferPeer : public QObject {
public:
    struct Options {
        QString userId;
        QString name;
        // Whom `send` offers files to.
        QString demoUserId;
        QString demoUserName;
        // The addresses her files are offered on.
        std::function<QStringList()> localAddresses;
        // Her WebRTC route; none: every WebRTC attempt fails.
        std::shared_ptr<orvane::transfer::TransferWebRtcBackend> webRtc;
    };
    DemoTransferPeer(orvane::test::FakeRealtime &realtime, Options options, std::function<void(const QString &)> out);
    ~DemoTransferPeer() override;

    // Offers the file to the demo user.
    void send(const QString &path);

private:
    QCoro::Task<> offer(QString path);
    void onSession(const QString &id);

    Options m_options;
    std::function<void(const QString &)> m_out;
    std::shared_ptr<orvane::transfer::TransferController> m_controller;
    std::unique_ptr<orvane::transfer::LanDiscoveryService> m_discovery;
    QHash<QString, orvane::transfer::TransferStatus> m_seen;
};
