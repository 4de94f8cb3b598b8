#include "core/realtime/app_lifecycle.h"

#include "core/platform_settings/application_lifecycle.h"

#include <QGuiApplication>

namespace orvane {

namespace {

// Follows the platform lifecycle, which also counts a minimised window as
// hidden (desktop platforms report such an application as merely inactive).
class PlatformLifecycleListener final : public AppLifecycleListener {
public:
    PlatformLifecycleListener()
        : m_listener(
              LifecycleCallbacks{.onHide = [this] { emit hidden(); }, .onShow = [this](qint64) { emit shown(); }})
    {}

private:
    LifecycleListener m_listener;
};

class QtLifecycle final : public AppLifecycle {
public:
    std::unique_ptr<AppLifecycleListener> createListener() override
    {
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return nullptr;
        return std::make_unique<PlatformLifecycleListener>();
    }
};

} // namespace

std::shared_ptr<AppLifecycle> AppLifecycle::qtLifecycle()
{
    static auto lifecycle = std::make_shared<QtLifecycle>();
    return lifecycle;
}

} // namespace orvane
