/*
 * Manages a folder of cached attachment files and the JSON index that describes them. The files on
 * disk decide what exists: a listing walks the folder, joins each file to its index entry by
 * relative name, and drops entries whose file is gone. An index change reads the whole index,
 * edits it and writes it back without a lock, so work on one folder must not overlap;
 * cacheFolderQueue() offers a single-thread queue per folder. The snapshots are a separate
 * in-memory map that nothing here refreshes, so callers replace or drop them after a change.
 */
#include "features/attachments/data/attachment_cache.h"

#include "core/errors/client_errors.h"
#include "core/json/json_write.h"
#include "core/platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThreadPool>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>

namespace orvane {

namespace {

// Gives the spellings of a folder one map key: "/a/b/" and "/a/x/../b" both become "/a/b". Links
// are not resolved.
QString key(const QString &dir)
{
    return QDir::cleanPath(QDir(dir).absolutePath());
}

QString indexPath(const QString &dir)
{
    return dir + QLatin1Char('/') + QLatin1String(kCacheIndexFileName);
}

std::string u8(const QString &s)
{
    return s.toStdString();
}

// A member that is missing or not a string gives no value, so a damaged entry loses that field and
// keeps the others.
std::optional<QString> stringMember(const boost::json::object &o, const char *name)
{
    const auto *v = o.if_contains(name);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

bool startsWith(const std::string_view bytes, size_t at, std::string_view sig)
{
    // The length is tested first because substr() throws when the offset lies beyond the end. Ten
    // bytes cannot hold a four-byte mark at offset 8, so the answer is false.
    return bytes.size() >= at + sig.size() && bytes.substr(at, sig.size()) == sig;
}

} // namespace

// Replaces each character that is not a hex digit, so the result holds no slash or dot and cannot
// lead to another folder. "ab/../cd" becomes "ab____cd"; length and letter case are kept.
QString safeDigestName(const QString &sha256)
{
    QString out = sha256;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        const bool hex = (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
        if (!hex)
            c = QLatin1Char('_');
    }
    return out;
}

bool isHexSha256(const QString &text)
{
    // Text that safeDigestName() leaves unchanged consists of hex digits only. Upper case is
    // accepted too.
    return text.size() == 64 && safeDigestName(text) == text;
}

// Recognises the names partialPathFor() makes: "x.part-12" matches, while "x.part-" and
// "x.part-1a" do not.
bool isPartialFileName(QStringView fileName)
{
    const qsizetype at = fileName.lastIndexOf(u".part-");
    if (at < 0)
        return false;
    // Six is the length of ".part-".
    const QStringView digits = fileName.mid(at + 6);
    if (digits.isEmpty())
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

// Makes a temporary name beside the target. The counter tells apart calls that fall into the same
// microsecond: time 1700 and counter 3 give ".part-17003". The ending has to stay all digits, or
// isPartialFileName() would no longer keep unfinished files out of the listing.
QString partialPathFor(const QString &path)
{
    static std::atomic<quint64> counter{0};
    const qint64 micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return path + QStringLiteral(".part-") + QString::number(micros) + QString::number(counter++);
}

// A missing, unreadable or malformed index gives an empty one, so the cache still works and its
// files merely count as having no entry.
CacheIndex readCacheIndexFile(const QString &dir)
{
    QFile file(indexPath(dir));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    boost::system::error_code ec;
    boost::json::value parsed = boost::json::parse(std::string_view(bytes.constData(), size_t(bytes.size())), ec);
    if (ec || !parsed.is_object())
        return {};
    CacheIndex out;
    // Members that are not objects are left out here, and so disappear from the file with the next
    // write.
    for (auto &member : parsed.get_object()) {
        if (member.value().is_object())
            out.emplace(member.key(), std::move(member.value()));
    }
    return out;
}

// Writes the index as a whole: whatever the caller leaves out is lost, which is why the callers
// read the file first.
bool writeCacheIndexFile(const QString &dir, const CacheIndex &index)
{
    if (!ensurePrivateDir(dir))
        return false;
    const std::string text = writeJson(index);
    return replaceFileViaTemp(indexPath(dir), {QByteArrayView(text.data(), qsizetype(text.size()))}, true);
}

QString privateWorkDirectory(const QString &dir)
{
    // walk() and clearAttachmentCache() spell out the same ".work" name to leave this folder
    // alone, so the three have to change together.
    const QString work = dir + QStringLiteral("/.work");
    ensurePrivateDir(work); // a failure shows when the folder is used
    return work;
}

namespace {

// Tells the type from the leading bytes, of which it looks at no more than twelve. Fewer than four
// bytes, or an unknown start, give no type.
std::optional<QString> sniffHead(const std::string_view b)
{
    if (b.size() < 4)
        return std::nullopt;
    if (startsWith(b, 0, "\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (startsWith(b, 0, "\x89PNG"))
        return QStringLiteral("image/png");
    if (startsWith(b, 0, "GIF8"))
        return QStringLiteral("image/gif");
    // RIFF is a container that WAV and others use as well, so the form name at offset 8 has to
    // match too.
    if (startsWith(b, 0, "RIFF") && startsWith(b, 8, "WEBP"))
        return QStringLiteral("image/webp");
    if (startsWith(b, 0, "%PDF"))
        return QStringLiteral("application/pdf");
    // In ISO media files a four-byte box size comes before "ftyp", and the major brand follows at
    // offset 8. A brand not listed here falls through to the checks below.
    if (b.size() >= 12 && startsWith(b, 4, "ftyp")) {
        const std::string_view brand = b.substr(8, 4);
        if (brand.starts_with("hei") || brand.starts_with("mif") || brand.starts_with("msf"))
            return QStringLiteral("image/heic");
        if (brand.starts_with("M4A"))
            return QStringLiteral("audio/mp4");
        // Brands are four characters long and padded with spaces, so the two blanks belong to the
        // comparison.
        if (brand == "qt  ")
            return QStringLiteral("video/quicktime");
        for (std::string_view mp4 : {"isom", "iso2", "mp41", "mp42", "M4V ", "avc1"}) {
            if (brand == mp4)
                return QStringLiteral("video/mp4");
        }
    }
    if (startsWith(b, 0, "\x1A\x45\xDF\xA3"))
        return QStringLiteral("video/webm");
    return std::nullopt;
}

// At most the first 16 bytes of the file `name` in the open folder `dirFd`.
std::optional<QString> sniffAt(int dirFd, const char *name)
{
    // Opened relative to the folder already held open, and without following a link that may have
    // taken the file's place since it was examined.
    const int fd = ::openat(dirFd, name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return std::nullopt;
    char head[16];
    ssize_t got = 0;
    // read() may deliver fewer bytes than asked for or be interrupted by a signal, so it is
    // repeated until the buffer is full or the file ends.
    while (got < ssize_t(sizeof head)) {
        const ssize_t n = ::read(fd, head + got, sizeof head - size_t(got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += n;
    }
    ::close(fd);
    // After a read error the bytes received so far are still used; sniffHead() refuses fewer than
    // four.
    return sniffHead(std::string_view(head, size_t(got)));
}

// One file as walk() met it. The entry pointer leads into the index given to walk(), so that index
// has to outlive the list and stay unchanged until the entries have been read.
struct Found {
    QString rel;
    qint64 size = 0;
    Instant modified{};
    std::optional<QString> sniffed;
    const boost::json::value *entry = nullptr; // the file's index entry, if any
};

// Walks a folder without following links: plain files only, ".work/" and the
// index (with its temporary) left out at the top. Each file is looked up once
// in the index (by its relative name in UTF-8); a file without an entry, other
// than a thumbnail, has its first bytes read. Fails when a folder cannot be read.
void walk(int dirFd, const QString &prefix, const std::string &prefix8, bool top, const CacheIndex &index,
          QList<Found> &out)
{
    // On success the stream takes over the descriptor and closedir() closes it; only after a
    // failure does it have to be closed here. Callers hand dirFd over and must not close it.
    DIR *d = ::fdopendir(dirFd);
    if (!d) {
        ::close(dirFd);
        throw std::runtime_error("cannot read the cache folder");
    }
    while (dirent *e = ::readdir(d)) {
        const char *name = e->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;
        if (top && (std::strcmp(name, ".work") == 0 || std::strcmp(name, kCacheIndexFileName) == 0 ||
                    std::strcmp(name, "cache_index.json.tmp") == 0))
            continue;
        struct stat st;
        if (::fstatat(::dirfd(d), name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue; // gone while listed
        const QString fileName = QFile::decodeName(name);
        if (S_ISDIR(st.st_mode)) {
            // Refuses a link put in the folder's place since fstatat(). A subfolder that cannot be
            // opened is passed over.
            const int sub = ::openat(::dirfd(d), name, O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
            if (sub >= 0)
                walk(sub, prefix + fileName + QLatin1Char('/'), prefix8 + name + '/', false, index, out);
            continue;
        }
        // Links end here as well, because AT_SYMLINK_NOFOLLOW reports a link as itself and not as
        // its target.
        if (!S_ISREG(st.st_mode))
            continue;
        // A download or copy in progress (or cut short) is not an attachment yet.
        if (isPartialFileName(fileName))
            continue;
        Found f;
        f.rel = prefix + fileName;
        f.size = st.st_size;
        // Nanoseconds are cut to whole microseconds: 1999 ns counts as 1.
        f.modified =
            Instant(std::chrono::seconds(st.st_mtim.tv_sec)) + std::chrono::microseconds(st.st_mtim.tv_nsec / 1000);
        // Most files lie at the top: their name is the key as it stands.
        f.entry = prefix8.empty() ? index.if_contains(std::string_view(name)) : index.if_contains(prefix8 + name);
        if ((!f.entry || !f.entry->is_object()) && !f.rel.endsWith(QLatin1String(".thumb")))
            f.sniffed = sniffAt(::dirfd(d), name);
        out.append(std::move(f));
    }
    ::closedir(d);
}

} // namespace

// Does the same as sniffAt() for a path of its own, except that a link is followed.
std::optional<QString> sniffMimeType(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(16);
    file.close();
    return sniffHead(std::string_view(head.constData(), size_t(head.size())));
}

// Lists the cached files, newest first. A missing folder gives an empty list. The call can also
// rewrite the index, so it needs the same ordering against other index changes as the functions
// that write.
QList<CachedAttachment> readCachedAttachments(const QString &dir)
{
    QList<CachedAttachment> out;
    // The cache folder itself may be a link, as O_NOFOLLOW is not set here; only what lies below
    // it is held to that rule.
    const int dirFd = ::open(QFile::encodeName(dir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0)
        return out;
    CacheIndex index = readCacheIndexFile(dir);
    QList<Found> found;
    walk(dirFd, QString(), std::string(), true, index, found);
    out.reserve(found.size());
    qsizetype indexed = 0;
    for (Found &f : found) {
        CachedAttachment item;
        item.relativeName = std::move(f.rel);
        item.byteSize = f.size;
        item.isThumbnail = item.relativeName.endsWith(QLatin1String(".thumb"));
        const boost::json::value *entry = f.entry;
        if (!entry || !entry->is_object()) {
            // Without an entry, the first bytes and the modification time stand in for the
            // recorded type and saving time; name, kind and scope stay unset.
            item.mimeType = f.sniffed;
            item.savedAt = f.modified;
        } else {
            ++indexed;
            const boost::json::object &e = entry->get_object();
            item.fileName = stringMember(e, "fileName");
            item.mimeType = stringMember(e, "mimeType");
            item.mediaKind = stringMember(e, "mediaKind");
            item.scope = stringMember(e, "scope");
            // An entry without a savedAt string leaves the time unset. The file's own time is not
            // used, and the item sorts after the dated ones.
            if (const auto *saved = e.if_contains("savedAt"); saved && saved->is_string())
                item.savedAt = parseIso8601(std::string_view(saved->get_string().data(), saved->get_string().size()));
        }
        out.append(std::move(item));
    }

    // Entries whose file is gone are dropped from the index; when every entry
    // matched a file there is nothing to look for.
    QList<std::string> stale;
    // Each matched file accounts for one entry: with ten entries and nine matches, the search
    // below finds the one left over.
    if (indexed != qsizetype(index.size())) {
        QSet<QString> present;
        present.reserve(out.size());
        for (const CachedAttachment &item : std::as_const(out))
            present.insert(item.relativeName);
        for (const auto &member : index) {
            if (!present.contains(QString::fromUtf8(member.key().data(), qsizetype(member.key().size()))))
                stale.append(std::string(member.key()));
        }
    }
    if (!stale.isEmpty()) {
        // Erased only now because erasing inside the loop above would disturb its iteration. The
        // keys were copied, since erase() destroys the member that a view of its key would point
        // to.
        for (const std::string &k : stale)
            index.erase(k);
        writeCacheIndexFile(dir, index);
    }

    // Dated items come first, newest at the top, then the undated ones. Names break ties, so the
    // order is the same on each call whatever order the folder is read in.
    std::sort(out.begin(), out.end(), [](const CachedAttachment &a, const CachedAttachment &b) {
        if (a.savedAt && b.savedAt) {
            if (*a.savedAt != *b.savedAt)
                return *a.savedAt > *b.savedAt;
            return a.relativeName < b.relativeName;
        }
        if (a.savedAt || b.savedAt)
            return bool(a.savedAt);
        return a.relativeName < b.relativeName;
    });
    return out;
}

namespace {

// Removes dir/rel when it really lies inside the folder: the name may not
// climb out of it, and the folder holding the file, with every link on the
// way resolved, must be the cache folder or one below it (a link inside the
// cache to a folder elsewhere deletes nothing). A link as the last step is
// removed itself, never what it points to. False when nothing may be removed.
// With `mustRemove`, a file that is there but cannot be removed throws
// FileSystemException; otherwise such a failure is passed over.
bool removeInsideFolder(const QString &dir, const QString &rel, bool mustRemove = false)
{
    // Looks for ".." as a whole path step: "x/../y" is refused, while a name such as "a..b"
    // passes.
    if (rel.isEmpty() || rel.startsWith(QLatin1Char('/')) || rel.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return false;
    // canonicalFilePath() resolves links and is empty for a path that does not exist, which the
    // test below takes as a refusal.
    const QString base = QFileInfo(dir).canonicalFilePath();
    const QString path = dir + QLatin1Char('/') + rel;
    const QFileInfo info(path);
    const QString holder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // The added slash keeps out neighbours with the same beginning: for the base "/c/att", the
    // folder "/c/attic" is not inside.
    if (base.isEmpty() || holder.isEmpty() || (holder != base && !holder.startsWith(base + QLatin1Char('/'))))
        return false;
    // isFile() follows links, so a link to a folder or to nothing is caught only by the second
    // test.
    if (info.isFile() || info.isSymLink()) {
        // Built from the resolved folder, so the removal acts on the folder that was just checked.
        // A file that vanished in between (ENOENT) counts as removed.
        const QString target = holder + QLatin1Char('/') + info.fileName();
        if (::unlink(QFile::encodeName(target).constData()) != 0 && errno != ENOENT && mustRemove)
            throw FileSystemException::fromErrno(QStringLiteral("无法删除缓存文件"), target, errno);
    }
    // Also true when there was no file, so that deleteCachedAttachment() can still drop a leftover
    // entry.
    return true;
}

} // namespace

// The file goes before its entry: if the removal throws, the index still describes the file that
// stayed.
void deleteCachedAttachment(const QString &dir, const CachedAttachment &item)
{
    if (!removeInsideFolder(dir, item.relativeName, true))
        return;
    CacheIndex index = readCacheIndexFile(dir);
    if (index.erase(u8(item.relativeName)) > 0)
        writeCacheIndexFile(dir, index);
}

// Empties the folder but leaves the subfolders standing. The index is a plain file at the top and
// goes with the rest; the contents of ".work/" stay.
void clearAttachmentCache(const QString &dir)
{
    if (!QFileInfo(dir).isDir())
        return;
    const QString prefix = dir + QLatin1Char('/');
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (path.mid(prefix.size()).startsWith(QLatin1String(".work/")))
            continue;
        QFile::remove(path); // a failure on one file does not stop the rest
    }
}

void purgeCachedScope(const QString &dir, const QString &scope)
{
    // This listing may rewrite the index to drop stale entries, so the index is read after it; a
    // copy read earlier would bring them back.
    const QList<CachedAttachment> items = readCachedAttachments(dir);
    CacheIndex index = readCacheIndexFile(dir);
    bool changed = false;
    for (const CachedAttachment &item : items) {
        // A file without a recorded scope never matches, because an empty optional differs from
        // any string, even an empty one.
        if (item.scope != scope)
            continue;
        removeInsideFolder(dir, item.relativeName);
        // erase() has to stand before the "or": with changed first, it would be skipped for the
        // items after the first hit.
        changed = index.erase(u8(item.relativeName)) > 0 || changed;
    }
    if (changed)
        writeCacheIndexFile(dir, index);
}

// Adds or replaces the entry of a file that already lies in the folder, so the file has to be in
// place before the call; without it nothing is recorded. For the digest "ab12" the thumbnail is
// looked up as "ab12.thumb".
void recordCachedFile(const QString &dir, const CacheRecord &record, Instant savedAt)
{
    QString rel = safeDigestName(record.sha256);
    if (record.variant == AttachmentVariant::thumbnail)
        rel += QStringLiteral(".thumb");
    const QFileInfo info(dir + QLatin1Char('/') + rel);
    if (!info.isFile())
        return;
    CacheIndex index = readCacheIndexFile(dir);
    boost::json::object entry;
    entry["sha256"] = u8(record.sha256);
    entry["fileName"] = u8(record.fileName);
    entry["mimeType"] = u8(record.mimeType);
    entry["mediaKind"] = u8(record.mediaKind);
    entry["scope"] = u8(record.scope);
    entry["byteSize"] = info.size();
    // Cut to whole milliseconds before it is written, so a later listing reads back a slightly
    // earlier time than the one passed in.
    entry["savedAt"] = toIso8601StoredUtf8(std::chrono::floor<std::chrono::milliseconds>(savedAt));
    index[u8(rel)] = std::move(entry);
    writeCacheIndexFile(dir, index);
}

// The returned queue belongs to the map and must not be deleted by the caller. It keeps its
// address when more folders are added, since the map holds only pointers.
QThreadPool *cacheFolderQueue(const QString &dir)
{
    // One queue per folder for the life of the process; the map owns them,
    // and its destruction at exit waits for the last queued write.
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<QThreadPool>> queues;
    const QMutexLocker lock(&mutex);
    std::unique_ptr<QThreadPool> &pool = queues[key(dir)];
    if (!pool) {
        pool = std::make_unique<QThreadPool>();
        // A single thread makes the tasks of one folder run one after another, while different
        // folders can still work side by side.
        pool->setMaxThreadCount(1);
    }
    return pool.get();
}

namespace {
// Unlike the queues above, this map has no lock, so the three functions below have to be called
// from one thread.
QHash<QString, QList<CachedAttachment>> &snapshots()
{
    static QHash<QString, QList<CachedAttachment>> map;
    return map;
}
} // namespace

// No value means that nothing was stored for the folder; an empty list is a stored result without
// files.
std::optional<QList<CachedAttachment>> cacheSnapshot(const QString &dir)
{
    const auto it = snapshots().constFind(key(dir));
    if (it == snapshots().constEnd())
        return std::nullopt;
    return it.value();
}

void setCacheSnapshot(const QString &dir, QList<CachedAttachment> items)
{
    snapshots().insert(key(dir), std::move(items));
}

void dropCacheSnapshot(const QString &dir)
{
    snapshots().remove(key(dir));
}

} // namespace orvane
