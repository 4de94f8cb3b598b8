/*
 * Puts the on-device bot into the demo user's first space, both as a member and as a bot record.
 * Each half is looked for before it is added, so a second call creates no duplicate and returns
 * the same id.
 */
#include "support/fake_service/fake_local_direct_demo.h"

#include "support/fake_service/fake_bots.h"
#include "support/fake_service/fake_service.h"
#include "support/fake_service/fake_store.h"

namespace orvane::test {

QString seedDemoLocalDirectBot(FakeService &service, const QString &demoUserId)
{
    const QList<FakeSpace *> spaces = service.store().spacesOf(demoUserId);
    if (spaces.isEmpty())
        return {};
    FakeSpace &space = *spaces.first();
    const QString botUserId = QStringLiteral("bot_local_direct");
    if (!space.member(botUserId))
        space.members.append(
            {botUserId, QStringLiteral("BOT"), QStringLiteral("BOT"), QStringLiteral("本机助手"), space.createdAt});
    // The result is the record's own "id", not the botUserId that the member list and this search
    // go by.
    for (const boost::json::object &b : fakeBots(service).botsOf(space.id))
        if (b.at("botUserId").as_string() == botUserId.toStdString())
            return QString::fromStdString(std::string(b.at("id").as_string()));
    boost::json::object &bot =
        fakeBots(service).addBot(space.id, botUserId, QStringLiteral("本机助手"), QStringLiteral("LOCAL_DIRECT"),
                                 {{"description", "在这台电脑上调用模型，@本机助手 试试"}});
    return QString::fromStdString(std::string(bot.at("id").as_string()));
}

} // namespace orvane::test
