// The create form over the fake service: its rules in their order (none of
// them sends anything), the body each reach sends, a refusal kept in the
// form, and the client configuration as jq reads it.

#include "core/errors/api_exception.h"
#include "features/identity/api/identity_face.h"
#include "features/settings/application/tokens/pat_create_form.h"
#include "features/settings/domain/tokens/pat_scopes.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"
#include "token_test_support.h"

#include <QSignalSpy>
#include <boost/json.hpp>
#include <functional>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Runs the token creation form against an in-process fake service, from the setters a user would
// drive to the request the service records. The fixture signs in, hands the form the real
// repository and the fake's base URL, and gives it two spaces to offer. Each case resets that one
// form, changes a few fields and submits. Local refusals are judged by the error text and the
// count of POSTs, accepted forms by the recorded body and the created signal. The client
// configuration is tested apart from the fixture, by passing the generated text through jq.
const QString kTokensPath = QStringLiteral("/users/me/tokens");

class PatCreateFormTest : public ::testing::Test {
protected:
    // The order matters: the space lookup needs the signed-in account's id, and the form needs its
    // service and spaces before a test touches it. A fatal failure here keeps the test body from
    // running, so the tests use me and spaceId unchecked.
    void SetUp() override
    {
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        const FakeSpace *space = page.service().store().spacesOf(me->id).first();
        spaceId = space->id;
        // The second space is offered to the form but does not come from the store. With two on
        // offer, a body that lists one id shows that the chosen space was sent and not the whole
        // list.
        spaces = {{space->id, space->name}, {QStringLiteral("orvane_elsewhere"), QStringLiteral("别处")}};
        form.setService(page.container().read(patRepositoryProvider), page.service().baseUrl());
        form.reset(spaces);
    }
    int posts() { return page.service().requestCount(kTokensPath, "POST"); }
    // Submits and waits for the answer; the body the service received.
    std::optional<boost::json::object> sent()
    {
        // Counted before submitting, so exactly one new POST is demanded: with 3 before, only 4
        // passes. An empty result means the form refused locally, never finished, or sent none or
        // several. A body says only that the request arrived, not that it was accepted, so the
        // body test also checks the signal and the error text.
        const int before = posts();
        if (!form.submit(nullptr))
            return std::nullopt;
        if (!page.waitUntil([&] { return !form.submitting(); }))
            return std::nullopt;
        if (posts() != before + 1)
            return std::nullopt;
        const QByteArray body = page.service().lastRequest(kTokensPath, "POST")->body;
        return boost::json::parse(body.toStdString()).as_object();
    }

    PageHarness page;
    FakeAccount *me = nullptr;
    QString spaceId;
    QList<PatCreateForm::Space> spaces;
    // Declared after page, so it is destroyed before the page whose container supplied its
    // repository.
    PatCreateForm form;
};

TEST_F(PatCreateFormTest, TheRulesStopAtTheFirstFailureAndSendNothing)
{
    struct Case {
        const char *what;
        std::function<void(PatCreateForm &)> set;
        const char *error;
    };
    // Toggling a chosen scope removes it, so walking the chosen ones leaves none. After a reset
    // there are three, as the default body in the next test shows.
    const auto clearScopes = [](PatCreateForm &f) {
        for (const QString &s : f.chosenScopes())
            f.toggleScope(s);
    };
    const std::vector<Case> cases{
        {"blanks only", [](PatCreateForm &f) { f.setName(QStringLiteral("  \t ")); }, "请输入令牌名称"},
        {"the name before the scopes",
         [&](PatCreateForm &f) {
             // Breaks two rules at once; getting the name's message shows that the name is checked
             // before the scopes.
             f.setName(QString());
             clearScopes(f);
         },
         "请输入令牌名称"},
        {"61 code units", [](PatCreateForm &f) { f.setName(QString(61, QLatin1Char('n'))); }, "令牌名称最多 60 个字符"},
        // 30 characters outside the basic plane: 60 code units, the limit.
        {"60 code units, blanks trimmed, then no scope",
         [&](PatCreateForm &f) {
             QString name = QStringLiteral("  ");
             for (int i = 0; i < 30; ++i)
                 name += QString::fromUcs4(U"😀", 1);
             // Untrimmed, this is 2 + 60 + 2 = 64 code units and would break the limit of 60.
             // Reaching the scope message shows that the length is taken after trimming and that
             // exactly 60 passes.
             f.setName(name + QStringLiteral("  "));
             clearScopes(f);
         },
         "请至少选择一项权限"},
        {"no space and no personal scope",
         [](PatCreateForm &f) {
             // Name and scopes are valid here, the scopes being the defaults left by the reset, so
             // only the rule about the reach can fail.
             f.setName(QStringLiteral("脚本"));
             f.setAllSpaces(false);
             f.setAllowPersonalScope(false);
         },
         "未选岚驿时需保留个人范围"},
    };
    for (const Case &c : cases) {
        // Without the reset, an error or a cleared scope from the case before could decide this
        // one.
        form.reset(spaces);
        c.set(form);
        EXPECT_FALSE(form.submit(nullptr)) << c.what;
        EXPECT_EQ(form.errorText(), QString::fromUtf8(c.error)) << c.what;
        EXPECT_FALSE(form.submitting()) << c.what;
    }
    // Gives a request sent by mistake time to arrive; counting at once could miss one still on its
    // way. The count covers all the cases together.
    runFor(50);
    EXPECT_EQ(posts(), 0);
}

// What reaches the service, member by member in its order: the defaults, a
// chosen space without the personal scope, and chips chosen before the
// switch went back to every space.
TEST_F(PatCreateFormTest, TheBodyCarriesTheReachTheFormShows)
{
    struct Case {
        const char *what;
        std::function<void(PatCreateForm &)> set;
        std::string body;
    };
    const std::string id = spaceId.toStdString();
    // In the first case the outer blanks go and the one inside the name stays. A null list of
    // spaces stands for every space, while an array names the chosen ones.
    const std::vector<Case> cases{
        {"defaults", [](PatCreateForm &f) { f.setName(QStringLiteral("  MacBook 办公本 ")); },
         R"({"name":"MacBook 办公本","scopes":["orvanes:read","tasks:read","reminders:read"],)"
         R"("allowedOrvaneIds":null,"allowPersonalScope":true,"expiresInDays":90})"},
        {"one space, no personal scope",
         [&](PatCreateForm &f) {
             f.setName(QStringLiteral("只读"));
             f.setAllSpaces(false);
             f.toggleSpace(spaceId);
             f.setAllowPersonalScope(false);
             // The scopes go out in the order of choosing: removing tasks:read from the three
             // defaults leaves orvanes:read and reminders:read, and chat:send is added at the end.
             f.toggleScope(QStringLiteral("tasks:read"));
             f.toggleScope(QStringLiteral("chat:send"));
             f.chooseExpiry(7);
         },
         R"({"name":"只读","scopes":["orvanes:read","reminders:read","chat:send"],"allowedOrvaneIds":[")" + id +
             R"("],"allowPersonalScope":false,"expiresInDays":7})"},
        {"chips, then every space again",
         [&](PatCreateForm &f) {
             f.setName(QStringLiteral("全部"));
             f.setAllSpaces(false);
             f.toggleSpace(spaceId);
             // The chip stays out of the body: once the switch is back on every space, the list is
             // sent as null.
             f.setAllSpaces(true);
             f.chooseExpiry(365);
             f.chooseExpiry(14); // not offered: ignored
         },
         R"({"name":"全部","scopes":["orvanes:read","tasks:read","reminders:read"],)"
         R"("allowedOrvaneIds":null,"allowPersonalScope":true,"expiresInDays":365})"},
    };
    for (const Case &c : cases) {
        form.reset(spaces);
        // Made anew after each reset, so it counts only what this case's submission emits.
        QSignalSpy created(&form, &PatCreateForm::created);
        c.set(form);
        const std::optional<boost::json::object> body = sent();
        ASSERT_TRUE(body) << c.what << " " << form.errorText().toStdString();
        // Boost.JSON keeps members in the order they were parsed, so comparing the text also fails
        // on a swapped member.
        EXPECT_EQ(boost::json::serialize(*body), c.body) << c.what;
        EXPECT_EQ(created.size(), 1) << c.what;
        EXPECT_TRUE(form.errorText().isEmpty()) << c.what;
    }
}

TEST_F(PatCreateFormTest, ARefusalStaysInTheFormWithWhatWasEntered)
{
    // Ten tokens in use: the service refuses an eleventh.
    for (int i = 0; i < 10; ++i) {
        form.reset(spaces);
        form.setName(QStringLiteral("第 %1 个").arg(i));
        ASSERT_TRUE(sent());
    }
    QString expected;
    // Asks the service directly, past the form, to learn the message it gives at the limit. If
    // nothing is thrown, expected stays empty and the assertion after the block stops the test.
    try {
        PatRepository::CreateRequest request;
        request.name = QStringLiteral("探路");
        request.scopes = {QStringLiteral("tasks:read")};
        runUntil(page.container().read(patRepositoryProvider)->create(request));
    } catch (const ApiException &e) {
        EXPECT_EQ(e.code(), QStringLiteral("PAT_LIMIT_EXCEEDED"));
        expected = e.userMessage();
    }
    ASSERT_FALSE(expected.isEmpty());

    form.reset(spaces);
    form.setName(QStringLiteral("第十一个"));
    form.chooseExpiry(30);
    QSignalSpy created(&form, &PatCreateForm::created);
    ASSERT_TRUE(form.submit(nullptr));
    // The answer needs the event loop, so the form is still submitting when submit returns. That
    // is the window in which the second call must be turned away.
    EXPECT_TRUE(form.submitting());
    EXPECT_FALSE(form.submit(nullptr)) << "one creation at a time";
    ASSERT_TRUE(page.waitUntil([&] { return !form.submitting(); }));
    EXPECT_EQ(form.errorText(), expected);
    EXPECT_EQ(created.size(), 0);
    EXPECT_EQ(form.name(), QStringLiteral("第十一个"));
    // 30 differs from the default of 90, so it shows that the entry was kept and the form not
    // reset.
    EXPECT_EQ(form.expiresInDays(), 30);
    // The controls take input again.
    form.toggleScope(QStringLiteral("chat:read"));
    // This scope is not among the defaults, so finding it proves that the toggle took effect.
    EXPECT_TRUE(form.chosenScopes().contains(QStringLiteral("chat:read")));
}

// The configuration jq reads: the command, its arguments, the API base and
// the token (escaped where JSON must), laid out as jq lays it out with an
// indent of two.
TEST(PatClientConfigurationTest, JqReadsTheBaseAndTheTokenFromIt)
{
    const QString base = QStringLiteral("http://127.0.0.2:41234/api/v1");
    // The second token holds quotes, a backslash before a u, a slash and a character outside
    // ASCII. Unescaped, the quotes and the backslash would break the JSON; the slash and the
    // character must stay as they are, because jq prints them plainly in the layout check.
    for (const QString &token : {QStringLiteral("orv_pat_0123456789abcdef"), QStringLiteral("orv_pat_\"q\\u\"/令")}) {
        const QString text = patClientConfiguration(base, token);
        QString error;
        const std::optional<QByteArray> read =
            runJq({QStringLiteral("-r"), QStringLiteral(".mcpServers.orvane | .command, (.args | join(\" \")), "
                                                        ".env.ORVANE_BASE_URL, .env.ORVANE_PAT")},
                  text.toUtf8(), &error);
        ASSERT_TRUE(read) << error.toStdString();
        EXPECT_EQ(QString::fromUtf8(*read), QStringLiteral("npx\n-y orvane-mcp\n") + base + u'\n' + token + u'\n');
        // keys_unsorted keeps the order of the text, where keys would put args before command.
        const std::optional<QByteArray> keys =
            runJq({QStringLiteral("-c"), QStringLiteral("[keys_unsorted, (.mcpServers | keys_unsorted), "
                                                        "(.mcpServers.orvane | keys_unsorted), "
                                                        "(.mcpServers.orvane.env | keys_unsorted)]")},
                  text.toUtf8(), &error);
        ASSERT_TRUE(keys) << error.toStdString();
        EXPECT_EQ(keys->trimmed(),
                  R"([["mcpServers"],["orvane"],["command","args","env"],["ORVANE_BASE_URL","ORVANE_PAT"]])");
        const std::optional<QByteArray> laidOut =
            runJq({QStringLiteral("--indent"), QStringLiteral("2"), QStringLiteral(".")}, text.toUtf8(), &error);
        ASSERT_TRUE(laidOut) << error.toStdString();
        // jq ends its output with a newline and the configuration does not, hence the one added
        // here.
        EXPECT_EQ(QString::fromUtf8(*laidOut), text + u'\n');
    }
}

} // namespace
} // namespace orvane::test
