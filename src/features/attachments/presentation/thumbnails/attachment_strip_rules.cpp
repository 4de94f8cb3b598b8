/*
 * Works out what an attachment strip shows from the attachments, the number of expired ones and
 * the list of removed ones. attachmentStripLayout() does this on plain records;
 * AttachmentStripRules::layout() converts QML's values for it and its result back. Neither keeps
 * any state.
 */
#include "features/attachments/presentation/thumbnails/attachment_strip_rules.h"

namespace orvane {

QString purgedAttachmentNotice(const QString &fileName)
{
    return QStringLiteral("「") + fileName + QStringLiteral("」已由店主清理");
}

QString expiredAttachmentsNotice(int count)
{
    return QString::number(count) + QStringLiteral(" 个附件已过期，文件已删除");
}

AttachmentStripLayout attachmentStripLayout(const QList<AttachmentMeta> &attachments, int expiredCount,
                                            const QList<PurgedAttachmentInfo> &purged)
{
    AttachmentStripLayout out;
    out.visible = !attachments.isEmpty() || expiredCount > 0 || !purged.isEmpty();
    if (!out.visible)
        return out;
    for (const AttachmentMeta &a : attachments)
        (a.mediaKind == AttachmentMediaKind::image ? out.images : out.files).append(a);
    out.gapBeforeFiles = !out.images.isEmpty() && !out.files.isEmpty();
    for (const PurgedAttachmentInfo &p : purged)
        out.purgedNotices.append(purgedAttachmentNotice(p.fileName));
    // Tests the whole attachment list, since images or files above are equally a reason for the
    // gap. Removed entries alone get none.
    out.gapBeforePurged = !purged.isEmpty() && !attachments.isEmpty();
    if (expiredCount > 0) {
        out.expiredNotice = expiredAttachmentsNotice(expiredCount);
        out.gapBeforeExpired = !attachments.isEmpty() || !purged.isEmpty();
    }
    return out;
}

AttachmentStripShape AttachmentStripRules::layout(const attachments::AttachmentList &attachments, int expiredCount,
                                                  const QVariantList &purged) const
{
    QList<PurgedAttachmentInfo> removed;
    for (const QVariant &v : purged) {
        const QVariantMap m = v.toMap();
        // A missing key reads as an empty string, so an entry without a file name still produces a
        // notice, with nothing between the brackets.
        removed.append({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("fileName")).toString()});
    }
    const AttachmentStripLayout l = attachmentStripLayout(attachments.records(), expiredCount, removed);
    // The values are matched by position to the members of AttachmentStripShape. Swapping two of
    // the flags would still compile.
    return AttachmentStripShape{l.visible,
                                attachments::AttachmentList::of(l.images),
                                attachments::AttachmentList::of(l.files),
                                l.purgedNotices,
                                l.expiredNotice,
                                l.gapBeforeFiles,
                                l.gapBeforePurged,
                                l.gapBeforeExpired};
}

} // namespace orvane
