/*
 * Keeps unsent chat texts for one bound user in memory and mirrors them to that user's JSON file.
 * Binding a user only resets the state; the file is read at the first use after that. Changes bump
 * a revision counter and start a timer, whose flush copies the drafts and hands them to a single
 * writer thread. The shared store has no lock, so its functions belong on one thread, and only the
 * copies reach the writer.
 */
#include "core/storage/chat_drafts.h"

#include "core/actions/action_state.h"
#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"
#include "core/time/clock.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QList>
#include <QPair>
#include <QPromise>
#include <QThreadPool>

#include <qcoro/qcorofuture.h>

#include <boost/json.hpp>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

constexpr qsizetype kMaxDrafts = 200;
constexpr qint64 kWriteDelayMs = 500;

using Drafts = QList<QPair<QString, QString>>; // conversation id -> text, oldest first

// The drafts mean something only while loaded is true. Without a user, reads give nothing and
// saves are dropped.
struct Store {
    std::optional<QString> user;
    bool loaded = false;
    Drafts drafts;
    std::unique_ptr<ClockTimer> timer;
    bool sharedFileRemoved = false;
    // The last write scheduled; the writer runs them one after the other.
    QFuture<void> serial = QtFuture::makeReadyFuture();
};

// One thread, so writes run one after the other in the order they were scheduled.
QThreadPool &writer()
{
    static auto *pool = [] {
        auto *p = new QThreadPool; // never destroyed, like the store
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

Store &store()
{
    static auto *s = new Store; // never destroyed: writes may still be in flight at exit
    return *s;
}

bool isBlank(const QString &text)
{
    return text.trimmed().isEmpty();
}

qsizetype indexOf(const Drafts &drafts, const QString &conversationId)
{
    for (qsizetype i = 0; i < drafts.size(); ++i) {
        if (drafts[i].first == conversationId)
            return i;
    }
    return -1;
}

QString draftsFilePath(const QString &userId)
{
    return AppPaths::userScopedPath(AppPaths::chatDraftsDirectory() + QLatin1Char('/'), userId,
                                    QStringLiteral(".json"));
}

// Runs on a worker, one write at a time.
void writeDrafts(const QString &path, const Drafts &drafts)
{
    boost::json::object object;
    // Boost.JSON objects keep insertion order, so members are laid out oldest first, the order in
    // which ensureLoaded appends them again.
    for (const auto &[id, text] : drafts) {
        const QByteArray key = id.toUtf8();
        const QByteArray value = text.toUtf8();
        object[boost::json::string_view(key.constData(), size_t(key.size()))] =
            boost::json::string_view(value.constData(), size_t(value.size()));
    }
    const std::string encoded = writeJson(object);
    QString error;
    // A failure is only logged. The drafts stay in memory, and since a write carries the full set,
    // a later one that succeeds makes up for it.
    if (!ensurePrivateDir(QFileInfo(path).path(), &error) ||
        !replaceFileViaTemp(path, {QByteArrayView(QByteArray::fromStdString(encoded))}, true, &error))
        AppLogger::instance().warn(QStringLiteral("保存会话草稿失败"), error);
}

// Reads the bound user's file once per binding. Throws StateError without a home folder.
void ensureLoaded(Store &s)
{
    if (s.loaded || !s.user)
        return;
    // Worked out before loaded is set: if there is no home folder this throws, and the next call
    // tries again.
    const QString path = draftsFilePath(*s.user);
    // A write scheduled for this file under an earlier binding may still be
    // running; read only what it leaves behind.
    s.serial.waitForFinished();
    // Set before reading, so a missing or broken file is not tried again under this binding; the
    // user starts with no drafts.
    s.loaded = true;
    s.drafts.clear();
    if (!QFileInfo::exists(path))
        return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error(QStringLiteral("open %1: %2").arg(path, file.errorString()).toStdString());
        const QByteArray bytes = file.readAll();
        boost::system::error_code ec;
        const boost::json::value value =
            boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec);
        if (ec)
            throw std::runtime_error(ec.message());
        if (!value.is_object())
            return;
        for (const auto &member : value.get_object()) {
            // One unusable member does not cost the others: values that are not strings, and blank
            // texts, are passed over.
            if (!member.value().is_string())
                continue;
            const boost::json::string &text = member.value().get_string();
            const QString draft = QString::fromUtf8(text.data(), qsizetype(text.size()));
            if (isBlank(draft))
                continue;
            const QString id = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            const qsizetype at = indexOf(s.drafts, id);
            if (at >= 0)
                s.drafts.removeAt(at);
            s.drafts.push_back({id, draft});
        }
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("读取会话草稿失败，忽略本机草稿"), QString::fromLocal8Bit(e.what()));
    }
}

// Marks a change of the drafts or of the bound user. Loading from disk does not count as one.
void bumpRevision()
{
    ChatDrafts::revision().set(ChatDrafts::revision().value() + 1);
}

void scheduleWrite(Store &s)
{
    // One timer serves the whole process. Its callback names no user, as flushNow takes whoever is
    // bound when it runs, which is why bindUser must settle a pending timer before switching.
    if (!s.timer) {
        s.timer = Clock::instance().createTimer();
        s.timer->setSingleShot(true);
        s.timer->setCallback([] { spawnDetached(nullptr, ChatDrafts::flushNow(), "write chat drafts"); });
    }
    s.timer->start(kWriteDelayMs);
}

} // namespace

Observable<int> &ChatDrafts::revision()
{
    static auto *counter = new Observable<int>(0);
    return *counter;
}

void ChatDrafts::bindUser(std::optional<QString> userId)
{
    Store &s = store();
    // Ids are compared trimmed, and a blank one means nobody is signed in. Binding the same user
    // again keeps the drafts and the pending write.
    std::optional<QString> next;
    if (userId) {
        const QString trimmed = userId->trimmed();
        if (!trimmed.isEmpty())
            next = trimmed;
    }
    if (next == s.user)
        return;

    // An active timer means unsaved changes. QCoro tasks run at once up to their first wait, so
    // flushNow has already taken the old user's path and drafts before s.user changes below. Moved
    // after that change, it would write under the wrong user.
    if (s.timer && s.timer->isActive() && s.user)
        // The previous user's pending drafts go to the previous user's file.
        spawnDetached(nullptr, flushNow(), "write chat drafts");
    else if (s.timer)
        s.timer->stop();

    s.user = next;
    s.loaded = false;
    s.drafts.clear();
    bumpRevision();

    if (!s.sharedFileRemoved) {
        // Set before the attempt, so the removal is tried once whether or not it succeeds.
        s.sharedFileRemoved = true;
        try {
            QFile::remove(AppPaths::appSupportDirectory() + QStringLiteral("/chat_drafts.json"));
        } catch (const StateError &) {
            // No home folder, so no shared file either.
        }
    }
}

std::optional<QString> ChatDrafts::read(const QString &conversationId)
{
    Store &s = store();
    if (!s.user)
        return std::nullopt;
    ensureLoaded(s);
    const qsizetype at = indexOf(s.drafts, conversationId);
    if (at < 0 || isBlank(s.drafts[at].second))
        return std::nullopt;
    return s.drafts[at].second;
}

void ChatDrafts::save(const QString &conversationId, const QString &text)
{
    Store &s = store();
    if (!s.user)
        return;
    // Must come before the edit: loading clears the list, and a flush replaces the whole file, so
    // a draft added earlier would be lost.
    ensureLoaded(s);
    const qsizetype at = indexOf(s.drafts, conversationId);
    if (!isBlank(text)) {
        // Saving the same text again changes nothing: no new revision, no write, and the draft
        // keeps its place in the order.
        if (at >= 0 && s.drafts[at].second == text)
            return;
        // Removing and appending makes an edited draft the newest. When a 201st conversation gets
        // a draft, the one whose text changed longest ago is dropped.
        if (at >= 0)
            s.drafts.removeAt(at);
        s.drafts.push_back({conversationId, text});
        while (s.drafts.size() > kMaxDrafts)
            s.drafts.removeFirst();
    } else {
        if (at < 0)
            return;
        s.drafts.removeAt(at);
    }
    bumpRevision();
    scheduleWrite(s);
}

void ChatDrafts::clear(const QString &conversationId)
{
    save(conversationId, QString());
}

// Writes the full set of the bound user whether or not anything changed, and finishes when the
// writer is done. Success is not reported; writeDrafts only logs a failure.
QCoro::Task<> ChatDrafts::flushNow()
{
    Store &s = store();
    if (s.timer)
        s.timer->stop();
    if (!s.user)
        co_return;
    QString path;
    try {
        ensureLoaded(s);
        path = draftsFilePath(*s.user);
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("保存会话草稿失败"), QString::fromLocal8Bit(e.what()));
        co_return;
    }
    // The writer works on its own copy, so edits made while it runs cannot reach it and wait for
    // the next flush.
    const Drafts snapshot = s.drafts;
    // QPromise cannot be copied, so the job shares it through a pointer, which also keeps it alive
    // until the write has finished.
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    QFuture<void> written = done->future();
    writer().start([done, path, snapshot] {
        writeDrafts(path, snapshot);
        done->finish();
    });
    // Recorded before waiting, so that ensureLoaded can wait for it. The pool has one thread and
    // takes jobs in order, so once the latest write is done the earlier ones are too.
    s.serial = written;
    co_await written;
}

void ChatDrafts::resetForTesting()
{
    Store &s = store();
    // The timer goes first, so that it cannot start another write during the wait below. The state
    // is cleared only after the tasks that may still use it have run.
    s.timer.reset();
    s.serial.waitForFinished();
    // Let flushNow tasks waiting on those writes finish.
    QCoreApplication::processEvents();
    // Deferred deletions are not covered by processEvents when no event loop is running, so they
    // are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    s.user.reset();
    s.loaded = false;
    s.drafts.clear();
    s.sharedFileRemoved = false;
    s.serial = QtFuture::makeReadyFuture();
    revision().set(0);
}

} // namespace orvane
