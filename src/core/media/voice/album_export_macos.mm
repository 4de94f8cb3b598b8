// The system photo library half of album export (macOS only; built from the
// media library's CMakeLists on Apple platforms).
#include "core/media/voice/album_export.h"

#include "core/platform/platform_channels.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

#include <qcoro/qcorosignal.h>

#import <Foundation/Foundation.h>
#import <Photos/Photos.h>

namespace orvane {
namespace {

// Carries the library's answer back to the event loop.
class PhotoLibraryReply : public QObject {
    Q_OBJECT
public:
    QString errorCode;
signals:
    void finished();
};

void addToLibrary(const QString &path, PhotoLibraryReply *reply)
{
    QPointer<PhotoLibraryReply> target(reply);
    auto finish = [target](QString code) {
        // Photos answers on a queue of its own.
        QMetaObject::invokeMethod(qApp, [target, code] {
            if (!target)
                return;
            target->errorCode = code;
            emit target->finished();
        }, Qt::QueuedConnection);
    };
    NSURL *url = [NSURL fileURLWithPath:path.toNSString()];
    [PHPhotoLibrary requestAuthorizationForAccessLevel:PHAccessLevelAddOnly
                                               handler:^(PHAuthorizationStatus status) {
        if (status != PHAuthorizationStatusAuthorized && status != PHAuthorizationStatusLimited) {
            finish(QStringLiteral("ALBUM_DENIED"));
            return;
        }
        [[PHPhotoLibrary sharedPhotoLibrary] performChanges:^{
            [PHAssetChangeRequest creationRequestForAssetFromImageAtFileURL:url];
        } completionHandler:^(BOOL success, NSError *error) {
            (void)error;
            finish(success ? QString() : QStringLiteral("SAVE_FAILED"));
        }];
    }];
}

} // namespace

QCoro::Task<> saveImageToPhotoLibrary(QString path)
{
    auto reply = std::make_unique<PhotoLibraryReply>();
    addToLibrary(path, reply.get());
    co_await qCoro(reply.get(), &PhotoLibraryReply::finished);
    if (!reply->errorCode.isEmpty())
        throw PlatformException(reply->errorCode);
}

} // namespace orvane

#include "album_export_macos.moc"
