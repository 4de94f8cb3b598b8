// Which page the window shows for each authentication state.
#include "app/application/root_gate.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace orvane {
namespace {

using Auth = AsyncValue<std::optional<AuthSession>>;

AuthSession someSession()
{
    AuthSession session;
    session.user.id = QStringLiteral("u1");
    return session;
}

TEST(RootGate, PageFollowsTheAuthenticationState)
{
    const auto failed = std::make_exception_ptr(std::runtime_error("restore failed"));
    struct Case {
        const char *name;
        Auth auth;
        RootPage page;
    };
    const Case cases[] = {
        {"restoring", Auth::loading(), RootPage::splash},
        {"no session", Auth::data(std::nullopt), RootPage::signIn},
        {"session", Auth::data(someSession()), RootPage::shell},
        {"restore failed", Auth::failure(failed), RootPage::signIn},
        {"reloading with a session keeps the shell", Auth::data(someSession()).toLoading(), RootPage::shell},
        {"reloading signed out keeps sign-in", Auth::data(std::nullopt).toLoading(), RootPage::signIn},
        {"failure over an earlier session", Auth::data(someSession()).toError(failed), RootPage::signIn},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rootPageOf(c.auth), c.page) << c.name;
}

} // namespace
} // namespace orvane
