#include "app/framework_errors.h"

#include "core/logging/app_logger.h"

#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <cstdio>

namespace orvane {

void routeFrameworkErrors(QQmlEngine &engine)
{
    // The engine would print its warnings through Qt's message handler, which
    // sends them into the log a second time; they are printed here instead.
    engine.setOutputWarningsToStandardError(false);
    QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errors) {
        for (const QQmlError &error : errors) {
            const QString text = error.toString();
            AppLogger::instance().error(QStringLiteral("Qt 框架错误"), text);
            std::fprintf(stderr, "%s\n", qPrintable(text));
        }
        std::fflush(stderr);
    });
}

} // namespace orvane
