#include "core/platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

} // namespace

bool ensurePrivateDir(const QString &path, QString *error)
{
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QByteArray native = QFile::encodeName(clean);
    struct stat st {};
    if (::stat(native.constData(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) {
            setError(error, QStringLiteral("not a folder: ") + clean);
            return false;
        }
        if ((st.st_mode & 0777) != 0700 && ::chmod(native.constData(), 0700) != 0) {
            setError(error, errnoText(QStringLiteral("chmod"), clean));
            return false;
        }
        return true;
    }
    const QString parent = QFileInfo(clean).path();
    if (parent != clean) {
        struct stat pst {};
        if (::stat(QFile::encodeName(parent).constData(), &pst) != 0 && !ensurePrivateDir(parent, error))
            return false;
    }
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        setError(error, errnoText(QStringLiteral("mkdir"), clean));
        return false;
    }
    // mkdir honours the umask; make sure the mode is exactly 700.
    ::chmod(native.constData(), 0700);
    return true;
}

bool writeFileAtomically(const QString &path, const QByteArray &bytes, QString *error)
{
    const QFileInfo info(path);
    if (!ensurePrivateDir(info.absolutePath(), error))
        return false;
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(error, QStringLiteral("open %1: %2").arg(path, file.errorString()));
        return false;
    }
    // QSaveFile creates its temporary beside the target; restrict it before any byte is written.
    if (::fchmod(file.handle(), 0600) != 0) {
        setError(error, errnoText(QStringLiteral("fchmod"), path));
        file.cancelWriting();
        return false;
    }
    if (file.write(bytes) != bytes.size()) {
        setError(error, QStringLiteral("write %1: %2").arg(path, file.errorString()));
        file.cancelWriting();
        return false;
    }
    file.flush();
    ::fsync(file.handle());
    if (!file.commit()) {
        setError(error, QStringLiteral("rename %1: %2").arg(path, file.errorString()));
        return false;
    }
    return true;
}

bool restrictToOwner(const QString &path, QString *error)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        setError(error, errnoText(QStringLiteral("stat"), path));
        return false;
    }
    const mode_t mode = S_ISDIR(st.st_mode) ? 0700 : 0600;
    if (::chmod(native.constData(), mode) != 0) {
        setError(error, errnoText(QStringLiteral("chmod"), path));
        return false;
    }
    return true;
}

} // namespace orvane
