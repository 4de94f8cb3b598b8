#include "features/bots/api/bot_device_sessions.h"

#include "core/errors/api_exception.h"

namespace orvane::bots {

QCoro::Task<bool> BotDeviceSessions::resetBotSession(OrvaneBot bot, QString orvaneId)
{
    Q_UNUSED(bot);
    Q_UNUSED(orvaneId);
    throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持端侧模型"));
    co_return false;
}

QCoro::Task<> BotDeviceSessions::compactBotSession(OrvaneBot bot)
{
    Q_UNUSED(bot);
    throw ApiException(QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持端侧模型"));
    co_return;
}

} // namespace orvane::bots
