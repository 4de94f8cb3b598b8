#include "shared/design/motion/app_foreground.h"

#include "core/providers/observable.h"

#include <QGuiApplication>

namespace orvane {
namespace {

Observable<bool> &foreground()
{
    static Observable<bool> *flag = [] {
        // Hidden or suspended at first use: already reported as background.
        // Inactive is also what a starting application reports before anything
        // happened, so it counts as not reported yet.
        bool initial = true;
        if (auto *app = qGuiApp) {
            const auto state = QGuiApplication::applicationState();
            initial = state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended;
            QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                             [](Qt::ApplicationState s) { foreground().set(s == Qt::ApplicationActive); });
        }
        return new Observable<bool>(initial); // lives as long as the process
    }();
    return *flag;
}

} // namespace

bool AppForeground::isForeground()
{
    return foreground().value();
}

int AppForeground::subscribe(std::function<void()> fn)
{
    return foreground().subscribe([fn = std::move(fn)](const bool &) { fn(); });
}

void AppForeground::unsubscribe(int token)
{
    foreground().unsubscribe(token);
}

} // namespace orvane
