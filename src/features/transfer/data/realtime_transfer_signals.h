#pragma once

// How the controller reaches the other party: the signed-in user's realtime
// service (its sendJson and transfer-signal stream), or, for the development
// service's demo peer, an in-process relay.

#include "core/realtime/event_stream.h"

#include <boost/json/object.hpp>
#include <functional>
#include <memory>

namespace orvane {
class RealtimeService;
struct TransferSignalEnvelope;
} // namespace orvane

namespace orvane::transfer {

class TransferSignalPort {
public:
    virtual ~TransferSignalPort() = default;
    // True when the message went onto the open connection.
    virtual bool send(const boost::json::object &message) = 0;
    virtual EventSubscription subscribe(std::function<void(const TransferSignalEnvelope &)> onSignal) = 0;
};

std::shared_ptr<TransferSignalPort> realtimeTransferSignalPort(std::shared_ptr<RealtimeService> service);

} // namespace orvane::transfer
