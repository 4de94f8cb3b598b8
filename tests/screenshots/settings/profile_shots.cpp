#include "profile_shots.h"

#include "core/auth/auth_providers.h"
#include "core/auth/session_manager.h"
#include "features/identity/application/auth_page_controller.h"
#include "features/settings/api/settings_face.h"
#include "support/page/page_harness.h"
#include "support/run_until.h"

namespace orvane::screenshots::profileshots {

void prepare(test::PageHarness &page)
{
    settings::registerSettingsProviders(page.container().registry());
    identity::registerIdentityPageProviders(page.container().registry());
    page.signIn(QStringLiteral("lin.xiaoman@example.cn"), QStringLiteral("pass-word-1"), QStringLiteral("林小满"));
    SessionManager &sessions = *page.container().read(sessionManagerProvider);
    if (!sessions.current())
        return;
    UserProfile user = sessions.current()->user;
    user.userCode = QStringLiteral("20480917");
    user.avatarPreset = QStringLiteral("gradient:aqua");
    user.proRingPreset = QStringLiteral("tide");
    test::runUntil(sessions.applyProfile(user));
}

} // namespace orvane::screenshots::profileshots
