#pragma once

#include "core/media/native/file_picker.h"

#include <QDBusConnection>

namespace orvane {

// File dialogs through the xdg-desktop-portal FileChooser interface over
// D-Bus (org.freedesktop.portal.Desktop). The portal shows the desktop's own
// dialog in its own process, so a QGuiApplication needs no widgets, and it
// works the same inside and outside a sandbox. Each call returns a request
// object whose Response signal carries the answer (0 chosen, 1 cancelled,
// other values failure); the dialog may stay open as long as the user likes.
//
// Without a portal on the bus (running or activatable), available() is false
// and the channels answer "no handler". A portal that does not take the
// request (no file chooser behind it, or it failed to start) throws
// PickerUnanswered: no dialog was shown.
class PortalFilePicker final : public FilePicker {
public:
    explicit PortalFilePicker(QDBusConnection bus);
    ~PortalFilePicker() override;

    QCoro::Task<bool> available() override;
    QCoro::Task<QStringList> openFiles(Filter filter, bool multiple, QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) override;
    // OpenFile with "directory" (portal version 3 and later).
    QCoro::Task<std::optional<QString>> openFolder(QString title) override;

    static QString serviceName(); // "org.freedesktop.portal.Desktop"

private:
    // The portal's results, or nothing when the user cancelled.
    QCoro::Task<std::optional<QVariantMap>> request(QString method, QString title, QVariantMap options);

    QDBusConnection m_bus;
    quint64 m_counter = 0;
};

} // namespace orvane
