// The attachment as every view and feature hands it on: the record itself,
// what QML reads of it, and lists of them through QML.

#include "attachments_page_fixture.h"
#include "features/attachments/api/attachment_value.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace orvane::test {
namespace {

using attachments::AttachmentList;
using attachments::AttachmentValue;

// Builds a record with values that are easy to lose in a conversion: quotes and Chinese characters
// in the name, a width and an expiry flag that the property check below does not read, and a time
// whose last 456 microseconds would vanish if it were cut to milliseconds.
AttachmentMeta record(const QString &id, const QString &mime, qint64 bytes)
{
    AttachmentMeta m;
    m.id = id;
    m.fileName = id + QStringLiteral(" 现场 \"照片\"");
    m.mimeType = mime;
    m.mediaKind = mime.startsWith(QLatin1String("image/")) ? AttachmentMediaKind::image : AttachmentMediaKind::file;
    m.byteSize = bytes;
    // The digest repeats the first letter of the id 64 times, so "photo" gives 64 times "p" and
    // records with different initials have different digests. The empty id is handled apart
    // because at(0) needs at least one character.
    m.sha256 = QString(64, QLatin1Char(id.isEmpty() ? 'a' : id.at(0).toLatin1()));
    m.width = 640;
    m.uploadedBy = QStringLiteral("u-1");
    m.originalExpired = true;
    m.createdAt = Instant(std::chrono::microseconds(1'700'000'000'123'456));
    return m;
}

TEST(AttachmentValueTest, CarriesTheRecordWholeAndShowsWhatTheViewsRead)
{
    // The sizes sit around the unit limits: 1023 is still shown in bytes, 2048/1024 gives "2.0
    // KB", and 3 x 1024 x 1024 gives "3.0 MB".
    struct Case {
        AttachmentMeta record;
        bool isImage;
        const char *sizeLabel;
        const char *icon;
    } cases[] = {
        {record("photo", "image/png", 2048), true, "2.0 KB", "image"},
        {record("sheet", "text/csv", 1023), false, "1023 B", "table"},
        {record("blob", "application/octet-stream", 3 * 1024 * 1024), false, "3.0 MB", "file"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.record.id.toStdString());
        const AttachmentValue v(c.record);
        // Nothing the views never show is lost on the way (no text in between).
        EXPECT_EQ(v.record(), c.record);
        EXPECT_TRUE(v.valid());
        EXPECT_EQ(v.isImage(), c.isImage);
        EXPECT_EQ(v.sizeLabel(), QString::fromLatin1(c.sizeLabel));
        EXPECT_EQ(v.icon(), QString::fromLatin1(c.icon));
        // QML reads the same through the meta-object.
        const QVariant boxed = QVariant::fromValue(v);
        const QMetaObject &mo = AttachmentValue::staticMetaObject;
        const std::pair<const char *, QVariant> shown[] = {
            {"valid", true},        {"id", c.record.id},          {"fileName", c.record.fileName},
            {"isImage", c.isImage}, {"sizeLabel", v.sizeLabel()}, {"sha256", c.record.sha256},
            {"icon", v.icon()},
        };
        for (const auto &[name, expected] : shown) {
            // indexOfProperty returns -1 for an unknown name, and the property at -1 is invalid,
            // so a renamed or removed property is caught by the ASSERT below before anything is
            // read from it.
            const QMetaProperty p = mo.property(mo.indexOfProperty(name));
            ASSERT_TRUE(p.isValid()) << name;
            EXPECT_TRUE(p.isFinal()) << name;
            // The value is a gadget and not a QObject, so the property is read from the address of
            // the value stored inside the variant.
            EXPECT_EQ(p.readOnGadget(boxed.constData()), expected) << name;
        }
        EXPECT_EQ(boxed.value<AttachmentValue>(), v);
    }

    // A value without a record is not the same as one holding a default record. The first is
    // invalid, has an empty size label and falls back to the "file" icon, so a view can read it
    // without checking first.
    const AttachmentValue none;
    EXPECT_FALSE(none.valid());
    EXPECT_FALSE(none.isImage());
    EXPECT_EQ(none.sizeLabel(), QString());
    EXPECT_EQ(none.icon(), "file");
    EXPECT_NE(none, AttachmentValue(AttachmentMeta{})) << "an empty record is still an attachment";

    // Equality sees every field of the record, so a list row that only changed
    // what QML does not show still tells its delegate.
    AttachmentMeta later = cases[0].record;
    // hasThumbnail is not among the properties checked above, which makes it a fitting field to
    // show that equality compares the entire record.
    later.hasThumbnail = !later.hasThumbnail;
    EXPECT_NE(AttachmentValue(later), AttachmentValue(cases[0].record));
    EXPECT_EQ(AttachmentValue(cases[0].record), AttachmentValue(cases[0].record));
}

TEST(AttachmentListTest, KeepsOrderAndItsRecordsSkipTheEmptyValues)
{
    const AttachmentMeta a = record("a", "image/png", 10);
    const AttachmentMeta b = record("b", "application/pdf", 20);
    // The empty value in the middle counts as an entry in count and values but is left out of
    // records. The two can thus have different indexes: b is at 2 in values and at 1 in records.
    const AttachmentList list({AttachmentValue(a), AttachmentValue(), AttachmentValue(b)});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.records(), (QList<AttachmentMeta>{a, b}));
    const QVariantList values = list.values();
    ASSERT_EQ(values.size(), 3);
    EXPECT_EQ(values[2].value<AttachmentValue>().record(), b);
    EXPECT_FALSE(values[1].value<AttachmentValue>().valid());
    EXPECT_EQ(AttachmentList::of({a, b}).records(), (QList<AttachmentMeta>{a, b}));
    EXPECT_TRUE(AttachmentList().isEmpty());
}

// A list handed to QML, shown by a Repeater, and handed back by a typed
// signal comes back as the same records, every field included.
class AttachmentValueQmlTest : public AttachmentsPageTest {};

TEST_F(AttachmentValueQmlTest, AListThroughQmlComesBackWholeAndItsDelegatesReadEachValue)
{
    const AttachmentMeta a = record("a", "image/png", 2048);
    const AttachmentMeta b = record("b", "application/pdf", 1023);
    const AttachmentList list = AttachmentList::of({a, b});
    // The list has two entries, so index 1 is the last one and index 2 lies just past the end.
    // Each delegate builds its object name from fileName and sizeLabel, so finding it by that name
    // proves that it read both from its value.
    QQuickItem *item = make("import QtQuick\nimport Orvane.Attachments\n"
                            "Column {\n"
                            "    id: root\n"
                            "    property attachmentList list\n"
                            "    property attachmentValue second: AttachmentStripRules.attachmentAt(root.list, 1)\n"
                            "    property attachmentValue beyond: AttachmentStripRules.attachmentAt(root.list, 2)\n"
                            "    signal handed(attachmentList list, attachmentValue one)\n"
                            "    function hand() { root.handed(root.list, root.second) }\n"
                            "    Repeater {\n"
                            "        model: root.list.values\n"
                            "        Item {\n"
                            "            required property attachmentValue modelData\n"
                            "            objectName: \"shown-\" + modelData.fileName + \"-\" + modelData.sizeLabel\n"
                            "            width: 1; height: 1\n"
                            "        }\n"
                            "    }\n"
                            "}\n",
                            {{"list", QVariant::fromValue(list)}});
    ASSERT_TRUE(item);
    EXPECT_TRUE(findIn(item, "shown-" + a.fileName + "-2.0 KB"));
    EXPECT_TRUE(findIn(item, "shown-" + b.fileName + "-1023 B"));
    // Asking for an index past the end gives an empty value, so a binding can read it without a
    // range check of its own.
    EXPECT_FALSE(item->property("beyond").value<AttachmentValue>().valid());

    // The signal is declared in QML and has no C++ member to point to, so it is named by its
    // signature. The match is made on text, which is why the type names are written with their
    // full namespace; isValid below reports a mismatch.
    QSignalSpy handed(item, SIGNAL(handed(orvane::attachments::AttachmentList, orvane::attachments::AttachmentValue)));
    ASSERT_TRUE(handed.isValid());
    ASSERT_TRUE(QMetaObject::invokeMethod(item, "hand"));
    ASSERT_EQ(handed.size(), 1);
    // Comparing the lists covers every field of both records, so a trip through QML that dropped a
    // field QML does not show would fail here.
    EXPECT_EQ(handed[0][0].value<AttachmentList>(), list);
    EXPECT_EQ(handed[0][1].value<AttachmentValue>().record(), b);
}

} // namespace
} // namespace orvane::test
