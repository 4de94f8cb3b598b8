/*
 * Derives the texts, filter lists and image order of the shared-files page from its arguments
 * alone, without any state.
 */
#include "features/attachments/application/shared_files/orvane_files_rules.h"

#include "core/time/orvane_time.h"

namespace orvane::attachments {

// Keys and labels pair up by position, so a change here needs the same change in
// orvaneFileFilterLabels().
QStringList orvaneFileFilterKeys()
{
    return {QStringLiteral("all"), QStringLiteral("bot"), QStringLiteral("file"), QStringLiteral("image")};
}

QStringList orvaneFileFilterLabels()
{
    return {QStringLiteral("全部"), QStringLiteral("Bot 产出"), QStringLiteral("文档与代码"), QStringLiteral("图片")};
}

QString orvaneFilesEmptyText(const QString &filter)
{
    return filter == QLatin1String("bot") ? QStringLiteral("暂无 Bot 产出文件") : QStringLiteral("暂无共享文件");
}

QString orvaneFileMetaLine(const OrvaneSharedFile &file)
{
    return file.uploaderName + QStringLiteral(" · ") + formatByteSize(file.attachment.byteSize) +
           QStringLiteral(" · ") + OrvaneTime::monthDayMinute(file.createdAt);
}

ImageSequence imageSequenceFor(const QList<OrvaneSharedFile> &rows, const QString &attachmentId)
{
    ImageSequence out;
    bool found = false;
    for (const OrvaneSharedFile &row : rows) {
        if (row.attachment.mediaKind != AttachmentMediaKind::image)
            continue;
        // The size before the append is the row's place among the images. For rows image a,
        // document, image b, opening b gives index 1. The flag keeps the first match when an
        // attachment occurs twice.
        if (!found && row.attachment.id == attachmentId) {
            found = true;
            out.index = int(out.images.size());
        }
        out.images.append(row.attachment);
    }
    return out;
}

} // namespace orvane::attachments
