// The signed-in window left alone draws nothing: once the home shell and
// its first page have settled, no animation or timer asks for frames. (The
// signed-out screens move on purpose: their backdrop is decorative motion
// that stops only when less motion is asked for.)
#include "app/provider_registration.h"
#include "core/platform/platform_channels.h"
#include "core/realtime/native_web_socket_host.h"
#include "support/page/page_harness.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

class ShellIdlePageTest : public ::testing::Test {
protected:
    void SetUp() override { registerClientProviders(page.container().registry()); }

    PageHarness page{QSize(1100, 760)};
    NativeWebSocketHost sockets{ChannelRegistry::instance()};
};

TEST_F(ShellIdlePageTest, TheSignedInShellLeftAloneDrawsNoFrame)
{
    page.service().accounts().createAccount("idle@example.cn", "pass-word-1", "闲");
    ASSERT_TRUE(page.loadUrl(QUrl(QStringLiteral("qrc:/app-test/RootGateInNavigator.qml"))))
        << page.loadErrors().toStdString();
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("auth-email") != nullptr; }));
    page.typeText(page.shown("auth-email")->property("input").value<QQuickItem *>(), "idle@example.cn");
    page.typeText(page.shown("auth-password")->property("input").value<QQuickItem *>(), "pass-word-1");
    page.click(page.shown("auth-submit"));
    ASSERT_TRUE(page.waitUntil([&] { return page.shown("home-shell") != nullptr; }, 10000));
    page.waitUntil([] { return false; }, 3000);

    QSignalSpy swapped(&page.window(), &QQuickWindow::frameSwapped);
    page.waitUntil([] { return false; }, 2000);
    EXPECT_EQ(swapped.count(), 0) << "still running:\n" << page.runningObjects().join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace orvane::test
