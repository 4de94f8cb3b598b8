#include "app/startup.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>

namespace orvane {

int runClient(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("orvane_client"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("岚驿"));

    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/Orvane/App/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}

} // namespace orvane
