/*
 * Forwards changes of the shared offline flag to QML through one process-wide object that keeps no
 * copy of the value.
 */
#include "shared/widgets/offline_banner/offline_flag.h"

#include "core/offline/offline_state.h"

#include <QQmlEngine>

namespace orvane {

OfflineFlag::OfflineFlag()
{
    OfflineState::offline().subscribe([this](const bool &) { emit offlineChanged(); });
}

OfflineFlag *OfflineFlag::instance()
{
    static OfflineFlag *self = [] {
        auto *f = new OfflineFlag();
        // Keeps the QML engine from deleting an object that the static pointer still refers to.
        QQmlEngine::setObjectOwnership(f, QQmlEngine::CppOwnership);
        return f;
    }();
    return self;
}

OfflineFlag *OfflineFlag::create(QQmlEngine *, QJSEngine *)
{
    return instance();
}

bool OfflineFlag::offline() const
{
    return OfflineState::isOffline();
}

} // namespace orvane
