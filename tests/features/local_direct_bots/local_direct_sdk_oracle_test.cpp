// The providers' public SDKs (tests/oracles/local_direct, installed by the
// test set-up) read the same bytes from the same loopback provider as the
// client; their accumulated text, reasoning and usage must agree.
#include "features/local_direct_bots/api/local_direct_llm_client.h"
#include "features/local_direct_bots/data/local_direct_sse.h"
#include "support/fake_model_provider/fake_model_provider.h"
#include "support/run_until.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QProcess>
#include <boost/json.hpp>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::localdirect;
using namespace orvane::test;
namespace json = boost::json;

namespace {

// Lets a test ask the SDKs and the client the same question. The fake provider lives in this
// process and is served by the test's own thread, so both the node process and the client depend
// on this thread's event loop running.
class SdkOracle : public ::testing::Test {
protected:
    void SetUp() override
    {
        // One package folder stands for the whole npm installation; the other SDKs are not looked
        // for separately.
        if (!QFileInfo::exists(QStringLiteral(ORVANE_ORACLE_DIR "/node_modules/openai"))) {
            // With this variable set, a missing installation fails the test instead of skipping
            // it, so a run that must have the oracles cannot pass without them. Either way SetUp
            // returns early and the test body does not run.
            if (qEnvironmentVariableIsSet("ORVANE_REQUIRE_ORACLES"))
                FAIL() << "the SDK oracles are not installed (npm ci in " ORVANE_ORACLE_DIR ")";
            GTEST_SKIP() << "the SDK oracles are not installed; scripts/run-tests.sh installs them";
        }
    }

    // Runs the oracle over (job, argument) pairs while this thread keeps
    // serving the fake provider: one answer per job, in order. One run serves
    // every job, since starting node with the SDKs takes longer than the replies.
    json::array oracle(const QStringList &jobs)
    {
        QProcess node;
        node.setWorkingDirectory(QStringLiteral(ORVANE_ORACLE_DIR));
        // The jobs follow the script name as one flat argument list, two entries for each job, so
        // a caller has to add both together.
        node.start("node", QStringList{"oracle.mjs"} + jobs);
        // Waiting must go through the event loop: a blocking wait on the process would stop the
        // fake provider that node is reading from, and neither would finish. The limit is one
        // minute for the whole run.
        EXPECT_TRUE(waitUntil([&] { return node.state() == QProcess::NotRunning; }, 60000));
        const QByteArray out = node.readAllStandardOutput();
        // The exit code is read only once the process has stopped; what node wrote to its error
        // stream becomes the failure message.
        EXPECT_EQ(node.exitCode(), 0) << node.readAllStandardError().toStdString();
        boost::system::error_code ec;
        json::value v = json::parse(out.toStdString(), ec);
        EXPECT_TRUE(!ec && v.is_array()) << out.toStdString();
        // A failed run gives an empty array, not an exception. Callers therefore compare the size
        // with ASSERT before they index into the answers.
        return !ec && v.is_array() ? v.as_array() : json::array();
    }

    FakeModelProvider fake;
};

// Both at and as_string throw when the key is missing or holds another type, so an incomplete
// answer from the oracle cannot pass as empty text.
QString text(const json::value &v, const char *key)
{
    return QString::fromStdString(std::string(v.at(key).as_string()));
}

} // namespace

TEST_F(SdkOracle, TheClientAndTheSdksAccumulateTheSameReply)
{
    struct Case {
        const char *oracle;
        const char *fixture;
        const char *route;
        LocalDirectProvider provider;
        QString baseSuffix; // what the SDK's base URL adds to the fake's
    };
    const Case cases[] = {
        {"anthropic", "anthropic_basic.sse", "/v1/messages", LocalDirectProvider::anthropic, ""},
        {"deepseek", "deepseek_basic.sse", "/anthropic/v1/messages", LocalDirectProvider::deepseek, "/anthropic"},
        {"openai_responses", "openai_responses_basic.sse", "/v1/responses", LocalDirectProvider::openaiResponses,
         "/v1"},
        {"openai_chat", "openai_chat_basic.sse", "/v1/chat/completions", LocalDirectProvider::openaiCompatible, "/v1"},
        {"gemini", "gemini_basic.sse", "/v1beta/models/gemini-2.5-flash:streamGenerateContent",
         LocalDirectProvider::googleGemini, ""},
    };
    const LocalDirectLlmClient client;
    QStringList jobs;
    for (const Case &c : cases) {
        FakeModelResponse r;
        r.body = FakeModelProvider::fixture(c.fixture);
        // Small pieces make events arrive split, so the readers have to join them again before
        // they can parse anything.
        r.chunkMax = 97;
        fake.setResponse(c.route, r);
        // The oracle name and its base URL form one job. Jobs are added in the order of the cases,
        // which is what lets answers[i] be matched with cases[i] below.
        jobs << c.oracle << fake.baseUrl().toString() + c.baseSuffix;
    }
    // Runs after the loop because all routes must be answering before the single node process
    // starts its requests.
    const json::array answers = oracle(jobs);
    ASSERT_EQ(answers.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.oracle);
        const QString base = fake.baseUrl().toString() + c.baseSuffix;
        const json::value &sdk = answers[i];

        LocalDirectBot bot;
        bot.provider = c.provider;
        // The client is given exactly the base URL the SDK got, suffix included. For deepseek that
        // is the fake's address plus "/anthropic", to which the client must add the rest of the
        // route itself.
        bot.baseUrl = base;
        bot.apiKey = "sk-test-key";
        bot.model = providerDefaultModel(c.provider);
        QString gotText, gotReasoning, gotSignature;
        // Stays empty if the client never reports usage, which the ASSERT further down turns into
        // a failure before the value is read.
        std::optional<LocalDirectTurnUsage> usage;
        QNetworkAccessManager http;
        LocalDirectMessage m;
        m.content = "你好";
        // The callback writes to locals by reference, so they are compared only after runUntil has
        // returned. Text, reasoning and signature are appended, while a later usage replaces an
        // earlier one.
        runUntil(client.streamCompletion(bot, &http, {m}, [&](const LocalDirectStreamDelta &d) {
            gotText += d.text;
            gotReasoning += d.reasoning;
            gotSignature += d.signature;
            if (d.usage)
                usage = d.usage;
        }));
        EXPECT_EQ(gotText, text(sdk, "text"));
        EXPECT_EQ(gotReasoning, text(sdk, "reasoning"));
        // The signature is compared for this provider alone; for the others the test makes no
        // statement about it.
        if (c.provider == LocalDirectProvider::anthropic) {
            EXPECT_EQ(gotSignature, text(sdk, "signature"));
        }
        ASSERT_TRUE(usage);
        const json::object &u = sdk.at("usage").as_object();
        // to_number accepts any JSON number that converts exactly to qint64 and throws otherwise,
        // so it does not matter which numeric kind the parser chose.
        EXPECT_EQ(usage->inputTokens, u.at("input").to_number<qint64>());
        EXPECT_EQ(usage->outputTokens, u.at("output").to_number<qint64>());
        EXPECT_EQ(usage->cacheReadTokens, u.at("cacheRead").to_number<qint64>());
        EXPECT_EQ(usage->cacheCreationTokens, u.at("cacheCreation").to_number<qint64>());
    }
}

TEST_F(SdkOracle, TheLineReaderFindsWhatEventsourceParserFinds)
{
    // The fixtures are found by listing the folder, so a new .sse file is covered without a change
    // here.
    const QStringList names = QDir(QStringLiteral(ORVANE_FIXTURE_DIR)).entryList({"*.sse"});
    // Without this check an empty or wrong folder would leave nothing to compare, and the test
    // would pass.
    ASSERT_FALSE(names.isEmpty());
    QStringList jobs;
    for (const QString &name : names)
        jobs << QStringLiteral("sse") << QStringLiteral(ORVANE_FIXTURE_DIR "/") + name;
    // Again a single run for all files; the answers are matched to names by position.
    const json::array answers = oracle(jobs);
    ASSERT_EQ(answers.size(), std::size_t(names.size()));
    for (qsizetype i = 0; i < names.size(); ++i) {
        const QString &name = names[i];
        SCOPED_TRACE(name.toStdString());
        const json::value &expected = answers[std::size_t(i)];
        QStringList payloads;
        // The view is copied into a QString at once, so the collected payloads do not depend on
        // the reader's buffer after the callback returns.
        SseLineReader reader([&](std::string_view p) { payloads << QString::fromUtf8(p.data(), qsizetype(p.size())); });
        reader.feed(FakeModelProvider::fixture(name));
        // Comes after the last feed, to tell the reader that no more bytes follow; the payloads
        // are compared only then.
        reader.finish();
        QStringList parsed;
        for (const json::value &p : expected.as_array()) {
            // The parser's events are brought to the reader's rules before comparing: payloads are
            // trimmed, and blank ones and the "[DONE]" marker are left out. The reader is thus
            // expected to pass on neither of them.
            const QString s = QString::fromStdString(std::string(p.as_string())).trimmed();
            if (!s.isEmpty() && s != "[DONE]")
                parsed << s;
        }
        EXPECT_EQ(payloads, parsed);
    }
}
