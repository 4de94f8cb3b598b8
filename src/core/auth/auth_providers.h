#pragma once

// The providers of the sign-in state.
//
//   sessionStoreProvider    the SessionStore of AppPaths::sessionFilePath()
//                           with the host's install-fingerprint reader
//   authApiProvider         the AuthApi over the one ApiTransport
//   sessionManagerProvider  the one SessionManager (disposed with the container)
//   authControllerProvider  the AuthController (session or none, restored on first read)
//   sessionUserIdProvider   the signed-in user's id or none; it changes only when
//                           the id does, so per-user providers that watch it are
//                           rebuilt on sign-in, sign-out and switching accounts,
//                           not on token refreshes or profile edits
//
// authApiProvider talks to the one transport of core/networking; tests
// override it (or the transport) in their own container.

#include "core/auth/auth_api.h"
#include "core/auth/auth_controller.h"
#include "core/auth/session_manager.h"
#include "core/auth/session_store.h"
#include "core/networking/networking_providers.h"
#include "core/providers/provider.h"
#include "core/storage/app_paths.h"

#include <QString>
#include <memory>
#include <optional>
#include <stdexcept>

namespace orvane {

inline const Provider<SessionStore> sessionStoreProvider{
    QStringLiteral("sessionStore"), [](Ref &) { return std::make_shared<SessionStore>(AppPaths::sessionFilePath()); }};

inline const Provider<AuthApi> authApiProvider{
    QStringLiteral("authApi"), [](Ref &ref) { return std::make_shared<AuthApi>(ref.watch(apiTransportProvider)); }};

inline const Provider<SessionManager> sessionManagerProvider{
    QStringLiteral("sessionManager"), [](Ref &ref) {
        auto manager = std::make_shared<SessionManager>(ref.watch(sessionStoreProvider), ref.watch(authApiProvider));
        ref.onDispose([manager] { manager->dispose(); });
        return manager;
    }};

inline const AsyncNotifierProvider<AuthController> authControllerProvider{QStringLiteral("authController")};

// The id of the session the controller holds, or of the last one it held
// while it loads again or after a failed reload.
inline std::optional<QString> sessionUserIdOf(const AsyncValue<std::optional<AuthSession>> &state)
{
    const auto *value = state.valueOrNull();
    if (!value || !*value)
        return std::nullopt;
    return (*value)->user.id;
}

inline const Provider<std::optional<QString>> sessionUserIdProvider{
    QStringLiteral("sessionUserId"), [](Ref &ref) { return ref.select(authControllerProvider, sessionUserIdOf); }};

} // namespace orvane
