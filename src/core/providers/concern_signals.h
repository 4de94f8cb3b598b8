#pragma once

#include "core/providers/notifier.h"

#include <QHash>
#include <QVariant>

namespace orvane {

// Turns a controller's every new state (its changed() signal) into the
// signals of the concerns whose properties now read differently: each
// property of the controller's own class that notifies a signal other than
// changed() is read after the change and compared with what it read the last
// time (the first time, every one differs); the signal of each changed
// property is emitted once.
//
//   SpaceController::SpaceController() { m_concerns.follow(this); }
class ConcernSignals {
public:
    // A member of `controller`: it lives exactly as long.
    void follow(NotifierObject *controller);
    void publish(QObject *controller);

private:
    QHash<int, QVariant> m_last;
};

} // namespace orvane
