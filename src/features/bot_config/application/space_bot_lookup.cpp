/*
 * Looks a bot up by id and hands it back with its list, calling the service only when the cached
 * list is absent or lacks the id.
 */
#include "features/bot_config/application/space_bot_lookup.h"

#include "core/errors/api_exception.h"
#include "core/json/api_parsing.h"

namespace orvane::botconfig {

using namespace bots;

std::optional<OrvaneBot> botIn(const OrvaneBotList &list, const QString &botId)
{
    for (const OrvaneBot &b : list.items)
        if (b.id == botId)
            return b;
    return std::nullopt;
}

QCoro::Task<SpaceBot> findSpaceBot(std::shared_ptr<BotRepository> repository, QString orvaneId, QString botId)
{
    std::optional<OrvaneBotList> list = peekSafely([&] { return repository->peekList(orvaneId); });
    std::optional<OrvaneBot> bot = list ? botIn(*list, botId) : std::nullopt;
    if (!bot) {
        OrvaneBotList loaded = co_await repository->list(orvaneId);
        // The fresh list replaces the cached one before the second search, so the returned bot and
        // list come from the same answer.
        list = std::move(loaded);
        bot = botIn(*list, botId);
    }
    if (!bot)
        throw ApiException(QStringLiteral("BOT_NOT_FOUND"), QStringLiteral("该 Bot 已不存在或已被移除"));
    co_return SpaceBot{std::move(*list), std::move(*bot)};
}

} // namespace orvane::botconfig
