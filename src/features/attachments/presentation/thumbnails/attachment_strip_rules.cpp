#include "features/attachments/presentation/thumbnails/attachment_strip_rules.h"

#include "features/attachments/presentation/thumbnails/attachment_values.h"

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
    out.gapBeforePurged = !purged.isEmpty() && !attachments.isEmpty();
    if (expiredCount > 0) {
        out.expiredNotice = expiredAttachmentsNotice(expiredCount);
        out.gapBeforeExpired = !attachments.isEmpty() || !purged.isEmpty();
    }
    return out;
}

AttachmentFacts attachmentFacts(const QVariant &value)
{
    const QVariantMap m = value.toMap();
    AttachmentFacts out;
    out.id = m.value(QStringLiteral("id")).toString();
    out.fileName = m.value(QStringLiteral("fileName")).toString();
    out.isImage = m.value(QStringLiteral("isImage")).toBool();
    if (const QVariant icon = m.value(QStringLiteral("icon")); icon.isValid() && !icon.isNull())
        out.icon = icon.toString();
    out.sha256 = m.value(QStringLiteral("sha256")).toString();
    out.sizeLabel = m.value(QStringLiteral("sizeLabel")).toString();
    return out;
}

AttachmentStripShape AttachmentStripRules::layout(const QVariantList &attachments, int expiredCount,
                                                  const QVariantList &purged) const
{
    QList<PurgedAttachmentInfo> removed;
    for (const QVariant &v : purged) {
        const QVariantMap m = v.toMap();
        removed.append({m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("fileName")).toString()});
    }
    const AttachmentStripLayout l = attachmentStripLayout(attachmentsFromValues(attachments), expiredCount, removed);
    return AttachmentStripShape{
        l.visible,       attachmentValues(l.images), attachmentValues(l.files), l.purgedNotices,
        l.expiredNotice, l.gapBeforeFiles,           l.gapBeforePurged,         l.gapBeforeExpired};
}

} // namespace orvane
