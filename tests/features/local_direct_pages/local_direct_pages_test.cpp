// The standalone bots' list, editor and private chat, over the real on-device
// store in a temporary HOME (an in-memory keychain) and a loopback model
// provider that streams real server-sent events.
#include "core/auth/auth_providers.h"
#include "core/keychain/memory_secret_store.h"
#include "core/keychain/secret_store.h"
#include "features/local_direct_bots/api/local_direct_bot_providers.h"
#include "features/local_direct_pages/application/local_direct_bot_editor_controller.h"
#include "features/local_direct_pages/application/local_direct_bots_page_controller.h"
#include "features/local_direct_pages/application/local_direct_chat_controller.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/run_until.h"
#include "support/temp_home.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;

namespace {

// Builds one event in the OpenAI chat format around a delta that must already be valid JSON. The
// blank line at the end closes the event; without it the next one would run into it.
QByteArray chunk(const QByteArray &delta)
{
    return "data: {\"choices\":[{\"index\":0,\"delta\":" + delta + "}]}\n\n";
}

QByteArray textPiece(const QString &text)
{
    // The text goes in unescaped, so a quote, backslash or line break in it would make the JSON
    // invalid. Tests pass plain words only.
    return chunk("{\"content\":\"" + text.toUtf8() + "\"}");
}

// Gives each test its own container over the real store. Tests change the world through user,
// keychain and fake, and observe it through the two subscriptions, which must stay open for as
// long as a test uses what they watch.
class LocalDirectPages : public TempHomeTest {
protected:
    void SetUp() override
    {
        // Set before anything is watched, so the first build already sees it. The closure reads
        // the member user each time it runs: a test that changes user must invalidate this
        // provider to make the change count.
        container.override(sessionUserIdProvider,
                           [this](Ref &) { return std::make_shared<std::optional<QString>>(user); });
        registerLocalDirectBotProviders(container.registry());
        registerLocalDirectPageProviders(container.registry());
        botsWatch = container.watch(localDirectBotsProvider);
        // The list loads asynchronously. Waiting here lets botList read the value without checking
        // for it.
        ASSERT_TRUE(waitUntil([&] { return botsWatch.read().hasValue(); }));
    }

    LocalDirectBotsNotifier *bots() { return container.notifier(localDirectBotsProvider); }
    // Needs a loaded list, since value is read directly; a test that makes the list reload has to
    // wait again first.
    LocalDirectBotList botList() { return botsWatch.read().value(); }

    // Makes a bot the way the editor does, through a draft and toBot, and returns once it is
    // stored.
    LocalDirectBot seedBot(const QString &name = QStringLiteral("写作搭档"))
    {
        LocalDirectBotDraft d = LocalDirectBotDraft::forNew();
        d.name = name;
        d.apiKey = QStringLiteral("sk-test-key");
        d.selectProvider(LocalDirectProvider::openaiCompatible);
        // Set after selectProvider, because choosing a provider rewrites a base URL that was not
        // touched. The other way round, the fake's address could be lost.
        d.baseUrl = fake.baseUrl().toString();
        const LocalDirectBot bot = d.toBot(std::nullopt, localDirectNow());
        // Waits for the store, so a test can open the bot's chat or editor right after this
        // returns.
        runUntil(bots()->upsert(bot));
        return bot;
    }

    // Builds the path from the store's own helpers, user directory and safe id, so the tests look
    // at the file where the store is expected to write it.
    QString threadPath(const QString &botId) const
    {
        return LocalDirectBotStore::userDirectory(user) + "/threads/" + safeLocalDirectId(botId) + ".json";
    }
    // A missing file, unreadable JSON and a real "[]" all give an empty array. That suits polling
    // for a file not yet written, but a test that cares about the difference must check that the
    // file exists.
    QJsonArray threadFile(const QString &botId) const
    {
        QFile f(threadPath(botId));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(f.readAll()).array();
    }

    LocalDirectChatController *openChat(const QString &botId)
    {
        // The subscription is kept in the fixture so the chat lives on after this returns. Opening
        // another chat replaces it; after closing it, a test has to call openChat again for a
        // pointer it can use.
        chatWatch = container.watch(localDirectChatProvider(botId));
        LocalDirectChatController *chat = container.notifier(localDirectChatProvider(botId));
        // The saved thread is read asynchronously; a thread looked at before this could seem empty
        // although the file holds messages.
        EXPECT_TRUE(waitUntil([&] { return !chat->threadLoading(); }));
        return chat;
    }

    // Replaces the answer for the chat route, so it can be called again between sends and affects
    // the next request. Statuses other than 200 are sent as JSON, as a provider's error body is
    // not an event stream.
    void respond(const QByteArray &body, int chunkDelayMs = 0, int status = 200)
    {
        FakeModelResponse r;
        r.status = status;
        r.body = body;
        r.chunkMax = 48;
        r.chunkDelayMs = chunkDelayMs;
        if (status != 200)
            r.contentType = "application/json";
        fake.setResponse("/v1/chat/completions", r);
    }

    QString user = QStringLiteral("u1");
    ScopedMemorySecretStore keychain;
    FakeModelProvider fake;
    // Members are destroyed in reverse order: first the subscriptions, then this container, and
    // only then the provider and the keychain that its contents may still use.
    ProviderContainer container;
    ProviderSubscription<AsyncValue<LocalDirectBotList>> botsWatch;
    ProviderSubscription<AsyncValue<quint64>> chatWatch;
};

} // namespace

// ---- the editor's form ----

TEST(LocalDirectBotDraftRules, DefaultsProviderSwitchesAndSavedValues)
{
    LocalDirectBotDraft d = LocalDirectBotDraft::forNew();
    d.name = QStringLiteral(" 助理 ");
    d.apiKey = QStringLiteral("sk-1");
    // With no stored bot to start from, toBot makes a new one: it gets a fresh id with the "ld_"
    // prefix, and the name is trimmed, so " 助理 " becomes "助理".
    LocalDirectBot made = d.toBot(std::nullopt, localDirectNow());
    EXPECT_EQ(made.provider, LocalDirectProvider::deepseek);
    EXPECT_EQ(made.baseUrl, providerDefaultBaseUrl(LocalDirectProvider::deepseek));
    EXPECT_EQ(made.model, providerDefaultModel(LocalDirectProvider::deepseek));
    EXPECT_EQ(made.avatarPreset, QStringLiteral("geometric:orbit"));
    EXPECT_EQ(made.name, QStringLiteral("助理"));
    EXPECT_TRUE(made.personaPrompt.isEmpty());
    EXPECT_EQ(made.reasoningEffort, BotByokReasoningEffort::off);
    EXPECT_EQ(made.maxOutputTokens, 8192);
    EXPECT_FALSE(made.temperature.has_value());
    EXPECT_TRUE(made.id.startsWith("ld_"));

    // A typed model stays, an untouched base URL follows the provider.
    d.model = QStringLiteral("my-model");
    d.selectProvider(LocalDirectProvider::anthropic);
    EXPECT_EQ(d.model, QStringLiteral("my-model"));
    EXPECT_EQ(d.baseUrl, providerDefaultBaseUrl(LocalDirectProvider::anthropic));
    // Back and forth with untouched fields restores each provider's defaults.
    LocalDirectBotDraft e = LocalDirectBotDraft::forNew();
    // The draft leaves deepseek and comes back. It must recognise a field holding the previous
    // provider's default as untouched, or the second switch would leave this provider's values in
    // place.
    e.selectProvider(LocalDirectProvider::googleGemini);
    e.selectProvider(LocalDirectProvider::deepseek);
    EXPECT_EQ(e.baseUrl, providerDefaultBaseUrl(LocalDirectProvider::deepseek));
    EXPECT_EQ(e.model, providerDefaultModel(LocalDirectProvider::deepseek));
    // A cleared base URL saves the current provider's default.
    e.name = QStringLiteral("x");
    e.apiKey = QStringLiteral("k");
    e.baseUrl = QStringLiteral("   ");
    EXPECT_EQ(e.toBot(std::nullopt, localDirectNow()).baseUrl, providerDefaultBaseUrl(LocalDirectProvider::deepseek));

    struct Case {
        QString name, key, model, expected;
    };
    const Case checks[] = {
        {"  ", "", "", "请填写 Bot 名称。"},
        {"a", " ", "m", "请填写 API Key"},
        {"a", "k", " ", "请填写模型名称。"},
        {"a", "k", "m", ""},
    };
    for (const Case &c : checks) {
        // Built without forNew, so no default model fills in and the check on a blank model can be
        // reached.
        LocalDirectBotDraft f;
        f.name = c.name;
        f.apiKey = c.key;
        f.model = c.model;
        // A draft that passes has no message; value_or turns that into an empty string for the
        // comparison.
        EXPECT_EQ(f.check().value_or(QString()), c.expected) << c.name.toStdString();
    }

    // Editing keeps id, temperature and windows; the effort becomes high or off.
    LocalDirectBot stored = made;
    // The draft keeps only a switch for reasoning, not the level. So low opens as enabled and is
    // saved as high; the original level does not survive an edit.
    stored.reasoningEffort = BotByokReasoningEffort::low;
    stored.temperature = 0.7;
    stored.contextWindowOverride = 65536;
    LocalDirectBotDraft edit = LocalDirectBotDraft::of(stored);
    EXPECT_TRUE(edit.reasoningEnabled);
    // Passing the stored bot is what carries over the values the form does not show; the same
    // draft with nullopt would produce a new bot.
    LocalDirectBot saved = edit.toBot(stored, localDirectNow());
    EXPECT_EQ(saved.reasoningEffort, BotByokReasoningEffort::high);
    EXPECT_EQ(saved.id, stored.id);
    EXPECT_EQ(saved.temperature, 0.7);
    EXPECT_EQ(saved.contextWindowOverride, 65536);
    EXPECT_EQ(saved.createdAt, stored.createdAt);
    edit.reasoningEnabled = false;
    EXPECT_EQ(edit.toBot(stored, localDirectNow()).reasoningEffort, BotByokReasoningEffort::off);

    // A card fills a blank name only, and always replaces the persona.
    edit.persona = QStringLiteral("旧人设");
    edit.applyCard(QStringLiteral("卡名"), QString(), QString());
    EXPECT_EQ(edit.name, QStringLiteral("助理"));
    EXPECT_TRUE(edit.persona.isEmpty());
    // The name is still blank here, so the card's name is taken, and trimmed on the way.
    LocalDirectBotDraft blank;
    blank.applyCard(QStringLiteral(" 卡名 "), QStringLiteral("gradient:plum"), QStringLiteral("人设"));
    EXPECT_EQ(blank.name, QStringLiteral("卡名"));
    EXPECT_EQ(blank.avatarPreset, QStringLiteral("gradient:plum"));
}

TEST(LocalDirectChatRows, TilesOfferWhatTheirMessageHas)
{
    LocalDirectMessage user{.id = "u", .role = "user", .content = "问"};
    LocalDirectMessage reply{.id = "a", .role = "assistant", .content = "答"};
    LocalDirectMessage thinking{.id = "t", .role = "assistant", .reasoning = "想"};

    // The reply sits at index 1 of 2 and is therefore the last message, which regenerating
    // requires. The same reply at index 0 can be copied but not regenerated.
    LocalChatRow r = localChatRowOf(reply, 1, 2, false, false);
    EXPECT_TRUE(r.canCopy);
    EXPECT_TRUE(r.canRegenerate);
    EXPECT_FALSE(localChatRowOf(reply, 0, 2, false, false).canRegenerate);
    EXPECT_FALSE(localChatRowOf(user, 1, 2, false, false).canCopy);
    // Reasoning only: an empty bubble under the chip, neither copy nor regenerate.
    r = localChatRowOf(thinking, 1, 2, false, false);
    EXPECT_FALSE(r.canCopy);
    EXPECT_FALSE(r.canRegenerate);
    EXPECT_EQ(r.reasoningLabel, QStringLiteral("深度思考过程"));
    // While streaming without text.
    r = localChatRowOf(thinking, 1, 2, true, false);
    EXPECT_TRUE(r.generating);
    EXPECT_EQ(r.reasoningLabel, QStringLiteral("思考中…"));

    // Text that already arrived is kept, and the reason follows it after a blank line in a
    // bracketed note.
    EXPECT_EQ(interruptedReplyText("部分", "断了"), QStringLiteral("部分\n\n[中断：断了]"));
    EXPECT_EQ(interruptedReplyText("", "断了"), QStringLiteral("断了"));
}

// ---- the list and the editor ----

TEST_F(LocalDirectPages, TheListFollowsTheEditorAndDeletingTakesThreadAndKeyAlong)
{
    auto listWatch = container.watch(localDirectBotsPageProvider);
    auto *list = container.notifier(localDirectBotsPageProvider);
    // The empty mode is awaited before a bot is seeded; afterwards it could no longer be seen.
    ASSERT_TRUE(waitUntil([&] { return list->mode() == LocalDirectBotsPageController::Mode::Empty; }));

    const LocalDirectBot older = seedBot(QStringLiteral("旧的"));
    // An empty id opens the editor for a new bot; the id of a stored bot, as used further down,
    // opens it for editing.
    auto editorWatch = container.watch(localDirectBotEditorProvider(QString()));
    auto *editor = container.notifier(localDirectBotEditorProvider(QString()));
    ASSERT_TRUE(waitUntil([&] { return editorWatch.read().hasValue(); }));
    QSignalSpy closed(editor, &LocalDirectBotEditorController::closeRequested);

    // The checks go to the error line in their order; each attempt replaces it.
    editor->setName(QStringLiteral("   "));
    // The form's checks run inside save itself, so the error line can be read on the next line
    // without waiting.
    editor->save();
    EXPECT_EQ(editor->errorText(), QStringLiteral("请填写 Bot 名称。"));
    editor->setName(QStringLiteral("私人助理"));
    editor->save();
    EXPECT_EQ(editor->errorText(), QStringLiteral("请填写 API Key"));
    editor->setApiKey(QStringLiteral("sk-typed"));
    editor->save();
    // A save that passes the checks finishes later and reports through the signal. If it never
    // comes, the editor's error line explains why.
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; })) << editor->errorText().toStdString();
    EXPECT_TRUE(editor->errorText().isEmpty());
    // The signal's argument tells its receiver what happened: true after a save, the text
    // "deleted" after a removal.
    EXPECT_EQ(closed.at(0).at(0), QVariant(true));

    ASSERT_TRUE(waitUntil([&] { return list->botCount() == 2; }));
    EXPECT_EQ(list->sectionTitle(), QStringLiteral("本机 Bot（2）"));
    // The bot made last is expected at the front, ahead of the older one seeded before it.
    const LocalDirectBot made = botList().first();
    EXPECT_EQ(made.name, QStringLiteral("私人助理"));
    EXPECT_EQ(made.provider, LocalDirectProvider::deepseek);
    // rows gives the general model type, so the cast relies on the list being a KeyedListModel of
    // these rows. The row is then looked up by bot id, independent of its position.
    const auto *row = static_cast<const KeyedListModel<LocalDirectBotRow> *>(list->rows())->find(made.id);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->subtitle, providerLabel(LocalDirectProvider::deepseek) + " · deepseek-chat");
    // Looks straight into the keychain. The entry's name is made from the user, the bot and the
    // kind of secret, so the same lookup with the older bot's id serves for the deletion below.
    EXPECT_EQ(keychain.store.peek(PlatformSecretStore::serviceName,
                                  LocalDirectBotStore::secretKey(user, made.id, SecretKind::apiKey)),
              std::optional<QString>("sk-typed"));

    // Deleting the older bot removes its row, its thread and its key.
    runUntil(
        container.read(localDirectBotStoreProvider)->saveMessages(user, older.id, {LocalDirectMessage{.id = "m"}}));
    // Proves the thread file is there before the deletion; otherwise the later check that it is
    // gone would mean nothing.
    ASSERT_TRUE(QFile::exists(threadPath(older.id)));
    auto olderWatch = container.watch(localDirectBotEditorProvider(older.id));
    auto *olderEditor = container.notifier(localDirectBotEditorProvider(older.id));
    ASSERT_TRUE(waitUntil([&] { return olderWatch.read().hasValue(); }));
    EXPECT_TRUE(olderEditor->editing());
    QSignalSpy deleted(olderEditor, &LocalDirectBotEditorController::closeRequested);
    olderEditor->remove();
    ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
    EXPECT_EQ(deleted.at(0).at(0), QVariant(QStringLiteral("deleted")));
    ASSERT_TRUE(waitUntil([&] { return list->botCount() == 1; }));
    EXPECT_FALSE(QFile::exists(threadPath(older.id)));
    EXPECT_FALSE(
        keychain.store
            .peek(PlatformSecretStore::serviceName, LocalDirectBotStore::secretKey(user, older.id, SecretKind::apiKey))
            .has_value());
}

TEST_F(LocalDirectPages, ASaveWithoutASignedInUserStaysOpenWithTheStateError)
{
    user.clear();
    // Changing the member alone has no effect on a value already built; invalidating makes the
    // override run again and read the cleared user.
    container.invalidate(sessionUserIdProvider);
    // Gives the rebuild time to begin. Without it, the wait that follows could be satisfied at
    // once by the list of the previous user.
    runFor(100);
    ASSERT_TRUE(waitUntil([&] { return botsWatch.read().hasValue() && !botsWatch.read().isLoading(); }));
    auto editorWatch = container.watch(localDirectBotEditorProvider(QString()));
    auto *editor = container.notifier(localDirectBotEditorProvider(QString()));
    ASSERT_TRUE(waitUntil([&] { return editorWatch.read().hasValue(); }));
    QSignalSpy closed(editor, &LocalDirectBotEditorController::closeRequested);
    editor->setName(QStringLiteral("助理"));
    editor->setApiKey(QStringLiteral("sk-1"));
    editor->save();
    // The form is valid here, so the failure comes from the store after save has returned. The
    // wait is on the end of saving, and the typed name must still be there.
    ASSERT_TRUE(waitUntil([&] { return !editor->saving(); }));
    EXPECT_EQ(editor->errorText(), QStringLiteral("请先登录后再管理端侧 Bot。"));
    EXPECT_EQ(editor->name(), QStringLiteral("助理"));
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(LocalDirectPages, ACardPickedFromTheLibraryFillsThePersonaAndOnlyAnEmptyName)
{
    using charactercards::CharacterCardImportPayload;
    // The padded name shows that importing trims it. This card brings an avatar and a prompt, the
    // next one neither, which makes the two rules for missing values visible.
    const CharacterCardImportPayload egret{QStringLiteral(" 白鹭 "), QStringLiteral("导游"),
                                           QStringLiteral("gradient:aqua"), true, QStringLiteral("你是白鹭。")};
    const CharacterCardImportPayload blank{QStringLiteral("空卡"), QString(), QString(), false, QString()};
    auto editorWatch = container.watch(localDirectBotEditorProvider(QString()));
    auto *editor = container.notifier(localDirectBotEditorProvider(QString()));
    ASSERT_TRUE(waitUntil([&] { return editorWatch.read().hasValue(); }));

    QSignalSpy names(editor, &LocalDirectBotEditorController::nameChanged);
    editor->importCharacterCard(egret);
    EXPECT_EQ(editor->name(), QStringLiteral("白鹭"));
    EXPECT_EQ(editor->avatarPreset(), QStringLiteral("gradient:aqua"));
    EXPECT_EQ(editor->persona(), QStringLiteral("你是白鹭。"));
    EXPECT_EQ(editor->avatarName(), QStringLiteral("白鹭")); // the presets redraw with it
    // Importing a card announces the new name exactly once.
    EXPECT_EQ(names.count(), 1);

    // A typed name stays; the persona is replaced even by an empty prompt;
    // a card without an avatar keeps the chosen one.
    editor->setName(QStringLiteral("我的助理"));
    editor->importCharacterCard(blank);
    EXPECT_EQ(editor->name(), QStringLiteral("我的助理"));
    EXPECT_EQ(editor->persona(), QString());
    EXPECT_EQ(editor->avatarPreset(), QStringLiteral("gradient:aqua"));
}

// ---- the private chat ----

TEST_F(LocalDirectPages, ASendStreamsIntoTheThreadFileAndBlanksDoNothing)
{
    const LocalDirectBot bot = seedBot();
    // One reasoning piece and two text pieces, which must end up in separate fields. The text
    // joins to "你好", the same as the trimmed question, so both messages are expected to have equal
    // content.
    respond(chunk("{\"reasoning_content\":\"先想\"}") + textPiece("你") + textPiece("好") + "data: [DONE]\n\n", 5);
    LocalDirectChatController *chat = openChat(bot.id);
    EXPECT_TRUE(chat->threadEmpty());
    EXPECT_FALSE(chat->send(QStringLiteral("  \n ")));
    EXPECT_TRUE(chat->threadEmpty());

    EXPECT_TRUE(chat->send(QStringLiteral(" 你好 ")));
    // Streaming is already true when send returns, before any event is handled. That makes the
    // refusal of the second send certain and not a matter of timing.
    EXPECT_TRUE(chat->streaming());
    EXPECT_FALSE(chat->send(QStringLiteral("再来"))); // one reply at a time
    ASSERT_TRUE(waitUntil([&] { return !chat->streaming(); }));
    // Exactly the question and its reply: neither the blank send nor the refused one left an
    // entry.
    ASSERT_EQ(chat->thread().size(), 2);
    EXPECT_EQ(chat->thread()[0].content, QStringLiteral("你好"));
    EXPECT_EQ(chat->thread()[1].content, QStringLiteral("你好"));
    EXPECT_EQ(chat->thread()[1].reasoning, QStringLiteral("先想"));
    EXPECT_FALSE(chat->thread()[1].isError);

    // The file is written asynchronously and may lag behind the end of streaming, so it is polled
    // until both messages are in it.
    ASSERT_TRUE(waitUntil([&] { return threadFile(bot.id).size() == 2; }));
    const QJsonArray file = threadFile(bot.id);
    EXPECT_EQ(file[0].toObject()["role"].toString(), "user");
    EXPECT_EQ(file[1].toObject()["content"].toString(), QStringLiteral("你好"));
    // The request went with the bot's own key, and the thread as its history.
    ASSERT_EQ(fake.requests().size(), 1);
    EXPECT_EQ(fake.requests()[0].header("authorization"), "Bearer sk-test-key");
}

TEST_F(LocalDirectPages, RepliesThatEndWithoutTextFailOrAreStopped)
{
    const LocalDirectBot bot = seedBot();
    LocalDirectChatController *chat = openChat(bot.id);
    struct Case {
        const char *what;
        QByteArray body;
        int status;
        QString content;
        // True only when an error came before any text. An error after some text keeps that text
        // with a note and counts as a normal reply, and a reply that brings nothing gets a
        // placeholder, also without the error mark.
        bool isError;
    };
    const Case cases[] = {
        {"nothing at all", "data: [DONE]\n\n", 200, QStringLiteral("（模型未返回内容）"), false},
        {"reasoning only", chunk("{\"reasoning_content\":\"想\"}"), 200, QString(), false},
        {"an error before any text", R"({"error":{"message":"额度不足"}})", 429,
         QStringLiteral("模型接口返回 HTTP 429：额度不足"), true},
        {"an error after some text", textPiece("半句") + "data: {\"error\":{\"message\":\"过载\"}}\n\n", 200,
         QStringLiteral("半句\n\n[中断：模型返回错误：过载]"), false},
    };
    // All cases share one chat, so the thread grows by a question and a reply each time: 4 cases
    // make 8 messages, and the fourth question is at index 6.
    for (const Case &c : cases) {
        respond(c.body, 0, c.status);
        // The case's description doubles as the question, which lets the checks after regenerating
        // recognise it in the thread and in the request body.
        ASSERT_TRUE(chat->send(QString::fromUtf8(c.what))) << c.what;
        ASSERT_TRUE(waitUntil([&] { return !chat->streaming(); })) << c.what;
        EXPECT_EQ(chat->thread().last().content, c.content) << c.what;
        EXPECT_EQ(chat->thread().last().isError, c.isError) << c.what;
    }
    // The failed replies are saved too.
    ASSERT_TRUE(waitUntil([&] { return threadFile(bot.id).size() == 8; }));

    // Regenerating the last (failed) reply resends its question with the history before it.
    fake.clearRequests();
    respond(textPiece("重答") + "data: [DONE]\n\n");
    chat->regenerateLast();
    ASSERT_TRUE(waitUntil([&] { return !chat->streaming() && chat->thread().last().content == "重答"; }));
    // Still 8: the new answer takes the place of the old last reply, and its question at index 6
    // is kept instead of being added a second time.
    ASSERT_EQ(chat->thread().size(), 8);
    EXPECT_EQ(chat->thread()[6].content, QStringLiteral("an error after some text"));
    ASSERT_EQ(fake.requests().size(), 1);
    // The error reply of the third case never reaches the provider.
    EXPECT_FALSE(fake.requests()[0].body.contains("额度不足"));
    EXPECT_TRUE(fake.requests()[0].body.contains("an error after some text"));
}

TEST_F(LocalDirectPages, StoppingKeepsWhatArrivedAndClearingWritesAnEmptyArray)
{
    const LocalDirectBot bot = seedBot();
    LocalDirectChatController *chat = openChat(bot.id);
    FakeModelResponse stall;
    stall.body = textPiece("不会到");
    // Long enough that no part of the answer can arrive during the test; stopping therefore meets
    // a reply without any text.
    stall.stallBeforeHeadersMs = 20000;
    fake.setResponse("/v1/chat/completions", stall);
    ASSERT_TRUE(chat->send(QStringLiteral("问")));
    // Makes sure the request has reached the provider, so stop interrupts a running request and
    // not one that was never sent.
    ASSERT_TRUE(waitUntil([&] { return fake.requests().size() == 1; }));
    chat->stop();
    // Stopping takes effect at once, with no event loop in between. The empty reply stays in the
    // thread and is not marked as an error, since the user ended it.
    EXPECT_FALSE(chat->streaming());
    ASSERT_EQ(chat->thread().size(), 2);
    EXPECT_TRUE(chat->thread()[1].content.isEmpty());
    EXPECT_FALSE(chat->thread()[1].isError);
    const auto *rows = static_cast<const KeyedListModel<LocalChatRow> *>(chat->messages());
    EXPECT_FALSE(rows->rows().back().canCopy);
    // Being the last message is not enough: a reply without text cannot be regenerated.
    EXPECT_FALSE(rows->rows().back().canRegenerate);
    ASSERT_TRUE(waitUntil([&] { return threadFile(bot.id).size() == 2; }));
    runFor(100);
    EXPECT_TRUE(chat->thread()[1].content.isEmpty()); // a late answer is dropped

    chat->clearHistory();
    // The clearing counts as done only when its write is finished, so the file can be checked
    // directly afterwards.
    ASSERT_TRUE(waitUntil([&] { return !chat->clearing()->busy(); }));
    EXPECT_TRUE(chat->threadEmpty());
    // Needed beside the next check, because threadFile gives an empty array for a missing file as
    // well. Clearing must leave a file behind, two bytes long.
    ASSERT_TRUE(QFile::exists(threadPath(bot.id)));
    EXPECT_TRUE(threadFile(bot.id).isEmpty());
    EXPECT_EQ(QFile(threadPath(bot.id)).size(), 2); // "[]"

    // Reopened: the empty state.
    chatWatch.close();
    // Gives the closed chat time to be released before it is opened again.
    runFor(50);
    LocalDirectChatController *again = openChat(bot.id);
    EXPECT_TRUE(again->threadEmpty());
}

TEST_F(LocalDirectPages, ClosingDuringAReplyKeepsThePartialReplyButDeletingLeavesNoThread)
{
    const LocalDirectBot bot = seedBot();
    FakeModelResponse slow;
    slow.body = textPiece("前半") + textPiece("后半") + "data: [DONE]\n\n";
    // The size of the first event in bytes, so the pause falls exactly between the two events: the
    // first half arrives complete and the second does not come within the test.
    slow.stallAfterBytes = textPiece("前半").size();
    slow.stallMs = 20000;
    fake.setResponse("/v1/chat/completions", slow);

    LocalDirectChatController *chat = openChat(bot.id);
    ASSERT_TRUE(chat->send(QStringLiteral("讲个故事")));
    ASSERT_TRUE(waitUntil([&] { return chat->thread().last().content == QStringLiteral("前半"); }));
    chatWatch.close();
    // Closing does not wait for the save, so the file is polled. It must come to hold the question
    // and the half reply even though no chat is open any more.
    ASSERT_TRUE(waitUntil([&] {
        const QJsonArray f = threadFile(bot.id);
        return f.size() == 2 && f[1].toObject()["content"].toString() == QStringLiteral("前半");
    }));
    LocalDirectChatController *reopened = openChat(bot.id);
    ASSERT_EQ(reopened->thread().size(), 2);
    EXPECT_EQ(reopened->thread()[1].content, QStringLiteral("前半"));

    // Deleted from its settings while a reply streams: no thread file is left.
    ASSERT_TRUE(reopened->send(QStringLiteral("继续")));
    // The slow answer is still set for the route, so this reply also stops after its first half
    // and is still running when the bot is removed.
    ASSERT_TRUE(waitUntil([&] { return reopened->thread().last().content == QStringLiteral("前半"); }));
    runUntil(bots()->remove(bot.id));
    // Comes before the close on purpose. Closing alone saves a partial reply, as the first half of
    // this test shows; a chat that knows its bot is gone must not write the thread file again.
    reopened->botDeleted();
    chatWatch.close();
    // That a file does not appear cannot be polled for, so a late write is given time to happen
    // before the check.
    runFor(300);
    EXPECT_FALSE(QFile::exists(threadPath(bot.id)));
}

// ---- failures that the Parts leave unseen ----

TEST_F(LocalDirectPages, AFailedDeletionIsShownAndTheEditorStaysOpen)
{
    QStringList toasts;
    // The sink is static and shared, and this one refers to a local list; the test's last line
    // takes it out again.
    ActionFeedback::setErrorSink([&](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
    const LocalDirectBot bot = seedBot();
    auto editorWatch = container.watch(localDirectBotEditorProvider(bot.id));
    auto *editor = container.notifier(localDirectBotEditorProvider(bot.id));
    ASSERT_TRUE(waitUntil([&] { return editorWatch.read().hasValue(); }));
    QSignalSpy closed(editor, &LocalDirectBotEditorController::closeRequested);
    // Set only after the bot was seeded, because seeding stores a key in this same keychain and
    // would fail too.
    keychain.store.setFailure(SecretStoreException::failed);
    editor->remove();
    // The deletion runs asynchronously; its error and the toast can be read once it is no longer
    // busy.
    ASSERT_TRUE(waitUntil([&] { return !editor->deleting()->busy(); }));
    EXPECT_FALSE(editor->deleting()->error().isEmpty());
    // The failure shows in two places, on the action itself and as a single toast, while no
    // request to close is made.
    EXPECT_EQ(toasts.size(), 1);
    EXPECT_EQ(closed.count(), 0);
    ActionFeedback::setErrorSink({});
}

TEST_F(LocalDirectPages, AQuestionThatCannotBeSavedIsNotSentAndTheFailureIsShown)
{
    QStringList toasts;
    ActionFeedback::setErrorSink([&](const std::exception_ptr &e) { toasts << ActionFeedback::userMessage(e); });
    const LocalDirectBot bot = seedBot();
    // Opened before the folder is blocked, so loading the thread is not affected and only the
    // later save fails.
    LocalDirectChatController *chat = openChat(bot.id);
    // A file where the threads folder belongs: the thread cannot be written.
    QDir().mkpath(LocalDirectBotStore::userDirectory(user));
    // The store cannot create or use a folder under a name that a plain file already has, which
    // makes the write fail without changing permissions.
    QFile blocker(LocalDirectBotStore::userDirectory(user) + "/threads");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A working answer stands ready, so the absence of a reply can only come from the question not
    // being sent.
    respond(textPiece("答") + "data: [DONE]\n\n");
    // True although the save will fail: send accepts the question first, and the failure turns up
    // later.
    ASSERT_TRUE(chat->send(QStringLiteral("问")));
    ASSERT_TRUE(waitUntil([&] { return !chat->streaming(); }));
    EXPECT_EQ(toasts.size(), 1);
    // The question stays in the thread for the user to see, with no reply entry after it.
    ASSERT_EQ(chat->thread().size(), 1);
    EXPECT_EQ(chat->thread()[0].content, QStringLiteral("问"));
    // Leaves time for a late request to arrive before the test states that there was none.
    runFor(100);
    EXPECT_TRUE(fake.requests().isEmpty());
    ActionFeedback::setErrorSink({});
}
