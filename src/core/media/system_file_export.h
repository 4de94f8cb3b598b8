#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

enum class SystemExportStatus { saved, cancelled, failed, unsupported };

struct SystemExportResult {
    SystemExportStatus status = SystemExportStatus::failed;
    std::optional<QString> savedPath;
    std::optional<QString> message;
};

// Saves bytes through the system's save dialog and shows a saved file in the
// file manager, over `orvane/file_export`.
class SystemFileExport {
public:
    static QString channelName(); // "orvane/file_export"

    // Calls saveFile {fileName, mimeType, bytes}. Never throws: every failure
    // is a result (see SystemExportStatus) with a message fit for a toast.
    static QCoro::Task<SystemExportResult> saveBytes(QByteArray bytes, QString fileName,
                                                     QString mimeType = QStringLiteral("application/x-ndjson"));

    // Shows the file in the file manager; false when the host cannot.
    static QCoro::Task<bool> revealInFinder(QString path);
};

} // namespace orvane
