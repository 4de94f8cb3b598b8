#pragma once

#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"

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

// AttachmentStripLayout as QML reads it: the images and the files, the notice texts.
class AttachmentStripShape {
    Q_GADGET
    QML_VALUE_TYPE(attachmentStripShape)
    Q_PROPERTY(bool visible MEMBER visible FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList images MEMBER images FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList files MEMBER files FINAL)
    Q_PROPERTY(QStringList purged MEMBER purged FINAL)
    Q_PROPERTY(QString expired MEMBER expired FINAL)
    Q_PROPERTY(bool gapBeforeFiles MEMBER gapBeforeFiles FINAL)
    Q_PROPERTY(bool gapBeforePurged MEMBER gapBeforePurged FINAL)
    Q_PROPERTY(bool gapBeforeExpired MEMBER gapBeforeExpired FINAL)

public:
    bool visible = false;
    attachments::AttachmentList images;
    attachments::AttachmentList files;
    QStringList purged;
    QString expired;
    bool gapBeforeFiles = false;
    bool gapBeforePurged = false;
    bool gapBeforeExpired = false;
    bool operator==(const AttachmentStripShape &) const = default;
};

// The strip's layout for QML.
class AttachmentStripRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // No attachments, where a binding has none to give.
    Q_PROPERTY(orvane::attachments::AttachmentList noAttachments READ noAttachments CONSTANT FINAL)

public:
    explicit AttachmentStripRules(QObject *parent = nullptr) : QObject(parent) {}
    attachments::AttachmentList noAttachments() const { return {}; }
    // The attachment at `index`; the empty value out of range.
    Q_INVOKABLE orvane::attachments::AttachmentValue
    attachmentAt(const orvane::attachments::AttachmentList &attachments, int index) const
    {
        return index >= 0 && index < attachments.count() ? attachments.items().at(index)
                                                         : attachments::AttachmentValue();
    }
    // purged: [{id, fileName}].
    Q_INVOKABLE orvane::AttachmentStripShape layout(const orvane::attachments::AttachmentList &attachments,
                                                    int expiredCount, const QVariantList &purged) const;
};

} // namespace orvane
