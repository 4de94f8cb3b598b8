/*
 * Keeps each user's unsent messages in memory and mirrors them to one JSON file per user. The list
 * is read from disk on first use through loaded(); put() and remove() change it in memory and
 * queue a write of the whole list on a single background thread, and settle() goes through those
 * two. Counts of open rooms share the store but are never written. The store has no lock, so its
 * callers must stay on one thread; the write job works only on copies it captured.
 */
#include "features/chat/application/chat_outbox.h"

#include "core/json/json_write.h"
#include "core/logging/app_logger.h"
#include "core/platform/private_files.h"
#include "core/storage/app_paths.h"

#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <boost/json.hpp>

namespace orvane::chat {
namespace {

using Entries = QList<OutboxEntry>; // every conversation, in the order first put

struct Store {
    QHash<QString, Entries> byUser; // loaded users
    QHash<QString, int> openRooms;  // "<user>\n<conversation>" -> open rooms
    // The last write queued, for any user; it starts out finished, so the first wait returns at
    // once.
    QFuture<void> serial = QtFuture::makeReadyFuture();
};

Store &store()
{
    static auto *s = new Store; // never destroyed: writes may run at exit
    return *s;
}

QThreadPool &writer()
{
    static auto *pool = [] {
        auto *p = new QThreadPool;
        // One thread, so writes run one after another in the order they were queued.
        p->setMaxThreadCount(1);
        return p;
    }();
    return *pool;
}

// A missing or non-string value gives an empty string, which readEntry() then rejects for both
// ids.
QString text(const boost::json::value *v)
{
    if (!v || !v->is_string())
        return {};
    const auto &s = v->get_string();
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Borrows the bytes without copying, so they must outlive the use of the view.
boost::json::string_view view(const QByteArray &bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

// One entry as encode() writes it; false for an element that is not one.
bool readEntry(const boost::json::value &item, OutboxEntry &e)
{
    if (!item.is_object())
        return false;
    const auto &o = item.get_object();
    e.conversationId = text(o.if_contains("conversationId"));
    e.pendingKey = text(o.if_contains("pendingKey"));
    const auto *row = o.if_contains("row");
    if (e.conversationId.isEmpty() || e.pendingKey.isEmpty() || !row || !row->is_object())
        return false;
    e.row = row->get_object();
    const auto *failed = o.if_contains("failed");
    // A flag that is absent or not a boolean reads as false and does not cost the entry.
    e.failed = failed && failed->is_bool() && failed->get_bool();
    const auto *network = o.if_contains("network");
    e.network = network && network->is_bool() && network->get_bool();
    return true;
}

// The entries of a file that does not read as a whole (cut short, a byte
// lost or changed): every entry object that still reads on its own. Each
// entry begins as encode() writes it, so after a damaged one the next begins
// at the next `{"conversationId":`.
Entries salvage(const QByteArray &bytes)
{
    Entries out;
    // Depends on encode() writing conversationId as the first key; reordering the keys there would
    // leave nothing to find here.
    static const QByteArray start = QByteArrayLiteral("{\"conversationId\":");
    qsizetype at = bytes.indexOf(start);
    while (at >= 0) {
        boost::json::stream_parser parser;
        boost::system::error_code ec;
        // Stops at the end of the first complete value and reports the bytes used, so whatever
        // follows the object is no error.
        const size_t used = parser.write_some(bytes.constData() + at, size_t(bytes.size() - at), ec);
        OutboxEntry e;
        if (!ec && parser.done() && readEntry(parser.release(), e)) {
            out.append(e);
            // Resumes after the whole object, so the same text inside its row is not taken for
            // another entry: an object of 120 bytes found at 40 continues the search at 160.
            at = bytes.indexOf(start, at + qsizetype(used));
        } else {
            // The length of a damaged entry is unknown, so the search moves one byte on and takes
            // the next start it meets.
            at = bytes.indexOf(start, at + 1);
        }
    }
    return out;
}

// The file's entries. A file that does not read is moved aside (to
// "<name>.bad", replacing an older one) and the entries that still read are
// kept; `damaged` then tells the caller to write them back.
Entries readFile(const QString &path, bool *damaged)
{
    Entries out;
    QFile file(path);
    if (!file.exists())
        return out;
    if (!file.open(QIODevice::ReadOnly)) {
        AppLogger::instance().warn(QStringLiteral("读取待发送消息失败"), file.errorString());
        return out;
    }
    const QByteArray bytes = file.readAll();
    file.close();
    boost::system::error_code ec;
    const boost::json::value root = boost::json::parse(view(bytes), ec);
    // Valid JSON without an "entries" array counts as damaged too and goes on to the salvage
    // below.
    const auto *list = !ec && root.is_object() ? root.get_object().if_contains("entries") : nullptr;
    if (list && list->is_array()) {
        for (const auto &item : list->get_array()) {
            OutboxEntry e;
            if (readEntry(item, e))
                out.append(e);
        }
        return out;
    }
    out = salvage(bytes);
    const QString aside = path + QStringLiteral(".bad");
    // QFile::rename does not overwrite, so an older aside file has to go first.
    QFile::remove(aside);
    // The caller is asked to write back only when the move worked and something was salvaged.
    const bool moved = QFile::rename(path, aside);
    *damaged = moved && !out.isEmpty();
    AppLogger::instance().warn(
        QStringLiteral("待发送消息文件已损坏，已移到一旁"),
        QStringLiteral("保留 %1 条；%2").arg(out.size()).arg(moved ? aside : QStringLiteral("无法移开")));
    return out;
}

std::string encode(const Entries &entries)
{
    boost::json::array list;
    for (const OutboxEntry &e : entries) {
        boost::json::object o;
        // The temporary bytes live until the end of the statement, and the assignment copies them
        // into the JSON value.
        o["conversationId"] = view(e.conversationId.toUtf8());
        o["pendingKey"] = view(e.pendingKey.toUtf8());
        o["failed"] = e.failed;
        o["network"] = e.network;
        // An entry without a row is written with an empty object, because readEntry() drops an
        // entry whose row is not an object.
        o["row"] = e.row ? *e.row : boost::json::object();
        list.push_back(std::move(o));
    }
    boost::json::object root;
    root["version"] = 1;
    root["entries"] = std::move(list);
    return writeJson(root);
}

void scheduleWrite(const QString &userId);

// The first call for a user may block on queued writes and reads the file. The reference points
// into the hash, so don't hold it across the loading of another user, which can move the lists.
Entries &loaded(const QString &userId)
{
    Store &s = store();
    auto it = s.byUser.find(userId);
    if (it == s.byUser.end()) {
        s.serial.waitForFinished(); // read what the last write left
        bool damaged = false;
        // Inserted before scheduleWrite(), which takes its snapshot from byUser and would
        // otherwise find an empty list and delete the file.
        it = s.byUser.insert(userId, readFile(ChatOutbox::filePath(userId), &damaged));
        if (damaged)
            scheduleWrite(userId); // the entries that still read, in a sound file again
    }
    return *it;
}

void scheduleWrite(const QString &userId)
{
    Store &s = store();
    const QString path = ChatOutbox::filePath(userId);
    // A copy as of now: later edits detach from it, so the job writes the list as it stood at this
    // call.
    const Entries snapshot = s.byUser.value(userId);
    QFuture<void> previous = s.serial;
    s.serial = QtConcurrent::run(&writer(), [path, snapshot, previous]() mutable {
        previous.waitForFinished();
        QString error;
        bool ok = true;
        // An empty outbox has no file; one that is already missing counts as success.
        if (snapshot.isEmpty()) {
            ok = !QFileInfo::exists(path) || QFile::remove(path);
        } else {
            const std::string bytes = encode(snapshot);
            ok = ensurePrivateDir(QFileInfo(path).path(), &error) &&
                 replaceFileViaTemp(path, {QByteArrayView(bytes.data(), qsizetype(bytes.size()))}, true, &error);
        }
        // A failure is only logged. The entries stay in memory, and the next change writes the
        // full list again.
        if (!ok)
            AppLogger::instance().warn(QStringLiteral("保存待发送消息失败"), error);
    });
}

qsizetype indexOf(const Entries &entries, const QString &conversationId, const QString &key)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Both must match, since the same pendingKey in another conversation is a different entry.
        if (entries[i].pendingKey == key && entries[i].conversationId == conversationId)
            return i;
    }
    return -1;
}

} // namespace

QString ChatOutbox::filePath(const QString &userId)
{
    return AppPaths::userScopedPath(AppPaths::appSupportDirectory() + QStringLiteral("/chat_outbox/"), userId,
                                    QStringLiteral(".json"));
}

QList<OutboxEntry> ChatOutbox::entries(const QString &userId, const QString &conversationId)
{
    QList<OutboxEntry> out;
    if (userId.isEmpty())
        return out;
    for (const OutboxEntry &e : loaded(userId)) {
        if (e.conversationId == conversationId)
            out.append(e);
    }
    return out;
}

bool ChatOutbox::contains(const QString &userId, const QString &conversationId, const QString &pendingKey)
{
    return !userId.isEmpty() && indexOf(loaded(userId), conversationId, pendingKey) >= 0;
}

void ChatOutbox::put(const QString &userId, const OutboxEntry &entry)
{
    // An entry with an empty pendingKey would be dropped by readEntry() at the next load, so it is
    // not accepted.
    if (userId.isEmpty() || entry.pendingKey.isEmpty())
        return;
    Entries &entries = loaded(userId);
    const qsizetype at = indexOf(entries, entry.conversationId, entry.pendingKey);
    if (at >= 0) {
        // An unchanged entry costs no write; a changed one is replaced in place, which keeps the
        // order first put.
        if (entries[at] == entry)
            return;
        entries[at] = entry;
    } else {
        entries.append(entry);
    }
    scheduleWrite(userId);
}

void ChatOutbox::remove(const QString &userId, const QString &conversationId, const QString &pendingKey)
{
    if (userId.isEmpty())
        return;
    Entries &entries = loaded(userId);
    const qsizetype at = indexOf(entries, conversationId, pendingKey);
    if (at < 0)
        return;
    entries.removeAt(at);
    scheduleWrite(userId);
}

QList<OutboxEntry> ChatOutbox::allEntries(const QString &userId)
{
    return userId.isEmpty() ? QList<OutboxEntry>() : loaded(userId);
}

// Records how a send ended: a delivered message leaves the outbox, a failed one stays and is
// marked with whether the network was the cause.
void ChatOutbox::settle(const QString &userId, const QString &conversationId, const QString &pendingKey, bool delivered,
                        bool network)
{
    if (userId.isEmpty())
        return;
    if (delivered) {
        remove(userId, conversationId, pendingKey);
        return;
    }
    const Entries &entries = loaded(userId);
    const qsizetype at = indexOf(entries, conversationId, pendingKey);
    // An entry removed in the meantime is not brought back by a late failure.
    if (at < 0)
        return;
    // Works on a copy because put() compares it with the stored entry; marking the stored one
    // directly would make them equal and skip the write.
    OutboxEntry failed = entries[at];
    failed.failed = true;
    failed.network = network;
    if (failed.row) {
        // The row carries its own failed flag, which must agree with the entry's; network is kept
        // on the entry alone.
        boost::json::object row = *failed.row;
        row["failed"] = true;
        failed.row = std::move(row);
    }
    put(userId, failed);
}

namespace {
QString roomKey(const QString &userId, const QString &conversationId)
{
    // The separator keeps pairs apart: without it "ab" with "c" and "a" with "bc" would share a
    // key.
    return userId + QLatin1Char('\n') + conversationId;
}
} // namespace

void ChatOutbox::roomOpened(const QString &userId, const QString &conversationId)
{
    // A count rather than a flag: a room opened twice and closed once is still open.
    ++store().openRooms[roomKey(userId, conversationId)];
}

void ChatOutbox::roomClosed(const QString &userId, const QString &conversationId)
{
    auto &open = store().openRooms;
    const auto it = open.find(roomKey(userId, conversationId));
    // The count drops inside the condition and the key goes at zero; a close without a matching
    // open is ignored.
    if (it != open.end() && --*it <= 0)
        open.erase(it);
}

bool ChatOutbox::isRoomOpen(const QString &userId, const QString &conversationId)
{
    return store().openRooms.value(roomKey(userId, conversationId)) > 0;
}

QCoro::Task<> ChatOutbox::flushNow()
{
    // Waits for the writes queued up to this call; one queued during the wait is not covered.
    QFuture<void> pending = store().serial;
    co_await pending;
}

void ChatOutbox::resetForTesting()
{
    Store &s = store();
    // Lets running writes end before memory is cleared. The files stay, so the next access reads
    // them again.
    s.serial.waitForFinished();
    s.byUser.clear();
    s.openRooms.clear();
}

} // namespace orvane::chat
