#pragma once

// The clients found on the local network while the user is signed in and a
// window of this client has the focus: discovery starts with the session
// (its display name and id) and with every return to the foreground (with a
// new instance id), and stops when the focus goes or the session ends.

#include "core/providers/notifier.h"
#include "features/transfer/domain/eligible_peers.h"

#include <QList>
#include <QString>
#include <memory>
#include <optional>

namespace orvane {
class LifecycleListener;
}

namespace orvane::transfer {

class LanDiscoveryService;

// Who this client advertises: the signed-in user.
struct LanAdvertisedUser {
    QString userId;
    QString displayName;
    bool operator==(const LanAdvertisedUser &) const = default;
};

class LanPeersController : public ORVANE_NOTIFIER(QList<orvane::transfer::LanPeer>) {
    Q_OBJECT

public:
    LanPeersController();
    ~LanPeersController() override;

    QList<LanPeer> build(Ref &ref) override;

    // The running discovery, none while signed out.
    LanDiscoveryService *discovery() const { return m_service.get(); }

private:
    void follow(bool foreground);

    std::optional<LanAdvertisedUser> m_user;
    std::unique_ptr<LanDiscoveryService> m_service;
    std::unique_ptr<LifecycleListener> m_lifecycle;
};

} // namespace orvane::transfer
