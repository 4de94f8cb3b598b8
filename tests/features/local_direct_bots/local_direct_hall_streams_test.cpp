// The live state of running hall answers: per conversation, bots in the order
// their first records were set; changes publish only when something changed.
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "support/run_until.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

TEST(LocalDirectHallStreams, RecordsKeepTheirPlaceAndClearingPublishesOnlyChanges)
{
    ProviderContainer container;
    // The override copies the user out of this shared slot each time it is built, so writing to
    // the slot changes nothing until the provider is invalidated.
    auto user = std::make_shared<std::optional<QString>>(QStringLiteral("u1"));
    container.override(sessionUserIdProvider,
                       [user](Ref &) { return std::make_shared<std::optional<QString>>(*user); });
    registerLocalDirectBotProviders(container.registry());
    int published = 0;
    auto listening =
        container.listen(localDirectHallStreamsByBotProvider, [&](const LocalDirectHallStreams &) { ++published; });
    auto conversation = container.watch(localDirectConversationStreamsProvider(QStringLiteral("c1")));
    auto *streams = container.notifier(localDirectHallStreamsByBotProvider);

    streams->setStream({"c1", "b1", "甲", "thinking", "", std::nullopt});
    streams->setStream({"c1", "b2", "乙", "thinking", "", std::nullopt});
    // Each round writes b2 before b1, so an order by latest write would put b2 first. The last
    // round, with i = 4, leaves "yyyy" for b1, which is what the wait below looks for.
    for (int i = 0; i < 5; ++i) {
        streams->setStream({"c1", "b2", "乙", "responding", QString(i, 'x'), std::nullopt});
        streams->setStream({"c1", "b1", "甲", "responding", QString(i, 'y'), std::nullopt});
    }
    ASSERT_TRUE(
        waitUntil([&] { return conversation.read()->size() == 2 && (*conversation.read())[0].text == "yyyy"; }));
    EXPECT_EQ((*conversation.read())[0].botId, "b1");
    EXPECT_EQ((*conversation.read())[1].botId, "b2");

    const int before = published;
    // Three clears that match no record: an unknown bot in c1, a known bot in an unknown
    // conversation, and a conversation that was never set.
    streams->clearBot("c1", "nobody");
    streams->clearBot("c9", "b1");
    streams->clearConversation("c9");
    EXPECT_EQ(published, before);
    streams->clearBot("c1", "b1");
    streams->clearBot("c1", "b2");
    // Removing the last bot takes the conversation's key away too, so an ended conversation does
    // not stay behind as an empty entry.
    EXPECT_FALSE(container.read(localDirectHallStreamsByBotProvider).byConversation.contains("c1"));
    ASSERT_TRUE(waitUntil([&] { return conversation.read()->isEmpty(); }));

    // Another user: nothing carries over.
    streams->setStream({"c2", "b1", "甲", "error", "", QStringLiteral("已停止")});
    *user = QStringLiteral("u2");
    // Changing the shared value notifies nobody; the invalidation makes the notifier see u2 and
    // drop the c2 record.
    container.invalidate(sessionUserIdProvider);
    ASSERT_TRUE(
        waitUntil([&] { return container.read(localDirectHallStreamsByBotProvider).byConversation.isEmpty(); }));
}
