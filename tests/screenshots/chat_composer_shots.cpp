/*
 * Brings the hall's composer into a busy state: a quote, four waiting images and a mention target.
 * prepareChatComposer first makes sure another member has written something, then watches the room
 * and the composer, waits for both to load and only then fills the composer. chatComposerShot
 * returns the hall's id and the text to type, so it relies on the preparation having set g_hall.
 */
#include "chat_composer_shots.h"

#include "features/chat/application/chat_registration.h"
#include "features/chat/application/chat_room_controller.h"
#include "features/chat/application/room/composer/chat_composer_controller.h"
#include "support/fake_service/fake_chat.h"
#include "support/fake_service/routes/attachment_routes.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <vector>

namespace orvane::screenshots {

namespace {
QString g_hall;
// The room and the composer stay while the shot's page takes them over.
std::vector<Subscription> &held()
{
    // Built on first use and kept for the life of the process, so the subscriptions survive the
    // return of prepareChatComposer.
    static std::vector<Subscription> subscriptions;
    return subscriptions;
}
} // namespace

void prepareChatComposer(test::PageHarness &page)
{
    using namespace orvane::chat;
    // Lets go of an earlier shot's subscriptions before this page takes its own.
    held().clear();
    registerChatProviders(page.container().registry());
    test::FakeAccount *account = page.signInWithDemo();
    if (!account)
        return;
    test::FakeChat &chat = test::fakeChat(page.service());
    test::FakeConversation &hall = chat.hallOf(page.firstSpaceId(*account));
    g_hall = hall.id;
    // A line of another member to reply to (the demo hall holds only notices).
    for (const test::FakeChatMessage &m : hall.messages) {
        // Messages without a sender are passed over. The loop ends right after the append, because
        // a list that has grown cannot be walked on with the old iterators.
        if (m.senderId && *m.senderId != account->id) {
            test::FakeChatDraft line;
            line.body = boost::json::object{{"text", "复盘材料我放到共享文件里了，大家会前看一下。"}};
            chat.append(hall, *m.senderId, line, false);
            break;
        }
    }
    held().push_back(page.container().watch(chatRoomProvider(g_hall)));
    held().push_back(page.container().watch(chatComposerProvider(g_hall)));
    auto *room = page.container().notifier(chatRoomProvider(g_hall));
    auto *composer = page.container().notifier(chatComposerProvider(g_hall));
    page.waitUntil([&] { return room->hasState() && !room->loading() && composer->conversation().has_value(); });
    // The wait can end without the room having loaded, and current() is read below.
    if (!room->hasState())
        return;

    const QList<ChatMessage> messages = room->current().messages();
    // Walks back from the end; if startQuote refuses a message, the text before it is tried.
    for (auto it = messages.rbegin(); it != messages.rend(); ++it) {
        if (it->kind == ChatMessageKind::text && composer->startQuote(*it))
            break;
    }
    const QString dir = QDir::homePath() + QStringLiteral("/shot-images");
    QDir().mkpath(dir);
    QList<PickedMedia> media;
    for (int i = 0; i < 4; ++i) {
        const QString path = dir + QStringLiteral("/%1.png").arg(i);
        // The last argument runs 30, 100, 170, 240, so the four pictures differ.
        test::writeFile(path, test::demoPng(360, 270, 30 + i * 70));
        media.push_back({path, QStringLiteral("%1.png").arg(i), QStringLiteral("image/png")});
    }
    // Images 0 to 2 go in with the flag off and image 3 with it on, which takes two calls.
    composer->appendPendingImages(media.mid(0, 3), false);
    composer->appendPendingImages(media.mid(3), true);
    for (const ChatMessage &m : room->current().messages()) {
        if (m.sender && m.sender->id != account->id) {
            composer->addMentionTarget(m.sender->id, m.sender->displayName, m.sender->isBot());
            break;
        }
    }
}

QVariantMap chatComposerShot(test::PageHarness &)
{
    // The text ends in "@", which is what opens the inline list.
    return {{QStringLiteral("conversationId"), g_hall}, {QStringLiteral("typed"), QStringLiteral("今晚的复盘 @")}};
}

} // namespace orvane::screenshots
