/*
 * Converts between attachment records, the values QML reads and the lists that carry them, keeping
 * their order in both directions.
 */
#include "features/attachments/api/attachment_value.h"

#include <QVariant>

namespace orvane::attachments {

QString AttachmentValue::sizeLabel() const
{
    return m_valid ? formatByteSize(m_record.byteSize) : QString();
}

AttachmentList AttachmentList::of(const QList<AttachmentMeta> &records)
{
    QList<AttachmentValue> items;
    items.reserve(records.size());
    for (const AttachmentMeta &r : records)
        items.append(AttachmentValue(r));
    return AttachmentList(std::move(items));
}

QList<AttachmentMeta> AttachmentList::records() const
{
    QList<AttachmentMeta> out;
    out.reserve(m_items.size());
    for (const AttachmentValue &v : m_items) {
        // Empty values are dropped here but kept by values(): two valid values and an empty one
        // give two records, while count() stays three.
        if (v.valid())
            out.append(v.record());
    }
    return out;
}

QVariantList AttachmentList::values() const
{
    QVariantList out;
    out.reserve(m_items.size());
    for (const AttachmentValue &v : m_items)
        out.append(QVariant::fromValue(v));
    return out;
}

} // namespace orvane::attachments
