#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QDBusConnection;

namespace orvane {

// The desktop's file dialogs, as the native channels use them. Tests give
// their own; the client uses the desktop portal (portal_file_picker.h).
class FilePicker {
public:
    enum class Filter { images, anyFile };

    virtual ~FilePicker() = default;

    // Whether dialogs can be shown on this desktop at all.
    virtual QCoro::Task<bool> available() = 0;
    // The local files the user chose; empty when the dialog was cancelled.
    // Throws PlatformException when the dialog fails.
    virtual QCoro::Task<QStringList> openFiles(Filter filter, bool multiple) = 0;
    // The local path the user chose to save to; nothing when cancelled.
    // Throws PlatformException when the dialog fails.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) = 0;
    // The local folder the user chose, the dialog titled `title`; nothing
    // when cancelled. Throws PlatformException when the dialog fails.
    virtual QCoro::Task<std::optional<QString>> openFolder(QString title) = 0;
};

// The picker the client uses on this platform: the desktop portal on the
// session bus (nullptr where no portal exists, e.g. macOS).
std::shared_ptr<FilePicker> defaultFilePicker();

} // namespace orvane
