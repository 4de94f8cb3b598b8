#include "app/root_gate.h"

namespace orvane {

RootPage rootPageOf(const AsyncValue<std::optional<AuthSession>> &auth)
{
    // A failed load shows sign-in even over an earlier session.
    if (auth.hasError())
        return RootPage::signIn;
    if (const auto *session = auth.valueOrNull())
        return *session ? RootPage::shell : RootPage::signIn;
    return RootPage::splash;
}

QString RootGateController::page() const
{
    switch (state()) {
    case RootPage::splash:
        return QStringLiteral("splash");
    case RootPage::signIn:
        return QStringLiteral("sign-in");
    case RootPage::shell:
        return QStringLiteral("shell");
    }
    return QStringLiteral("sign-in");
}

} // namespace orvane
