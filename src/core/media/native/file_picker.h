#pragma once

#include "core/platform/platform_channels.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QDBusConnection;

namespace orvane {

// The desktop's file dialogs, as the native channels use them. Tests give
// their own; the client uses the desktop portal (portal_file_picker.h) and,
// where no portal answers, the toolkit's own dialogs (toolkit_file_picker.h).
class FilePicker {
public:
    enum class Filter { images, anyFile };

    virtual ~FilePicker() = default;

    // Whether dialogs can be shown on this desktop at all.
    virtual QCoro::Task<bool> available() = 0;
    // The local files the user chose; empty when the dialog was cancelled.
    // `extensions` (without dots, any case), when given, limit the files
    // offered to those names. Throws PlatformException when the dialog fails.
    virtual QCoro::Task<QStringList> openFiles(Filter filter, bool multiple, QStringList extensions = {}) = 0;
    // The local path the user chose to save to; nothing when cancelled.
    // Throws PlatformException when the dialog fails.
    virtual QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) = 0;
    // The local folder the user chose, the dialog titled `title`; nothing
    // when cancelled. Throws PlatformException when the dialog fails.
    virtual QCoro::Task<std::optional<QString>> openFolder(QString title) = 0;
};

// A dialog that never opened because its service did not take the request
// (a portal without a file chooser, one that failed to start): another
// picker may be asked instead. Its code is PICKER_FAILED, as for any failure.
class PickerUnanswered : public PlatformException {
public:
    explicit PickerUnanswered(QString detail);
};

// A dialog that failed (code PICKER_FAILED, the detail for the log).
PlatformException pickerFailure(const QString &detail);

// The preferred picker while it answers, else the fallback. Once the
// preferred one has left a request unanswered it is not asked again. A
// cancelled or failed dialog of the preferred picker is its answer.
class FallbackFilePicker final : public FilePicker {
public:
    FallbackFilePicker(std::shared_ptr<FilePicker> preferred, std::shared_ptr<FilePicker> fallback);

    QCoro::Task<bool> available() override;
    QCoro::Task<QStringList> openFiles(Filter filter, bool multiple, QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) override;
    QCoro::Task<std::optional<QString>> openFolder(QString title) override;

    // Whether the preferred picker left a request unanswered.
    bool preferredGaveUp() const;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

// A file name fit to offer in a save dialog: the last segment of `fileName`
// without control characters or backslashes, trimmed; "export" when nothing
// (or "." or "..") is left.
QString suggestedSaveName(const QString &fileName);

// The save dialog (offering suggestedSaveName of `fileName`), then `bytes`
// written atomically where the user chose: that path, or nothing when the
// dialog was cancelled. Throws PickerUnanswered when no dialog could be shown
// and PlatformException WRITE_FAILED when the file cannot be written.
QCoro::Task<std::optional<QString>> saveThroughDialog(std::shared_ptr<FilePicker> picker, QString fileName,
                                                      QString mimeType, QByteArray bytes);

// The picker the client uses on this platform: the desktop portal on the
// session bus, falling back to the toolkit's own dialogs where no portal
// answers (and on macOS, which has no portal).
std::shared_ptr<FilePicker> defaultFilePicker();

} // namespace orvane
