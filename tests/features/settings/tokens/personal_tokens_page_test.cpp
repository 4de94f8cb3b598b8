// The tokens page through its QML in a navigator, over the fake service with
// one token of each status: the rows, the cached list first, a creation from
// the dialog with the copied configuration read back by jq, the form's
// errors, and revoking with its confirmation.

#include "features/settings/api/settings_face.h"
#include "features/settings/application/tokens/personal_tokens_controller.h"
#include "shared/widgets/toast/orvane_toast.h"
#include "support/fake_service/fake_dev_demo.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"
#include "token_test_support.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>
#include <QQuickItem>
#include <boost/json.hpp>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using namespace orvane::settings;

// Drives the tokens page as a user would, by finding items through their object names, clicking
// and typing, and then compares the screen with the fake service's store and request counts. The
// fixture seeds the tokens before any page is opened and keeps a copy of one per status. Requests
// are answered asynchronously, so counts are read before an action and the tests wait for the
// outcome before checking it. Failures and delays are set on a route before the step that is to
// meet them. The first-load test stands outside the fixture because it needs an account without
// tokens.
const QString kTokens = QStringLiteral("/users/me/tokens");

class PersonalTokensPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerSettingsProviders(page.container().registry());
        me = page.signInWithDemo();
        ASSERT_TRUE(me);
        seedDemoTokens(page.service(), me->id);
        // The conditional picks the member to assign to. Revocation is tested first, so a token
        // both revoked and past its expiry counts as revoked. If several shared a status, the last
        // would be kept.
        for (const FakeToken &t : page.service().store().tokens())
            (t.revokedAt ? revoked : t.expiresAt < Clock::instance().now() ? expired : active) = t;
    }
    QQuickItem *open()
    {
        QQuickItem *navigator = page.loadUrl(QUrl(QStringLiteral("qrc:/tokens-test/TokensInNavigator.qml")));
        // A failed load is recorded here with its QML errors, but the null still reaches the
        // caller, which has to stop the test itself.
        EXPECT_TRUE(navigator) << page.loadErrors().toStdString();
        return navigator;
    }
    QQuickItem *shown(const QString &name) { return page.findOnScreen(name); }
    QString text(const QString &name, const char *property = "text")
    {
        QQuickItem *item = shown(name);
        // An item that is not on screen gives an empty string, so a comparison fails, or a wait
        // goes on, without touching a null pointer.
        return item ? item->property(property).toString() : QString();
    }
    PersonalTokensController *controller() { return page.container().notifier(personalTokensProvider); }
    void typeName(const QString &name)
    {
        // The named item is the field around the editor; the keys have to go to the text input
        // inside it.
        QQuickItem *line = textInputIn(shown(QStringLiteral("pat-name-input")));
        ASSERT_TRUE(line);
        page.typeText(line, name);
    }

    PageHarness page{QSize(520, 900)};
    FakeAccount *me = nullptr;
    // Copies taken during set-up. They keep their ids and seeded state after the store changes, so
    // active still names the same row once that token has been revoked.
    FakeToken active, expired, revoked;
};

TEST_F(PersonalTokensPageTest, EachStatusHasItsRowAndOnlyTheActiveOneCanBeRevoked)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pat-row-") + active.id));
    EXPECT_EQ(text(QStringLiteral("personal-tokens-list"), "header"), QStringLiteral("我的令牌（3）"));
    // The row shows the first 12 characters of the token and not the whole of it. The expected
    // date is worked out from the seeded token, so no fixed day is written into the test.
    EXPECT_EQ(text(QStringLiteral("pat-row-") + active.id, "subtitle"),
              active.token.left(12) + QStringLiteral("… · 3 项权限 · 全部岚驿 · 到期 ") + localExpiryDate(active));
    EXPECT_EQ(text(QStringLiteral("pat-row-") + expired.id, "subtitle"),
              expired.token.left(12) + QStringLiteral("… · 2 项权限 · 1 个指定岚驿 · 到期 ") +
                  localExpiryDate(expired));
    const std::vector<std::pair<const FakeToken *, const char *>> statuses{
        {&active, "有效"}, {&expired, "已过期"}, {&revoked, "已吊销"}};
    for (const auto &[token, label] : statuses) {
        EXPECT_EQ(text(QStringLiteral("pat-status-") + token->id, "label"), QString::fromUtf8(label));
        // Checks both directions at once: the button must exist for the active token and be
        // missing for the other two. The comparison is by address, which works because the table
        // points at the fixture's own members.
        EXPECT_EQ(shown(QStringLiteral("revoke-pat-") + token->id) != nullptr, token == &active) << label;
    }
    EXPECT_FALSE(shown(QStringLiteral("personal-tokens-empty")));

    // A second opening shows the cached list at once, no placeholder, and
    // reloads it silently behind it.
    const int reads = page.service().requestCount(kTokens, "GET");
    // A QPointer turns null when its object is destroyed, which makes the end of the first page's
    // controller visible.
    QPointer<PersonalTokensController> first(controller());
    // Loading a bare Item replaces the page. Waiting until the old controller is gone makes sure
    // that the second opening starts with a new one and does not simply show the rows the first
    // still held.
    ASSERT_TRUE(page.load(QStringLiteral("QtQuick"), QStringLiteral("Item")));
    ASSERT_TRUE(page.waitUntil([&] { return first.isNull(); })) << "the page's controller goes with it";
    // Set before the page opens, so that its reload is held back for 600 ms and the rows can be
    // looked for before the answer.
    page.service().delayResponses(600, onRoute("GET", kTokens));
    ASSERT_TRUE(open());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pat-row-") + active.id));
    EXPECT_FALSE(shown(QStringLiteral("personal-tokens-loading")));
    ASSERT_TRUE(page.service().waitForRequests(reads + 1, 5000, kTokens, "GET"));
    // Checked again now that the request has arrived, since the start of the reload is when a
    // placeholder could replace the cached rows.
    EXPECT_FALSE(shown(QStringLiteral("personal-tokens-loading")));
    ASSERT_TRUE(page.waitUntil([&] { return !controller()->loading(); }));
    EXPECT_EQ(controller()->rowModel().rowCount(), 3);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

TEST_F(PersonalTokensPageTest, ACreationShowsTheTokenWithAConfigurationJqReads)
{
    ASSERT_TRUE(open());
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pat-row-") + active.id));
    page.click(shown(QStringLiteral("create-pat-button")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pat-name-input")));

    // Nothing typed: the first rule, and nothing sent.
    page.click(shown(QStringLiteral("pat-create-submit")));
    ASSERT_TRUE(
        page.waitUntil([&] { return text(QStringLiteral("pat-create-error")) == QStringLiteral("请输入令牌名称"); }));
    EXPECT_EQ(page.service().requestCount(kTokens, "POST"), 0);

    // The blanks around the name are typed on purpose: the body below must carry it trimmed.
    typeName(QStringLiteral(" 工作站 "));
    // Read before submitting, because the reload that follows a creation may arrive before the
    // test gets round to waiting for it.
    const int reads = page.service().requestCount(kTokens, "GET");
    page.click(shown(QStringLiteral("pat-create-submit")));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("created-pat-plaintext")));
    EXPECT_TRUE(page.waitUntil([&] { return !shown(QStringLiteral("pat-name-input")); })) << "the form's dialog closed";
    // The newest token is last in the store, after the three seeded ones. It gives the id and the
    // plain token that the dialog, the clipboard and the new row are compared with.
    const FakeToken made = page.service().store().tokens().last();
    EXPECT_EQ(text(QStringLiteral("created-pat-plaintext")), made.token);
    EXPECT_EQ(
        boost::json::serialize(boost::json::parse(page.service().lastRequest(kTokens, "POST")->body.toStdString())),
        R"({"name":"工作站","scopes":["orvanes:read","tasks:read","reminders:read"],)"
        R"("allowedOrvaneIds":null,"allowPersonalScope":true,"expiresInDays":90})");

    // The copied configuration names this build's API base and the new token.
    QGuiApplication::clipboard()->clear();
    page.click(shown(QStringLiteral("copy-pat-mcp-config")));
    // The clipboard was emptied just before the click, so older text cannot end this wait.
    ASSERT_TRUE(page.waitUntil([&] { return !QGuiApplication::clipboard()->text().isEmpty(); }));
    QString error;
    const std::optional<QByteArray> env =
        runJq({QStringLiteral("-r"), QStringLiteral(".mcpServers.orvane.env | .ORVANE_BASE_URL, .ORVANE_PAT")},
              QGuiApplication::clipboard()->text().toUtf8(), &error);
    ASSERT_TRUE(env) << error.toStdString();
    const QStringList lines = QString::fromUtf8(*env).split(u'\n');
    // jq ends each value with a newline, so two values split into three parts, the last one empty.
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0], page.service().baseUrl());
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("/api/v1")));
    EXPECT_EQ(lines[1], made.token);
    page.click(shown(QStringLiteral("copy-pat-token")));
    // Waits for the exact token; the clipboard still holds the configuration, so a wait for any
    // text would end at once.
    ASSERT_TRUE(page.waitUntil([&] { return QGuiApplication::clipboard()->text() == made.token; }));

    // The list reloads behind the dialog.
    ASSERT_TRUE(page.service().waitForRequests(reads + 1, 5000, kTokens, "GET"));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("pat-row-") + made.id));
    // The dialog must outlast the reload, since the user may still need to copy the token from it.
    EXPECT_TRUE(shown(QStringLiteral("created-pat-plaintext")));
    page.click(shown(QStringLiteral("created-pat-done")));
    ASSERT_TRUE(page.waitUntil([&] { return !shown(QStringLiteral("created-pat-plaintext")); }));
    EXPECT_EQ(text(QStringLiteral("personal-tokens-list"), "header"), QStringLiteral("我的令牌（4）"));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

TEST_F(PersonalTokensPageTest, RevokingAsksFirstAndAFailureLeavesTheListAsItWas)
{
    ASSERT_TRUE(open());
    const QString revoke = QStringLiteral("revoke-pat-") + active.id;
    ASSERT_TRUE(page.waitOnScreen(revoke));

    // Cancelled: nothing sent.
    page.click(shown(revoke));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("cancel-revoke-pat")));
    page.click(shown(QStringLiteral("cancel-revoke-pat")));
    ASSERT_TRUE(page.waitUntil([&] { return !shown(QStringLiteral("confirm-revoke-pat")); }));
    // The service counts requests by route pattern, so the placeholder stays in the path and
    // covers every token id.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me/tokens/{tokenId}"), "DELETE"), 0);

    // Refused by the service: the error toast, the row unchanged.
    page.service().serverError(500, onRoute("DELETE", QStringLiteral("/users/me/tokens/{tokenId}")));
    // The 500 set above is used up by this one DELETE; the second confirmation further down
    // succeeds without its being withdrawn.
    page.click(shown(revoke));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("confirm-revoke-pat")));
    page.click(shown(QStringLiteral("confirm-revoke-pat")));
    ASSERT_TRUE(page.waitUntil([&] { return !page.errorToasts.isEmpty(); }));
    // The toast, the end of the busy state and the closing of the dialog are waited for one by
    // one, so that the second attempt starts from an idle page.
    ASSERT_TRUE(page.waitUntil([&] { return !controller()->busy(); }));
    ASSERT_TRUE(page.waitUntil([&] { return !shown(QStringLiteral("confirm-revoke-pat")); }));
    EXPECT_EQ(text(QStringLiteral("pat-status-") + active.id, "label"), QStringLiteral("有效"));
    EXPECT_TRUE(shown(revoke));

    // Confirmed: revoked, and the reloaded row has no button any more.
    page.errorToasts.clear();
    // Clearing the list forgets the recorded toast, and this takes the displayed one away. The
    // check at the end then sees only errors from the second attempt.
    OrvaneToast::dismiss();
    page.click(shown(revoke));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("confirm-revoke-pat")));
    page.click(shown(QStringLiteral("confirm-revoke-pat")));
    ASSERT_TRUE(page.waitUntil(
        [&] { return text(QStringLiteral("pat-status-") + active.id, "label") == QStringLiteral("已吊销"); }));
    EXPECT_FALSE(shown(revoke));
    // One DELETE was refused and one accepted; the cancelled attempt added none.
    EXPECT_EQ(page.service().requestCount(QStringLiteral("/users/me/tokens/{tokenId}"), "DELETE"), 2);
    EXPECT_TRUE(page.errorToasts.isEmpty()) << page.errorToasts.join(u'|').toStdString();
}

// Without any token: a failed first load shows the error state, its reload
// brings the one row that opens the form; a failed reload later keeps what
// is shown and says nothing.
TEST(PersonalTokensFirstLoadTest, AFailedLoadOffersAReloadAndTheEmptyRowOpensTheForm)
{
    PageHarness page{QSize(520, 900)};
    registerSettingsProviders(page.container().registry());
    ASSERT_TRUE(page.signInWithDemo());
    // Has to be set before the page is loaded, because opening it is what sends the first read.
    page.service().serverError(500, onRoute("GET", kTokens));
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/tokens-test/TokensInNavigator.qml"))));
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("personal-tokens-error")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("personal-tokens-empty")));
    EXPECT_TRUE(page.errorToasts.isEmpty()) << "the error state says it, no toast";

    QMetaObject::invokeMethod(page.findOnScreen(QStringLiteral("personal-tokens-error")), "retry");
    // The empty row stands for a load that succeeded and found nothing, so it must appear only
    // after the retry and never beside the error state.
    ASSERT_TRUE(page.waitOnScreen(QStringLiteral("personal-tokens-empty")));
    EXPECT_FALSE(page.findOnScreen(QStringLiteral("personal-tokens-error")));
    EXPECT_EQ(page.findOnScreen(QStringLiteral("personal-tokens-empty"))->property("subtitle").toString(),
              QStringLiteral("点击右下角「新建令牌」即可生成"));

    auto *controller = page.container().notifier(personalTokensProvider);
    page.service().serverError(500, onRoute("GET", kTokens));
    controller->retry();
    ASSERT_TRUE(page.waitUntil([&] { return !controller->loading(); }));
    // The same failure that gave the error state on the first load leaves the view at Empty here,
    // because a list, though an empty one, has been loaded since.
    EXPECT_EQ(controller->view(), PersonalTokensController::View::Empty);
    EXPECT_TRUE(page.errorToasts.isEmpty());

    // The click comes after the failed reload, so it also shows that the row still works then.
    page.click(page.findOnScreen(QStringLiteral("personal-tokens-empty")));
    EXPECT_TRUE(page.waitOnScreen(QStringLiteral("pat-name-input")));
}

} // namespace
} // namespace orvane::test
