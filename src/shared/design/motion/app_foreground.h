#pragma once

#include <Qt>
#include <functional>

namespace orvane {

// Whether the application is in the foreground, for animations that must stop
// in the background. Follows QGuiApplication::applicationStateChanged: active
// is the foreground, inactive, hidden and suspended are not. Before the first
// report the application counts as in the foreground.
class AppForeground {
public:
    static bool isForeground();
    // fn runs after every change. Returns a token for unsubscribe().
    static int subscribe(std::function<void()> fn);
    static void unsubscribe(int token);
};

} // namespace orvane
