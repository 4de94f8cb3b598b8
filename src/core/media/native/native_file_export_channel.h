#pragma once

#include "core/media/native/file_picker.h"
#include "core/platform/platform_channels.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

struct NativeFileExportOptions {
    // The save dialog. Unset: defaultFilePicker(); a null picker means
    // saveFile answers "no handler".
    std::optional<std::shared_ptr<FilePicker>> picker;
    // Shows a file in the file manager. Unset: revealInFileManager on the session bus.
    std::function<QCoro::Task<bool>(QString path)> reveal;
};

// The in-process native side of `orvane/file_export`:
//   saveFile {fileName, mimeType, bytes} -> {status: "saved", savedPath} | {status: "cancelled"}
//     (the bytes are written atomically to the chosen path; WRITE_FAILED on failure)
//   revealInFinder {path} -> bool (false for a missing file or without a file manager)
class NativeFileExportChannel {
public:
    explicit NativeFileExportChannel(NativeFileExportOptions options = {});

    QCoro::Task<QVariant> handle(QString method, QVariantMap args);

    // The name offered in the save dialog: the last path segment, without
    // control characters; "export" when nothing is left.
    static QString suggestedName(const QString &fileName);

private:
    std::shared_ptr<FilePicker> m_picker;
    std::function<QCoro::Task<bool>(QString path)> m_reveal;
};

std::shared_ptr<NativeFileExportChannel> registerNativeFileExportChannel(ChannelRegistry &registry,
                                                                         NativeFileExportOptions options = {});

} // namespace orvane
