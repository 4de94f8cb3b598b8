// The window's first page through a whole session against the fake service:
// sign-in, the home shell, sign-out and back to sign-in.
#include "app/application/root_gate.h"
#include "app/provider_registration.h"
#include "core/auth/auth_providers.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class RootGatePageTest : public ::testing::Test {
protected:
    void SetUp() override { registerClientProviders(page.container().registry()); }

    std::optional<RootPage> gatePage() const
    {
        QQuickItem *gate = page.page() ? page.page()->findChild<QQuickItem *>("root-gate") : nullptr;
        auto *controller = gate ? gate->property("controller").value<RootGateController *>() : nullptr;
        if (!controller)
            return std::nullopt;
        return controller->state();
    }

    PageHarness page{QSize(1100, 760)};
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
};

TEST_F(RootGatePageTest, SignInOpensTheShellAndSignOutReturnsToSignIn)
{
    page.service().accounts().createAccount("gate@example.cn", "pass-word-1", "门");
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/app-test/RootGateInNavigator.qml"))))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return gatePage() == RootPage::signIn; }));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-email") != nullptr; }));

    page.typeText(page.shown("auth-email")->property("input").value<QQuickItem *>(), "gate@example.cn");
    page.typeText(page.shown("auth-password")->property("input").value<QQuickItem *>(), "pass-word-1");
    page.click(page.shown("auth-submit"));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("home-shell") != nullptr; }, 10000));
    EXPECT_EQ(gatePage(), RootPage::shell);
    EXPECT_EQ(page.shown("auth-email"), nullptr);

    auto manager = page.container().read(sessionManagerProvider);
    bool done = false;
    [](std::shared_ptr<SessionManager> m, bool *flag) -> QCoro::Task<> {
        co_await m->logout();
        *flag = true;
    }(manager, &done);
    ASSERT_TRUE(page.waitUntil([&] { return done; }));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-email") != nullptr; }));
    EXPECT_EQ(gatePage(), RootPage::signIn);
    EXPECT_EQ(page.shown("home-shell"), nullptr);
}

} // namespace
} // namespace orvane::test
