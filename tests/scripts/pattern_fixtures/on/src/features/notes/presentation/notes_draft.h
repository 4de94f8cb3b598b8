#pragma once

#include "core/providers/notifier.h"

namespace fixture {

// Not a QML type: may live here.
class NotesDraft : public ORVANE_NOTIFIER(int) {
    Q_OBJECT
};

} // namespace fixture
