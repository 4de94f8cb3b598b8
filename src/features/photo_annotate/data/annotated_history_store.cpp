/*
 * Loads and saves the annotation state as one file, with encoding, decoding and disk access done
 * on a worker. A load turns its failures into a logged warning and default data. Saves share one
 * writer loop: a call that comes during a write replaces the pending state and waits until a write
 * covering its request has ended. One write runs at a time, so the kept writer object, which holds
 * texts between saves, is used by one worker at a time.
 */
#include "features/photo_annotate/api/annotated_history_store.h"

#include "core/logging/app_logger.h"
#include "core/networking/next_emission.h"
#include "core/platform/private_files.h"
#include "core/platform/worker.h"
#include "features/photo_annotate/domain/annotated_store_codec.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <cstdio>

namespace orvane::photoannotate {

namespace {

struct Loaded {
    AnnotatedStoreReading reading;
    bool movedAside = false;
};

// A missing file gives default data without the unreadable mark, so a first start logs nothing. A
// file that exists but can't be opened or read is treated like one that can't be decoded.
Loaded readStateFile(const QString &path)
{
    Loaded out;
    QFile file(path);
    if (!file.exists())
        return out;
    bool read = file.open(QIODevice::ReadOnly);
    QByteArray text;
    if (read)
        text = readAnnotatedStoreText(file, &read);
    if (read)
        out.reading = decodeAnnotatedStore(std::move(text));
    else
        out.reading.unreadable = true;
    if (out.reading.unreadable) {
        // Kept beside the file for a person to look at; the next save starts anew.
        const QByteArray from = QFile::encodeName(path);
        const QByteArray to = QFile::encodeName(path + QStringLiteral(".bad"));
        // The rename replaces an earlier .bad file, so just the latest one is kept. If it fails,
        // the file stays where it is and load() words its warning without the new name.
        out.movedAside = std::rename(from.constData(), to.constData()) == 0;
    }
    return out;
}

bool writeStateFile(const QString &path, AnnotatedStoreWriter &writer, const AnnotatedStoreData &data, QString *error)
{
    // Written piece by piece (the text is never joined into one buffer),
    // into the blocks of the version before the last: a long queue makes a
    // file of megabytes, written after every job.
    const QList<QByteArrayView> &parts = writer.encodeParts(data);
    if (!ensurePrivateDir(QFileInfo(path).absolutePath(), error))
        return false;
    return replaceFileReusingSpare(path, std::span<const QByteArrayView>(parts.constData(), size_t(parts.size())),
                                   error);
}

} // namespace

AnnotatedHistoryStore::AnnotatedHistoryStore(std::optional<QString> filePath)
    : m_filePath(std::move(filePath)), m_writer(std::make_shared<AnnotatedStoreWriter>())
{}

QString AnnotatedHistoryStore::filePath() const
{
    return m_filePath ? *m_filePath : photoAnnotateStateFilePath();
}

QCoro::Task<AnnotatedStoreData> AnnotatedHistoryStore::load()
{
    QString path;
    try {
        path = filePath();
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("标注记录无法读取"), QString::fromUtf8(e.what()));
        co_return AnnotatedStoreData{};
    }
    Loaded loaded;
    try {
        auto reading = runOnWorker([path] { return readStateFile(path); });
        loaded = co_await std::move(reading);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("标注记录无法读取"), QString::fromUtf8(e.what()));
        co_return AnnotatedStoreData{};
    }
    const AnnotatedStoreReading &r = loaded.reading;
    if (r.unreadable) {
        AppLogger::instance().warn(loaded.movedAside ? QStringLiteral("标注记录文件无法解析，已另存为 state.json.bad")
                                                     : QStringLiteral("标注记录文件无法解析"));
    } else if (r.skippedRecords > 0 || r.skippedJobs > 0) {
        AppLogger::instance().warn(QStringLiteral("标注记录中有无法解析的条目已跳过：记录 %1 条，任务 %2 条")
                                       .arg(r.skippedRecords)
                                       .arg(r.skippedJobs));
    }
    co_return std::move(loaded.reading.data);
}

QCoro::Task<> AnnotatedHistoryStore::save(AnnotatedStoreData data)
{
    // Keeps the store alive while this coroutine is suspended, so the store has to be owned by a
    // shared_ptr before save() is called.
    const std::shared_ptr<AnnotatedHistoryStore> self = shared_from_this();
    // Replaces a state that waits and was not yet taken. If requests 2 and 3 come while 1 is
    // written, the state of 2 is never written: the next write takes that of 3 and settles both.
    m_next = std::move(data);
    const quint64 generation = ++m_requested;
    if (m_writing) {
        // The running writer takes the newest state once its write is done. It
        // settles once per write, so the wait must survive emissions that come
        // before it resumes.
        while (self->m_settled < generation)
            co_await nextEmission(QPointer<AnnotatedHistoryStore>(self.get()), &AnnotatedHistoryStore::settled);
        co_return;
    }
    m_writing = true;
    while (self->m_next) {
        AnnotatedStoreData next = std::move(*self->m_next);
        self->m_next.reset();
        // Read in the same step as the pending state is taken, with no suspension between, so the
        // number covers exactly the requests merged into this write.
        const quint64 upTo = self->m_requested;
        QString path;
        QString error;
        bool written = false;
        try {
            path = self->filePath();
            auto writing = runOnWorker([path, writer = self->m_writer, next = std::move(next)] {
                QString failure;
                const bool ok = writeStateFile(path, *writer, next, &failure);
                return std::make_pair(ok, failure);
            });
            std::pair<bool, QString> outcome = co_await std::move(writing);
            written = outcome.first;
            error = outcome.second;
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
        }
        if (written)
            ++self->m_writes;
        else
            AppLogger::instance().warn(QStringLiteral("标注记录保存失败"), error);
        // A failed write settles its requests too: the waiting callers return, the failure is only
        // logged, and that state is not tried again.
        self->m_settled = upTo;
        emit self->settled(upTo);
    }
    // No suspension lies between the loop's last look at m_next and this line. A save made from a
    // slot of settled still finds m_writing set, and the loop picks up its state.
    self->m_writing = false;
}

} // namespace orvane::photoannotate
