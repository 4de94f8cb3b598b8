#include "features/orvanes/application/about/about_controller.h"

#include "core/config/app_config.h"
#include "core/diagnostics/perf_overlay.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/networking/networking_providers.h"
#include "core/wiring/media_bridge_provider.h"

#include <QPointer>
#include <QUrl>

namespace orvane::orvanes {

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
    m_bypassToken = 0;
    m_overlayToken = 0;
}

AboutState AboutController::build(Ref &ref)
{
    unsubscribe();
    m_bypassToken = DesktopNetworkPrefs::bypassProxy().subscribe([this](const bool &) { follow(); });
    m_overlayToken = PerfOverlay::enabled().subscribe([this](const bool &) { follow(); });
    ref.onDispose([this] { unsubscribe(); });

    AboutState s;
    s.bypassProxy = DesktopNetworkPrefs::bypassProxy().value();
    s.perfOverlay = PerfOverlay::enabled().value();
    s.serviceHost = QUrl(ref.read(appConfigProvider)->apiBase()).host();
    // After the build has published its state.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (mounted())
                spawnDetached(fetchVersion());
        },
        Qt::QueuedConnection);
    return s;
}

void AboutController::follow()
{
    if (!mounted())
        return;
    AboutState next = state();
    next.bypassProxy = DesktopNetworkPrefs::bypassProxy().value();
    next.perfOverlay = PerfOverlay::enabled().value();
    setState(std::move(next));
}

QCoro::Task<> AboutController::fetchVersion()
{
    QPointer<AboutController> self(this);
    const auto bridge = ref().read(mediaBridgeProvider);
    // No retry and no error text: the row stays without a value.
    const std::optional<QString> label = co_await bridge->versionLabel();
    if (!label)
        co_return;
    if (!self || !self->mounted())
        co_return;
    AboutState next = self->state();
    next.versionLabel = *label;
    self->setState(std::move(next));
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
