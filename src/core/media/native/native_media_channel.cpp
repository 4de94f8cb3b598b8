/*
 * Answers the application's media calls on a desktop: file dialogs, image preparation, digests,
 * opening files and links, and facts about the host. handle compares the method name with the
 * built-in ones first and hands what is left to the extensions. The dialog calls share one path:
 * they obtain a picker that says it is available, keep their own reference to it while the dialog
 * is open, and turn a dialog that could not be shown into an unserved method. Image and hashing
 * work is awaited from workers.
 */
#include "core/media/native/native_media_channel.h"

#include "build_config.h"
#include "core/errors/client_errors.h"
#include "core/media/file_digest.h"
#include "core/media/link_policy.h"
#include "core/media/media_types.h"
#include "core/media/native/image_preparer.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QSysInfo>

#include <algorithm>

namespace orvane {

namespace {

[[noreturn]] void badArgument(const QString &name)
{
    throw PlatformException(QStringLiteral("BAD_ARGUMENT"), std::nullopt, name);
}

// An empty string is refused just like a missing one, so a path returned from here has at least
// one character.
QString stringArg(const QVariantMap &args, const QString &name)
{
    const auto value = variantString(args.value(name));
    if (!value || value->isEmpty())
        badArgument(name);
    return *value;
}

QVariantMap pickedFile(const QString &path)
{
    static const QMimeDatabase mimes;
    const QFileInfo info(path);
    return {
        {QStringLiteral("path"), path},
        {QStringLiteral("name"), info.fileName()},
        {QStringLiteral("mimeType"), mimes.mimeTypeForFile(info).name()},
    };
}

// The product name the firmware reports, when readable.
QString deviceName()
{
#ifdef Q_OS_LINUX
    QFile file(QStringLiteral("/sys/class/dmi/id/product_name"));
    // An unreadable file is no error: the name is then empty, as it is on systems other than
    // Linux.
    if (file.open(QIODevice::ReadOnly))
        return QString::fromUtf8(file.readAll()).trimmed();
#endif
    return QString();
}

} // namespace

QString NativeMediaChannel::channelName()
{
    return QStringLiteral("orvane/media");
}

NativeMediaChannel::NativeMediaChannel(NativeMediaOptions options)
    : m_picker(options.picker ? *options.picker : defaultFilePicker()), m_openUrl(std::move(options.openUrl))
{}

void NativeMediaChannel::addExtension(MediaChannelExtension extension)
{
    m_extensions.append(std::move(extension));
}

bool NativeMediaChannel::openWithDesktop(const QUrl &url) const
{
    return m_openUrl ? m_openUrl(url) : QDesktopServices::openUrl(url);
}

QCoro::Task<QVariant> NativeMediaChannel::handle(QString method, QVariantMap args)
{
    if (method == QLatin1String("capabilities")) {
        auto asking = capabilities();
        QVariant caps = co_await asking;
        co_return caps;
    }
    if (method == QLatin1String("pickImages")) {
        // The camera is refused before the arguments are moved into pick; any other source, or
        // none, means the gallery.
        if (variantString(args.value(QStringLiteral("source"))) == QStringLiteral("camera"))
            notImplemented(channelName(), method);
        auto picking = pick(FilePicker::Filter::images, std::move(args));
        QVariant picked = co_await picking;
        co_return picked;
    }
    if (method == QLatin1String("pickFiles")) {
        auto picking = pick(FilePicker::Filter::anyFile, std::move(args));
        QVariant picked = co_await picking;
        co_return picked;
    }
    if (method == QLatin1String("pickDirectory")) {
        auto picking = pickDirectory(std::move(args));
        QVariant picked = co_await picking;
        co_return picked;
    }
    if (method == QLatin1String("saveFileAs")) {
        auto saving = saveFileAs(std::move(args));
        QVariant saved = co_await saving;
        co_return saved;
    }
    if (method == QLatin1String("recoverCapture"))
        co_return QVariant();
    if (method == QLatin1String("prepareImage")) {
        ImagePrepareRequest request;
        request.path = stringArg(args, QStringLiteral("path"));
        request.outDir = stringArg(args, QStringLiteral("outDir"));
        request.maxEdge = int(variantInteger(args.value(QStringLiteral("maxEdge"))).value_or(request.maxEdge));
        request.thumbEdge = int(variantInteger(args.value(QStringLiteral("thumbEdge"))).value_or(request.thumbEdge));
        const QVariant quality = args.value(QStringLiteral("quality"));
        // Tested for presence, not for value, so a quality of 0 is passed on and a missing one
        // keeps the request's default.
        if (quality.isValid())
            request.quality = quality.toDouble();
        auto preparing = prepareImageOnWorker(request);
        const PreparedImage prepared = co_await preparing;
        co_return prepared.toMap();
    }
    if (method == QLatin1String("digest")) {
        const QString path = stringArg(args, QStringLiteral("path"));
        // The failure is copied out of the catch block and translated below: a missing file
        // becomes FILE_NOT_FOUND and every other kind READ_FAILED, with the original message as
        // detail.
        std::optional<FileSystemException> failure;
        FileDigest digest;
        try {
            auto hashing = digestFileOnWorker(path);
            digest = co_await hashing;
        } catch (const FileSystemException &e) {
            failure = e;
        }
        if (failure) {
            throw PlatformException(failure->kind() == FileSystemException::Kind::NotFound
                                        ? QStringLiteral("FILE_NOT_FOUND")
                                        : QStringLiteral("READ_FAILED"),
                                    std::nullopt, failure->message());
        }
        co_return QVariantMap{{QStringLiteral("sha256"), digest.sha256}, {QStringLiteral("byteSize"), digest.byteSize}};
    }
    if (method == QLatin1String("open")) {
        const QString path = stringArg(args, QStringLiteral("path"));
        const QFileInfo info(path);
        // exists is true for directories as well, so a folder can be opened too; a relative path
        // is answered as not found even when it would resolve.
        if (!info.isAbsolute() || !info.exists())
            throw PlatformException(QStringLiteral("FILE_NOT_FOUND"));
        if (!openWithDesktop(QUrl::fromLocalFile(info.absoluteFilePath())))
            throw PlatformException(QStringLiteral("OPEN_FAILED"));
        co_return QVariant();
    }
    if (method == QLatin1String("openUrl")) {
        // An absent url is given to the parser as an empty string; only a link the parser returns
        // reaches the desktop's opener.
        const auto url = parseOpenableLink(variantString(args.value(QStringLiteral("url"))).value_or(QString()),
                                           desktopLinkSchemes());
        if (!url)
            throw PlatformException(QStringLiteral("BAD_URL"), QStringLiteral("不支持打开该链接"));
        if (!openWithDesktop(*url))
            throw PlatformException(QStringLiteral("OPEN_FAILED"));
        co_return QVariant();
    }
    if (method == QLatin1String("appInfo"))
        co_return appInfo();

    // Reached when no name above matched, so an extension cannot replace a built-in method such as
    // digest.
    for (const MediaChannelExtension &extension : m_extensions) {
        const auto it = extension.methods.constFind(method);
        if (it == extension.methods.constEnd())
            continue;
        MethodHandler handler = it.value(); // the table may change while the call runs
        auto call = handler(method, std::move(args));
        // The loop's reference and iterator are not touched after this wait, so the list may grow
        // in the meantime. Moving args above is fine inside the loop because the first match ends
        // it.
        QVariant result = co_await call;
        co_return result;
    }
    notImplemented(channelName(), method);
}

QCoro::Task<QVariant> NativeMediaChannel::capabilities()
{
    bool dialogs = false;
    // Without a picker dialogs stays false. gallery and files both report the same probe, asked
    // anew at each call.
    if (std::shared_ptr<FilePicker> picker = m_picker) {
        auto probing = picker->available();
        dialogs = co_await probing;
    }
    QVariantMap caps{
        {QStringLiteral("camera"), false},     {QStringLiteral("gallery"), dialogs},
        {QStringLiteral("files"), dialogs},    {QStringLiteral("nativeTransfer"), false},
        {QStringLiteral("microphone"), false},
    };
    for (const MediaChannelExtension &extension : m_extensions) {
        if (!extension.capabilities)
            continue;
        const QVariantMap extra = extension.capabilities();
        // insert replaces an existing flag: an extension's {microphone: true} overrides the false
        // above, and a later extension overrides an earlier one.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            caps.insert(it.key(), it.value());
    }
    co_return caps;
}

// The picker, once it says it can open a dialog now; "no handler" for the
// method otherwise.
QCoro::Task<std::shared_ptr<FilePicker>> NativeMediaChannel::readyPicker(QString method)
{
    // The local reference keeps the picker alive while the probe is suspended, and it is the one
    // handed to the caller.
    std::shared_ptr<FilePicker> picker = m_picker;
    if (!picker)
        notImplemented(channelName(), method);
    auto probing = picker->available();
    const bool available = co_await probing;
    if (!available)
        notImplemented(channelName(), method);
    co_return picker;
}

QCoro::Task<QVariant> NativeMediaChannel::pick(FilePicker::Filter filter, QVariantMap args)
{
    const QString method =
        filter == FilePicker::Filter::images ? QStringLiteral("pickImages") : QStringLiteral("pickFiles");
    auto readying = readyPicker(method);
    std::shared_ptr<FilePicker> picker = co_await readying; // kept alive across the dialog
    // A missing, zero or negative limit becomes 1. A limit of 1 asks for a single-choice dialog, 2
    // or more for a multiple one.
    const int limit = std::max<qint64>(1, variantInteger(args.value(QStringLiteral("limit"))).value_or(1));
    // Names the dialog offers: extensions without dots; none offers every file.
    QStringList extensions;
    for (const QVariant &v : args.value(QStringLiteral("extensions")).toList()) {
        if (const std::optional<QString> extension = variantString(v); extension && !extension->isEmpty())
            extensions.append(*extension);
    }
    QStringList paths;
    bool unanswered = false;
    try {
        auto choosing = picker->openFiles(filter, limit > 1, extensions);
        paths = co_await choosing;
    } catch (const PickerUnanswered &) {
        unanswered = true;
    }
    // No dialog could be shown after all: as without a picker.
    if (unanswered)
        notImplemented(channelName(), method);
    // The dialog learns only whether several files are allowed, not how many: with a limit of 3
    // and 5 chosen files, the first 3 are kept.
    if (paths.size() > limit)
        paths.resize(limit);
    QVariantList picked;
    for (const QString &path : paths)
        picked.append(pickedFile(path));
    co_return picked;
}

QCoro::Task<QVariant> NativeMediaChannel::pickDirectory(QVariantMap args)
{
    auto readying = readyPicker(QStringLiteral("pickDirectory"));
    std::shared_ptr<FilePicker> picker = co_await readying; // kept alive across the dialog
    const QString title = variantString(args.value(QStringLiteral("title"))).value_or(QString());
    std::optional<QString> path;
    bool unanswered = false;
    try {
        auto choosing = picker->openFolder(title);
        path = co_await choosing;
    } catch (const PickerUnanswered &) {
        unanswered = true;
    }
    if (unanswered)
        notImplemented(channelName(), QStringLiteral("pickDirectory"));
    co_return path ? QVariant(*path) : QVariant();
}

QCoro::Task<QVariant> NativeMediaChannel::saveFileAs(QVariantMap args)
{
    const QVariant bytes = args.value(QStringLiteral("bytes"));
    // Checked ahead of the picker, so wrong bytes are reported as BAD_ARGUMENT even on a desktop
    // without dialogs.
    if (bytes.typeId() != QMetaType::QByteArray)
        throw PlatformException(QStringLiteral("BAD_ARGUMENT"));
    auto readying = readyPicker(QStringLiteral("saveFileAs"));
    std::shared_ptr<FilePicker> picker = co_await readying; // kept alive across the dialog
    const QString fileName = variantString(args.value(QStringLiteral("fileName"))).value_or(QString());
    const QString mimeType = variantString(args.value(QStringLiteral("mimeType"))).value_or(QString());
    std::optional<QString> path;
    bool unanswered = false;
    try {
        // Choosing the name and writing the bytes both happen within this task, so an exception
        // from a failed write is not caught below and reaches the caller.
        auto saving = saveThroughDialog(picker, fileName, mimeType, bytes.toByteArray());
        path = co_await saving;
    } catch (const PickerUnanswered &) {
        unanswered = true;
    }
    if (unanswered)
        notImplemented(channelName(), QStringLiteral("saveFileAs"));
    co_return path ? QVariant(*path) : QVariant();
}

QVariant NativeMediaChannel::appInfo() const
{
    // The version is fixed at build time, and a build for anything but macOS reports linux as its
    // platform.
    return QVariantMap{
        {QStringLiteral("version"), QStringLiteral(ORVANE_VERSION)},
#ifdef Q_OS_MACOS
        {QStringLiteral("platform"), QStringLiteral("macos")},
#else
        {QStringLiteral("platform"), QStringLiteral("linux")},
#endif
        {QStringLiteral("device"), deviceName()},
        {QStringLiteral("os"), QSysInfo::prettyProductName()},
    };
}

std::shared_ptr<NativeMediaChannel> registerNativeMediaChannel(ChannelRegistry &registry, NativeMediaOptions options)
{
    auto channel = std::make_shared<NativeMediaChannel>(std::move(options));
    // The handler and the returned pointer share one object, and handle reads the extension list
    // at each call, so extensions added after registration are served too.
    registry.setMethodHandler(NativeMediaChannel::channelName(), [channel](QString method, QVariantMap args) {
        return channel->handle(std::move(method), std::move(args));
    });
    return channel;
}

} // namespace orvane
