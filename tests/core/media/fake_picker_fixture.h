#pragma once

#include "core/media/native/file_picker.h"
#include "core/platform/platform_channels.h"

#include <QList>
#include <QPair>

namespace orvane::test {

// A file dialog that answers at once with what the test set.
class FakePicker final : public FilePicker {
public:
    bool isAvailable = true;
    QStringList chosen;              // openFiles answer
    std::optional<QString> savePath; // saveFile answer (nothing: cancelled)
    std::optional<QString> folder;   // openFolder answer (nothing: cancelled)
    bool fail = false;               // all three throw PICKER_FAILED

    QList<QPair<Filter, bool>> opens;     // (filter, multiple) per openFiles
    QList<QStringList> openExtensions;    // extensions per openFiles
    QList<QPair<QString, QString>> saves; // (suggested name, MIME type) per saveFile
    QStringList folderTitles;             // title per openFolder

    QCoro::Task<bool> available() override { co_return isAvailable; }

    QCoro::Task<QStringList> openFiles(Filter filter, bool multiple, QStringList extensions = {}) override
    {
        opens.append({filter, multiple});
        openExtensions.append(extensions);
        if (fail)
            throw PlatformException(QStringLiteral("PICKER_FAILED"));
        QStringList answer = chosen; // co_return of a member would move it out (QCoro 0.8)
        co_return answer;
    }

    QCoro::Task<std::optional<QString>> saveFile(QString suggestedName, QString mimeType) override
    {
        saves.append({suggestedName, mimeType});
        if (fail)
            throw PlatformException(QStringLiteral("PICKER_FAILED"));
        std::optional<QString> answer = savePath;
        co_return answer;
    }

    QCoro::Task<std::optional<QString>> openFolder(QString title) override
    {
        folderTitles.append(title);
        if (fail)
            throw PlatformException(QStringLiteral("PICKER_FAILED"));
        std::optional<QString> answer = folder;
        co_return answer;
    }
};

} // namespace orvane::test
