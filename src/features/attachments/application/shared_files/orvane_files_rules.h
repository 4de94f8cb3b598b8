#pragma once

// The plain rules of a space's shared-files page.

#include "features/attachments/api/attachment_models.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace orvane::attachments {

// The filter chips, in order: wire value and label.
QStringList orvaneFileFilterKeys();   // "all", "bot", "file", "image"
QStringList orvaneFileFilterLabels(); // "全部", "Bot 产出", "文档与代码", "图片"

// "暂无 Bot 产出文件" under "bot", else "暂无共享文件".
QString orvaneFilesEmptyText(const QString &filter);

// "<uploader> · <size> · <month day time>".
QString orvaneFileMetaLine(const OrvaneSharedFile &file);

// The images the viewer pages through when a row is opened: the attachments
// of the image rows, in list order, and the index of the row whose
// attachment is `attachmentId` (0 when none is).
struct ImageSequence {
    QList<AttachmentMeta> images;
    int index = 0;
};
ImageSequence imageSequenceFor(const QList<OrvaneSharedFile> &rows, const QString &attachmentId);

} // namespace orvane::attachments
