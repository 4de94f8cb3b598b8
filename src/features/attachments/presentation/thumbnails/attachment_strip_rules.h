#pragma once

#include "features/attachments/api/attachment_models.h"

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

// AttachmentStripLayout as QML reads it: attachment values for the images and
// the files, the notice texts.
class AttachmentStripShape {
    Q_GADGET
    QML_VALUE_TYPE(attachmentStripShape)
    Q_PROPERTY(bool visible MEMBER visible FINAL)
    Q_PROPERTY(QVariantList images MEMBER images FINAL)
    Q_PROPERTY(QVariantList files MEMBER files FINAL)
    Q_PROPERTY(QStringList purged MEMBER purged FINAL)
    Q_PROPERTY(QString expired MEMBER expired FINAL)
    Q_PROPERTY(bool gapBeforeFiles MEMBER gapBeforeFiles FINAL)
    Q_PROPERTY(bool gapBeforePurged MEMBER gapBeforePurged FINAL)
    Q_PROPERTY(bool gapBeforeExpired MEMBER gapBeforeExpired FINAL)

public:
    bool visible = false;
    QVariantList images;
    QVariantList files;
    QStringList purged;
    QString expired;
    bool gapBeforeFiles = false;
    bool gapBeforePurged = false;
    bool gapBeforeExpired = false;
    bool operator==(const AttachmentStripShape &) const = default;
};

// What the views show of an attachment value (see attachment_values.h):
// empty texts and the file icon for anything that is no attachment value.
class AttachmentFacts {
    Q_GADGET
    QML_VALUE_TYPE(attachmentFacts)
    Q_PROPERTY(QString id MEMBER id FINAL)
    Q_PROPERTY(QString fileName MEMBER fileName FINAL)
    Q_PROPERTY(bool isImage MEMBER isImage FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(QString sha256 MEMBER sha256 FINAL)
    Q_PROPERTY(QString sizeLabel MEMBER sizeLabel FINAL)

public:
    QString id;
    QString fileName;
    bool isImage = false;
    QString icon = QStringLiteral("file");
    QString sha256;
    QString sizeLabel;
    bool operator==(const AttachmentFacts &) const = default;
};
AttachmentFacts attachmentFacts(const QVariant &value);

// The strip's layout for QML.
class AttachmentStripRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentStripRules(QObject *parent = nullptr) : QObject(parent) {}
    // attachments: attachment values; purged: [{id, fileName}].
    Q_INVOKABLE orvane::AttachmentFacts facts(const QVariant &attachment) const { return attachmentFacts(attachment); }
    Q_INVOKABLE orvane::AttachmentStripShape layout(const QVariantList &attachments, int expiredCount,
                                                    const QVariantList &purged) const;
};

} // namespace orvane
