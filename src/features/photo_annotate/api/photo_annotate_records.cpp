/*
 * Converts export jobs and annotation records to and from JSON, and keeps the records in entry
 * order with a hash index for lookup. Writing builds Boost.JSON objects, while reading goes
 * through simdjson values. Reading is lenient with ids, names, paths and messages, which textForm
 * accepts in whatever JSON type they come, but a time of a wrong type throws. Absent optional
 * members are left out on writing and come back as empty optionals.
 */
#include "features/photo_annotate/api/photo_annotate_records.h"

#include "core/json/json_readers.h"

#include <boost/json.hpp>

#include <QLocale>

#include <cmath>
#include <limits>

namespace orvane::photoannotate {

namespace {

using simdjson::dom::element_type;

const QString kDefaultFileName = QStringLiteral("photo.jpg");

// Treats a missing member like an explicit null, so the switches below need one case for both and
// never ask a missing value for its type.
element_type typeOf(JsonValue value)
{
    return value.isMissing() ? element_type::NULL_VALUE : value.element().type();
}

QString fromView(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// The value as text: a text as it is, a number or boolean written out, an
// object or array as compact JSON. None for a missing value or null.
std::optional<QString> textForm(JsonValue value)
{
    // The value_unsafe calls below skip simdjson's error check; they are valid only because each
    // case has already matched the element's type.
    const simdjson::dom::element e = value.element();
    switch (typeOf(value)) {
    case element_type::NULL_VALUE:
        return std::nullopt;
    case element_type::STRING:
        return fromView(e.get_string().value_unsafe());
    case element_type::INT64:
        return QString::number(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        // Uses the fewest digits that still read back as the same double, so 0.1 becomes "0.1" and
        // not a long expansion.
        return QString::number(e.get_double().value_unsafe(), 'g', QLocale::FloatingPointShortest);
    case element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return QString::fromStdString(simdjson::minify(e));
    }
}

// A number truncated toward zero (saturating outside 64 bits); `fallback`
// when missing or null; anything else fails.
qint64 truncatedInteger(JsonValue value, std::string_view path, qint64 fallback)
{
    const simdjson::dom::element e = value.element();
    switch (typeOf(value)) {
    case element_type::NULL_VALUE:
        return fallback;
    case element_type::INT64:
        return e.get_int64().value_unsafe();
    case element_type::UINT64:
        return std::numeric_limits<qint64>::max(); // only values above the int64 range are UINT64
    case element_type::DOUBLE: {
        const double d = std::trunc(e.get_double().value_unsafe());
        // The literal rounds to 2^63, since a double cannot hold 2^63 - 1. The test must therefore
        // be >=: 2^63 itself does not fit in qint64 and the cast below would be undefined for it.
        // Smaller values are cast after truncation, so -1.9 gives -1.
        if (d >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return qint64(d);
    }
    default:
        throw JsonFormatException(QStringLiteral("字段 ") + fromView(path) + QStringLiteral(" 应为数字，实际为 ") +
                                  jsonTypeName(value));
    }
}

void putOptional(boost::json::object &out, std::string_view key, const std::optional<QString> &value)
{
    // An engaged but empty text is still written as "", which keeps it distinct from an absent
    // value when read back.
    if (value)
        out.emplace(key, value->toStdString());
}

} // namespace

PhotoAnnotateItem PhotoAnnotateItem::forFile(const QString &path, const QString &fileName)
{
    PhotoAnnotateItem item;
    item.id = QStringLiteral("file:") + path;
    item.kind = PhotoSourceKind::File;
    item.fileName = fileName.isEmpty() ? kDefaultFileName : fileName;
    item.sourcePath = path;
    return item;
}

QString exportJobStatusName(ExportJobStatus status)
{
    switch (status) {
    case ExportJobStatus::Queued:
        return QStringLiteral("queued");
    case ExportJobStatus::Processing:
        return QStringLiteral("processing");
    case ExportJobStatus::Succeeded:
        return QStringLiteral("succeeded");
    case ExportJobStatus::Failed:
        return QStringLiteral("failed");
    case ExportJobStatus::Cancelled:
        return QStringLiteral("cancelled");
    }
    return QStringLiteral("queued");
}

ExportJobStatus exportJobStatusFromName(QStringView name)
{
    // Searches through exportJobStatusName, so both directions share one spelling. The comparison
    // is case-sensitive: "failed" gives Failed, but "Failed" matches nothing and ends as Queued.
    for (ExportJobStatus s : {ExportJobStatus::Queued, ExportJobStatus::Processing, ExportJobStatus::Succeeded,
                              ExportJobStatus::Failed, ExportJobStatus::Cancelled}) {
        if (name == exportJobStatusName(s))
            return s;
    }
    return ExportJobStatus::Queued;
}

PhotoExportJob PhotoExportJob::copyWith(ExportJobStatus nextStatus, std::optional<QString> nextSavedAssetId,
                                        std::optional<QString> nextSavedPath,
                                        std::optional<QString> nextErrorMessage) const
{
    PhotoExportJob copy = *this;
    copy.status = nextStatus;
    // An empty optional means "keep the old value", so a failed job copied with status Queued
    // alone still carries its errorMessage.
    if (nextSavedAssetId)
        copy.savedAssetId = std::move(nextSavedAssetId);
    if (nextSavedPath)
        copy.savedPath = std::move(nextSavedPath);
    if (nextErrorMessage)
        copy.errorMessage = std::move(nextErrorMessage);
    return copy;
}

boost::json::object PhotoExportJob::toJson() const
{
    boost::json::object out;
    // Room for the eleven members a job can have; a member added below should raise this number
    // too.
    out.reserve(11);
    out.emplace("jobId", jobId.toStdString());
    out.emplace("itemId", itemId.toStdString());
    out.emplace("fileName", fileName.toStdString());
    putOptional(out, "assetId", assetId);
    putOptional(out, "sourcePath", sourcePath);
    out.emplace("snapshot", snapshot.toJson());
    out.emplace("status", exportJobStatusName(status).toStdString());
    // Written as a 64-bit integer, so truncatedInteger reads it back exactly, without passing
    // through a double.
    out.emplace("createdAtMs", std::int64_t(createdAtMs));
    putOptional(out, "savedAssetId", savedAssetId);
    putOptional(out, "savedPath", savedPath);
    putOptional(out, "errorMessage", errorMessage);
    return out;
}

PhotoExportJob PhotoExportJob::fromJson(JsonObject object)
{
    PhotoExportJob job;
    // A missing or null status leaves the default, Queued.
    if (const auto status = jsonStringOrNull(field(object, "status"), "status"))
        job.status = exportJobStatusFromName(*status);
    // A number is accepted as an id, so 12 reads as "12"; a missing or null id becomes an empty
    // text and does not fail.
    job.jobId = textForm(field(object, "jobId")).value_or(QString());
    job.itemId = textForm(field(object, "itemId")).value_or(QString());
    // The default name replaces only a missing or null member. An empty text stays empty here,
    // unlike in forFile.
    job.fileName = textForm(field(object, "fileName")).value_or(kDefaultFileName);
    job.assetId = textForm(field(object, "assetId"));
    job.sourcePath = textForm(field(object, "sourcePath"));
    if (const auto snapshot = jsonMapOrNull(field(object, "snapshot"), "snapshot"))
        job.snapshot = imagepainter::AnnotationVectorSnapshot::fromJson(*snapshot);
    job.createdAtMs = truncatedInteger(field(object, "createdAtMs"), "createdAtMs", 0);
    job.savedAssetId = textForm(field(object, "savedAssetId"));
    job.savedPath = textForm(field(object, "savedPath"));
    job.errorMessage = textForm(field(object, "errorMessage"));
    return job;
}

boost::json::object AnnotatedRecord::toJson() const
{
    boost::json::object out;
    out.reserve(4);
    out.emplace("sourceId", sourceId.toStdString());
    putOptional(out, "savedAssetId", savedAssetId);
    putOptional(out, "savedPath", savedPath);
    out.emplace("annotatedAtMs", std::int64_t(annotatedAtMs));
    return out;
}

AnnotatedRecord AnnotatedRecord::fromJson(JsonObject object)
{
    AnnotatedRecord record;
    record.sourceId = textForm(field(object, "sourceId")).value_or(QString());
    record.savedAssetId = textForm(field(object, "savedAssetId"));
    record.savedPath = textForm(field(object, "savedPath"));
    // The one member of a record that can make reading throw; the texts above accept every JSON
    // type.
    record.annotatedAtMs = truncatedInteger(field(object, "annotatedAtMs"), "annotatedAtMs", 0);
    return record;
}

// Returns a pointer into m_records, or null for an unknown id. Use it before the next insert or
// reserve, which may move the list's storage.
const AnnotatedRecord *AnnotatedRecords::find(const QString &itemId) const
{
    const auto it = m_index.constFind(itemId);
    return it == m_index.constEnd() ? nullptr : &m_records[*it];
}

void AnnotatedRecords::insert(const QString &itemId, AnnotatedRecord record)
{
    const auto it = m_index.constFind(itemId);
    if (it != m_index.constEnd()) {
        // m_ids and m_index stay untouched, so the id keeps its place: inserting a, b and then a
        // again leaves the order a, b with a's newer record.
        m_records[*it] = std::move(record);
        return;
    }
    // The size is read before the appends because it is the position the new entry will take: with
    // two ids stored, the third gets 2. m_ids and m_records must grow together, as one index
    // serves both.
    m_index.insert(itemId, m_ids.size());
    m_ids.append(itemId);
    m_records.append(std::move(record));
}

void AnnotatedRecords::reserve(qsizetype n)
{
    m_ids.reserve(n);
    m_records.reserve(n);
    m_index.reserve(n);
}

} // namespace orvane::photoannotate
