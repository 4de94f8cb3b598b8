#include "fun_lab_shots.h"

#include "core/storage/ui_prefs.h"
#include "features/settings/api/settings_face.h"
#include "features/tickets/api/tickets_face.h"
#include "support/page/page_harness.h"

#include <QDir>
#include <QFile>

namespace orvane::screenshots {

void prepareFunLab(test::PageHarness &page)
{
    // Stored before the controllers first read the preference file.
    UiPrefs::flush();
    const QString folder = QDir::homePath() + QStringLiteral("/Library/Application Support/orvane_client");
    QDir().mkpath(folder);
    QFile prefs(folder + QStringLiteral("/ui_prefs.json"));
    if (prefs.open(QIODevice::WriteOnly | QIODevice::Truncate))
        prefs.write(
            R"({"cacheStocking":{"enabled":true,"skinStyle":"porcelain","stockingColor":"opaque_black","plumpness":0.45},
                        "ticketStyle":{"enabled":true,"era":"industrial","sound":false,"haptics":true}})");
    prefs.close();
    settings::registerSettingsProviders(page.container().registry());
    tickets::registerTicketProviders(page.container().registry());
    page.signIn();
}

} // namespace orvane::screenshots
