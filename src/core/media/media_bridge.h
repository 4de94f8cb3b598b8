#pragma once

#include "core/media/media_bridge_exception.h"
#include "core/media/media_types.h"
#include "core/media/prepared_upload.h"
#include "core/networking/http_headers.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace orvane {

class PlatformException;

struct MediaBridgeOptions {
    QString channel = QStringLiteral("orvane/media");
    QString voiceEventsChannel = QStringLiteral("orvane/voice_events");
    // The network manager of the HTTP transfers used when the host does not
    // transfer files itself. Unset: the process-wide one.
    std::function<QNetworkAccessManager *()> network;
    // An HTTP transfer in which no byte moves for this long fails with NETWORK_TIMEOUT.
    qint64 transferInactivityMs = 300'000;
    // The system command that opens http, https and mailto links when the host
    // has no link opener; run without a shell, with the link as its one argument.
#ifdef Q_OS_MACOS
    QString systemOpenCommand = QStringLiteral("open");
#else
    QString systemOpenCommand = QStringLiteral("xdg-open");
#endif
};

// The client's gateway to the host's native media service on `orvane/media`.
//
// Every operation tells the host's two failures apart: no handler (the device
// cannot do it) and a host error (a code and maybe a message); each states its
// outcome for both below. Failures the bridge reports are MediaBridgeException
// with Chinese text fit for a toast; anything else passes through unchanged.
// Calls start on the event loop; nothing blocks it (hashing runs on a worker).
class MediaBridge {
public:
    explicit MediaBridge(MediaBridgeOptions options = {});
    ~MediaBridge();
    MediaBridge(const MediaBridge &) = delete;
    MediaBridge &operator=(const MediaBridge &) = delete;

    // Learnt once per bridge; without a handler every flag is false (and
    // remembered). A host error passes through and is not remembered.
    QCoro::Task<MediaCapabilities> capabilities();
    // Asks the host again (a device may have come or gone) and remembers the answer.
    QCoro::Task<MediaCapabilities> refreshCapabilities();

    // UNSUPPORTED "当前设备不支持选取文件" without a handler; a host error keeps
    // its code, with the host's message or "选取失败". Cancelling gives an empty list.
    QCoro::Task<QList<PickedMedia>> pickImages(bool camera, int limit);
    // `extensions` (without dots), when given, limit the files the dialog offers.
    QCoro::Task<QList<PickedMedia>> pickFiles(int limit, QStringList extensions = {});
    // A folder of this computer, the dialog titled `title`: its path, or
    // nothing when cancelled. UNSUPPORTED "当前设备不支持选取文件夹" without a
    // handler; a host error keeps its code, with the host's message or "选取失败".
    QCoro::Task<std::optional<QString>> pickDirectory(QString title);
    // The file dialog's "save as": the bytes written where the user chose,
    // whose path comes back; nothing when cancelled. UNSUPPORTED
    // "当前设备不支持保存文件" without a handler; a host error keeps its code,
    // with the host's message or "保存失败".
    QCoro::Task<std::optional<QString>> saveFileAs(QByteArray bytes, QString fileName, QString mimeType);

    // A photo a lost camera capture left behind, when its file still exists.
    // Never fails for want of a handler or a host error (gives nothing).
    QCoro::Task<std::optional<PickedMedia>> recoverCapture();

    // Makes a file ready for upload. Images other than GIF are re-encoded by
    // the host as JPEG (edge default 2560, quality default 0.82, thumbnail
    // edge 480) and renamed to ".jpg"; anything else, or an image the host
    // cannot re-encode, is uploaded as it is with its digest (and, for images,
    // its dimensions). An empty file fails with EMPTY_FILE "文件是空的，无法上传。".
    QCoro::Task<PreparedUpload> prepare(PickedMedia media, QString outDir, std::optional<int> edge = std::nullopt,
                                        std::optional<double> quality = std::nullopt);

    // SHA-256 and byte count: from the host, else computed on a background
    // worker. A host error fails with its code and "无法读取这个文件（…）。".
    QCoro::Task<FileDigest> digest(QString path);

    // PUT the file to a pre-signed URL (natively when the host can, else a
    // streamed HTTP request). Failures: HTTP_<status> "上传失败（HTTP …）",
    // NETWORK_UNREACHABLE "网络不可用，上传失败", NETWORK_TIMEOUT "上传超时".
    QCoro::Task<> upload(QUrl url, QString path, HttpHeaders headers = {});

    // GET into `path` through a partial file renamed over it on success. A
    // failed download leaves no partial file and does not touch `path`.
    // With `expectedSha256` (hex, any case) the partial file is hashed before
    // the rename; a different digest fails with CHECKSUM_MISMATCH
    // "下载的文件已损坏，请重试。" and nothing is kept.
    QCoro::Task<> download(QUrl url, QString path, std::optional<QString> expectedSha256 = std::nullopt);

    // UNSUPPORTED "当前设备无法打开该文件" without a handler; a host error keeps
    // its code, with the host's message or "无法打开该文件".
    QCoro::Task<> open(QString path, QString mimeType, QString fileName);

    // Opens an http, https, mailto or tel link; anything else (and text that
    // begins with "-", an http link without a host) fails with BAD_URL
    // "不支持打开该链接". Without a handler http, https and mailto go to the
    // system opener command; tel fails with BAD_URL.
    QCoro::Task<> openUrl(QString text);

    // Asked on every call; defaults throughout when the host gives nothing.
    QCoro::Task<AppInfo> appInfo();
    // The version line of appInfo, or nothing (logged) when the host cannot tell.
    QCoro::Task<std::optional<QString>> versionLabel();

    // Short interface sounds: the host loads the listed files ahead of use,
    // and plays one at full volume. Both quiet without a handler or on a host error.
    QCoro::Task<> loadSfx(QStringList paths);
    QCoro::Task<> playSfx(QString path);

    // Hands an image file to the host, which copies it into the system photo
    // album. UNSUPPORTED "这台设备暂时不支持存入相册" without a handler; a host
    // error keeps its code, with the host's message or "图片没有存进相册".
    QCoro::Task<> saveImageToAlbum(QString path);

    // For operations built on this bridge elsewhere (voice, sound effects,
    // album): calls a method on the bridge's channel as it is, failing with
    // MissingPluginException (no handler) or PlatformException (host error).
    QCoro::Task<QVariant> invoke(QString method, QVariantMap args = {});
    // A host error as the bridge reports it: the host's code, with the host's
    // message, or `fallbackMessage` when it has none.
    static MediaBridgeException hostFailure(const PlatformException &error, const QString &fallbackMessage);

    const MediaBridgeOptions &options() const { return m_options; }

private:
    MediaBridgeOptions m_options;
    std::optional<MediaCapabilities> m_capabilities;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace orvane
