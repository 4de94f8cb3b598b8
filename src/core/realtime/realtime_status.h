#pragma once

#include <QString>
#include <optional>

namespace orvane {

// In declaration order.
enum class RealtimePhase { idle, connecting, connected, reconnecting, closed };

// The realtime connection as the interface shows it. Immutable.
struct RealtimeStatus {
    RealtimePhase phase = RealtimePhase::idle;
    int attempt = 0;               // the back-off attempt count when the status was made
    std::optional<QString> reason; // why the connection is not up
    std::optional<QString> cursor; // the resume cursor when the status was made

    // "未连接", "连接中", "已同步", "重连中" / "重连中 #<attempt>", "已断开".
    QString label() const;
    bool isConnected() const { return phase == RealtimePhase::connected; }

    bool operator==(const RealtimeStatus &) const = default;
};

} // namespace orvane
