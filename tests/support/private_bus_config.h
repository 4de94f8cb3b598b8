#pragma once

// The configuration of a private session bus for a test: a dbus-daemon
// listening in `folder`, open to every name and to monitoring.

#include <QDir>
#include <QFile>
#include <QString>

namespace orvane::test {

// Writes bus.conf into folder; its path.
inline QString writePrivateBusConfig(const QString &folder)
{
    const QString config = QDir(folder).filePath(QStringLiteral("bus.conf"));
    QFile f(config);
    f.open(QIODevice::WriteOnly);
    f.write(QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                           "<allow own=\"*\"/></policy></busconfig>")
                .arg(folder)
                .toUtf8());
    f.close();
    return config;
}

} // namespace orvane::test
