#include "core/offline/offline_cache.h"

#include "core/actions/action_state.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <boost/json.hpp>
#include <simdjson.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <list>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace orvane {
namespace {

constexpr qsizetype kMaxEntries = 300;
constexpr qsizetype kMaxBodyChars = 524'288;
constexpr qint64 kFlushDelayMs = 1200;
constexpr std::string_view kHeader = "orvane-cache v3";

// An entry's JSON text (UTF-8, as the file stores it), packed: the table
// holds every page of a long history read back, and their text packs to a
// fraction of its size.
class PackedText {
public:
    PackedText() = default;
    static PackedText of(const QByteArray &text);
    QByteArray text() const { return qUncompress(m_packed); }
    qsizetype utf16Chars() const { return m_utf16Chars; }

private:
    QByteArray m_packed;
    qsizetype m_utf16Chars = 0;
};

struct Entry {
    Instant storedAt;
    PackedText body;
};

// Key -> entry in insertion order: the front is the key written longest ago.
class Table {
public:
    qsizetype size() const { return m_index.size(); }

    Entry *find(const QString &key)
    {
        const auto it = m_index.constFind(key);
        return it == m_index.cend() ? nullptr : &(*it)->second;
    }

    // Inserts or replaces the entry and makes it the newest.
    void putNewest(const QString &key, Entry entry)
    {
        remove(key);
        m_order.emplace_back(key, std::move(entry));
        m_index.insert(key, std::prev(m_order.end()));
    }

    void remove(const QString &key)
    {
        const auto it = m_index.find(key);
        if (it == m_index.end())
            return;
        m_order.erase(*it);
        m_index.erase(it);
    }

    QString oldestKey() const { return m_order.front().first; }

    template <typename Fn> void forEach(Fn &&fn)
    {
        for (auto &[key, entry] : m_order)
            fn(key, entry);
    }

private:
    using Order = std::list<std::pair<QString, Entry>>;
    Order m_order;
    QHash<QString, Order::iterator> m_index;
};

// What the load reads from one entry file.
struct LoadedFile {
    QString key;
    Instant storedAt;
    PackedText body;
};

// One flush, prepared on the event loop and carried out on a worker.
struct FlushJob {
    QString setupError; // set when the folder could not even be named
    QString dir;
    QStringList deletions;
    struct Item {
        QString path;
        QByteArray head;     // header, key and time lines, each followed by "\n"
        PackedText body;     // unpacked on the worker that writes it
        bool remove = false; // too long to keep on disk: delete the file instead
    };
    std::vector<Item> writes;
};

struct State {
    bool alive = true;
    bool loadStarted = false;
    bool loaded = false;
    QPromise<void> loadPromise;
    QFuture<void> loadDone;

    Table table;
    QSet<QString> dirty;
    QSet<QString> evicted;

    std::unique_ptr<ClockTimer> flushTimer;
    int queuedFlushes = 0;
    bool flushing = false;
    int flushCount = 0;

    // The worker job in flight, so that a reset can wait for it.
    QFuture<void> ioInFlight;
};

std::shared_ptr<State> &current()
{
    // Never destroyed: the state may still be referenced by work in flight at exit.
    static auto *state = new std::shared_ptr<State>(std::make_shared<State>());
    return *state;
}

QString errnoText(const char *what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(QLatin1String(what), path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Length of UTF-8 text in UTF-16 code units.
qsizetype utf16Length(const QByteArray &utf8)
{
    qsizetype n = 0;
    for (const char c : utf8) {
        const auto b = static_cast<unsigned char>(c);
        if ((b & 0xC0) != 0x80)
            ++n;
        if (b >= 0xF0)
            ++n; // a supplementary character takes a surrogate pair
    }
    return n;
}

PackedText PackedText::of(const QByteArray &text)
{
    PackedText out;
    out.m_packed = qCompress(text, 1);
    out.m_utf16Chars = utf16Length(text);
    return out;
}

// "2025-03-01T08:15:30.123Z", with three more digits when there are microseconds.
std::string storedTimeText(Instant t)
{
    std::string text = toIso8601Utf8(t);
    const auto micros = std::chrono::floor<std::chrono::milliseconds>(t);
    if (t == micros && text.size() > 4 && text.back() == 'Z')
        text.erase(text.size() - 4, 3);
    return text;
}

std::optional<LoadedFile> parseEntryFile(const QByteArray &bytes)
{
    if (!simdjson::validate_utf8(bytes.constData(), size_t(bytes.size())))
        return std::nullopt;
    const qsizetype n1 = bytes.indexOf('\n');
    const qsizetype n2 = n1 < 0 ? -1 : bytes.indexOf('\n', n1 + 1);
    const qsizetype n3 = n2 < 0 ? -1 : bytes.indexOf('\n', n2 + 1);
    if (n3 < 0)
        return std::nullopt;
    const std::string_view text(bytes.constData(), size_t(bytes.size()));
    if (text.substr(0, size_t(n1)) != kHeader)
        return std::nullopt;

    boost::system::error_code ec;
    const boost::json::value keyValue = boost::json::parse(text.substr(size_t(n1 + 1), size_t(n2 - n1 - 1)), ec);
    if (ec || !keyValue.is_string())
        return std::nullopt;
    const auto storedAt = parseIso8601(text.substr(size_t(n2 + 1), size_t(n3 - n2 - 1)));
    if (!storedAt)
        return std::nullopt;

    const boost::json::string &key = keyValue.get_string();
    return LoadedFile{QString::fromUtf8(key.data(), qsizetype(key.size())), *storedAt,
                      PackedText::of(bytes.mid(n3 + 1))};
}

// Runs on a worker: removes the former single-file cache and lists the
// entry files (regular files whose names end in ".c").
QStringList listEntryFiles(const QString &legacyFile, const QString &dir)
{
    if (!legacyFile.isEmpty())
        ::unlink(QFile::encodeName(legacyFile).constData());
    QStringList paths;
    if (dir.isEmpty())
        return paths;
    const QFileInfoList infos =
        QDir(dir).entryInfoList({QStringLiteral("*.c")}, QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &info : infos) {
        if (!info.isSymLink() && info.fileName().endsWith(QLatin1String(".c")))
            paths.push_back(info.filePath());
    }
    return paths;
}

// Runs on a worker, for many files at once: reads one entry file, or deletes
// it when it cannot be used.
std::optional<LoadedFile> readEntryFile(const QString &path)
{
    std::optional<LoadedFile> loaded;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        loaded = parseEntryFile(file.readAll());
    file.close();
    if (!loaded)
        ::unlink(QFile::encodeName(path).constData());
    return loaded;
}

bool removeIfExists(const QString &path, QString *error)
{
    if (::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT)
        return true;
    *error = errnoText("unlink", path);
    return false;
}

// Runs on a worker. Returns the failure that stopped the flush, or nothing.
QString runFlushJob(const FlushJob &job)
{
    if (!job.setupError.isEmpty())
        return job.setupError;
    QString error;
    if (!ensurePrivateDir(job.dir, &error))
        return error;
    for (const QString &path : job.deletions) {
        if (!removeIfExists(path, &error))
            return error;
    }
    for (const FlushJob::Item &item : job.writes) {
        const bool ok =
            item.remove ? removeIfExists(item.path, &error)
                        : replaceFileViaTemp(item.path, {QByteArrayView(item.head), item.body.text()}, false, &error);
        if (!ok)
            return error;
    }
    return {};
}

void printFlushFailure(const QString &error)
{
    const QByteArray line = (QStringLiteral("离线缓存写入失败：") + error + QLatin1Char('\n')).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

std::optional<FlushJob> prepareFlush(State &s)
{
    if (!s.loaded)
        return std::nullopt;
    const QSet<QString> dirty = std::exchange(s.dirty, {});
    const QSet<QString> evicted = std::exchange(s.evicted, {});

    FlushJob job;
    try {
        job.dir = AppPaths::offlineCacheDirectory();
    } catch (const StateError &e) {
        job.setupError = e.message();
        return job;
    }
    const QString prefix = job.dir + QLatin1Char('/');
    for (const QString &key : evicted)
        job.deletions.push_back(prefix + OfflineCache::fileNameFor(key));

    if (dirty.isEmpty())
        return job;
    s.table.forEach([&](const QString &key, Entry &entry) {
        if (!dirty.contains(key))
            return;
        FlushJob::Item item{prefix + OfflineCache::fileNameFor(key), {}, {}};
        if (entry.body.utf16Chars() <= kMaxBodyChars) {
            std::string head(kHeader);
            head += '\n';
            const QByteArray keyUtf8 = key.toUtf8();
            head += boost::json::serialize(
                boost::json::value(std::string_view(keyUtf8.constData(), size_t(keyUtf8.size()))));
            head += '\n';
            head += storedTimeText(entry.storedAt);
            head += '\n';
            item.head = QByteArray::fromStdString(head);
            item.body = entry.body;
        } else {
            item.remove = true;
        }
        job.writes.push_back(std::move(item));
    });
    return job;
}

// Runs the queued flushes one after the other. A top-level task: never throws.
QCoro::Task<> drainFlushes(std::shared_ptr<State> s)
{
    s->flushing = true;
    while (s->alive && s->queuedFlushes > 0) {
        --s->queuedFlushes;
        ++s->flushCount;
        QString error;
        try {
            std::optional<FlushJob> job = prepareFlush(*s);
            if (!job)
                continue;
            QFuture<QString> done = QtConcurrent::run(runFlushJob, std::move(*job));
            s->ioInFlight = QFuture<void>(done);
            error = co_await done;
        } catch (const std::exception &e) {
            error = QString::fromLocal8Bit(e.what());
        } catch (...) {
            error = QStringLiteral("unknown error");
        }
        if (!error.isEmpty() && s->alive)
            printFlushFailure(error);
    }
    s->flushing = false;
}

void scheduleFlush(const std::shared_ptr<State> &s)
{
    if (!s->flushTimer) {
        s->flushTimer = Clock::instance().createTimer();
        s->flushTimer->setSingleShot(true);
        s->flushTimer->setCallback([weak = std::weak_ptr<State>(s)] {
            const std::shared_ptr<State> state = weak.lock();
            if (!state || !state->alive)
                return;
            ++state->queuedFlushes;
            if (!state->flushing)
                spawnDetached(nullptr, drainFlushes(state), "write the offline cache");
        });
    }
    s->flushTimer->start(kFlushDelayMs);
}

// The files are read a few at a time, leaving cores for the event loop while
// the first window comes up.
QThreadPool &loadPool()
{
    static auto *pool = [] {
        auto *p = new QThreadPool; // never destroyed, like the state
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 4));
        return p;
    }();
    return *pool;
}

// A top-level task: reads the folder on workers and installs the table.
QCoro::Task<> runLoad(std::shared_ptr<State> s, QString legacyFile, QString dir)
{
    std::vector<LoadedFile> files;
    try {
        QFuture<QStringList> listed = QtConcurrent::run(listEntryFiles, legacyFile, dir);
        s->ioInFlight = QFuture<void>(listed);
        const QStringList paths = co_await listed;
        if (!paths.isEmpty() && s->alive) {
            QFuture<std::optional<LoadedFile>> read = QtConcurrent::mapped(&loadPool(), paths, readEntryFile);
            s->ioInFlight = QFuture<void>(read);
            QFuture<void> readDone(read);
            co_await readDone;
            files.reserve(size_t(paths.size()));
            for (std::optional<LoadedFile> &f : read.results()) {
                if (f)
                    files.push_back(std::move(*f));
            }
        }
    } catch (...) {
        files.clear(); // an unreadable folder loads as empty
    }
    std::stable_sort(files.begin(), files.end(),
                     [](const LoadedFile &a, const LoadedFile &b) { return a.storedAt < b.storedAt; });
    for (LoadedFile &f : files) {
        Entry entry;
        entry.storedAt = f.storedAt;
        entry.body = std::move(f.body);
        s->table.putNewest(f.key, std::move(entry));
    }
    s->loaded = true;
    s->loadPromise.finish();
}

QCoro::Task<> ensureLoadedOn(std::shared_ptr<State> s)
{
    if (s->loaded)
        co_return;
    if (!s->loadStarted) {
        s->loadStarted = true;
        s->loadPromise.start();
        s->loadDone = s->loadPromise.future();
        QString legacyFile;
        QString dir;
        try {
            legacyFile = AppPaths::offlineCacheFilePath();
            dir = AppPaths::offlineCacheDirectory();
        } catch (const StateError &) {
            // No home folder: nothing to read; the cache works in memory.
        }
        spawnDetached(nullptr, runLoad(s, legacyFile, dir), "load the offline cache");
    }
    if (s->loaded)
        co_return;
    QFuture<void> done = s->loadDone;
    co_await done;
}

} // namespace

QString OfflineCache::keyFor(const QString &path, const QueryParams &query, const QString &owner)
{
    QString key = owner + QLatin1Char('|') + path;
    if (query.isEmpty())
        return key;
    QueryParams sorted = query;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) {
        return QStringView(a.first).compare(QStringView(b.first), Qt::CaseSensitive) < 0;
    });
    key += QLatin1Char('?');
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        if (i > 0)
            key += QLatin1Char('&');
        key += sorted[i].first + QLatin1Char('=') + sorted[i].second;
    }
    return key;
}

QString OfflineCache::fileNameFor(const QString &key)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    const QByteArray utf8 = key.toUtf8();
    for (const char c : utf8) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    const auto value = static_cast<qint64>(hash);
    QString text;
    if (value < 0)
        text = QLatin1Char('-') + QString::number(~hash + 1, 16);
    else
        text = QString::number(hash, 16);
    return text.rightJustified(16, QLatin1Char('0')) + QStringLiteral(".c");
}

QCoro::Task<> OfflineCache::ensureLoaded()
{
    std::shared_ptr<State> s = current();
    co_await ensureLoadedOn(s);
}

QCoro::Task<std::optional<CachedResponse>> OfflineCache::read(QString key)
{
    std::shared_ptr<State> s = current();
    co_await ensureLoadedOn(s);
    if (!s->alive)
        co_return std::nullopt;
    co_return peek(key);
}

std::optional<CachedResponse> OfflineCache::peek(const QString &key)
{
    State &s = *current();
    if (!s.loaded)
        return std::nullopt;
    Entry *entry = s.table.find(key);
    if (!entry)
        return std::nullopt;
    // Decoded anew for each look-up and kept by the caller as long as it
    // needs: a parsed document holds many times its text, and the cache
    // holds up to 300 bodies (every page of a long history read back).
    try {
        // Text that does not unpack comes out empty, which does not decode either.
        return CachedResponse{entry->storedAt, JsonBody::parse(entry->body.text())};
    } catch (...) {
        s.table.remove(key);
        return std::nullopt;
    }
}

QCoro::Task<> OfflineCache::write(QString key, JsonBody data)
{
    std::shared_ptr<State> s = current();
    co_await ensureLoadedOn(s);
    if (!s->alive)
        co_return;
    Entry entry;
    entry.storedAt = std::chrono::floor<std::chrono::microseconds>(Clock::instance().now());
    // Kept as its text, the form the file takes too.
    entry.body = PackedText::of(data.isNone() ? QByteArray("null") : QByteArray::fromStdString(data.toJsonText()));
    s->table.putNewest(key, std::move(entry));
    s->dirty.insert(key);
    s->evicted.remove(key);
    while (s->table.size() > kMaxEntries) {
        const QString oldest = s->table.oldestKey();
        s->table.remove(oldest);
        s->dirty.remove(oldest);
        s->evicted.insert(oldest);
    }
    scheduleFlush(s);
}

QCoro::Task<> OfflineCache::forgetPrefix(QString prefix)
{
    std::shared_ptr<State> s = current();
    co_await ensureLoadedOn(s);
    if (!s->alive)
        co_return;
    QStringList matching;
    s->table.forEach([&](const QString &key, Entry &) {
        if (key.startsWith(prefix))
            matching.push_back(key);
    });
    if (matching.isEmpty())
        co_return;
    for (const QString &key : matching) {
        s->table.remove(key);
        s->dirty.remove(key);
        s->evicted.insert(key);
    }
    scheduleFlush(s);
}

void OfflineCache::resetForTesting()
{
    std::shared_ptr<State> &s = current();
    s->alive = false;
    if (s->flushTimer)
        s->flushTimer->stop();
    s->flushTimer.reset();
    if (s->ioInFlight.isValid())
        s->ioInFlight.waitForFinished();
    // Let tasks waiting on that work resume and see that their state is gone.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s = std::make_shared<State>();
}

bool OfflineCache::isLoadedForTesting()
{
    return current()->loaded;
}

int OfflineCache::flushCountForTesting()
{
    return current()->flushCount;
}

bool OfflineCache::isFlushingForTesting()
{
    const State &s = *current();
    return s.flushing || s.queuedFlushes > 0;
}

} // namespace orvane
