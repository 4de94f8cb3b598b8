#include "features/photo_annotate/domain/annotated_store_codec.h"

#include "core/json/json_document.h"
#include "core/json/json_readers.h"
#include "core/json/json_write.h"

#include <boost/json.hpp>

#include <QLocale>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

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

// Fewer jobs than this are read and written on the calling thread.
constexpr qsizetype kJobsReadTogether = 8;

// Runs work(i) for every i below count, in chunks spread over at most half
// the cores (the calling thread takes part), so that the event loop's thread
// keeps a core to draw on. Below kJobsReadTogether all on the calling thread.
template <typename Work> void forEachIndex(qsizetype count, Work work)
{
    if (count < kJobsReadTogether) {
        for (qsizetype i = 0; i < count; ++i)
            work(i);
        return;
    }
    const qsizetype chunks = std::min<qsizetype>(count, std::max(2, QThread::idealThreadCount() / 2));
    QList<std::pair<qsizetype, qsizetype>> ranges;
    for (qsizetype c = 0; c < chunks; ++c)
        ranges.append({count * c / chunks, count * (c + 1) / chunks});
    QtConcurrent::blockingMap(ranges, [&work](const std::pair<qsizetype, qsizetype> &range) {
        for (qsizetype i = range.first; i < range.second; ++i)
            work(i);
    });
}

// A top-level member whose type the file's rules exclude.
struct Unreadable {};

std::optional<QString> lastFolderOf(JsonValue value)
{
    if (value.isNull())
        return std::nullopt;
    const simdjson::dom::element e = value.element();
    switch (e.type()) {
    case element_type::STRING: {
        const std::string_view s = e.get_string().value_unsafe();
        return QString::fromUtf8(s.data(), qsizetype(s.size()));
    }
    case element_type::INT64:
        return QString::number(e.get_int64().value_unsafe());
    case element_type::UINT64:
        return QString::number(e.get_uint64().value_unsafe());
    case element_type::DOUBLE:
        return QString::number(e.get_double().value_unsafe(), 'g', QLocale::FloatingPointShortest);
    case element_type::BOOL:
        return e.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    default:
        throw Unreadable{};
    }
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
        if (element.get(record) != simdjson::SUCCESS)
            continue;
        try {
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
    QList<JsonObject> objects;
    objects.reserve(qsizetype(array.size()));
    for (simdjson::dom::element element : array) {
        JsonObject job;
        if (element.get(job) == simdjson::SUCCESS)
            objects.append(job);
    }
    // The jobs' snapshots are most of the file: a long queue is read on
    // several threads (a parsed document is read-only, so they share it).
    QList<std::optional<PhotoExportJob>> jobs(objects.size());
    std::optional<PhotoExportJob> *cells = jobs.data(); // detached here, once, before the threads
    forEachIndex(objects.size(), [&](qsizetype i) { cells[i] = readJob(objects.at(i)); });
    out.data.pendingJobs.reserve(jobs.size());
    for (const std::optional<PhotoExportJob> &job : jobs) {
        if (job)
            out.data.pendingJobs.append(*job);
        else
            ++out.skippedJobs;
    }
}

} // namespace

AnnotatedStoreReading decodeAnnotatedStore(const QByteArray &text)
{
    AnnotatedStoreReading out;
    if (isBlank(text))
        return out;
    try {
        const JsonDocument document = JsonDocument::parse(text);
        JsonObject root;
        if (document.root().isMissing() || document.root().element().get(root) != simdjson::SUCCESS)
            throw Unreadable{};
        readRecords(field(root, "records"), out);
        readJobs(field(root, "pendingJobs"), out);
        out.data.desktopLastFolder = lastFolderOf(field(root, "desktopLastFolder"));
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

QByteArray AnnotatedStoreWriter::encode(const AnnotatedStoreData &data)
{
    boost::json::object records;
    records.reserve(size_t(data.records.size()));
    const QStringList &ids = data.records.ids();
    const QList<AnnotatedRecord> &values = data.records.records();
    for (qsizetype i = 0; i < ids.size(); ++i)
        records.emplace(ids[i].toStdString(), values[i].toJson());
    const std::string recordsText = writeJson(records);

    std::vector<KeptJob> jobs;
    jobs.reserve(size_t(data.pendingJobs.size()));
    QList<KeptJob *> fresh;
    for (const PhotoExportJob &job : data.pendingJobs) {
        const auto earlier = m_jobs.find(job.jobId);
        if (earlier != m_jobs.end() && earlier->job == job) {
            jobs.push_back(std::move(*earlier)); // a second job of that id finds it taken
        } else {
            jobs.push_back({job, {}});
            fresh.append(&jobs.back()); // the vector never grows past its reserve
        }
    }
    // After a start every job is new to the writer: many are written on several threads.
    forEachIndex(fresh.size(), [&](qsizetype i) {
        KeptJob *kept = fresh.at(i);
        kept->text = writeJson(kept->job.toJson());
    });
    size_t size = recordsText.size() + 64;
    for (const KeptJob &kept : jobs)
        size += kept.text.size() + 1;

    QByteArray out;
    out.reserve(qsizetype(size));
    out.append("{\"records\":");
    out.append(recordsText.data(), qsizetype(recordsText.size()));
    out.append(",\"pendingJobs\":[");
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (i > 0)
            out.append(',');
        out.append(jobs[i].text.data(), qsizetype(jobs[i].text.size()));
    }
    out.append(']');
    if (data.desktopLastFolder) {
        out.append(",\"desktopLastFolder\":");
        out.append(QByteArray::fromStdString(writeJson(boost::json::value(data.desktopLastFolder->toStdString()))));
    }
    out.append(data.hideAnnotated ? ",\"hideAnnotated\":true}" : ",\"hideAnnotated\":false}");
    m_jobs.clear();
    for (KeptJob &job : jobs) {
        const QString id = job.job.jobId;
        m_jobs.insert(id, std::move(job));
    }
    return out;
}

} // namespace orvane::photoannotate
