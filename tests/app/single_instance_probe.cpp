// A process that is one launch of the client as far as the single-instance
// hand-over goes: argv[1] is the application folder. Prints "first" and waits
// (up to argv[2] ms) for a later launch to ask it to come forward, then prints
// "raised"; or prints "forwarded" after handing over. Exits 1 when neither.
#include "app/single_instance.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    orvane::SingleInstance instance(QString::fromLocal8Bit(argv[1]));
    switch (instance.acquire()) {
    case orvane::SingleInstance::Outcome::Forwarded:
        std::puts("forwarded");
        return 0;
    case orvane::SingleInstance::Outcome::Failed:
        std::puts("failed");
        return 1;
    case orvane::SingleInstance::Outcome::First:
        break;
    }
    std::puts("first");
    std::fflush(stdout);
    QObject::connect(&instance, &orvane::SingleInstance::raiseRequested, &app, [] {
        std::puts("raised");
        QCoreApplication::quit();
    });
    QTimer::singleShot(std::atoi(argv[2]), &app, &QCoreApplication::quit);
    return app.exec();
}
