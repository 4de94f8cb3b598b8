#pragma once

// A bot of a space as the page that opens it knew it: the space's cached
// list first, else the list the service gives now.

#include "features/bots/api/bot_models.h"
#include "features/bots/api/bot_repository.h"

#include <QString>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane::botconfig {

struct SpaceBot {
    bots::OrvaneBotList list; // the list the bot was found in
    bots::OrvaneBot bot;
};

std::optional<bots::OrvaneBot> botIn(const bots::OrvaneBotList &list, const QString &botId);

// Throws the service's failures, and BOT_NOT_FOUND ("该 Bot 已不存在或已被移除")
// when the bot is in neither list.
QCoro::Task<SpaceBot> findSpaceBot(std::shared_ptr<bots::BotRepository> repository, QString orvaneId, QString botId);

} // namespace orvane::botconfig
