#include "app/application/root_gate.h"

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

RootGateController::RootGateController()
{
    // The state is the page and nothing else.
    connect(this, &NotifierObject::changed, this, &RootGateController::pageChanged);
}

} // namespace orvane
