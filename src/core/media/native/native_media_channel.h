#pragma once

#include "core/media/native/file_picker.h"
#include "core/platform/platform_channels.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>

#include <qcoro/qcorotask.h>

namespace orvane {

// A further table of methods served on `orvane/media` (voice recording and
// playback, sound effects, album export, ...), registered by the area that
// implements them. Methods the core table does not serve are dispatched to
// the extensions in the order they were added; the first that has the method
// answers. `capabilities` adds its flags (e.g. {"microphone": true}) to the
// capabilities answer.
struct MediaChannelExtension {
    QHash<QString, MethodHandler> methods;
    std::function<QVariantMap()> capabilities;
};

struct NativeMediaOptions {
    // The desktop's file dialogs. Unset: defaultFilePicker(); a null picker
    // means pickers answer "no handler".
    std::optional<std::shared_ptr<FilePicker>> picker;
    // Hands a file or link to the desktop's opener. Unset: QDesktopServices::openUrl.
    std::function<bool(const QUrl &)> openUrl;
};

// The in-process native side of `orvane/media` on this desktop:
//   capabilities    {camera: false, gallery, files (a file dialog exists),
//                    nativeTransfer: false, microphone: false} plus the extensions' flags
//   pickImages      {source, limit} gallery only; the camera answers "no handler"
//   pickFiles       {limit, extensions (optional: the names the dialog offers)}
//   pickDirectory   {title} the chosen folder's path, or null when cancelled
//   saveFileAs      {fileName, mimeType, bytes} the save dialog, then the bytes
//                   written atomically to the chosen path: that path, or null
//                   when cancelled (WRITE_FAILED when the file cannot be written)
//   recoverCapture  nothing (no camera capture to lose)
//   prepareImage    {path, maxEdge, thumbEdge, quality, outDir} on a worker
//   digest          {path} on a worker: {sha256, byteSize}
//   open            {path, mimeType, fileName} through the desktop's opener
//   openUrl         {url} http, https and mailto only; BAD_URL otherwise
//   appInfo         {version, build, platform, device, os}
// `transfer` is not served: the bridge streams transfers over HTTP itself.
class NativeMediaChannel {
public:
    static QString channelName(); // "orvane/media"

    explicit NativeMediaChannel(NativeMediaOptions options = {});

    void addExtension(MediaChannelExtension extension);

    QCoro::Task<QVariant> handle(QString method, QVariantMap args);

private:
    QCoro::Task<QVariant> capabilities();
    QCoro::Task<std::shared_ptr<FilePicker>> readyPicker(QString method);
    QCoro::Task<QVariant> pick(FilePicker::Filter filter, QVariantMap args);
    QCoro::Task<QVariant> pickDirectory(QVariantMap args);
    QCoro::Task<QVariant> saveFileAs(QVariantMap args);
    QVariant appInfo() const;
    bool openWithDesktop(const QUrl &url) const;

    std::shared_ptr<FilePicker> m_picker;
    std::function<bool(const QUrl &)> m_openUrl;
    QList<MediaChannelExtension> m_extensions;
};

// Serves `orvane/media` in `registry` and returns the handler, to which
// extensions are added (registerNativeMediaChannel(...)->addExtension(...)).
// The registry keeps the handler alive while it is registered.
std::shared_ptr<NativeMediaChannel> registerNativeMediaChannel(ChannelRegistry &registry,
                                                               NativeMediaOptions options = {});

} // namespace orvane
