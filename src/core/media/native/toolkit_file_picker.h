#pragma once

#include "core/media/native/file_picker.h"

#include <functional>

class QQuickWindow;

namespace orvane {

// File dialogs of Qt Quick itself (QtQuick.Dialogs): the platform's own
// dialog where Qt has one (macOS, a desktop with a Qt platform theme), else
// the dialog Qt Quick draws over the window. It needs no desktop service, so
// it serves where no portal answers. The dialogs open over `window()` (by
// default the focused Qt Quick window, else the first one shown) and are made
// in the QML engine of that window's items.
//
// available() says whether the QtQuick.Dialogs module is installed; a dialog
// asked for while no window is open throws PickerUnanswered.
class ToolkitFilePicker final : public FilePicker {
public:
    using WindowFn = std::function<QQuickWindow *()>;
    explicit ToolkitFilePicker(WindowFn window = {});
    ~ToolkitFilePicker() override;

    QCoro::Task<bool> available() override;
    QCoro::Task<QStringList> openFiles(Filter filter, bool multiple, QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) override;
    QCoro::Task<std::optional<QString>> openFolder(QString title) override;

    // The window the dialogs open over now: the focused Qt Quick window, else
    // the first visible one; null without one.
    static QQuickWindow *activeWindow();

private:
    WindowFn m_window;
};

} // namespace orvane
