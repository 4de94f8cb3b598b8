#pragma once

#include "core/providers/provider.h"

#include <QObject>
#include <memory>

namespace orvane {

// Tells when the application is hidden and shown again. One listener object
// per user of it; it stops telling when destroyed.
class AppLifecycleListener : public QObject {
    Q_OBJECT
public:
    ~AppLifecycleListener() override = default;

signals:
    void hidden();
    void shown();

protected:
    AppLifecycleListener() = default;
};

// Makes lifecycle listeners. The default one follows the platform lifecycle:
// hidden when no window of ours is on screen (minimised, hidden, suspended),
// shown when one is again.
class AppLifecycle {
public:
    virtual ~AppLifecycle() = default;
    // A new listener, or null when the platform cannot tell (no QGuiApplication).
    virtual std::unique_ptr<AppLifecycleListener> createListener() = 0;

    static std::shared_ptr<AppLifecycle> qtLifecycle();
};

// The application's lifecycle; tests override it with their own.
inline const Provider<AppLifecycle> appLifecycleProvider{"appLifecycle",
                                                         [](Ref &) { return AppLifecycle::qtLifecycle(); }};

} // namespace orvane
