/*
 * Runs the application's media work, from picking, preparing and hashing to transferring and
 * opening files, by calling the host over a platform channel and using local code where there is
 * some. A missing handler and a host error are separate cases: depending on the method they become
 * a MediaBridgeException, an empty answer or a switch to the local path. Both transfer directions
 * first ask for the capabilities, which are cached per bridge, to choose between the host's own
 * transfer and HttpFileTransfer. Tasks can outlive the bridge, so the longer ones copy what they
 * need from it before they wait.
 */
#include "core/media/media_bridge.h"

#include "core/errors/client_errors.h"
#include "core/logging/app_logger.h"
#include "core/media/file_digest.h"
#include "core/media/http_file_transfer.h"
#include "core/media/image_header.h"
#include "core/media/link_policy.h"
#include "core/media/media_network.h"
#include "core/platform/platform_channels.h"
#include "core/platform/private_files.h"
#include "core/time/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSysInfo>

#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace orvane {

namespace {

const QString kUnsupported = QStringLiteral("UNSUPPORTED");
const QString kBadUrl = QStringLiteral("BAD_URL");

// One exception for both uses in openUrl, so a text refused by the link policy and a tel link
// without a host handler look the same to callers.
MediaBridgeException badUrl()
{
    return MediaBridgeException(kBadUrl, QStringLiteral("不支持打开该链接"));
}

// A message of blanks only counts as none, so callers put their own text in its place; a usable
// one is returned untrimmed.
std::optional<QString> hostMessage(const PlatformException &error)
{
    if (error.message && !error.message->trimmed().isEmpty())
        return *error.message;
    return std::nullopt;
}

// Creates a folder with any missing parents (new ones owner-only); an
// existing folder is left as it is.
void ensureFolder(const QString &dir)
{
    // isDir follows symbolic links, so a link to a folder is accepted too.
    if (QFileInfo(dir).isDir())
        return;
    QString error;
    if (!ensurePrivateDir(dir, &error))
        throw FileSystemException(QStringLiteral("Cannot create folder: ") + error, dir);
}

// Turns the host's answer to a pick into media, in the host's order. An answer that is not a list
// gives an empty list, not an error, and an entry that is not a map or that PickedMedia rejects is
// dropped without failing the others.
QList<PickedMedia> pickedList(const QVariant &result)
{
    QList<PickedMedia> list;
    if (result.typeId() != QMetaType::QVariantList && result.typeId() != QMetaType::QStringList)
        return list;
    const QVariantList items = result.toList();
    for (const QVariant &item : items) {
        const auto map = variantMap(item);
        if (!map)
            continue;
        if (auto media = PickedMedia::fromMap(*map))
            list.append(*media);
    }
    return list;
}

// The uploaded name of a re-encoded image: the extension becomes ".jpg"; a
// name that is only an extension (".heic") keeps it in front (".heic.jpg").
QString jpegName(const QString &name)
{
    // Only the last dot counts, and not one at index 0: "a.b.png" gives "a.b.jpg", "scan" gives
    // "scan.jpg" and an empty name gives "photo.jpg".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    QString base = dot > 0 ? name.left(dot) : name;
    if (base.isEmpty())
        base = QStringLiteral("photo");
    return base + QStringLiteral(".jpg");
}

// A missing value stays empty instead of becoming 0, so an unknown width is not mistaken for a
// measured one.
std::optional<int> optionalInt(const QVariant &value)
{
    if (const auto n = variantInteger(value))
        return int(*n);
    return std::nullopt;
}

// The native transfer's answer in the bridge's vocabulary.
void checkTransferResult(const QVariant &result, const QString &label)
{
    // Status "ok" only says that the exchange took place; the HTTP status still decides. An ok
    // answer with 403 throws HTTP_403, and one without an HTTP status throws HTTP_0.
    const auto map = variantMap(result);
    if (map && variantString(map->value(QStringLiteral("status"))) == QStringLiteral("ok")) {
        const qint64 status = variantInteger(map->value(QStringLiteral("httpStatus"))).value_or(0);
        if (status >= 200 && status <= 299)
            return;
        const QString s = QString::number(status);
        throw MediaBridgeException(QStringLiteral("HTTP_") + s,
                                   label + QStringLiteral("失败（HTTP ") + s + QStringLiteral("）"));
    }
    // Reached for any answer but ok, one that is not a map included. The host's code and message
    // are used where present; otherwise it counts as an unreachable network.
    const auto code = map ? variantString(map->value(QStringLiteral("code"))) : std::nullopt;
    const auto message = map ? variantString(map->value(QStringLiteral("message"))) : std::nullopt;
    throw MediaBridgeException(code.value_or(QStringLiteral("NETWORK_UNREACHABLE")),
                               message.value_or(QStringLiteral("网络不可用，") + label + QStringLiteral("失败")));
}

QString microsNow()
{
    using namespace std::chrono;
    return QString::number(duration_cast<microseconds>(Clock::instance().now().time_since_epoch()).count());
}

// The option is a getter called for each transfer, so the manager is looked up when it is needed,
// not when the bridge is built.
QNetworkAccessManager *networkOf(const MediaBridgeOptions &options)
{
    return options.network ? options.network() : mediaNetworkAccessManager();
}

QVariantMap headerMap(const HttpHeaders &headers)
{
    // The map is ordered by key, so the host gets the headers sorted by name, whatever order
    // entries() gives.
    QVariantMap map;
    for (const auto &[name, value] : headers.entries())
        map.insert(name, value);
    return map;
}

} // namespace

MediaBridge::MediaBridge(MediaBridgeOptions options) : m_options(std::move(options)) {}

MediaBridge::~MediaBridge() = default;

// The host's code is kept, so callers can still tell the cases apart; the fallback replaces only a
// missing or blank message.
MediaBridgeException MediaBridge::hostFailure(const PlatformException &error, const QString &fallbackMessage)
{
    return MediaBridgeException(error.code, hostMessage(error).value_or(fallbackMessage));
}

// Catches nothing: a missing handler and a host error both reach the calling method, which chooses
// between failing, staying silent and a fallback.
QCoro::Task<QVariant> MediaBridge::invoke(QString method, QVariantMap args)
{
    const QString channel = m_options.channel;
    auto call = ChannelRegistry::instance().invokeMethod(channel, std::move(method), std::move(args));
    QVariant result = co_await call;
    co_return result;
}

// Best effort: without a handler or on a host error the task ends normally and nothing is logged.
// Other exceptions still pass through.
QCoro::Task<> MediaBridge::loadSfx(QStringList paths)
{
    try {
        auto call = invoke(QStringLiteral("loadSfx"), {{QStringLiteral("paths"), paths}});
        co_await call;
    } catch (const MissingPluginException &) {
    } catch (const PlatformException &) {
    }
}

// Silent on the same two failures as loadSfx, so callers cannot learn from it whether a sound was
// played.
QCoro::Task<> MediaBridge::playSfx(QString path)
{
    try {
        auto call =
            invoke(QStringLiteral("playSfx"), {{QStringLiteral("path"), path}, {QStringLiteral("volume"), 1.0}});
        co_await call;
    } catch (const MissingPluginException &) {
    } catch (const PlatformException &) {
    }
}

// Unlike with the sound calls, failures reach the caller: no handler gives UNSUPPORTED, and a host
// error keeps its own code.
QCoro::Task<> MediaBridge::saveImageToAlbum(QString path)
{
    try {
        auto call = invoke(QStringLiteral("saveImageToAlbum"), {{QStringLiteral("path"), path}});
        co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("这台设备暂时不支持存入相册"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("图片没有存进相册"));
    }
}

// The cache is emptied before asking, since capabilities() would otherwise return the known answer
// without a call to the host.
QCoro::Task<MediaCapabilities> MediaBridge::refreshCapabilities()
{
    m_capabilities.reset();
    return capabilities();
}

// Nothing marks a question as under way, so calls that overlap before the first answer each ask
// the host, and the last answer to arrive stays cached.
QCoro::Task<MediaCapabilities> MediaBridge::capabilities()
{
    if (m_capabilities) {
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        const MediaCapabilities known = *m_capabilities;
        co_return known;
    }
    // The bridge may be destroyed while the host is answering. m_alive goes with it and this weak
    // pointer expires, so the cache is written below only if the object still exists; the caller
    // gets the answer either way.
    std::weak_ptr<int> alive = m_alive;
    MediaCapabilities caps;
    try {
        auto call = invoke(QStringLiteral("capabilities"));
        const QVariant result = co_await call;
        caps = MediaCapabilities::fromVariant(result);
    } catch (const MissingPluginException &) {
        // The defaults are cached like a real answer, so a host without a handler is not asked
        // again until refreshCapabilities. A host error is not caught here and leaves the cache
        // unwritten.
        caps = MediaCapabilities{};
    }
    if (!alive.expired())
        m_capabilities = caps;
    co_return caps;
}

// The limit is left to the host to apply: the returned list is not cut to it here.
QCoro::Task<QList<PickedMedia>> MediaBridge::pickImages(bool camera, int limit)
{
    QVariantMap args{{QStringLiteral("source"), camera ? QStringLiteral("camera") : QStringLiteral("gallery")},
                     {QStringLiteral("limit"), limit}};
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("pickImages"), std::move(args));
        result = co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("当前设备不支持选取文件"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("选取失败"));
    }
    co_return pickedList(result);
}

QCoro::Task<QList<PickedMedia>> MediaBridge::pickFiles(int limit, QStringList extensions)
{
    QVariantMap args{{QStringLiteral("limit"), limit}};
    // Left out when empty, so the host sees no filter at all rather than one that allows nothing.
    if (!extensions.isEmpty())
        args.insert(QStringLiteral("extensions"), extensions);
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("pickFiles"), std::move(args));
        result = co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("当前设备不支持选取文件"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("选取失败"));
    }
    co_return pickedList(result);
}

QCoro::Task<std::optional<QString>> MediaBridge::pickDirectory(QString title)
{
    QVariantMap args{{QStringLiteral("title"), title}};
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("pickDirectory"), std::move(args));
        result = co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("当前设备不支持选取文件夹"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("选取失败"));
    }
    // No path or a blank one gives an empty result, not an exception. Otherwise the path is
    // returned untrimmed, because a folder name may itself begin or end with a blank.
    const std::optional<QString> path = variantString(result);
    if (!path || path->trimmed().isEmpty())
        co_return std::nullopt;
    co_return *path;
}

QCoro::Task<std::optional<QString>> MediaBridge::saveFileAs(QByteArray bytes, QString fileName, QString mimeType)
{
    // The bytes travel in the call itself, with no temporary file, so the full content sits in
    // memory while the host saves it.
    QVariantMap args{{QStringLiteral("fileName"), fileName},
                     {QStringLiteral("mimeType"), mimeType},
                     {QStringLiteral("bytes"), bytes}};
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("saveFileAs"), std::move(args));
        result = co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("当前设备不支持保存文件"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("保存失败"));
    }
    // As in pickDirectory, a missing or blank path is reported as nothing saved, not as an error.
    const std::optional<QString> path = variantString(result);
    if (!path || path->trimmed().isEmpty())
        co_return std::nullopt;
    co_return *path;
}

QCoro::Task<std::optional<PickedMedia>> MediaBridge::recoverCapture()
{
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("recoverCapture"));
        result = co_await call;
    } catch (const MissingPluginException &) {
        co_return std::nullopt;
    } catch (const PlatformException &) {
        co_return std::nullopt;
    }
    const auto map = variantMap(result);
    if (!map)
        co_return std::nullopt;
    auto media = PickedMedia::fromMap(*map);
    // The host may name a file that has been deleted meanwhile; without the check the caller would
    // get media whose file is gone.
    if (!media || !QFileInfo::exists(media->path))
        co_return std::nullopt;
    co_return media;
}

// There are two ways to a finished upload. The host re-encodes the image and returns the new file
// with its size, digest and thumbnail, or the original is digested and goes up unchanged. The
// second also takes over when there is no handler, the host fails or its answer has no path, so a
// failed re-encoding alone does not stop an upload.
QCoro::Task<PreparedUpload> MediaBridge::prepare(PickedMedia media, QString outDir, std::optional<int> edge,
                                                 std::optional<double> quality)
{
    ensureFolder(outDir);

    if (media.shouldCompress()) {
        QVariantMap args{
            {QStringLiteral("path"), media.path}, {QStringLiteral("maxEdge"), edge.value_or(2560)},
            {QStringLiteral("thumbEdge"), 480},   {QStringLiteral("quality"), quality.value_or(0.82)},
            {QStringLiteral("outDir"), outDir},
        };
        QVariant result;
        try {
            auto call = invoke(QStringLiteral("prepareImage"), std::move(args));
            result = co_await call;
        } catch (const MissingPluginException &) {
            result = QVariant();
        } catch (const PlatformException &) {
            // The host could not re-encode it: the original goes up as it is.
            result = QVariant();
        }
        const auto map = variantMap(result);
        const auto path = map ? variantString(map->value(QStringLiteral("path"))) : std::nullopt;
        // The path alone decides whether the host's result is used. Missing numbers and digests
        // are filled with 0, an empty string or nothing; they are not computed here.
        if (map && path) {
            PreparedUpload upload;
            upload.path = *path;
            // Name and type follow the new content: "IMG_1.heic" goes up as "IMG_1.jpg" with
            // image/jpeg.
            upload.fileName = jpegName(media.name);
            upload.mimeType = QStringLiteral("image/jpeg");
            upload.byteSize = variantInteger(map->value(QStringLiteral("byteSize"))).value_or(0);
            upload.sha256 = variantString(map->value(QStringLiteral("sha256"))).value_or(QString());
            upload.width = optionalInt(map->value(QStringLiteral("width")));
            upload.height = optionalInt(map->value(QStringLiteral("height")));
            upload.thumbPath = variantString(map->value(QStringLiteral("thumbPath")));
            upload.thumbByteSize = variantInteger(map->value(QStringLiteral("thumbByteSize")));
            upload.thumbSha256 = variantString(map->value(QStringLiteral("thumbSha256")));
            co_return upload;
        }
    }

    // The digest also yields the byte count, so the test for an empty file needs no separate look
    // at the disk.
    auto digesting = digest(media.path);
    const FileDigest fileDigest = co_await digesting;
    if (fileDigest.byteSize == 0)
        throw MediaBridgeException(QStringLiteral("EMPTY_FILE"), QStringLiteral("文件是空的，无法上传。"));
    PreparedUpload upload;
    upload.path = media.path;
    upload.fileName = media.name;
    upload.mimeType = media.mimeType;
    upload.byteSize = fileDigest.byteSize;
    upload.sha256 = fileDigest.sha256;
    // The dimensions are optional: when the header cannot be read they stay unset and the upload
    // goes on.
    if (media.isImage()) {
        if (const auto size = imageHeaderSize(media.path)) {
            upload.width = size->width();
            upload.height = size->height();
        }
    }
    co_return upload;
}

// The host's digest is preferred, and the local worker steps in only when the answer is not a map,
// as with no handler. A host error does not lead to the worker: it is reported as an unreadable
// file under the host's code, with the host's message, or the code if that is blank, in the
// brackets.
QCoro::Task<FileDigest> MediaBridge::digest(QString path)
{
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("digest"), QVariantMap{{QStringLiteral("path"), path}});
        result = co_await call;
    } catch (const MissingPluginException &) {
        result = QVariant();
    } catch (const PlatformException &e) {
        throw MediaBridgeException(e.code, QStringLiteral("无法读取这个文件（") + hostMessage(e).value_or(e.code) +
                                               QStringLiteral("）。"));
    }
    // Entries missing from the map become an empty digest and a size of 0, and prepare turns a
    // size of 0 into EMPTY_FILE.
    if (const auto map = variantMap(result)) {
        co_return FileDigest{variantString(map->value(QStringLiteral("sha256"))).value_or(QString()),
                             variantInteger(map->value(QStringLiteral("byteSize"))).value_or(0)};
    }
    auto hashing = digestFileOnWorker(path);
    FileDigest computed = co_await hashing;
    co_return computed;
}

QCoro::Task<> MediaBridge::upload(QUrl url, QString path, HttpHeaders headers)
{
    // Copied before the first co_await, because the bridge may be gone when the task resumes. For
    // the same reason the code below calls ChannelRegistry directly instead of the member invoke.
    const MediaBridgeOptions options = m_options;
    auto learning = capabilities();
    const MediaCapabilities caps = co_await learning;
    if (caps.nativeTransfer) {
        QVariantMap args{
            {QStringLiteral("method"), QStringLiteral("PUT")},
            {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
            {QStringLiteral("headers"), headerMap(headers)},
            {QStringLiteral("path"), path},
        };
        // Channel exceptions are not caught: once the host has announced nativeTransfer, a failing
        // call ends the upload and HttpFileTransfer is not tried.
        auto call = ChannelRegistry::instance().invokeMethod(options.channel, QStringLiteral("transfer"), args);
        const QVariant result = co_await call;
        checkTransferResult(result, QStringLiteral("上传"));
        co_return;
    }
    auto transfer =
        HttpFileTransfer::upload(networkOf(options), url, path, std::move(headers), options.transferInactivityMs);
    co_await transfer;
}

QCoro::Task<> MediaBridge::download(QUrl url, QString path, std::optional<QString> expectedSha256)
{
    const MediaBridgeOptions options = m_options;
    // The part file lies in the target's folder, so the final rename stays within one file system.
    // Until then the target keeps its old content: "/a/b.pdf" is fetched into "/a/b.pdf.part-"
    // followed by the microseconds.
    const QString part = path + QStringLiteral(".part-") + microsNow();
    ensureFolder(QFileInfo(path).absolutePath());
    const QString transferId = microsNow();

    // Holds the first failure until the cleanup below, so the part file is removed whatever the
    // exception's type and the caller still gets the original exception.
    std::exception_ptr failure;
    try {
        auto learning = capabilities();
        const MediaCapabilities caps = co_await learning;
        if (caps.nativeTransfer) {
            QVariantMap args{
                {QStringLiteral("method"), QStringLiteral("GET")},
                {QStringLiteral("url"), url.toString(QUrl::FullyEncoded)},
                {QStringLiteral("headers"), QVariantMap()},
                {QStringLiteral("path"), part},
                {QStringLiteral("id"), transferId},
            };
            auto call = ChannelRegistry::instance().invokeMethod(options.channel, QStringLiteral("transfer"), args);
            const QVariant result = co_await call;
            checkTransferResult(result, QStringLiteral("下载"));
        } else {
            auto transfer = HttpFileTransfer::download(networkOf(options), url, part, options.transferInactivityMs);
            co_await transfer;
        }
        // Hashed before the rename, so a damaged file does not appear under the final name. Case
        // is ignored because hex digits may be written either way. Without an expected digest the
        // content is not compared with anything.
        if (expectedSha256) {
            auto hashing = digestFileOnWorker(part);
            const FileDigest got = co_await hashing;
            if (got.sha256.compare(*expectedSha256, Qt::CaseInsensitive) != 0)
                throw MediaBridgeException(QStringLiteral("CHECKSUM_MISMATCH"),
                                           QStringLiteral("下载的文件已损坏，请重试。"));
        }
        std::error_code ec;
        // Replaces an existing target, which QFile::rename refuses to do. The error_code form does
        // not throw, so the failure can be turned into the application's own exception.
        std::filesystem::rename(QFile::encodeName(part).toStdString(), QFile::encodeName(path).toStdString(), ec);
        if (ec) {
            throw FileSystemException::fromErrno(QStringLiteral("Cannot rename file"), part, ec.value());
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The rename is the last step that can fail, so a failure means the target was not
        // replaced and only the part file is left to remove. If it was never created, the removal
        // has no effect.
        QFile::remove(part);
        std::rethrow_exception(failure);
    }
}

// The host is the only way to open a file: openUrl has a local opener to turn to, but here a
// missing handler is an UNSUPPORTED error.
QCoro::Task<> MediaBridge::open(QString path, QString mimeType, QString fileName)
{
    QVariantMap args{
        {QStringLiteral("path"), path},
        {QStringLiteral("mimeType"), mimeType},
        {QStringLiteral("fileName"), fileName},
    };
    try {
        auto call = invoke(QStringLiteral("open"), std::move(args));
        co_await call;
    } catch (const MissingPluginException &) {
        throw MediaBridgeException(kUnsupported, QStringLiteral("当前设备无法打开该文件"));
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("无法打开该文件"));
    }
}

// The text must pass the link policy before anything is called. The host comes first; the system
// opener is started only when there is no handler, while a host error ends the attempt.
QCoro::Task<> MediaBridge::openUrl(QString text)
{
    const auto url = parseOpenableLink(text, bridgeLinkSchemes());
    if (!url)
        throw badUrl();
    const QString scheme = url->scheme().toLower();
    const QString uriText = linkText(*url);
    // Copied before the co_await, as in upload, so the fallback does not read m_options from a
    // bridge that may be gone.
    const QString command = m_options.systemOpenCommand;
    bool noHandler = false;
    try {
        auto call = invoke(QStringLiteral("openUrl"), QVariantMap{{QStringLiteral("url"), uriText}});
        co_await call;
    } catch (const MissingPluginException &) {
        noHandler = true;
    } catch (const PlatformException &e) {
        throw hostFailure(e, QStringLiteral("无法打开链接"));
    }
    if (!noHandler)
        co_return;
    // The policy lets tel through for a host that can serve it. The system opener is not given
    // such links, in line with desktopLinkSchemes, so they end as BAD_URL.
    if (scheme == QLatin1String("tel"))
        throw badUrl();
    // No shell: the link is the command's one argument, and it cannot begin
    // with "-" (refused above; a parsed absolute URL starts with its scheme).
    if (!QProcess::startDetached(command, {uriText}))
        throw std::runtime_error(("cannot start the system opener " + command).toStdString());
}

// appInfo already absorbs a missing handler and a host error, so the handler here is for any other
// std::exception, which is logged and answered with nothing.
QCoro::Task<std::optional<QString>> MediaBridge::versionLabel()
{
    try {
        const AppInfo info = co_await appInfo();
        co_return info.label();
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("读取版本信息失败"), QString::fromUtf8(e.what()));
    }
    co_return std::nullopt;
}

// A host that does not answer is no failure: the result then holds the defaults of AppInfo and the
// system name from QSysInfo.
QCoro::Task<AppInfo> MediaBridge::appInfo()
{
    QVariant result;
    try {
        auto call = invoke(QStringLiteral("appInfo"));
        result = co_await call;
    } catch (const MissingPluginException &) {
        result = QVariant();
    } catch (const PlatformException &) {
        result = QVariant();
    }
    AppInfo info;
    info.os = QSysInfo::prettyProductName();
    if (const auto map = variantMap(result)) {
        info.version = variantString(map->value(QStringLiteral("version"))).value_or(QString());
        info.build = int(variantInteger(map->value(QStringLiteral("build"))).value_or(0));
        // This default applies only to a host that answers without naming its platform; with no
        // answer the field keeps its initial value.
        info.platform = variantString(map->value(QStringLiteral("platform"))).value_or(QStringLiteral("macos"));
        info.device = variantString(map->value(QStringLiteral("device"))).value_or(QString());
        // The host's own name for the system wins; the QSysInfo name set above stays when it gives
        // none.
        info.os = variantString(map->value(QStringLiteral("os"))).value_or(info.os);
    }
    co_return info;
}

} // namespace orvane
