// The interaction sheet's form against the real pending list and the fake
// service: the answers it sends, the idempotency key it reuses, what a
// failure leaves, and when it closes; the host's rules and its automatic
// opening of a new interaction end to end.
#include "bots_fixture.h"
#include "features/bots/application/bot_interaction_host.h"
#include "features/bots/application/bot_interaction_sheet.h"
#include "features/bots/application/bot_interactions.h"
#include "features/bots/presentation/wave_slider.h"

#include <QSignalSpy>

namespace orvane::test {
namespace {

using namespace orvane::bots;

// Turns answers into text so that tests can compare whole bodies. The pure rules come first:
// answer maps, countdown, hidden characters, the host's decisions. The fixture then runs the real
// pending list against the fake service: a request is added and announced, reaches the list, and
// is answered through a sheet, whose request the fake records. Most timing follows the fixture's
// clock, so tests move it by hand and let the events settle before they look.
std::string json(const boost::json::object &o)
{
    return boost::json::serialize(o);
}

// Notes are trimmed and left out when nothing remains. The comparison is on text, so the order of
// the keys counts as well.
TEST(BotInteractionAnswers, ResponseMapsAndTheirOrder)
{
    EXPECT_EQ(json(approvalResponse(true, true, "  ok \n")), R"({"decision":"allow_session","note":"ok"})");
    EXPECT_EQ(json(approvalResponse(true, false, "   ")), R"({"decision":"allow_once"})");
    // A denial ignores the session choice, although it is set here.
    EXPECT_EQ(json(approvalResponse(false, true, "")), R"({"decision":"deny"})");
    EXPECT_EQ(json(planResponse("revise", " more ")), R"({"decision":"revise","note":"more"})");
    // "q1" has no choice and is dropped. The others keep the order given and are not sorted, or
    // "q1x" would come first.
    EXPECT_EQ(json(questionResponse({{"q2", {"B"}}, {"q1", {}}, {"q1x", {"x", "y"}}}, "  ")),
              R"({"answers":{"q2":["B"],"q1x":["x","y"]}})");
    // The answers object is sent even when it is empty.
    EXPECT_EQ(json(questionResponse({}, " text ")), R"({"answers":{},"freeText":"text"})");
}

TEST(BotInteractionAnswers, CountdownTextAndTone)
{
    // The rows sit on the limits: 60 is the first second in the warning tone, 21 its last and 20
    // the first in danger. Negative time stops at zero, and minutes run past 59, so 6000 seconds
    // is "100:00".
    const std::tuple<qint64, const char *, CountdownTone> rows[] = {
        {245, "04:05", CountdownTone::calm},   {75, "01:15", CountdownTone::calm},
        {60, "01:00", CountdownTone::warning}, {21, "00:21", CountdownTone::warning},
        {20, "00:20", CountdownTone::danger},  {-3, "00:00", CountdownTone::danger},
        {6000, "100:00", CountdownTone::calm},
    };
    for (const auto &[s, text, tone] : rows) {
        EXPECT_EQ(countdownText(s).toStdString(), text) << s;
        EXPECT_EQ(countdownTone(s), tone) << s;
    }
}

TEST(BotInteractionAnswers, HiddenCharactersAreShown)
{
    // U+202E makes the text after it display from right to left, so the file name would read
    // differently from what it is. Newline and tab are ordinary layout and stay.
    EXPECT_EQ(revealHiddenCharacters(QString::fromUtf8("rm -rf /tmp/\u202Efdp.txt\nls\tx")),
              QString::fromUtf8("rm -rf /tmp/⟨U+202E⟩fdp.txt\nls\tx"));
    // A carriage return is marked although a newline is not, and of the escape sequence only the
    // escape character itself is replaced.
    EXPECT_EQ(revealHiddenCharacters(QString::fromUtf8("a\u200Bb\x1b[2Jc\rd")),
              QString::fromUtf8("a⟨U+200B⟩b⟨U+001B⟩[2Jc⟨U+000D⟩d"));
}

// Adds the open pending list and helpers for asking, opening a sheet and waiting to the shared
// bots fixture. Each test begins connected and with no request pending.
class BotInteractionSheetTest : public BotsTest {
protected:
    void SetUp() override
    {
        BotsTest::SetUp();
        // Connected before the list opens, because ask() delivers its requests as realtime events.
        connectRealtime();
        pending = open(globalBotInteractionsProvider);
        settle();
    }
    // An interaction of the fake service, announced to the client.
    QString ask(const char *kind, boost::json::object payload = {}, qint64 expiresMs = 60000)
    {
        // A reference to the service's stored item: the payload set below changes both what the
        // service holds and what the event carries.
        auto &item = fakeBots(service).addInteraction(kind, owner->id, space, "c1", expiresMs, false);
        if (!payload.empty())
            item["payload"] = payload;
        clock.advance(1); // distinct creation times
        event("bot_interaction_created", item);
        return QString::fromUtf8(item.at("id").as_string().data());
    }
    // The caller owns the sheet. Closing is only a signal here, so the object can still be
    // examined afterwards.
    std::unique_ptr<BotInteractionSheetController> sheetFor(const QString &id)
    {
        auto sheet = std::make_unique<BotInteractionSheetController>(pending, pending, id);
        settle();
        return sheet;
    }
    // Waits up to three seconds for the answer under way, then lets its effects reach the list.
    // The assertion leaves only this helper, so a test goes on after a timeout with the failure
    // recorded.
    void waitIdle(BotInteractionSheetController &s)
    {
        ASSERT_TRUE(waitUntil([&] { return !s.submitting(); }, 3000));
        settle();
    }
    // Needs at least one recorded answer.
    std::string lastBody() { return json(fakeBots(service).answers().last().body); }

    GlobalBotInteractionsNotifier *pending = nullptr;
};

TEST_F(BotInteractionSheetTest, SendsEachTableAnswerAndMovesOnThenCloses)
{
    const QString first = ask("APPROVAL", {{"allowSessionOption", true}});
    const QString second = ask("PLAN_REVIEW");
    const QString third =
        ask("QUESTION", {{"questions", boost::json::array{boost::json::object{
                                           {"id", "q"},
                                           {"question", "?"},
                                           {"multiSelect", true},
                                           {"options", boost::json::array{{{"label", "A"}}, {{"label", "B"}}}}}}}});
    auto sheet = sheetFor(first);
    // Watches from before the first answer, so a close that came too early would be counted at the
    // end.
    QSignalSpy closed(sheet.get(), &BotInteractionSheetController::closeRequested);
    EXPECT_EQ(sheet->count(), 3);
    // The first request's payload offers the session choice, and setting it changes the label of
    // the approve button.
    sheet->setAllowSession(true);
    EXPECT_EQ(sheet->approveLabel(), "本会话允许");
    sheet->setNote(" go ");
    sheet->decideApproval(true);
    waitIdle(*sheet);
    EXPECT_EQ(lastBody(), R"({"response":{"decision":"allow_session","note":"go"}})");
    // The next oldest, with an empty form.
    EXPECT_EQ(sheet->interactionId(), second);
    EXPECT_TRUE(sheet->note().isEmpty());
    EXPECT_FALSE(sheet->allowSession());
    sheet->decidePlan("abort");
    waitIdle(*sheet);
    EXPECT_EQ(lastBody(), R"({"response":{"decision":"abort"}})");

    EXPECT_EQ(sheet->interactionId(), third);
    // Nothing is chosen or written, so the sheet refuses by itself and the service still has two
    // answers. The first choice clears the message.
    sheet->submitQuestion();
    EXPECT_EQ(sheet->error(), "请至少选择一个选项或填写回复内容");
    EXPECT_EQ(fakeBots(service).answers().size(), 2); // nothing sent
    sheet->toggleOption("q", "A");
    EXPECT_TRUE(sheet->error().isEmpty());
    sheet->toggleOption("q", "B");
    // The second toggle takes A back, which leaves B alone in the body.
    sheet->toggleOption("q", "A");
    sheet->submitQuestion();
    waitIdle(*sheet);
    EXPECT_EQ(lastBody(), R"({"response":{"answers":{"q":["B"]}}})");
    // One close for three answers: it comes only when no request is left.
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(BotInteractionSheetTest, TheKeyIsReusedOnlyWhileTheOutcomeIsOpen)
{
    const QString id = ask("APPROVAL");
    auto sheet = sheetFor(id);
    // The service cannot be reached: the same answer keeps its key...
    service.stop();
    // The request may or may not have arrived as far as the sheet can tell, so it has to keep the
    // key for a repeat.
    sheet->decideApproval(false);
    waitIdle(*sheet);
    EXPECT_FALSE(sheet->error().isEmpty());
    // A copy, taken before the retry, to compare with the key the service finally receives.
    const std::optional<QString> key = sheet->pendingKey();
    ASSERT_TRUE(key);
    ASSERT_TRUE(service.start());
    // The offline state is shared by the whole app, so it is set back here before the retry.
    OfflineState::markOnline();
    settle(100);
    // ...and the service acts on it once.
    sheet->decideApproval(false);
    waitIdle(*sheet);
    ASSERT_EQ(fakeBots(service).answers().size(), 1);
    EXPECT_EQ(fakeBots(service).answers().last().key, *key);
}

TEST_F(BotInteractionSheetTest, ADefiniteRefusalOrAChangedAnswerGetsAFreshKey)
{
    const QString id = ask("APPROVAL");
    auto sheet = sheetFor(id);
    int calls = 0;
    // Replaces the fake's own handler, so no answer is recorded and the calls are counted here
    // instead.
    service.on("POST", QStringLiteral("/bot-interactions/{id}/respond"), [&](const FakeRequest &) {
        ++calls;
        return service.error(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("附言过长"));
    });
    sheet->decideApproval(true);
    waitIdle(*sheet);
    // The text belongs to the error code; the service's own message is not shown.
    EXPECT_EQ(sheet->error(), "填写的内容有误，请检查后重试。");
    EXPECT_FALSE(sheet->pendingKey()); // the service answered: a retry is a new request
    // The request is still open, so the sheet stays on it, and one call shows that nothing was
    // repeated automatically.
    EXPECT_EQ(sheet->interactionId(), id);
    EXPECT_EQ(calls, 1);
}

TEST_F(BotInteractionSheetTest, AFinalCodeMovesOnAndAnEmptyListClosesTheSheet)
{
    const QString id = ask("APPROVAL");
    auto sheet = sheetFor(id);
    QSignalSpy closed(sheet.get(), &BotInteractionSheetController::closeRequested);
    // Changed in the service without an event, so the client still believes the request is open.
    fakeBots(service).interaction(id)->operator[]("status") = "RESOLVED"; // answered elsewhere
    std::vector<QString> shown;
    // The sink is shared by the whole app and refers to a local vector, so it is removed before
    // this test ends.
    ActionFeedback::setErrorSink([&](const std::exception_ptr &e) { shown.push_back(ActionFeedback::userMessage(e)); });
    sheet->decideApproval(true);
    waitIdle(*sheet);
    ActionFeedback::setErrorSink(nullptr);
    ASSERT_EQ(shown.size(), 1u); // in the error tone
    EXPECT_EQ(shown[0], "该确认请求已处理完成，无需重复操作。");
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(pending->state().isEmpty());
}

TEST_F(BotInteractionSheetTest, AnUnknownKindIsShownButNeverAnswered)
{
    const QString id = ask("SIGN_CONTRACT");
    auto sheet = sheetFor(id);
    EXPECT_EQ(sheet->kind(), BotInteractionSheetController::Kind::unknown);
    EXPECT_EQ(sheet->kindLabel(), "请升级后处理");
    // All three ways to answer are tried, and none may act on a kind the client does not know.
    sheet->decideApproval(true);
    sheet->decidePlan("approve");
    sheet->submitQuestion();
    settle(100);
    EXPECT_TRUE(fakeBots(service).answers().isEmpty());
    // Stricter than the check above: no request reached the route at all, not even one the service
    // refused.
    EXPECT_EQ(service.lastRequest(QStringLiteral("/bot-interactions/{id}/respond")), std::nullopt);
}

TEST_F(BotInteractionSheetTest, ExpiryOfTheOnlyItemClosesTheSheet)
{
    const QString id = ask("APPROVAL", {}, 5000);
    auto sheet = sheetFor(id);
    QSignalSpy closed(sheet.get(), &BotInteractionSheetController::closeRequested);
    // ask() moved the clock by 1 ms, so 4999 ms are left, shown as four whole seconds.
    EXPECT_EQ(sheet->countdown(), "00:04");
    clock.advance(5400);
    settle();
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(BotInteractionSheetTest, AFailedAnswerToAnItemThatLeftMeanwhileClosesTheSheet)
{
    const QString id = ask("APPROVAL", {}, 5000);
    auto sheet = sheetFor(id);
    QSignalSpy closed(sheet.get(), &BotInteractionSheetController::closeRequested);
    service.on("POST", QStringLiteral("/bot-interactions/{id}/respond"), [&](const FakeRequest &) {
        return service.error(422, QStringLiteral("VALIDATION_FAILED"), QStringLiteral("附言过长"));
    });
    // Holds back one response for 6000 ms, longer than the request has left to live.
    service.delayResponses(6000, onRoute("POST", "/bot-interactions/{id}/respond"), 1);
    sheet->decideApproval(true);
    settle();
    clock.advance(5400); // the item expires while the answer is under way
    settle();
    // 5400 and 1000 make 6400 ms, past the delay, so the refusal arrives when its request is
    // already gone. Expiry and failure together must close the sheet just once.
    clock.advance(1000);
    waitIdle(*sheet);
    EXPECT_EQ(closed.count(), 1);
}

TEST(BotInteractionHostRules, AutoPromptAndPill)
{
    auto item = [](const char *id, const char *conversation) {
        BotInteractionItem i;
        i.id = id;
        i.conversationId = conversation;
        return i;
    };
    const QList<BotInteractionItem> three{item("a", "C"), item("b", "C"), item("c", "D")};
    // Nothing prompted yet and no sheet open: all three are marked and the first is opened.
    const AutoPromptDecision fresh = decideAutoPrompt(three, {}, false);
    EXPECT_EQ(fresh.newlyPrompted, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(fresh.open, "a");
    // With a sheet open the new ones are marked all the same but not opened, so they will not pop
    // up by themselves later.
    const AutoPromptDecision whileOpen = decideAutoPrompt(three, {"a"}, true);
    EXPECT_EQ(whileOpen.newlyPrompted, (QStringList{"b", "c"}));
    EXPECT_FALSE(whileOpen.open);
    EXPECT_FALSE(decideAutoPrompt(three, {"a", "b", "c"}, false).open);

    EXPECT_FALSE(pendingPillVisible({}, false, std::nullopt));
    EXPECT_FALSE(pendingPillVisible(three, true, std::nullopt));
    EXPECT_TRUE(pendingPillVisible(three, false, std::nullopt));
    // Requests of the conversation in view do not count; the one from D is enough to show the
    // pill, and without it the next case hides it.
    EXPECT_TRUE(pendingPillVisible(three, false, QString("C"))); // one item of D
    EXPECT_FALSE(pendingPillVisible({item("a", "C"), item("b", "C")}, false, QString("C")));
    QList<BotInteractionItem> titled{item("a", "C"), item("b", "D")};
    titled[0].botName = "Scout";
    titled[0].title = "运行测试";
    // The count covers the whole list, while bot name and title come from its first item.
    EXPECT_EQ(pendingPillText(titled), "待确认（2）· Scout：运行测试");
}

TEST_F(BotInteractionSheetTest, TheHostOpensTheSheetAfterTheFrameAndTheDragAnswersOnce)
{
    // The prompted ids are static and outlive a test; an id left by an earlier one could keep this
    // request from opening.
    GlobalBotInteractionHostController::promptedIds().clear();
    auto *hostController = open(globalBotInteractionHostProvider);
    settle();
    // The development service's console makes the bot ask.
    auto &item = fakeBots(service).addInteraction("APPROVAL", owner->id, space, "c1");
    const QString id = QString::fromUtf8(item.at("id").as_string().data());
    settle();
    ASSERT_EQ(pending->state().size(), 1);
    EXPECT_FALSE(hostController->sheet());
    // Until the sheet comes up the pill stands in for it; once it is open the pill goes.
    EXPECT_TRUE(hostController->pillVisible());
    // 259 ms is still too early and one more opens the sheet, which fixes the delay at 260 ms.
    clock.advance(259);
    settle();
    EXPECT_FALSE(hostController->sheet());
    clock.advance(1);
    settle();
    BotInteractionSheetController *sheet = hostController->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_FALSE(hostController->pillVisible());
    EXPECT_EQ(sheet->interactionId(), id);

    // The slider commits on a drag to its end; the sheet sends the approval.
    BidirectionalWaveSlider slider;
    slider.setWidth(362);
    // The sheet is the context object, so the connection ends with it although the slider lives
    // on.
    QObject::connect(&slider, &BidirectionalWaveSlider::approved, sheet, [sheet] { sheet->decideApproval(true); });
    slider.beginDrag(BidirectionalWaveSlider::Side::approve, 400);
    // The approve side is dragged to the left, here by 300 of the slider's 362 units.
    slider.updateDrag(400 - 300);
    slider.endDrag(0);
    ASSERT_TRUE(waitUntil([&] { return fakeBots(service).answers().size() == 1; }, 3000));
    settle();
    EXPECT_FALSE(fakeBots(service).answers().last().key.isEmpty());
    EXPECT_EQ(json(fakeBots(service).answers().last().body), R"({"response":{"decision":"allow_once"}})");
    EXPECT_FALSE(hostController->sheet()); // the list emptied and the sheet closed itself
    // The id stays marked after the answer, so the host does not open this request again by
    // itself.
    EXPECT_TRUE(GlobalBotInteractionHostController::promptedIds().contains(id));
}

// The room's banner: the space's oldest request and its count; a tap opens
// the sheet over the space's list at that request, never a second sheet.
TEST_F(BotInteractionSheetTest, TheRoomBannerOpensTheSpacesSheetOnce)
{
    // Cleared for the same reason as in the test before: the set is shared between tests.
    GlobalBotInteractionHostController::promptedIds().clear();
    auto *spaceList = open(orvaneBotInteractionsProvider(space));
    auto *hostController = open(globalBotInteractionHostProvider);
    settle();
    const QString first = ask("APPROVAL");
    const QString second = ask("QUESTION");
    ASSERT_TRUE(waitUntil([&] { return spaceList->count() == 2; }));
    EXPECT_EQ(spaceList->first().interactionId, first);
    EXPECT_TRUE(spaceList->first().approval);
    // Starts from no sheet, so that the next check concerns openSpaceSheet alone.
    hostController->sheetClosed(); // whatever opened by itself
    hostController->openSpaceSheet(space, QStringLiteral("unknown"));
    EXPECT_FALSE(hostController->sheet()) << "nothing for a request the space does not hold";

    hostController->openSpaceSheet(space, first);
    BotInteractionSheetController *sheet = hostController->sheet();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->interactionId(), first);
    // The sheet already open is kept, and the call for the second request does not replace it.
    hostController->openSpaceSheet(space, second);
    EXPECT_EQ(hostController->sheet(), sheet) << "never two sheets at a time";

    sheet->decideApproval(true);
    // The answer must also leave the space's own list, where the second request then becomes the
    // oldest.
    ASSERT_TRUE(waitUntil([&] { return spaceList->count() == 1; }));
    EXPECT_EQ(spaceList->first().interactionId, second);
    EXPECT_EQ(fakeBots(service).answers().size(), 1);
}

} // namespace
} // namespace orvane::test
