// A child process for the keychain tests: runs one operation of the system
// keychain store in a process of its own (so that the test can give it a
// different session bus) and prints the outcome on one line:
//   keychain_probe read|write|remove <service> <account> [<secret>]
//   -> "ok", "none", "value <text>" or "error <code> <message>"
#include "core/keychain/keychain_secret_store.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

#include <qcoro/qcorotask.h>

namespace {

QCoro::Task<int> runOperation(QStringList args)
{
    orvane::KeychainSecretStore store;
    QTextStream out(stdout);
    try {
        const QString op = args.value(0);
        if (op == u"read") {
            std::optional<QString> value = co_await store.read(args.value(1), args.value(2));
            if (value)
                out << "value " << *value << Qt::endl;
            else
                out << "none" << Qt::endl;
        } else if (op == u"write") {
            co_await store.write(args.value(1), args.value(2), args.value(3));
            out << "ok" << Qt::endl;
        } else if (op == u"remove") {
            co_await store.remove(args.value(1), args.value(2));
            out << "ok" << Qt::endl;
        } else {
            out << "usage: keychain_probe read|write|remove <service> <account> [<secret>]" << Qt::endl;
            co_return 2;
        }
    } catch (const orvane::SecretStoreException &e) {
        out << "error " << e.code << ' ' << e.message.value_or(QString()) << Qt::endl;
        co_return 1;
    }
    co_return 0;
}

QCoro::Task<> runAndQuit(QStringList args)
{
    const int status = co_await runOperation(std::move(args));
    QCoreApplication::exit(status);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTimer::singleShot(0, &app, [args] { runAndQuit(args); });
    return app.exec();
}
