#pragma once

#include <QDBusConnection>
#include <QString>

#include <qcoro/qcorotask.h>

namespace orvane {

// Shows a file selected in the desktop's file manager: on Linux through
// org.freedesktop.FileManager1.ShowItems on the given session bus; on macOS
// through Finder (`open -R`). True when the file manager accepted the request.
QCoro::Task<bool> revealInFileManager(QDBusConnection bus, QString path);

} // namespace orvane
