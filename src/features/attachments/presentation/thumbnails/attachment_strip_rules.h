#pragma once

#include "features/attachments/domain/attachment_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// What one attachment strip shows, top to bottom: the image thumbnails, the
// file pills, one notice per attachment the space owner removed, and the
// notice of expired attachments, each section after an 8-pixel gap when
// something stands above it.
struct AttachmentStripLayout {
    bool visible = false;
    QList<AttachmentMeta> images;
    QList<AttachmentMeta> files;
    QStringList purgedNotices;
    QString expiredNotice; // empty for none
    bool gapBeforeFiles = false;
    bool gapBeforePurged = false;
    bool gapBeforeExpired = false;
};

AttachmentStripLayout attachmentStripLayout(const QList<AttachmentMeta> &attachments, int expiredCount,
                                            const QList<PurgedAttachmentInfo> &purged);

// "「<name>」已由店主清理"
QString purgedAttachmentNotice(const QString &fileName);
// "<n> 个附件已过期，文件已删除"
QString expiredAttachmentsNotice(int count);

// The strip's layout for QML.
class AttachmentStripRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentStripRules(QObject *parent = nullptr) : QObject(parent) {}
    // attachments: attachment values; purged: [{id, fileName}]. Gives
    // {visible, images, files, purged (texts), expired (text), gapBeforeFiles,
    // gapBeforePurged, gapBeforeExpired}.
    Q_INVOKABLE QVariantMap layout(const QVariantList &attachments, int expiredCount, const QVariantList &purged) const;
};

} // namespace orvane
