/*
 * Asks the desktop to show a file selected in its file manager, by starting a process on macOS and
 * by a D-Bus call elsewhere, whose reply is awaited without blocking the event loop.
 */
#include "core/media/native/file_manager_reveal.h"

#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QProcess>
#include <QUrl>

#include <qcoro/qcorodbuspendingcall.h>

namespace orvane {

QCoro::Task<bool> revealInFileManager(QDBusConnection bus, QString path)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(bus);
    // The path is absolute (the caller checks), so it cannot be read as an option.
    co_return QProcess::startDetached(QStringLiteral("/usr/bin/open"), {QStringLiteral("-R"), path});
#else
    if (!bus.isConnected())
        co_return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)} << QString();
    QDBusPendingCall pending = bus.asyncCall(call);
    const QDBusMessage reply = co_await pending;
    // An error reply gives false instead of an exception.
    co_return reply.type() == QDBusMessage::ReplyMessage;
#endif
}

} // namespace orvane
