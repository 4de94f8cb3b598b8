/*
 * Turns the annotation state into JSON text and back. Decoding forgives single entries but not a
 * broken frame: a record or job that doesn't parse is skipped, while invalid JSON or a wrongly
 * typed list makes the whole text unreadable. Encoding exists in two forms, one that builds the
 * document at once and one that keeps texts between calls and encodes only what changed. Both
 * write the same members in the same order, so a change of format has to be made in both.
 */
#include "features/photo_annotate/domain/annotated_store_codec.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"

#include <boost/json.hpp>

#include <algorithm>
#include <vector>

namespace orvane::photoannotate {

namespace {

using simdjson::dom::element_type;

bool isBlank(const QByteArray &text)
{
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
            return false;
    }
    return true;
}

// A top-level member whose type the file's rules exclude.
struct Unreadable {};

// Only an object or an array is refused. Other values are taken in their text form, so a number
// here doesn't make the file unreadable.
std::optional<QString> lastFolderOf(JsonValue value)
{
    if (!value.isNull()) {
        const element_type type = value.element().type();
        if (type == element_type::OBJECT || type == element_type::ARRAY)
            throw Unreadable{};
    }
    return jsonTextForm(value);
}

void readRecords(JsonValue value, AnnotatedStoreReading &out)
{
    if (value.isNull())
        return;
    JsonObject records;
    if (value.element().get(records) != simdjson::SUCCESS)
        throw Unreadable{};
    out.data.records.reserve(qsizetype(records.size()));
    for (const auto [key, element] : records) {
        JsonObject record;
        // A member that is no object is passed over without being counted; skippedRecords counts
        // only objects that fromJson refuses. readJobs treats its elements the same way.
        if (element.get(record) != simdjson::SUCCESS)
            continue;
        try {
            // The key is taken with its length, not up to a zero byte, because a JSON key may
            // contain an escaped one.
            out.data.records.insert(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                    AnnotatedRecord::fromJson(record));
        } catch (const JsonFormatException &) {
            ++out.skippedRecords;
        }
    }
}

std::optional<PhotoExportJob> readJob(JsonObject object)
{
    try {
        PhotoExportJob job = PhotoExportJob::fromJson(object);
        // Overrides the status in the text: a job saved in the middle of its export waits in the
        // queue again after loading.
        job.status = ExportJobStatus::Queued;
        return job;
    } catch (const JsonFormatException &) {
        return std::nullopt;
    }
}

void readJobs(JsonValue value, AnnotatedStoreReading &out)
{
    if (value.isNull())
        return;
    JsonArray array;
    if (value.element().get(array) != simdjson::SUCCESS)
        throw Unreadable{};
    out.data.pendingJobs.reserve(qsizetype(array.size()));
    for (simdjson::dom::element element : array) {
        JsonObject object;
        if (element.get(object) != simdjson::SUCCESS)
            continue;
        if (std::optional<PhotoExportJob> job = readJob(object))
            out.data.pendingJobs.append(std::move(*job));
        else
            ++out.skippedJobs;
    }
}

} // namespace

QByteArray readAnnotatedStoreText(QFile &file, bool *ok)
{
    const qint64 size = file.size();
    QByteArray text;
    // simdjson needs SIMDJSON_PADDING bytes of room behind the text. Reserving them before the
    // read means the buffer need not be moved for it later.
    text.reserve(qsizetype(size) + qsizetype(simdjson::SIMDJSON_PADDING));
    text.resize(qsizetype(size));
    const qint64 read = file.read(text.data(), size);
    *ok = read >= 0;
    // Cuts the text to what was really read: 60 bytes of an expected 100 leave 60, and an error,
    // reported as -1, leaves none.
    text.truncate(qsizetype(std::max<qint64>(read, 0)));
    return text;
}

AnnotatedStoreReading decodeAnnotatedStore(QByteArray text)
{
    AnnotatedStoreReading out;
    // An empty or all-blank text counts as an empty store, not as a damaged one.
    if (isBlank(text))
        return out;
    // Any failure in here discards what was filled in so far. If pendingJobs has the wrong type,
    // the records already read are dropped too, and the skip counts go back to 0.
    try {
        const JsonDocument document = JsonDocument::parse(std::move(text));
        JsonObject root;
        if (document.root().isMissing() || document.root().element().get(root) != simdjson::SUCCESS)
            throw Unreadable{};
        readRecords(field(root, "records"), out);
        readJobs(field(root, "pendingJobs"), out);
        out.data.desktopLastFolder = lastFolderOf(field(root, "desktopLastFolder"));
        // Anything but a boolean reads as false and doesn't make the text unreadable. The type is
        // tested first because value_unsafe() doesn't check for an error.
        const JsonValue hide = field(root, "hideAnnotated");
        out.data.hideAnnotated = !hide.isMissing() && hide.element().type() == element_type::BOOL &&
                                 hide.element().get_bool().value_unsafe();
    } catch (...) {
        // Not JSON, a repeated member name, or a top-level member of a wrong type.
        return AnnotatedStoreReading{{}, true, 0, 0};
    }
    return out;
}

QByteArray encodeAnnotatedStore(const AnnotatedStoreData &data)
{
    boost::json::object records;
    records.reserve(size_t(data.records.size()));
    const QStringList &ids = data.records.ids();
    const QList<AnnotatedRecord> &values = data.records.records();
    // The ids and the records are parallel lists: one index gives a record and its id.
    for (qsizetype i = 0; i < ids.size(); ++i)
        records.emplace(ids[i].toStdString(), values[i].toJson());
    boost::json::array jobs;
    jobs.reserve(size_t(data.pendingJobs.size()));
    for (const PhotoExportJob &job : data.pendingJobs)
        jobs.emplace_back(job.toJson());
    boost::json::object root;
    root.reserve(4);
    root.emplace("records", std::move(records));
    root.emplace("pendingJobs", std::move(jobs));
    if (data.desktopLastFolder)
        root.emplace("desktopLastFolder", data.desktopLastFolder->toStdString());
    root.emplace("hideAnnotated", data.hideAnnotated);
    return QByteArray::fromStdString(writeJson(root));
}

} // namespace orvane::photoannotate

namespace orvane::photoannotate {

namespace {

// One member of "records": "<id>":{…}.
std::string recordMemberText(const QString &id, const AnnotatedRecord &record)
{
    // The id goes through the JSON writer so that quotes, backslashes and control characters in it
    // are escaped.
    std::string text = writeJson(boost::json::value(id.toStdString()));
    text += ':';
    text += writeJson(record.toJson());
    return text;
}

QByteArrayView viewOf(const std::string &text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

} // namespace

// The returned list and the texts it points to belong to the writer. They are valid until the next
// call, so the caller has to finish with them first, and two threads must not share a writer
// without a lock.
const QList<QByteArrayView> &AnnotatedStoreWriter::encodeParts(const AnnotatedStoreData &data)
{
    // The marks: only those that changed since the last write are written
    // anew (a save after a job adds one at the end or replaces one in place).
    const QStringList &ids = data.records.ids();
    const QList<AnnotatedRecord> &values = data.records.records();
    // When the records equal those of the last call, m_head is used again as a whole and the loop
    // over them is skipped.
    if (!m_recordsSeen || !(data.records == *m_recordsSeen)) {
        // Kept texts are matched by position. An entry added at the end leaves the others valid,
        // but removing the first of three shifts the other two, and both are encoded anew.
        m_records.resize(size_t(ids.size()));
        size_t size = 0;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            KeptRecord &kept = m_records[size_t(i)];
            // An empty text marks a slot that resize() has just added; a finished text holds at
            // least the colon.
            if (kept.text.empty() || kept.id != ids[i] || !(kept.record == values[i])) {
                kept.id = ids[i];
                kept.record = values[i];
                kept.text = recordMemberText(ids[i], values[i]);
            }
            size += kept.text.size() + 1;
        }
        m_head.clear();
        // The sum allows one comma per record. The opening and closing pieces take 12 and 17
        // characters, 29 in all, so 32 covers them and the head is built in one allocation.
        m_head.reserve(size + 32);
        m_head += "{\"records\":{";
        for (size_t i = 0; i < m_records.size(); ++i) {
            if (i > 0)
                m_head += ',';
            m_head += m_records[i].text;
        }
        m_head += "},\"pendingJobs\":[";
        m_recordsSeen = data.records;
    }

    // The jobs: a job that waits does not change, so its text is kept.
    QHash<QString, KeptJob> jobs;
    jobs.reserve(data.pendingJobs.size());
    std::vector<std::shared_ptr<const std::string>> texts;
    texts.reserve(size_t(data.pendingJobs.size()));
    for (const PhotoExportJob &job : data.pendingJobs) {
        const auto earlier = m_jobs.constFind(job.jobId);
        std::shared_ptr<const std::string> text;
        // The id alone is not enough: a job that kept its id but changed in another field is
        // encoded again.
        if (earlier != m_jobs.cend() && earlier->job == job)
            text = earlier->text;
        else
            text = std::make_shared<const std::string>(writeJson(job.toJson()));
        texts.push_back(text);
        jobs.insert(job.jobId, {job, std::move(text)});
    }
    // The new map holds only the jobs of this call, so texts of jobs that left the queue are let
    // go.
    m_jobs = std::move(jobs);
    // Keeps the queue's order, which the hash doesn't, and keeps each text alive for the views.
    // Two jobs with one id share a map entry, yet both are still written from here.
    m_texts = std::move(texts);

    // Closes the array that m_head opened, so an empty queue reads as an empty list.
    m_tail = "]";
    if (data.desktopLastFolder) {
        m_tail += ",\"desktopLastFolder\":";
        m_tail += writeJson(boost::json::value(data.desktopLastFolder->toStdString()));
    }
    m_tail += data.hideAnnotated ? ",\"hideAnnotated\":true}" : ",\"hideAnnotated\":false}";

    m_parts.clear();
    // Head, tail, one text per job and the commas between: 3 jobs make 2 + 3 + 2 = 7 parts, within
    // the 8 reserved.
    m_parts.reserve(qsizetype(m_texts.size()) * 2 + 2);
    m_parts.append(viewOf(m_head));
    for (size_t i = 0; i < m_texts.size(); ++i) {
        if (i > 0)
            m_parts.append(QByteArrayView(","));
        m_parts.append(viewOf(*m_texts[i]));
    }
    m_parts.append(viewOf(m_tail));
    return m_parts;
}

// Joins the parts into one array of its own, which stays valid after later calls; the sizes are
// summed first so that it is allocated once.
QByteArray AnnotatedStoreWriter::encode(const AnnotatedStoreData &data)
{
    const QList<QByteArrayView> &parts = encodeParts(data);
    qsizetype size = 0;
    for (QByteArrayView part : parts)
        size += part.size();
    QByteArray out;
    out.reserve(size);
    for (QByteArrayView part : parts)
        out.append(part);
    return out;
}

} // namespace orvane::photoannotate
