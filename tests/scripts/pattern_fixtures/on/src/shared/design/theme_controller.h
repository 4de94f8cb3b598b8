/*
 * Declares an int notifier that QML knows but cannot create itself.
 */
#pragma once

#include "core/providers/notifier.h"

namespace fixture {

class ThemeController : public ORVANE_NOTIFIER(int) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a provider's controller")
};

} // namespace fixture
