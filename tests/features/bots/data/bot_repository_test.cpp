// The bot repository against the fake service: the bodies and headers each
// operation sends, the cached list it forgets, and how it reads answers.
#include "features/bots/api/bot_repository.h"
#include "features/feature_fixture.h"
#include "support/fake_service/fake_bots.h"

#include "core/json/json_body.h"
#include "support/log_capture.h"

#include <QDirIterator>

#include <QDir>
#include <QFile>

namespace orvane::test {
namespace {

using namespace orvane::bots;

// Fixture that gives each test a fresh space owned by the fixture's owner, one EXTERNAL bot in it
// and a repository talking to the fake service. Tests may change or remove the bot freely, since
// GoogleTest builds a new fixture object per test.
class BotRepositoryTest : public FeatureTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first: the lines below already use the service, the owner and the
        // api that the base class provides.
        FeatureTest::SetUp();
        space = service.store().createSpace(QStringLiteral("Bots"), *owner).id;
        // The id is taken from the JSON the fake returns for the new bot. fromUtf8 makes its own
        // UTF-16 text, so nothing points into that temporary JSON afterwards.
        bot = QString::fromUtf8(
            fakeBots(service).addBot(space, "botu-a", "Scout", "EXTERNAL").at("id").as_string().data());
        // The last argument is false here, so keys may go to the fake service's own address.
        // KeysNeverTravelOverPlainHttpWhenSecured builds a second repository with true to get the
        // refusal.
        repo = std::make_unique<BotRepository>(api, AppConfig::parse(service.baseUrl()),
                                               std::make_shared<MediaBridge>(), false);
    }
    // Gives the cached bot list the label "list". The request table below uses that label in its
    // last column to say which cached entry a call must forget.
    std::vector<CacheKey> cacheKeys() const override { return {{BotRepository::listPath(space), {}, "list"}}; }

    QString space;
    QString bot;
    // Held by pointer because it can only be built inside SetUp, once the api and the service
    // address exist.
    std::unique_ptr<BotRepository> repo;
};

// Runs one table row per operation. A row holds a name, the call, the HTTP method, the path, the
// query, the exact body and the cached entries that must be gone afterwards. Reads and the two
// byok probes end in an empty set; the changes end in {"list"}.
TEST_F(BotRepositoryTest, EachOperationSendsItsBodyAndForgetsTheListOnlyAfterAChange)
{
    const QString b = "/orvanes/" + space + "/bots/" + bot;
    // Fields left unset must not appear in a PATCH at all: this request sends only
    // {"status":"DISABLED"}, so the service cannot take an untouched field for a cleared one.
    BotUpdateRequest statusOnly;
    statusOnly.status = OrvaneBotStatus::disabled;
    // A local model of three spaces trims to nothing and is sent as an explicit null, which clears
    // the stored value. That differs from an unset field, which is left out.
    BotUpdateRequest blanks;
    blanks.localModel = QStringLiteral("   ");
    // The clear flag wins over a value given in the same request: localModel is "m" here, yet the
    // body carries null.
    BotUpdateRequest cleared;
    cleared.clearLocalModel = true;
    cleared.localModel = QStringLiteral("m");
    cleared.clearLocalReasoningEffort = true;
    // On create there is nothing to clear, so the empty host id and the blank model are left out
    // instead of being sent as null. The duty rules " r " arrive trimmed as "r".
    BotCreateRequest local;
    local.name = "Local";
    local.bridgeMode = BotBridgeMode::localDirect;
    local.hostId = QString();
    local.localModel = QStringLiteral("  ");
    local.dutyConfigs.reportModeration = ReportModerationDutyConfig{ReportModerationMaxAction::warn, " r "};
    // A blank key is dropped from the body instead of being sent as an empty one. The clear flag
    // beats the override of 9000, so contextWindowOverride goes out as null.
    BotByokUpsertRequest byok;
    byok.baseUrl = "https://x";
    byok.model = "m";
    byok.apiKey = QStringLiteral("  ");
    byok.contextWindowOverride = 9000;
    byok.clearContextWindowOverride = true;
    // In the body column "none" stands for a request without a body, while "{}" is a real, empty
    // JSON object, as the update with nothing sends. Bodies are compared as text, so key order
    // counts too.
    expectRequests({
        {"list",
         [&] { runUntil(repo->list(space)); },
         "GET",
         [&] { return "/orvanes/" + space + "/bots"; },
         "",
         "none",
         {}},
        {"update with only a status",
         [&] { runUntil(repo->update(space, bot, statusOnly)); },
         "PATCH",
         [&] { return b; },
         "",
         R"({"status":"DISABLED"})",
         {"list"}},
        {"update with a blank local model",
         [&] { runUntil(repo->update(space, bot, blanks)); },
         "PATCH",
         [&] { return b; },
         "",
         R"({"localModel":null})",
         {"list"}},
        {"update clearing model and effort",
         [&] { runUntil(repo->update(space, bot, cleared)); },
         "PATCH",
         [&] { return b; },
         "",
         R"({"localModel":null,"localReasoningEffort":null})",
         {"list"}},
        {"update with nothing",
         [&] { runUntil(repo->update(space, bot, {})); },
         "PATCH",
         [&] { return b; },
         "",
         "{}",
         {"list"}},
        {"create a device bot",
         [&] { runUntil(repo->create(space, local)); },
         "POST",
         [&] { return "/orvanes/" + space + "/bots"; },
         "",
         R"({"name":"Local","description":"","personaPrompt":"","duties":[],"dutyConfigs":{"reportModeration":{"maxAction":"WARN","rules":"r"}},"overhearEnabled":false,"scopes":[],"toolCategories":[],"bridgeMode":"LOCAL_DIRECT"})",
         {"list"}},
        {"byok without a key",
         [&] { runUntil(repo->upsertByok(space, bot, byok)); },
         "PUT",
         [&] { return b + "/byok"; },
         "",
         R"({"enabled":true,"provider":"openai_compatible","baseUrl":"https://x","model":"m","systemPrompt":"","triggerOnMention":true,"triggerOnTaskAssigned":false,"maxSteps":8,"webSearchEnabled":false,"reasoningEffort":"off","maxOutputTokens":8192,"contextWindowOverride":null,"safetyCheckEnabled":false,"safetyRules":""})",
         {"list"}},
        {"connection test with blanks",
         [&] {
             // The key is one space and the bot id is an empty string, both present as optionals.
             // Neither reaches the body, which keeps just provider, baseUrl and model.
             runUntil(repo->testByokConnection(space, BotByokProvider::deepseek, "https://x", "m", QStringLiteral(" "),
                                               QString()));
         },
         "POST",
         [&] { return "/orvanes/" + space + "/bots/byok/test"; },
         "",
         R"({"provider":"deepseek","baseUrl":"https://x","model":"m"})",
         {}},
        {"model list with key and bot",
         [&] {
             // The key " k " is trimmed to "k" and the bot id is added as botId. The path stays at
             // space level, without the bot in it, and the cached list is kept because no bot
             // changes.
             runUntil(
                 repo->fetchByokModels(space, BotByokProvider::anthropic, "https://a", QStringLiteral(" k "), bot));
         },
         "POST",
         [&] { return "/orvanes/" + space + "/bots/byok/models"; },
         "",
         R"({"provider":"anthropic","baseUrl":"https://a","apiKey":"k","botId":")" + bot.toStdString() + R"("})",
         {}},
        {"reset context",
         [&] { runUntil(repo->resetContext(space, bot)); },
         "POST",
         [&] { return b + "/reset-context"; },
         "",
         "none",
         {"list"}},
        {"delete byok",
         [&] { runUntil(repo->deleteByok(space, bot)); },
         "DELETE",
         [&] { return b + "/byok"; },
         "",
         "none",
         {"list"}},
        {"remove avatar",
         [&] { runUntil(repo->removeAvatar(space, bot)); },
         "DELETE",
         [&] { return b + "/avatar"; },
         "",
         "none",
         {"list"}},
        {"pending of a space",
         [&] { runUntil(repo->listPendingInteractions(space)); },
         "GET",
         [&] { return "/orvanes/" + space + "/bot-interactions"; },
         "status=PENDING",
         "none",
         {}},
        {"remove", [&] { runUntil(repo->remove(space, bot)); }, "DELETE", [&] { return b; }, "", "none", {"list"}},
    });
    // Every change carries an idempotency key.
    EXPECT_FALSE(service.lastRequest()->header("idempotency-key").isEmpty());
}

// Forgetting the list must depend on success. The test fills the cache, lets a change fail, then
// lets one succeed, and peeks at the list after each step.
TEST_F(BotRepositoryTest, AFailedChangeKeepsTheCachedListAndTokenRotationForgetsIt)
{
    // Fills the cached list that peekList reads; without this the later checks for a kept or
    // forgotten list would prove nothing.
    runUntil(repo->list(space));
    ASSERT_TRUE(repo->peekList(space));
    EXPECT_EQ(repo->peekList(space)->items.size(), 1);
    // No bot has the id "nobody", so the service refuses the update. The cached list still matches
    // the service and has to stay.
    EXPECT_EQ(apiFailure(repo->update(space, QStringLiteral("nobody"), {})).code(), "BOT_NOT_FOUND");
    EXPECT_TRUE(repo->peekList(space));
    // rotateToken is not in the request table above, so this is where its effect on the cached
    // list is checked, together with the new token it returns.
    const CreatedOrvaneBot rotated = runUntil(repo->rotateToken(space, bot));
    EXPECT_FALSE(rotated.token.isEmpty());
    EXPECT_FALSE(repo->peekList(space));

    // A cached answer that does not read is no list.
    api->seedCache(BotRepository::listPath(space), JsonBody::parse(std::string_view(R"({"myRole":"OWNER"})")));
    runFor(5);
    // The seeded answer has a role but no items, which the list reader requires. peekList turns
    // that failure into an empty result and does not throw.
    EXPECT_FALSE(repo->peekList(space));
}

// With the secured flag set, the three calls that carry a provider key must fail locally with
// INSECURE_TRANSPORT while the service address is plain http.
TEST_F(BotRepositoryTest, KeysNeverTravelOverPlainHttpWhenSecured)
{
    BotRepository secured(api, AppConfig::parse(service.baseUrl()), std::make_shared<MediaBridge>(), true);
    // Counted before the refused calls, so the comparison below shows that none of them reached
    // the service, whatever SetUp had already sent.
    const int before = int(service.requests().size());
    BotByokUpsertRequest byok;
    byok.apiKey = QStringLiteral("sk-secret");
    EXPECT_EQ(apiFailure(secured.upsertByok(space, bot, byok)).code(), "INSECURE_TRANSPORT");
    // The provider address is https and the call is still refused: what matters is the connection
    // to the service itself, over which the key would travel first.
    EXPECT_EQ(apiFailure(secured.testByokConnection(space, BotByokProvider::deepseek, "https://x", "m",
                                                    QStringLiteral("sk-secret"), std::nullopt))
                  .code(),
              "INSECURE_TRANSPORT");
    EXPECT_EQ(apiFailure(secured.fetchByokModels(space, BotByokProvider::deepseek, "https://x",
                                                 QStringLiteral("sk-secret"), std::nullopt))
                  .code(),
              "INSECURE_TRANSPORT");
    EXPECT_EQ(int(service.requests().size()), before); // nothing was sent
    // Calls without a key are not affected.
    EXPECT_NO_THROW(runUntil(secured.list(space)));
}

// Sends a provider key and receives a bot token through the normal calls, then searches the
// captured log lines and the files under the test's home directory for both.
TEST_F(BotRepositoryTest, NoKeyOrTokenReachesTheLogOrTheOfflineCache)
{
    // Created before the calls so that the lines they log are captured.
    LogCapture log;
    BotByokUpsertRequest byok;
    byok.apiKey = QStringLiteral("sk-secret-4242");
    runUntil(repo->upsertByok(space, bot, byok));
    const CreatedOrvaneBot rotated = runUntil(repo->rotateToken(space, bot));
    runUntil(repo->testByokConnection(space, BotByokProvider::deepseek, "https://x", "m",
                                      QStringLiteral("sk-secret-4242"), std::nullopt));
    // Fetches the list after the changes, since they forgot it; this gives the offline cache a
    // recent answer to store before the files are searched.
    runUntil(repo->list(space));
    // The logger is flushed and the event loop runs for a moment, so that pending log lines and
    // cache writes are finished before the search.
    AppLogger::instance().flush();
    runFor(50);
    for (const LogCapture::Line &line : log.all()) {
        EXPECT_FALSE(line.text.contains("sk-secret-4242")) << line.text.toStdString();
        EXPECT_FALSE(line.text.contains(rotated.token)) << line.text.toStdString();
    }
    // Hidden files and subdirectories are included, so the search does not depend on where under
    // the home directory the cache or the log keeps its data.
    QDirIterator files(home.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile f(files.next());
        // A file that cannot be opened ends the test here, because skipping it would let the
        // search pass without having looked inside.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains("sk-secret-4242")) << f.fileName().toStdString();
        EXPECT_FALSE(bytes.contains(rotated.token.toUtf8())) << f.fileName().toStdString();
    }
}

// Covers the address rules on their own first, then a whole upload: the bytes are PUT to the
// ticket's address and the updated bot comes back.
TEST_F(BotRepositoryTest, AvatarUploadResolvesTheTicketAgainstTheApiBase)
{
    // A ticket path with a leading slash replaces the whole base path, so /api/v1 disappears. A
    // path without one is appended below the base directory, and a complete address is used
    // unchanged.
    EXPECT_EQ(BotRepository::resolveUploadUrl("https://api.example.cn/api/v1", "/uploads/a").toString(),
              "https://api.example.cn/uploads/a");
    EXPECT_EQ(BotRepository::resolveUploadUrl("https://api.example.cn/api/v1/", "uploads/a").toString(),
              "https://api.example.cn/api/v1/uploads/a");
    EXPECT_EQ(BotRepository::resolveUploadUrl("https://api.example.cn/api/v1", "https://cdn.example.cn/x").toString(),
              "https://cdn.example.cn/x");

    QByteArray receivedBody;
    QString receivedType;
    // Stands in for the upload target and keeps what it receives. The two variables are captured
    // by reference, so they are declared outside and outlive the upload.
    service.on("PUT", QStringLiteral("/uploads/bot-avatar/av-1"), [&](const FakeRequest &r) {
        receivedBody = r.body;
        receivedType = QString::fromLatin1(r.header("content-type"));
        return service.noContent();
    });
    const QString file = QDir(home.path()).filePath("avatar.png");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("PNGDATA");
    // Closing writes the buffered bytes to disk; the upload opens the file by its path and would
    // otherwise find it empty or short.
    f.close();
    PreparedUpload upload;
    upload.path = file;
    // Matches the seven bytes of "PNGDATA" written above.
    upload.byteSize = 7;
    upload.sha256 = "ab";
    // Caches the list first, so the last check can show that the upload forgot it.
    runUntil(repo->list(space));
    OrvaneBot updated;
    try {
        updated = runUntil(repo->uploadAvatar(space, bot, upload));
    } catch (...) {
        // When the upload throws, the requests the service received are printed to show which step
        // went wrong. The rethrow then still fails the test.
        for (const FakeRequest &r : service.requests())
            ADD_FAILURE() << r.method.toStdString() << " " << r.target.toStdString() << " " << r.path.toStdString();
        throw;
    }
    EXPECT_EQ(updated.avatarPreset, "image:av-1");
    EXPECT_EQ(receivedBody, "PNGDATA");
    EXPECT_EQ(receivedType, "image/png");
    EXPECT_FALSE(repo->peekList(space));
}

// Lists pending interactions across spaces and within one, answers one of them, and finally feeds
// the reader a malformed list.
TEST_F(BotRepositoryTest, InteractionListsAndAnswers)
{
    fakeBots(service).addInteraction("APPROVAL", owner->id, space, "c1", 60000, false);
    // Same user but another space, so the list over all spaces has two entries and the list of
    // this space has one.
    fakeBots(service).addInteraction("QUESTION", owner->id, "other", "c2", 60000, false);
    EXPECT_EQ(runUntil(repo->listAllPendingInteractions()).size(), 2);
    const auto mine = runUntil(repo->listPendingInteractions(space));
    ASSERT_EQ(mine.size(), 1);
    boost::json::object response{{"decision", "allow_once"}};
    // The caller supplies the idempotency key here, and it must arrive in the header unchanged, so
    // that a repeated answer can be recognised as the same one. The response object is wrapped
    // under "response" in the body.
    const BotInteractionItem done = runUntil(repo->respondInteraction(mine[0].id, "key-1", response));
    EXPECT_EQ(done.status, BotInteractionStatus::resolved);
    EXPECT_EQ(bodyText(last()), R"({"response":{"decision":"allow_once"}})");
    EXPECT_EQ(last().header("idempotency-key"), "key-1");

    // A list answer without items fails as a format error of the list.
    service.on("GET", QStringLiteral("/bot-interactions/pending"), [&](const FakeRequest &) {
        return service.ok(boost::json::object{{"items", 3}});
    });
    // The answer is a successful one whose items is the number 3, so the failure must come from
    // reading it and not from the service.
    EXPECT_THROW(runUntil(repo->listAllPendingInteractions()), JsonFormatException);
}

} // namespace
} // namespace orvane::test
