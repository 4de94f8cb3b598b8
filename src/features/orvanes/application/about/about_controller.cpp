/*
 * Mirrors two process-wide switches and the client's version label into one state for the page.
 * Building subscribes to all three sources, and a change in any of them runs follow(), which reads
 * them afresh and emits signals for the values that differ. The toggles write just the
 * process-wide value, so the page learns of its own change by the same path as one made elsewhere.
 */
#include "features/orvanes/application/about/about_controller.h"

#include "core/config/app_config.h"
#include "core/diagnostics/perf_overlay.h"
#include "core/networking/networking_providers.h"
#include "features/orvanes/application/about/client_version.h"

#include <QUrl>

namespace orvane::orvanes {

// For the host "myhost" this gives "DOMAIN,myhost,DIRECT".
QString directProxyRule(const QString &serviceHost)
{
    return QStringLiteral("DOMAIN,") + serviceHost + QStringLiteral(",DIRECT");
}

AboutController::~AboutController()
{
    unsubscribe();
}

void AboutController::unsubscribe()
{
    if (m_bypassToken)
        DesktopNetworkPrefs::bypassProxy().unsubscribe(m_bypassToken);
    if (m_overlayToken)
        PerfOverlay::enabled().unsubscribe(m_overlayToken);
    // Zero means not subscribed. Resetting the tokens lets disposal, a rebuild and the destructor
    // each call this without unsubscribing twice.
    m_bypassToken = 0;
    m_overlayToken = 0;
}

AboutState AboutController::build(Ref &ref)
{
    // A rebuild would otherwise overwrite the tokens and leave the earlier callbacks registered
    // with no way to remove them.
    unsubscribe();
    m_bypassToken = DesktopNetworkPrefs::bypassProxy().subscribe([this](const bool &) { follow(); });
    m_overlayToken = PerfOverlay::enabled().subscribe([this](const bool &) { follow(); });
    ref.onDispose([this] { unsubscribe(); });
    ref.listen(clientVersionLabelProvider, [this](const auto &) { follow(); });

    AboutState s;
    s.bypassProxy = DesktopNetworkPrefs::bypassProxy().value();
    s.perfOverlay = PerfOverlay::enabled().value();
    // Read once per build; follow() carries it over unchanged.
    s.serviceHost = QUrl(ref.read(appConfigProvider)->apiBase()).host();
    s.versionLabel = clientVersionLabelOf(ref.read(clientVersionLabelProvider));
    return s;
}

void AboutController::follow()
{
    if (!mounted())
        return;
    const AboutState before = state();
    AboutState next = before;
    next.bypassProxy = DesktopNetworkPrefs::bypassProxy().value();
    next.perfOverlay = PerfOverlay::enabled().value();
    // A label once shown stays (a reload of the version that fails keeps it).
    if (const QString label = clientVersionLabelOf(ref().read(clientVersionLabelProvider)); !label.isEmpty())
        next.versionLabel = label;
    // The state is stored before the signals go out, because the property getters that bindings
    // re-read take their values from it.
    setState(next);
    if (before.versionLabel != next.versionLabel)
        emit versionChanged();
    if (before.bypassProxy != next.bypassProxy)
        emit proxyChanged();
    if (before.perfOverlay != next.perfOverlay)
        emit overlayChanged();
}

QString AboutController::bypassSubtitle() const
{
    return state().bypassProxy ? QStringLiteral("已绕过系统代理") : QStringLiteral("默认跟随系统代理");
}

void AboutController::toggleBypassProxy()
{
    DesktopNetworkPrefs::setBypassProxy(!DesktopNetworkPrefs::bypassProxy().value());
}

void AboutController::togglePerfOverlay()
{
    PerfOverlay::set(!PerfOverlay::enabled().value());
}

} // namespace orvane::orvanes
