/*
 * Holds one process-wide flag and answers both motion questions with its inverse. A change reaches
 * C++ listeners through the flag's subscriptions and QML through motionChanged on the single
 * instance.
 */
#include "shared/design/motion/ambient_motion.h"

#include "core/providers/observable.h"

#include <QJSEngine>

namespace orvane {
namespace {

Observable<bool> &disableFlag()
{
    static Observable<bool> flag(false);
    return flag;
}

} // namespace

bool AmbientMotion::accents()
{
    return !disableFlag().value();
}
bool AmbientMotion::enabled()
{
    return !disableFlag().value();
}
bool AmbientMotion::platformDisablesAnimations()
{
    return disableFlag().value();
}

void AmbientMotion::setPlatformDisablesAnimations(bool disable)
{
    if (disableFlag().set(disable))
        emit instance()->motionChanged();
}

int AmbientMotion::subscribe(std::function<void()> fn)
{
    // The flag's value is dropped, so fn has to query the gate itself.
    return disableFlag().subscribe([fn = std::move(fn)](const bool &) { fn(); });
}

void AmbientMotion::unsubscribe(int token)
{
    disableFlag().unsubscribe(token);
}

AmbientMotion *AmbientMotion::instance()
{
    static AmbientMotion *gate = new AmbientMotion; // lives as long as the process
    return gate;
}

AmbientMotion *AmbientMotion::create(QQmlEngine *, QJSEngine *)
{
    auto *gate = instance();
    // QML would otherwise take ownership of the object and could delete the instance that the
    // static functions still use.
    QJSEngine::setObjectOwnership(gate, QJSEngine::CppOwnership);
    return gate;
}

} // namespace orvane
