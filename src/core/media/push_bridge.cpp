/*
 * Completes each push operation at once without a service behind it; the one state is a launch
 * payload, stored by holdInitialOpen() and handed out by takeInitialOpen().
 */
#include "core/media/push_bridge.h"

#include <utility>

namespace orvane {

PushBridge &PushBridge::instance()
{
    static PushBridge bridge;
    return bridge;
}

QCoro::Task<std::optional<QString>> PushBridge::currentToken()
{
    co_return std::nullopt;
}

QCoro::Task<> PushBridge::unregister()
{
    co_return;
}

QCoro::Task<> PushBridge::setBadge(int count)
{
    Q_UNUSED(count);
    co_return;
}

QCoro::Task<> PushBridge::setActiveConversation(std::optional<QString> conversationId)
{
    Q_UNUSED(conversationId);
    co_return;
}

QCoro::Task<std::optional<QVariantMap>> PushBridge::takeInitialOpen()
{
    // Reading empties the holder, so a second call gets nothing until another payload is held.
    std::optional<QVariantMap> payload = std::exchange(m_initialOpen, std::nullopt);
    co_return payload;
}

} // namespace orvane
