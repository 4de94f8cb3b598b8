/*
 * Exports annotated photos, fetches previews, lists a folder's photos and opens the file pickers.
 * Exports and previews are first offered to the handler registered on the method channel. Without
 * one, an export is painted and saved in this process, and a preview falls back to the source file
 * itself. The blocking work done here runs on a worker, in functions that get all they need as
 * arguments. Failures found here are thrown as PhotoAnnotateException, while errors a handler
 * throws, other than the missing one, pass through to the caller.
 */
#include "features/photo_annotate/api/photo_annotate_channel.h"

#include "core/json/json_convert.h"
#include "core/media/native/file_picker.h"
#include "core/platform/channel_values.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"
#include "core/platform/worker.h"
#include "core/time/clock.h"
#include "features/photo_annotate/domain/photo_annotate_paths.h"
#include "image_painter/annotation_image_source.h"
#include "image_painter/draw_image.h"

#include <boost/json.hpp>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

namespace orvane::photoannotate {

namespace {

using imagepainter::AnnotationVectorSnapshot;
using imagepainter::PaintMode;

qint64 nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::instance().now().time_since_epoch()).count();
}

// mkpath also succeeds for a folder that already exists, so callers need no check of their own.
void makeFolder(const QString &path)
{
    if (!QDir().mkpath(path))
        throw PhotoAnnotateException(QStringLiteral("无法创建文件夹：") + path);
}

// A present value in its text form; none when missing or null.
std::optional<QString> replyText(const QVariantMap &reply, const QString &key)
{
    const QVariant value = reply.value(key);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

// Checks the type and drops the value: a missing or null member passes, anything else that gives
// no number throws.
void requireNumberWhenPresent(const QVariantMap &reply, const QString &key)
{
    const QVariant value = reply.value(key);
    if (value.isValid() && !value.isNull() && !variantNumber(value))
        throw PhotoAnnotateException(QStringLiteral("导出结果格式异常：") + key + QStringLiteral(" 应为数字"));
}

// Lets the export build the pixelated copy of the photo, a second image in memory, only when some
// item needs it.
bool hasMosaic(const AnnotationVectorSnapshot &snapshot)
{
    return std::any_of(snapshot.items.cbegin(), snapshot.items.cend(),
                       [](const imagepainter::PaintInfo &item) { return item.mode == PaintMode::Mosaic; });
}

// An empty array stands for failure; the caller has to test for it, as nothing is thrown here.
QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // zlib's fastest level: a 12-megapixel photo encodes in a fraction of
    // the default level's time for a file about a fifth larger.
    writer.setQuality(90);
    if (!writer.write(image))
        return {};
    return bytes;
}

// Cuts after the last separator of either kind: "a/b\c.jpg" gives "c.jpg". With no separator both
// searches give -1, so the cut is at 0 and the whole text comes back.
QString lastSegment(const QString &path)
{
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.sliced(cut + 1);
}

} // namespace

QString PhotoAnnotateChannel::channelName()
{
    return QStringLiteral("orvane/photo_annotate");
}

PhotoAnnotateChannel::PhotoAnnotateChannel(std::shared_ptr<FilePicker> picker) : m_picker(std::move(picker)) {}

PhotoAnnotateChannel::~PhotoAnnotateChannel() = default;

QString PhotoAnnotateChannel::defaultDesktopOutputDir() const
{
    return photoannotate::defaultDesktopOutputDir();
}

// Goes through the snapshot's JSON form, so a channel handler sees the same member names and
// nesting as toJson() writes.
QVariantMap snapshotToVariantMap(const AnnotationVectorSnapshot &snapshot)
{
    return toQVariant(boost::json::value(snapshot.toJson())).toMap();
}

QCoro::Task<RenderSaveResult> PhotoAnnotateChannel::renderAndSaveToAlbum(std::optional<QString> assetId,
                                                                         QString fileName,
                                                                         AnnotationVectorSnapshot snapshot,
                                                                         std::optional<QString> sourcePath)
{
    const QString outputDir = photoannotate::defaultDesktopOutputDir();
    // Done before the call, so a handler finds the folder in place; the in-process way checks it
    // again just before saving.
    makeFolder(outputDir);
    QVariantMap args;
    if (assetId)
        args.insert(QStringLiteral("assetId"), *assetId);
    if (sourcePath)
        args.insert(QStringLiteral("sourcePath"), *sourcePath);
    args.insert(QStringLiteral("fileName"), fileName);
    args.insert(QStringLiteral("albumName"), photoAnnotateAlbumName());
    args.insert(QStringLiteral("outputDir"), outputDir);
    // The snapshot and the file name are copied into the arguments, not moved, because the
    // in-process way still needs them when no handler answers.
    args.insert(QStringLiteral("annotation"), snapshotToVariantMap(snapshot));

    QVariant reply;
    bool noHandler = false;
    try {
        auto calling = ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("renderAndSaveToAlbum"),
                                                                std::move(args));
        reply = co_await std::move(calling);
    } catch (const MissingPluginException &) {
        // Only noted here, since a co_await is not allowed inside a catch block; the in-process
        // export starts after it.
        noHandler = true;
    }
    if (noHandler) {
        auto rendering = renderInProcess(std::move(fileName), std::move(snapshot), std::move(sourcePath), outputDir);
        RenderSaveResult rendered = co_await std::move(rendering);
        co_return rendered;
    }
    if (!reply.isValid() || reply.isNull())
        throw PhotoAnnotateException(QStringLiteral("导出未返回结果"));
    const std::optional<QVariantMap> map = variantMap(reply);
    if (!map)
        throw PhotoAnnotateException(QStringLiteral("导出结果格式异常"));
    // Width and height are not part of the result. They are checked so that a malformed reply
    // fails instead of passing as a finished export.
    requireNumberWhenPresent(*map, QStringLiteral("width"));
    requireNumberWhenPresent(*map, QStringLiteral("height"));
    co_return RenderSaveResult{replyText(*map, QStringLiteral("savedAssetId")),
                               replyText(*map, QStringLiteral("savedPath"))};
}

QCoro::Task<RenderSaveResult> PhotoAnnotateChannel::renderInProcess(QString fileName, AnnotationVectorSnapshot snapshot,
                                                                    std::optional<QString> sourcePath,
                                                                    QString outputDir)
{
    // Taken before the work is queued, so the time in the file name is that of the request and not
    // of the worker's start.
    const qint64 ms = nowMs();
    auto rendering = runOnWorker([fileName = std::move(fileName), snapshot = std::move(snapshot),
                                  sourcePath = std::move(sourcePath), outputDir = std::move(outputDir),
                                  ms] { return renderInProcessNow(fileName, snapshot, sourcePath, outputDir, ms); });
    RenderSaveResult result = co_await std::move(rendering);
    co_return result;
}

// Runs the whole export on the calling thread: decode, pixelate if needed, paint at the photo's
// full size, encode, then save. The images are gone before the file is written, and nothing is
// created on disk until the PNG is complete.
RenderSaveResult PhotoAnnotateChannel::renderInProcessNow(const QString &fileName,
                                                          const AnnotationVectorSnapshot &snapshot,
                                                          const std::optional<QString> &sourcePath,
                                                          const QString &outputDir, qint64 nowMs)
{
    if (!sourcePath || sourcePath->isEmpty())
        throw PhotoAnnotateException(QStringLiteral("缺少源文件路径，无法导出"));
    QByteArray png;
    {
        // The decoded photo, its pixelated twin and the canvas go at the end
        // of this block, whichever way it is left.
        QString error;
        QImage image = imagepainter::decodeAnnotationImage(*sourcePath, &error);
        if (image.isNull())
            throw PhotoAnnotateException(QStringLiteral("无法读取照片：") + error);
        QImage mosaic;
        if (hasMosaic(snapshot))
            mosaic = imagepainter::buildMosaicImage(image);
        // QImage gives a null image when it can't get the memory for this size, which is why the
        // next check speaks of a photo that is too large.
        QImage canvas(image.size(), QImage::Format_RGB32);
        if (canvas.isNull())
            throw PhotoAnnotateException(QStringLiteral("照片过大，无法导出"));
        {
            // The inner block ends the painter before the canvas is read for encoding.
            QPainter painter(&canvas);
            imagepainter::DrawImage::paintSnapshot(painter, QSizeF(canvas.size()), image,
                                                   mosaic.isNull() ? nullptr : &mosaic, snapshot);
        }
        // Both are released before encoding, so that step holds only the canvas and the growing
        // PNG instead of up to three full-size images.
        image = QImage();
        mosaic = QImage();
        png = encodePng(canvas);
    }
    if (png.isEmpty())
        throw PhotoAnnotateException(QStringLiteral("PNG 编码失败"));
    makeFolder(outputDir);
    const QString target = outputDir + QLatin1Char('/') + savedCopyFileName(fileName, nowMs);
    // QSaveFile writes to a temporary file and puts it in place on commit. If opening, writing or
    // committing fails, no half-written picture is left under the target name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        throw PhotoAnnotateException(QStringLiteral("保存失败：") + file.errorString());
    // A copy saved here has a path but no asset id.
    return RenderSaveResult{std::nullopt, target};
}

// Throws when the cache folder can't be made or the item has no path. A missing handler or a reply
// without a usable preview path is no error: the source file then serves as its own preview.
QCoro::Task<PhotoPreviewResult> PhotoAnnotateChannel::getPreviewImage(PhotoAnnotateItem item)
{
    const QString cacheDir = photoAnnotatePreviewCacheDirectory();
    QString error;
    if (!ensurePrivateDir(cacheDir, &error))
        throw PhotoAnnotateException(QStringLiteral("无法创建预览缓存：") + error);
    if (item.sourcePath.isEmpty())
        throw PhotoAnnotateException(QStringLiteral("文件路径无效"));
    // The cache folder goes along as an argument, so the handler writes where this side has
    // already made a private folder.
    const QVariantMap args{{QStringLiteral("sourcePath"), item.sourcePath},
                           {QStringLiteral("maxEdge"), kPreviewMaxEdge},
                           {QStringLiteral("cacheDir"), cacheDir}};
    QVariant reply;
    try {
        auto calling =
            ChannelRegistry::instance().invokeMethod(channelName(), QStringLiteral("getPreviewForFile"), args);
        reply = co_await std::move(calling);
    } catch (const MissingPluginException &) {
        reply = QVariant();
    }
    if (const std::optional<QVariantMap> map = variantMap(reply)) {
        const std::optional<QString> path = variantString(map->value(QStringLiteral("previewPath")));
        if (path && !path->isEmpty()) {
            // The size is that of the original photo, not of the preview; a side the reply leaves
            // out becomes 0.
            co_return PhotoPreviewResult{*path, variantNumber(map->value(QStringLiteral("originalWidth"))).value_or(0),
                                         variantNumber(map->value(QStringLiteral("originalHeight"))).value_or(0)};
        }
    }
    // The size 0 × 0 means that it is not known here, so callers must not divide by it.
    co_return PhotoPreviewResult{item.sourcePath, 0, 0};
}

QCoro::Task<QList<PhotoAnnotateItem>> PhotoAnnotateChannel::listFolderPhotos(QString path)
{
    const QString outputDir = photoannotate::defaultDesktopOutputDir();
    auto listing = runOnWorker([path = std::move(path), outputDir] { return listFolderPhotosNow(path, outputDir); });
    QList<PhotoAnnotateItem> items = co_await std::move(listing);
    co_return items;
}

// Lists the photos directly inside the folder, newest first, without going into subfolders. A path
// that is missing or is no folder gives an empty list; other failures to open it throw.
QList<PhotoAnnotateItem> PhotoAnnotateChannel::listFolderPhotosNow(const QString &folderPath, const QString &outputDir)
{
    const QString folder = QDir::cleanPath(folderPath);
    const QByteArray nativeFolder = QFile::encodeName(folder);
    DIR *dir = ::opendir(nativeFolder.constData());
    if (!dir) {
        if (errno == ENOENT || errno == ENOTDIR)
            return {};
        throw PhotoAnnotateException(QStringLiteral("无法读取文件夹：") + QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct Found {
        qint64 mtimeMs;
        QString path;
        QString name;
    };
    std::vector<Found> found;
    const int fd = ::dirfd(dir);
    // cleanPath drops a trailing slash except for the root: "/photos/" becomes "/photos" and gets
    // its slash back here, while "/" is used as it is and doesn't become "//".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + QLatin1Char('/');
    errno = 0;
    while (const dirent *entry = ::readdir(dir)) {
        // Some file systems don't report a type and give DT_UNKNOWN, so such entries go on to the
        // fstatat check below.
        if (entry->d_type != DT_REG && entry->d_type != DT_UNKNOWN)
            continue; // folders, links and the rest
        const QString name = QFile::decodeName(entry->d_name);
        // The tests on the name come before fstatat, so entries they rule out cost no further
        // system call.
        if (!hasPhotoExtension(name))
            continue;
        QString path = prefix + name;
        if (isToolOutputPath(path, outputDir))
            continue;
        struct stat st;
        // Looks the entry up relative to the open folder by its raw name, so decoding the name
        // can't lead to another file. Links are not followed, which drops those that came in as
        // DT_UNKNOWN.
        if (::fstatat(fd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        // Whole milliseconds: 1700000000 s and 250000000 ns give 1700000000250. Files changed
        // within the same millisecond count as equal in the sort.
        const qint64 mtimeMs = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        found.push_back({mtimeMs, std::move(path), name});
    }
    const int readError = errno;
    ::closedir(dir);
    if (readError != 0)
        throw PhotoAnnotateException(QStringLiteral("无法读取文件夹：") +
                                     QString::fromLocal8Bit(std::strerror(readError)));
    std::sort(found.begin(), found.end(), [](const Found &a, const Found &b) {
        // readdir gives no fixed order and std::sort doesn't keep the order of equal elements, so
        // the path decides between equal times and the list stays the same from one call to the
        // next.
        return a.mtimeMs != b.mtimeMs ? a.mtimeMs > b.mtimeMs : a.path < b.path;
    });
    QList<PhotoAnnotateItem> items;
    items.reserve(qsizetype(found.size()));
    // The path keeps the full name, but the shown name is cut at a backslash too, which a file
    // name may contain here: "a\b.jpg" is shown as "b.jpg".
    for (Found &f : found)
        items.append(PhotoAnnotateItem::forFile(f.path, lastSegment(f.name)));
    return items;
}

QCoro::Task<QList<PhotoAnnotateItem>> PhotoAnnotateChannel::pickMultipleFiles()
{
    // The picker given to the constructor wins; the default one is looked up at each use. The
    // local pointer keeps it alive until its dialog has answered.
    std::shared_ptr<FilePicker> picker = m_picker ? m_picker : defaultFilePicker();
    auto picking =
        picker->openFiles(FilePicker::Filter::images, true,
                          {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp"),
                           QStringLiteral("heic"), QStringLiteral("heif"), QStringLiteral("bmp")});
    const QStringList paths = co_await std::move(picking);
    QList<PhotoAnnotateItem> items;
    // Keeps the picker's order and any path it gives twice; only empty paths are dropped.
    for (const QString &path : paths) {
        if (path.isEmpty())
            continue;
        items.append(PhotoAnnotateItem::forFile(path, lastSegment(path)));
    }
    co_return items;
}

QCoro::Task<std::optional<QString>> PhotoAnnotateChannel::pickDesktopFolder()
{
    std::shared_ptr<FilePicker> picker = m_picker ? m_picker : defaultFilePicker();
    auto picking = picker->openFolder(QStringLiteral("选择照片文件夹"));
    // The answer is passed on as it is, so the caller has to handle the case without a folder.
    std::optional<QString> folder = co_await std::move(picking);
    co_return folder;
}

} // namespace orvane::photoannotate
