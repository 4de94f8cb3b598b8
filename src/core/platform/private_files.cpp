/*
 * Keeps folders and files owner-only and replaces a file by writing a neighbour and renaming it
 * over the target. writePrivateFd is the writing step shared by both replacing functions, and
 * syncFolderOf finishes the durable ones. Failure reasons travel through errno, so the error text
 * is made before any cleanup call that could change it. The neighbour's name is fixed for each
 * target, so two writers of one path must not run at the same time.
 */
#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvane {
namespace {

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

QString errnoText(const QString &what, const QString &path)
{
    return QStringLiteral("%1 %2: %3").arg(what, path, QString::fromLocal8Bit(std::strerror(errno)));
}

// Makes a rename in the folder durable: until the folder itself reaches the
// disk, a power cut may bring back the old name. Folders that cannot be synced
// (EINVAL on some file systems) are accepted as they are.
bool syncFolderOf(const QString &path, QString *error)
{
    const QString folder = QFileInfo(path).absolutePath();
    const QByteArray native = QFile::encodeName(folder);
    const int fd = ::open(native.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, errnoText(QStringLiteral("open"), folder));
        return false;
    }
    int rc;
    do {
        rc = ::fsync(fd);
    } while (rc != 0 && errno == EINTR);
    const bool ok = rc == 0 || errno == EINVAL || errno == ENOTSUP;
    if (!ok)
        setError(error, errnoText(QStringLiteral("fsync"), folder));
    ::close(fd);
    return ok;
}

} // namespace

bool ensurePrivateDir(const QString &path, QString *error)
{
    // An absolute path without a trailing slash or ".." gives each recursion a true parent, and
    // the climb ends at the root, whose parent is itself.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray native = QFile::encodeName(clean);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            setError(error, QStringLiteral("not a folder: ") + clean);
            return false;
        }
        // Only the permission bits are compared: 0755 leads to a chmod, while a folder already at
        // 0700 is left alone.
        if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
            setError(error, errnoText(QStringLiteral("chmod"), clean));
            return false;
        }
        return true;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        struct stat pst {};
        // Only missing parents are recursed into, so an existing one keeps its mode. With /a
        // present, a call for /a/b/c makes /a/b and then /a/b/c.
        if (::stat(QFile::encodeName(parent).constData(), &pst) != 0 && !ensurePrivateDir(parent, error))
            return false;
    }
    // EEXIST is accepted because another process or thread may have made the folder since the stat
    // above.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, errnoText(QStringLiteral("mkdir"), clean));
        return false;
    }
    // mkdir honours the umask; make sure the mode is exactly 700.
    ::chmod(native.constData(), 0700);
    return true;
}

bool writePrivateFd(int fd, std::initializer_list<QByteArrayView> parts, bool sync)
{
    return writePrivateFd(fd, std::span<const QByteArrayView>(parts.begin(), parts.size()), sync);
}

bool writePrivateFd(int fd, std::span<const QByteArrayView> parts, bool sync)
{
    // Done before the first byte, so no content is written while the file still has a wider mode.
    if (::fchmod(fd, 0600) != 0)
        return false;
    for (QByteArrayView part : parts) {
        const char *p = part.data();
        qsizetype left = part.size();
        while (left > 0) {
            // A write may take only part of the data: with 10 bytes left and 4 taken, the next
            // round writes the remaining 6. A result of 0 counts as failure, so the loop cannot
            // spin without progress.
            const ssize_t n = ::write(fd, p, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            p += n;
            left -= n;
        }
    }
    return !sync || ::fsync(fd) == 0;
}

bool replaceFileViaTemp(const QString &path, std::initializer_list<QByteArrayView> parts, bool sync, QString *error)
{
    return replaceFileViaTemp(path, std::span<const QByteArrayView>(parts.begin(), parts.size()), sync, error);
}

bool replaceFileViaTemp(const QString &path, std::span<const QByteArrayView> parts, bool sync, QString *error)
{
    const QString tmp = path + QStringLiteral(".tmp");
    const QByteArray nativeTmp = QFile::encodeName(tmp);
    // O_TRUNC empties a temporary file left behind by an interrupted run.
    const int fd = ::open(nativeTmp.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        setError(error, errnoText(QStringLiteral("open"), tmp));
        return false;
    }
    if (!writePrivateFd(fd, parts, sync)) {
        setError(error, errnoText(QStringLiteral("write"), tmp));
        ::close(fd);
        ::unlink(nativeTmp.constData());
        return false;
    }
    // Some file systems report a delayed write error only at close, so a failed close stops the
    // rename and the target keeps its old content.
    if (::close(fd) != 0 || ::rename(nativeTmp.constData(), QFile::encodeName(path).constData()) != 0) {
        setError(error, errnoText(QStringLiteral("rename"), tmp));
        ::unlink(nativeTmp.constData());
        return false;
    }
    // A failure from here on comes after the rename: the path already holds the new content, and
    // only its durability is in doubt.
    if (sync)
        return syncFolderOf(path, error);
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    // An existing parent folder is set to 700 as well, so the path must lie in a folder meant for
    // its owner alone.
    if (!ensurePrivateDir(QFileInfo(path).absolutePath(), error))
        return false;
    return replaceFileViaTemp(path, {QByteArrayView(bytes)}, true, error);
}

bool replaceFileReusingSpare(const QString &path, std::span<const QByteArrayView> parts, QString *error)
{
    const QByteArray nativePath = QFile::encodeName(path);
    const QByteArray nativeTmp = QFile::encodeName(path + QStringLiteral(".tmp"));
    const QByteArray nativeSpare = QFile::encodeName(path + QStringLiteral(".spare"));
    // The spare becomes the temporary file; without one (the first write, or
    // after a failure) the temporary file is new.
    ::rename(nativeSpare.constData(), nativeTmp.constData());
    // Opened without O_TRUNC, since emptying the file would give up the blocks that are to be
    // reused.
    int fd = ::open(nativeTmp.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    struct stat st {};
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink != 1)) {
        // Another name points at these blocks (a write cut short between
        // keeping the spare and the rename leaves the target's own): never
        // written over.
        ::close(fd);
        ::unlink(nativeTmp.constData());
        fd = ::open(nativeTmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        setError(error, errnoText(QStringLiteral("open"), path + QStringLiteral(".tmp")));
        return false;
    }
    qsizetype size = 0;
    for (QByteArrayView part : parts)
        size += part.size();
    // The sync is left out of writePrivateFd because the cut must come before it. When 60 bytes go
    // over a spare of 100, the last 40 are still old content until ftruncate removes them.
    const bool written = writePrivateFd(fd, parts, false) && ::ftruncate(fd, off_t(size)) == 0 && ::fsync(fd) == 0;
    if (!written || ::close(fd) != 0) {
        setError(error, errnoText(QStringLiteral("write"), path + QStringLiteral(".tmp")));
        // After a failed close the descriptor must not be closed again, as its number may already
        // belong to another file; only a failed write leaves it open.
        if (!written)
            ::close(fd);
        ::unlink(nativeTmp.constData());
        return false;
    }
    // The version being replaced stays as the spare (where links are not
    // supported it is freed as usual).
    ::unlink(nativeSpare.constData());
    ::link(nativePath.constData(), nativeSpare.constData());
    // Until this rename the target and the spare are two names of one file; afterwards the spare
    // alone holds the old version. If it fails, the link count of 2 makes the next write discard
    // that spare instead of writing over the target.
    if (::rename(nativeTmp.constData(), nativePath.constData()) != 0) {
        setError(error, errnoText(QStringLiteral("rename"), path + QStringLiteral(".tmp")));
        ::unlink(nativeTmp.constData());
        return false;
    }
    return syncFolderOf(path, error);
}

bool restrictToOwner(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        setError(error, errnoText(QStringLiteral("stat"), path));
        return false;
    }
    // A folder needs the execute bit to be entered, hence 0700. Both stat and chmod follow a
    // symbolic link, so the mode is chosen for, and set on, what it points to.
    const mode_t mode = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if (::chmod(native.constData(), mode) != 0) {
        setError(error, errnoText(QStringLiteral("chmod"), path));
        return false;
    }
    return true;
}

} // namespace orvane
