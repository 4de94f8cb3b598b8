#include "features/attachments/data/attachment_cache.h"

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

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>

namespace orvane {

namespace {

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

std::optional<QString> stringMember(const boost::json::object &o, const char *name)
{
    const auto *v = o.if_contains(name);
    if (!v || !v->is_string())
        return std::nullopt;
    return QString::fromUtf8(v->get_string().data(), qsizetype(v->get_string().size()));
}

Instant instantOf(const QDateTime &time)
{
    return Instant(std::chrono::milliseconds(time.toMSecsSinceEpoch()));
}

bool startsWith(const std::string_view bytes, size_t at, std::string_view sig)
{
    return bytes.size() >= at + sig.size() && bytes.substr(at, sig.size()) == sig;
}

} // namespace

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
    return text.size() == 64 && safeDigestName(text) == text;
}

bool isPartialFileName(QStringView fileName)
{
    const qsizetype at = fileName.lastIndexOf(u".part-");
    if (at < 0)
        return false;
    const QStringView digits = fileName.mid(at + 6);
    if (digits.isEmpty())
        return false;
    return std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); });
}

QString partialPathFor(const QString &path)
{
    static std::atomic<quint64> counter{0};
    const qint64 micros =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    return path + QStringLiteral(".part-") + QString::number(micros) + QString::number(counter++);
}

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
    for (auto &member : parsed.get_object()) {
        if (member.value().is_object())
            out.emplace(member.key(), std::move(member.value()));
    }
    return out;
}

bool writeCacheIndexFile(const QString &dir, const CacheIndex &index)
{
    if (!ensurePrivateDir(dir))
        return false;
    const std::string text = boost::json::serialize(index);
    return replaceFileViaTemp(indexPath(dir), {QByteArrayView(text.data(), qsizetype(text.size()))}, true);
}

std::optional<QString> sniffMimeType(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray head = file.read(16);
    file.close();
    if (head.size() < 4)
        return std::nullopt;
    const std::string_view b(head.constData(), size_t(head.size()));
    if (startsWith(b, 0, "\xFF\xD8\xFF"))
        return QStringLiteral("image/jpeg");
    if (startsWith(b, 0, "\x89PNG"))
        return QStringLiteral("image/png");
    if (startsWith(b, 0, "GIF8"))
        return QStringLiteral("image/gif");
    if (startsWith(b, 0, "RIFF") && startsWith(b, 8, "WEBP"))
        return QStringLiteral("image/webp");
    if (startsWith(b, 0, "%PDF"))
        return QStringLiteral("application/pdf");
    if (b.size() >= 12 && startsWith(b, 4, "ftyp")) {
        const std::string_view brand = b.substr(8, 4);
        if (brand.starts_with("hei") || brand.starts_with("mif") || brand.starts_with("msf"))
            return QStringLiteral("image/heic");
        if (brand.starts_with("M4A"))
            return QStringLiteral("audio/mp4");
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

QList<CachedAttachment> readCachedAttachments(const QString &dir)
{
    QList<CachedAttachment> out;
    if (!QFileInfo(dir).isDir())
        return out;
    CacheIndex index = readCacheIndexFile(dir);
    QSet<QString> present;
    const QString prefix = dir + QLatin1Char('/');
    const QString indexTemp = QLatin1String(kCacheIndexFileName) + QStringLiteral(".tmp");
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (!info.isFile() || info.isSymLink())
            continue;
        const QString path = it.filePath();
        if (!path.startsWith(prefix))
            continue;
        const QString rel = path.mid(prefix.size());
        if (rel == QLatin1String(kCacheIndexFileName) || rel == indexTemp || rel.startsWith(QLatin1String(".work/")))
            continue;
        // A download or copy in progress (or cut short) is not an attachment yet.
        if (isPartialFileName(info.fileName()))
            continue;
        present.insert(rel);
        CachedAttachment item;
        item.relativeName = rel;
        item.byteSize = info.size();
        item.isThumbnail = rel.endsWith(QLatin1String(".thumb"));
        const std::string relKey = u8(rel);
        const auto *entry = index.if_contains(relKey);
        if (!entry) {
            if (!item.isThumbnail)
                item.mimeType = sniffMimeType(path);
            item.savedAt = instantOf(info.lastModified());
        } else {
            const boost::json::object &e = entry->get_object();
            item.fileName = stringMember(e, "fileName");
            item.mimeType = stringMember(e, "mimeType");
            item.mediaKind = stringMember(e, "mediaKind");
            item.scope = stringMember(e, "scope");
            if (const auto saved = stringMember(e, "savedAt"))
                item.savedAt = parseIso8601(QStringView(*saved));
        }
        out.append(std::move(item));
    }

    QList<std::string> stale;
    for (const auto &member : index) {
        if (!present.contains(QString::fromUtf8(member.key().data(), qsizetype(member.key().size()))))
            stale.append(std::string(member.key()));
    }
    if (!stale.isEmpty()) {
        for (const std::string &k : stale)
            index.erase(k);
        writeCacheIndexFile(dir, index);
    }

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

void deleteCachedAttachment(const QString &dir, const CachedAttachment &item)
{
    const QString path = dir + QLatin1Char('/') + item.relativeName;
    if (QFileInfo(path).isFile() || QFileInfo(path).isSymLink())
        QFile::remove(path);
    CacheIndex index = readCacheIndexFile(dir);
    if (index.erase(u8(item.relativeName)) > 0)
        writeCacheIndexFile(dir, index);
}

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
    const QList<CachedAttachment> items = readCachedAttachments(dir);
    CacheIndex index = readCacheIndexFile(dir);
    bool changed = false;
    for (const CachedAttachment &item : items) {
        if (item.scope != scope)
            continue;
        QFile::remove(dir + QLatin1Char('/') + item.relativeName);
        changed = index.erase(u8(item.relativeName)) > 0 || changed;
    }
    if (changed)
        writeCacheIndexFile(dir, index);
}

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
    entry["savedAt"] = toIso8601StoredUtf8(std::chrono::floor<std::chrono::milliseconds>(savedAt));
    index[u8(rel)] = std::move(entry);
    writeCacheIndexFile(dir, index);
}

QThreadPool *cacheFolderQueue(const QString &dir)
{
    static QMutex mutex;
    static QHash<QString, QThreadPool *> queues; // kept for the life of the process
    const QMutexLocker lock(&mutex);
    QThreadPool *&pool = queues[key(dir)];
    if (!pool) {
        pool = new QThreadPool();
        pool->setMaxThreadCount(1);
    }
    return pool;
}

namespace {
QHash<QString, QList<CachedAttachment>> &snapshots()
{
    static QHash<QString, QList<CachedAttachment>> map;
    return map;
}
} // namespace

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
