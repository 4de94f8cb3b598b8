#pragma once

// The authentication state as a test sets it: the first build reads
// `initial`; publish() changes it afterwards, as a sign-in or sign-out does.
//
//   TestAuthController::initial = session;
//   container.override(authControllerProvider, [] { return std::make_unique<TestAuthController>(); });

#include "core/auth/auth_controller.h"

#include <optional>

namespace orvane::test {

class TestAuthController : public AuthController {
public:
    static inline std::optional<AuthSession> initial;

    QCoro::Task<std::optional<AuthSession>> build(Ref) override
    {
        std::optional<AuthSession> session = initial;
        co_return session;
    }
    void publish(std::optional<AuthSession> session) { setData(std::move(session)); }
};

} // namespace orvane::test
