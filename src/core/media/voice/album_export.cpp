/*
 * Copies an image into an album folder, or hands it to the photo library on macOS when no folder
 * is given. The source is checked first, then the folder is settled and created, a free name is
 * chosen in it, and the bytes go through a QSaveFile in blocks. A failed step throws a
 * PlatformException with its code, so the steps after it do not run.
 */
#include "core/media/voice/album_export.h"

#include "core/platform/platform_channels.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QStandardPaths>

namespace orvane {
namespace {

[[noreturn]] void exportError(const char *code)
{
    throw PlatformException(QString::fromLatin1(code));
}

void checkImage(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable())
        exportError("NOT_FOUND");
    QImageReader reader(path);
    // Goes by the content and ignores the extension, so a PNG named photo.dat passes.
    reader.setDecideFormatFromContent(true);
    if (!reader.canRead())
        exportError("NOT_AN_IMAGE");
}

} // namespace

QString defaultAlbumFolder()
{
    // The Pictures folder follows the desktop's user folders (xdg-user-dirs).
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        return QString();
    return pictures + QStringLiteral("/岚驿回执");
}

QString freeAlbumName(const QString &folder, const QString &name)
{
    const QDir dir(folder);
    if (!QFileInfo::exists(dir.filePath(name)))
        return name;
    // The number goes before the last dot: "a.b.png" gives "a.b (1).png". A dot at index 0 starts
    // no extension, so ".png" gives ".png (1)".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? name.left(dot) : name;
    const QString ext = dot > 0 ? name.mid(dot) : QString();
    for (int n = 1;; ++n) {
        const QString candidate = QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext);
        if (!QFileInfo::exists(dir.filePath(candidate)))
            return candidate;
    }
}

QCoro::Task<QString> saveImageToAlbum(QString path, QString folder)
{
    checkImage(path);
#ifdef Q_OS_MACOS
    if (folder.isEmpty()) {
        auto saving = saveImageToPhotoLibrary(path);
        co_await saving;
        co_return QString();
    }
#endif
    if (folder.isEmpty())
        folder = defaultAlbumFolder();
    // The folder is still empty here when there is no Pictures folder. mkpath also returns true
    // for a folder that exists, so later saves pass.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        exportError("ALBUM_UNAVAILABLE");

    // Only the file's own name is used, never a folder part of it.
    QString name = QFileInfo(path).fileName();
    // Done before the free name is sought, so a second ".png" becomes "image (1).png".
    if (name.startsWith(QLatin1Char('.')))
        name.prepend(QStringLiteral("image")); // not a hidden file in the user's pictures
    const QString target = QDir(folder).filePath(freeAlbumName(folder, name));

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        exportError("NOT_FOUND");
    // Written beside the target under a temporary name, then renamed over it.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        exportError("SAVE_FAILED");
    while (!source.atEnd()) {
        const QByteArray chunk = source.read(256 * 1024);
        // After a failed read atEnd may stay false, and without this exit the loop could spin.
        if (chunk.isEmpty() && source.error() != QFileDevice::NoError)
            break;
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    // Once writing is cancelled, commit returns false and leaves the target untouched, so a read
    // error ends as SAVE_FAILED too.
    if (source.error() != QFileDevice::NoError)
        out.cancelWriting();
    if (!out.commit())
        exportError("SAVE_FAILED");
    co_return target;
}

} // namespace orvane
