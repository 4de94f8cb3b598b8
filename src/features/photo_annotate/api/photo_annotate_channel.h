#pragma once

// The photo-annotate tool's access to photos and to the host: listing a
// folder's photos, the file and folder pickers, a downscaled preview and the
// render-and-save of an annotated photo over the platform channel
// "orvane/photo_annotate". A method the host has no handler for falls back
// to the client's own way: the photo itself as its preview, and a
// full-resolution render on a worker saved as a PNG in the output folder.
// Keeps no state; every call comes from the event loop.

#include "core/providers/provider.h"
#include "features/photo_annotate/api/photo_annotate_records.h"
#include "image_painter/annotation_snapshot.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <stdexcept>

#include <qcoro/qcorotask.h>

namespace orvane {
class FilePicker;
}

namespace orvane::photoannotate {

// A failure of the tool itself, its text shown as it is ("导出未返回结果", …).
class PhotoAnnotateException : public std::runtime_error {
public:
    explicit PhotoAnnotateException(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromUtf8(what()); }
};

class PhotoAnnotateChannel {
public:
    static QString channelName(); // "orvane/photo_annotate"
    static constexpr int kPreviewMaxEdge = 2048;

    // Without a picker the desktop's own dialogs (defaultFilePicker()).
    explicit PhotoAnnotateChannel(std::shared_ptr<FilePicker> picker = {});
    virtual ~PhotoAnnotateChannel();

    // Renders the annotated photo and saves it: by the host when it serves
    // the method, else by renderInProcess. Any other failure propagates.
    virtual QCoro::Task<RenderSaveResult> renderAndSaveToAlbum(std::optional<QString> assetId, QString fileName,
                                                               imagepainter::AnnotationVectorSnapshot snapshot,
                                                               std::optional<QString> sourcePath);
    // An image to show for the photo: the host's preview, or the photo itself
    // (at 0 × 0) when the host has none. An empty source path fails.
    QCoro::Task<PhotoPreviewResult> getPreviewImage(PhotoAnnotateItem item);
    // The folder's photos, one level, links not followed, newest first,
    // without the tool's own saved copies; a missing folder lists nothing.
    QCoro::Task<QList<PhotoAnnotateItem>> listFolderPhotos(QString path);
    QCoro::Task<QList<PhotoAnnotateItem>> pickMultipleFiles();
    QCoro::Task<std::optional<QString>> pickDesktopFolder();
    // Throws StateError without a home folder.
    QString defaultDesktopOutputDir() const;

    // The client's own render: the photo decoded at full size, the snapshot
    // painted over it, encoded as PNG and written into outputDir as
    // "<base>-标注-<ms>.png", all on a worker. A saved path, no asset id.
    static QCoro::Task<RenderSaveResult> renderInProcess(QString fileName,
                                                         imagepainter::AnnotationVectorSnapshot snapshot,
                                                         std::optional<QString> sourcePath, QString outputDir);
    // The same, synchronously (on whichever thread calls it).
    static RenderSaveResult renderInProcessNow(const QString &fileName,
                                               const imagepainter::AnnotationVectorSnapshot &snapshot,
                                               const std::optional<QString> &sourcePath, const QString &outputDir,
                                               qint64 nowMs);

    // The listing's work, synchronously (safe on any thread).
    static QList<PhotoAnnotateItem> listFolderPhotosNow(const QString &folder, const QString &outputDir);

private:
    std::shared_ptr<FilePicker> m_picker;
};

// The snapshot as the channel sends it: its JSON form as nested maps and lists.
QVariantMap snapshotToVariantMap(const imagepainter::AnnotationVectorSnapshot &snapshot);

// The one channel of the application.
inline const Provider<PhotoAnnotateChannel> photoAnnotateChannelProvider{
    "photoAnnotateChannel", [](Ref &) { return std::make_shared<PhotoAnnotateChannel>(); }};

} // namespace orvane::photoannotate
