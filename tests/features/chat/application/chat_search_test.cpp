// The message search of a conversation against the fake service: one search
// after the typing stops, stale answers dropped, older pages appended without
// repeats, the sender filter, failures, and the snippet of each hit.
#include "chat_lists_fixture.h"
#include "core/json/shared_json_object.h"
#include "features/chat/application/search/chat_search_controller.h"
#include "features/chat/application/search/chat_snippet.h"
#include "support/fake_service/fake_chat.h"

#include <QAbstractItemModelTester>

namespace orvane::test {
namespace {

using namespace orvane::chat;

// A match yields the text before it, the match and the text after it, with an ellipsis only on a
// side that was cut. Here 20 code units stay before the match at 100 and 42 after it. The match
// keeps the spelling of the text, "Qxyz", although the query is "qXYZ". Without a match the first
// part holds up to 80 code units and the other two stay empty.
TEST(ChatSnippetTest, WindowAroundTheFirstMatch)
{
    const QString pre = QString(100, QLatin1Char('a'));
    const QString post = QString(96, QLatin1Char('b'));
    const QString text = pre + QStringLiteral("Qxyz") + post; // the match at 100, 200 code units in all
    struct Case {
        const char *name;
        QString text, query;
        ChatSnippet snippet;
    };
    const Case cases[] = {
        {"middle of a long text",
         text,
         QStringLiteral("qXYZ"),
         {QStringLiteral("…") + QString(20, 'a'), QStringLiteral("Qxyz"), QString(42, 'b') + QStringLiteral("…")}},
        {"at the start",
         QStringLiteral("周报写完了"),
         QStringLiteral("周报"),
         {{}, QStringLiteral("周报"), QStringLiteral("写完了")}},
        {"near the end",
         QString(30, 'a') + QStringLiteral("end"),
         QStringLiteral("END"),
         {QStringLiteral("…") + QString(20, 'a'), QStringLiteral("end"), {}}},
        {"short text without a match",
         QStringLiteral("你好"),
         QStringLiteral("周报"),
         {QStringLiteral("你好"), {}, {}}},
        {"long text without a match",
         QString(81, 'x'),
         QStringLiteral("周报"),
         {QString(80, 'x') + QStringLiteral("…"), {}, {}}},
        {"exactly 80 without a match", QString(80, 'x'), QStringLiteral("y"), {QString(80, 'x'), {}, {}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(snippetOf(c.text, c.query), c.snippet);
    }

    ChatMessage card;
    card.kind = ChatMessageKind::taskCard;
    // The preview differs from the title on purpose: were it used for a card, the result would
    // show the old text.
    card.preview = QStringLiteral("[任务] 旧");
    card.body = boost::json::object{{"taskId", "t1"}, {"title", "整理\n周报"}};
    EXPECT_EQ(snippetSource(card), QStringLiteral("整理 周报")) << "the card's title, line breaks as spaces";
    // Text from other people stays text in the styled row.
    EXPECT_EQ(SearchSnippets::styled(QStringLiteral("<img src=x>"), QStringLiteral("a&b"), QStringLiteral("\"<"),
                                     QColor(255, 0, 0)),
              QStringLiteral("&lt;img src=x&gt;<b><font color=\"#ff0000\">a&amp;b</font></b>&quot;&lt;"));

    // An image has no title in its body, so its preview is what the snippet is cut from.
    ChatMessage image;
    image.kind = ChatMessageKind::image;
    image.preview = QStringLiteral("[图片]");
    EXPECT_EQ(snippetSource(image), QStringLiteral("[图片]"));
}

// A hall with two members, the owner and `other`, so that searches can be told apart by sender.
class ChatSearchTest : public ChatListsTest {
protected:
    void SetUp() override
    {
        ChatListsTest::SetUp();
        other = &service.accounts().createAccount(QStringLiteral("o@x.cn"), QStringLiteral("password-1"),
                                                  QStringLiteral("周一舟"));
        spaceId = service.store().createSpace(QStringLiteral("晨星"), *owner).id;
        // The second account joins before the hall is looked up and before a test posts in its
        // name.
        service.store().addMember(*service.store().space(spaceId), other->id, QStringLiteral("MEMBER"),
                                  other->displayName);
        hall = fakeChat(service).hallOf(spaceId).id;
    }
    ChatSearchController *search()
    {
        ChatSearchController *c = open(chatSearchProvider(hall));
        // The tester watches the result model from the moment it is opened and stops the run as
        // soon as the model's signals and its rows disagree, so each test also checks the inserts
        // and resets it causes.
        tester = std::make_unique<QAbstractItemModelTester>(c->results(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        return c;
    }
    // Counts the requests that reached the service, which shows whether a search was really sent
    // and not merely intended by the controller.
    int searches() const { return service.requestCount("/conversations/{id}/messages/search", "GET"); }
    // Types one character at a time, `gapMs` apart.
    void type(ChatSearchController *c, const QString &text, qint64 gapMs)
    {
        for (qsizetype i = 1; i <= text.size(); ++i) {
            c->setQuery(text.left(i));
            // The clock also moves after the last character, so one gap has already passed when
            // this returns.
            clock.advance(gapMs);
            settle(5);
        }
    }
    FakeAccount *other = nullptr;
    QString spaceId, hall;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(ChatSearchTest, OneSearchAfterTheLastKeystroke)
{
    fakeChat(service).postAs(hall, other->id, QStringLiteral("abc 周报"));
    ChatSearchController *c = search();
    type(c, QStringLiteral("abc"), 100);
    EXPECT_EQ(searches(), 0);
    // Typing left 100 ms behind after the "c", so this makes 279 and the next step 280, the length
    // of the pause. The gaps of 100 are shorter than it, so each keystroke has to start the wait
    // anew; otherwise a search would go out too early.
    clock.advance(179);
    settle();
    EXPECT_EQ(searches(), 0);
    clock.advance(1);
    ASSERT_TRUE(waitUntil([&] { return c->count() == 1 && !c->isLoading(); }));
    EXPECT_EQ(searches(), 1);
    EXPECT_EQ(service.lastRequest("/conversations/{id}/messages/search")->queryValue(QStringLiteral("q")),
              QStringLiteral("abc"));
    EXPECT_EQ(c->view(), ChatSearchController::View::Results);

    // Clearing the field shows the prompt at once; the results go after the pause.
    c->setQuery(QString());
    EXPECT_EQ(c->view(), ChatSearchController::View::Prompt);
    EXPECT_EQ(c->count(), 1);
    clock.advance(ChatSearchController::debounceMs);
    settle();
    EXPECT_EQ(c->count(), 0);
    // Still one request: an empty query empties the list without asking the service.
    EXPECT_EQ(searches(), 1);
}

TEST_F(ChatSearchTest, AnAnswerOfAnOlderSearchIsDropped)
{
    fakeChat(service).postAs(hall, other->id, QStringLiteral("alpha"));
    fakeChat(service).postAs(hall, other->id, QStringLiteral("beta"));
    ChatSearchController *c = search();
    // Only the first search is held back, so the one for "beta" is answered at once.
    service.delayResponses(500, onRoute("GET", "/conversations/{id}/messages/search"), 1);
    c->setQuery(QStringLiteral("alpha"));
    c->searchNow();
    // The first request must have arrived before the query changes. Otherwise "alpha" might never
    // be sent and the delay would fall on "beta".
    ASSERT_TRUE(service.waitForRequests(1, 5000, "/conversations/{id}/messages/search", "GET"));
    c->setQuery(QStringLiteral("beta"));
    c->searchNow();
    ASSERT_TRUE(waitUntil([&] { return !c->isLoading(); }));
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->hits()[0].text(), QStringLiteral("beta"));
    // Only now does the held answer come free. The time given to settle afterwards lets a wrongly
    // accepted answer show up in the list before the checks.
    clock.advance(500); // the late answer for "alpha"
    settle(50);
    ASSERT_EQ(c->count(), 1);
    EXPECT_EQ(c->hits()[0].text(), QStringLiteral("beta"));
}

TEST_F(ChatSearchTest, OlderPagesAppendOnceWithoutRepeats)
{
    // The 35 messages are numbered from 1 and alternate between the two senders. A page holds 30
    // hits, newest first, so the first page covers 35 down to 6 and leaves five.
    for (int i = 1; i <= 35; ++i)
        fakeChat(service).postAs(hall, i % 2 ? other->id : owner->id, QStringLiteral("周报 %1").arg(i));
    ChatSearchController *c = search();
    // The blanks around the query must not count, since no posted text begins with one.
    c->setQuery(QStringLiteral(" 周报 "));
    c->searchNow();
    ASSERT_TRUE(waitUntil([&] { return c->count() == 30 && !c->isLoading(); }));
    EXPECT_TRUE(c->hasMore());

    c->loadMore();
    c->loadMore(); // pressed twice quickly
    ASSERT_TRUE(waitUntil([&] { return !c->loadingMore(); }));
    // One request for the first page and one for both presses: a call made while a page is loading
    // is ignored.
    EXPECT_EQ(searches(), 2);
    // The next page starts below the oldest hit shown, number 6, and brings 5 down to 1.
    EXPECT_EQ(service.lastRequest("/conversations/{id}/messages/search")->queryValue(QStringLiteral("beforeSeq")),
              QStringLiteral("6"));
    EXPECT_EQ(c->count(), 35);
    EXPECT_FALSE(c->hasMore());

    // A page that repeats hits adds only the new ones.
    service.on("GET", QStringLiteral("/conversations/{id}/messages/search"), [&](const FakeRequest &) {
        boost::json::array items;
        FakeConversation &conv = fakeChat(service).hallOf(spaceId);
        items.push_back(fakeChat(service).messageJson(conv, conv.messages[0]));
        items.push_back(fakeChat(service).messageJson(conv, conv.messages[0]));
        return service.ok(boost::json::object{{"items", items}, {"hasMore", true}});
    });
    // The list had already reached its end, yet this call must still ask the service, because
    // hasMore() can only turn true again through the new answer. That answer holds the oldest hit
    // twice, so it is a repeat both of the list and within the page.
    c->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !c->loadingMore(); }));
    EXPECT_EQ(c->count(), 35);
    EXPECT_TRUE(c->hasMore());
}

TEST_F(ChatSearchTest, SenderFilterAndFailures)
{
    fakeChat(service).postAs(hall, other->id, QStringLiteral("周报 他的"));
    fakeChat(service).postAs(hall, owner->id, QStringLiteral("周报 我的"));
    ChatSearchController *c = search();
    ChatUser me{owner->id, QStringLiteral("岚主")};
    ChatUser him{other->id, QStringLiteral("周一舟")};
    c->setParticipants({him, me});
    // Index 0 stands for the whole room, and the participants follow from 1 on. The user's own
    // entry is marked, and once chosen its label shrinks to the bare pronoun.
    EXPECT_EQ(c->senderChoices(), (QStringList{"全部发送人", "周一舟", "我（岚主）"}));
    // The filter's sheet: each choice by its index, the whole room's with the group icon.
    const QVariantList items = c->senderSheetItems();
    ASSERT_EQ(items.size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QVariantMap item = items[i].toMap();
        EXPECT_EQ(item.value("value").toInt(), i);
        EXPECT_EQ(item.value("label").toString(), c->senderChoices()[i]);
        EXPECT_EQ(item.value("icon").toString(), i == 0 ? "group" : "person");
    }

    c->chooseSender(2); // empty query: no search
    EXPECT_EQ(c->senderLabel(), QStringLiteral("我"));
    settle();
    EXPECT_EQ(searches(), 0);
    c->setQuery(QStringLiteral("周报"));
    c->searchNow();
    ASSERT_TRUE(waitUntil([&] { return !c->isLoading() && c->count() == 1; }));
    EXPECT_EQ(service.lastRequest("/conversations/{id}/messages/search")->queryValue(QStringLiteral("senderId")),
              owner->id);
    EXPECT_EQ(c->results()->data(c->results()->index(0), Qt::UserRole + 1).value<ChatSearchRow>().senderName,
              QStringLiteral("我"));
    // No searchNow() follows: with a query in the field, choosing a sender starts the search by
    // itself. Earlier the same call with an empty query sent nothing.
    c->chooseSender(0);
    ASSERT_TRUE(waitUntil([&] { return !c->isLoading() && c->count() == 2; }));
    EXPECT_EQ(c->senderLabel(), QStringLiteral("全部发送人"));

    // A failed first page: the error state; a failed further page keeps the hits and reports.
    service.serverError(500, onRoute("GET", "/conversations/{id}/messages/search"), 1);
    c->searchNow();
    // This wait relies on isLoading() being true as soon as searchNow() returns; otherwise it
    // would end before the failure arrived.
    ASSERT_TRUE(waitUntil([&] { return !c->isLoading(); }));
    EXPECT_EQ(c->view(), ChatSearchController::View::Failed);
    EXPECT_FALSE(c->failure().isEmpty());
    // The error was set for a single request, so searching again succeeds and brings both hits
    // back.
    c->searchNow();
    ASSERT_TRUE(waitUntil([&] { return !c->isLoading() && c->count() == 2; }));
    int reported = 0;
    // The sink is shared beyond this test and the lambda refers to the local `reported`, so it has
    // to be set before the failing call and taken out again before the test ends.
    ActionFeedback::setErrorSink([&](const std::exception_ptr &) { ++reported; });
    service.serverError(500, onRoute("GET", "/conversations/{id}/messages/search"), 1);
    c->loadMore();
    ASSERT_TRUE(waitUntil([&] { return !c->loadingMore(); }));
    ActionFeedback::setErrorSink(nullptr);
    EXPECT_EQ(reported, 1);
    EXPECT_EQ(c->count(), 2);
    EXPECT_EQ(c->view(), ChatSearchController::View::Results);
}

} // namespace
} // namespace orvane::test
