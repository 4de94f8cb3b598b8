/*
 * Builds a hall conversation between the user and an on-device bot, then shows the bot's next
 * answer as a running stream. The preparation seeds the bot and posts four messages, oldest first;
 * hallAnswer later puts a partial text into the container's stream state and returns the
 * conversation id. The two steps share the seeded bot's id through a file-level variable, so the
 * preparation has to run first.
 */
#include "local_direct_hall/hall_answer_shots.h"

#include "core/time/clock.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_bots/application/local_direct_hall_runner.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/fake_local_direct_demo.h"
#include "support/fake_service/fake_service.h"
#include "support/page/page_harness.h"

#include <chrono>

namespace orvane::screenshots {

namespace {

// The posted messages use this as sender and mention, whereas the stream is tied to the id
// returned by the seeding.
const QString kBotUser = QStringLiteral("bot_local_direct");
QString g_botId;

// The age is subtracted from the app's clock. Callers pass 3, 2, 2 and 0 minutes, so the times
// never run backwards in posting order.
void postAs(test::FakeChat &chat, test::FakeConversation &hall, const QString &sender, const QString &text,
            const QStringList &mentions, const std::optional<QString> &replyTo, qint64 minutesAgo)
{
    test::FakeChatDraft draft;
    draft.body["text"] = text.toStdString();
    draft.mentions = mentions;
    draft.replyToId = replyTo;
    draft.createdAt = Clock::instance().now() - std::chrono::minutes(minutesAgo);
    chat.append(hall, sender, std::move(draft));
}

} // namespace

void prepareHallAnswer(test::PageHarness &page)
{
    localdirect::installLocalDirectDeviceSessions(page.container());
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return;
    g_botId = test::seedDemoLocalDirectBot(page.service(), me->id);
    test::FakeChat &chat = test::fakeChat(page.service());
    test::FakeConversation &hall = chat.hallOf(page.firstSpaceId(*me));
    postAs(chat, hall, me->id, QStringLiteral("@本机助手 帮我列一下明天发布会的准备事项"), {kBotUser}, std::nullopt, 3);
    // Taken right after the post, while the question is still the last message, and copied because
    // the next posts add to the list. The first answer then refers to it as a reply.
    const QString question = hall.messages.constLast().id;
    postAs(
        chat, hall, kBotUser,
        QStringLiteral("好的，明天发布会可以按这几块准备：\n\n1. **场地**：投影、麦克风和备用电源各试一遍；\n"
                       "2. **议程**：开场 5 分钟、演示 20 分钟、问答 15 分钟；\n3. **物料**：签到表、胸牌和宣传册；\n"
                       "4. **分工**：主持、演示、摄影各定一人，并约好彩排时间。"),
        {}, question, 2);
    postAs(chat, hall, kBotUser, QStringLiteral("需要的话，我可以把它们拆成任务发到岚驿里。"), {}, std::nullopt, 2);
    postAs(chat, hall, me->id, QStringLiteral("@本机助手 再补一份物料清单"), {kBotUser}, std::nullopt, 0);
}

QVariantMap hallAnswer(test::PageHarness &page)
{
    test::FakeAccount *me = page.service().accounts().findByEmail(QStringLiteral("page@example.cn"));
    if (!me)
        return {};
    const QString hall = test::fakeChat(page.service()).hallOf(page.firstSpaceId(*me)).id;
    // The next answer while it streams: the strip above the composer shows it.
    if (auto *streams = page.container().notifier(localdirect::localDirectHallStreamsByBotProvider))
        streams->setStream({hall, g_botId, QStringLiteral("本机助手"), QStringLiteral("responding"),
                            QStringLiteral("物料清单：\n1. 签到表"), std::nullopt});
    return {{QStringLiteral("conversationId"), hall}};
}

} // namespace orvane::screenshots
