#pragma once

// Finding the clients of signed-in users on the same local network by DNS-SD:
// this client advertises one instance of "_orvane-drop._tcp" naming its user
// and device, and browses for the others. Nothing found here carries an
// address that is used later; a transfer still goes through an invite.
//
// The DNS-SD daemon is reached through dns_sd.h; each request's socket is
// read by a socket notifier on the event loop, so every callback runs there.

#include "features/transfer/domain/eligible_peers.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

namespace orvane::transfer {

inline const QString lanServiceType = QStringLiteral("_orvane-drop._tcp");
inline constexpr quint16 lanServicePort = 41920; // announced only: nothing listens on it

// Host names that say nothing about the machine: localhost, loopback
// addresses, a text of digits and dots only, anything holding ":".
bool isUnhelpfulHostName(const QString &host);
// The device name advertised for a host name: trimmed, a trailing ".local"
// removed; "Mac" when there is none or it is unhelpful.
QString deviceNameForHost(const std::optional<QString> &host);
// "orvane-" + the first 8 characters of the user id + "-" + the first 4 of
// the instance id.
QString lanInstanceName(const QString &userId, const QString &instanceId);
// 12 lower-case hexadecimal digits, new at every start.
QString newLanInstanceId();

class LanDiscoveryService : public QObject {
    Q_OBJECT

public:
    explicit LanDiscoveryService(QObject *parent = nullptr);
    ~LanDiscoveryService() override;

    // Stops, then advertises this client and browses once the advertisement
    // runs. A failure leaves discovery off without a word; what started
    // before it keeps running.
    void start(const QString &displayName, const QString &userId);
    // Ends browsing and the advertisement, forgets the peers and the own
    // instance id; publishes nothing.
    void stop();
    // Stops for good: nothing is published any more.
    void dispose();

    bool running() const { return !m_instanceId.isEmpty(); }
    // Empty while stopped.
    QString instanceId() const { return m_instanceId; }
    // In the order their keys were first added.
    QList<LanPeer> peers() const { return m_peers; }

signals:
    // Every change of the list, while not disposed.
    void peersChanged(const QList<LanPeer> &peers);

private:
    struct Request;
    struct Resolve;
    friend struct LanDiscoveryCallbacks;

    Request *open(std::unique_ptr<Resolve> resolve = nullptr);
    // Takes the daemon's answer to a request; false (and the request gone) on a failure.
    bool arm(Request *request, int error, void *ref);
    void retire(Request *request);
    void pump(Request *request);
    void advertised(bool ok);
    void found(quint32 interfaceIndex, const QString &name, const QString &type, const QString &domain);
    void lost(const QString &name);
    void resolved(Resolve *resolve, const QString &host, const QByteArray &txt);
    void emitPeers();

    QString m_instanceId;
    Request *m_advertisement = nullptr;
    Request *m_browse = nullptr;
    std::vector<std::unique_ptr<Request>> m_requests;
    std::vector<std::unique_ptr<Request>> m_retired; // freed once no callback runs
    int m_dispatching = 0;
    QHash<QString, Request *> m_resolving; // instance name -> its resolve
    QHash<QString, int> m_sightings;       // instance name -> found events not yet lost
    QHash<QString, QString> m_keys;        // instance name -> peer key, once resolved
    QList<LanPeer> m_peers;
    bool m_disposed = false;
};

} // namespace orvane::transfer
