/*
 * Turns a connection status into its short display text, with the attempt number added only while
 * reconnecting.
 */
#include "core/realtime/realtime_status.h"

namespace orvane {

QString RealtimeStatus::label() const
{
    switch (phase) {
    case RealtimePhase::idle:
        return QStringLiteral("未连接");
    case RealtimePhase::connecting:
        return QStringLiteral("连接中");
    case RealtimePhase::connected:
        return QStringLiteral("已同步");
    case RealtimePhase::reconnecting:
        return attempt < 1 ? QStringLiteral("重连中") : QStringLiteral("重连中 #") + QString::number(attempt);
    case RealtimePhase::closed:
        return QStringLiteral("已断开");
    }
    // Reached only by a phase value outside the enumerators.
    return {};
}

} // namespace orvane
