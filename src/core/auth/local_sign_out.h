#pragma once

#include <QString>
#include <functional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace orvane {

// The local work that ends with a signed-in user, whichever way the session
// ends (sign-out, account deletion, an expired sign-in): push token
// bookkeeping, scheduled local notifications and the like. Services that keep
// such state for a user add a step at start-up; the session manager runs every
// step, in the order added, each time it clears a session. A failing step is
// logged and the next one still runs. A step is a plain function returning
// a task (never a capturing lambda coroutine).
class LocalSignOut {
public:
    using Step = std::function<QCoro::Task<>(QString userId)>;

    // Returns a token for remove().
    static int add(QString name, Step step);
    static void remove(int token);
    static QCoro::Task<> run(QString userId);
};

} // namespace orvane
