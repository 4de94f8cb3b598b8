#pragma once

#include "core/realtime/app_lifecycle.h"

#include <QList>
#include <QPointer>
#include <memory>

namespace orvane::test {

class FakeLifecycleListener final : public AppLifecycleListener {};

// An application lifecycle the test moves by hand: hide() and show() tell
// every listener still alive.
class FakeLifecycle final : public AppLifecycle {
public:
    std::unique_ptr<AppLifecycleListener> createListener() override
    {
        auto listener = std::make_unique<FakeLifecycleListener>();
        listeners.append(listener.get());
        return listener;
    }
    void hide()
    {
        for (const auto &l : listeners)
            if (l)
                emit l->hidden();
    }
    void show()
    {
        for (const auto &l : listeners)
            if (l)
                emit l->shown();
    }

    QList<QPointer<AppLifecycleListener>> listeners;
};

} // namespace orvane::test
