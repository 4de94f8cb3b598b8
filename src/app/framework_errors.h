#pragma once

class QQmlEngine;

namespace orvane {

// Errors the QML engine reports (a failed binding, a script exception, a type
// that does not load) go to the log at error level as "Qt 框架错误" with the
// error and where it happened, then to the console as Qt prints them.
void routeFrameworkErrors(QQmlEngine &engine);

} // namespace orvane
