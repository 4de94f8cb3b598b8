#pragma once

// The attachments feature's public face: one stored attachment as every view
// and every feature hands it on (a task's items, a message, a blueprint, a
// space's shared files), the record itself with what QML shows of it, and a
// list of them.

#include "features/attachments/api/attachment_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace orvane::attachments {

class AttachmentValue {
    Q_GADGET
    QML_VALUE_TYPE(attachmentValue)
    // False for the empty value (no attachment: a tile still uploading, a
    // card whose picture is on this machine).
    Q_PROPERTY(bool valid READ valid FINAL)
    Q_PROPERTY(QString id READ id FINAL)
    Q_PROPERTY(QString fileName READ fileName FINAL)
    Q_PROPERTY(bool isImage READ isImage FINAL)
    // "1023 B", "1.0 KB", … (see formatByteSize); empty for the empty value.
    Q_PROPERTY(QString sizeLabel READ sizeLabel FINAL)
    Q_PROPERTY(QString sha256 READ sha256 FINAL)
    // The line icon of its MIME type (see attachmentIcon); "file" for the empty value.
    Q_PROPERTY(QString icon READ icon FINAL)

public:
    AttachmentValue() = default;
    explicit AttachmentValue(AttachmentMeta record) : m_record(std::move(record)), m_valid(true) {}

    const AttachmentMeta &record() const { return m_record; }
    bool valid() const { return m_valid; }
    QString id() const { return m_record.id; }
    QString fileName() const { return m_record.fileName; }
    bool isImage() const { return m_valid && m_record.mediaKind == AttachmentMediaKind::image; }
    QString sizeLabel() const;
    QString sha256() const { return m_record.sha256; }
    QString icon() const { return attachmentIcon(m_record.mimeType); }

    friend bool operator==(const AttachmentValue &, const AttachmentValue &) = default;

private:
    AttachmentMeta m_record;
    bool m_valid = false;
};

// Attachments in order, as QML holds and hands them on. Qt 6.4 compiles no
// binding over a QList of value types ahead of time and takes no list<…> in
// a signal's or a function's parameters, so a list travels as this one value:
// `count`, and `values` for a Repeater's model (each an attachmentValue).
class AttachmentList {
    Q_GADGET
    QML_VALUE_TYPE(attachmentList)
    Q_PROPERTY(int count READ count FINAL)
    Q_PROPERTY(QVariantList values READ values FINAL)

public:
    AttachmentList() = default;
    explicit AttachmentList(QList<AttachmentValue> items) : m_items(std::move(items)) {}
    // Every record, in order.
    static AttachmentList of(const QList<AttachmentMeta> &records);

    const QList<AttachmentValue> &items() const { return m_items; }
    // The records of the valid values, in order.
    QList<AttachmentMeta> records() const;
    int count() const { return int(m_items.size()); }
    bool isEmpty() const { return m_items.isEmpty(); }
    QVariantList values() const;
    QList<AttachmentValue>::const_iterator begin() const { return m_items.cbegin(); }
    QList<AttachmentValue>::const_iterator end() const { return m_items.cend(); }

    friend bool operator==(const AttachmentList &, const AttachmentList &) = default;

private:
    QList<AttachmentValue> m_items;
};

} // namespace orvane::attachments
