#pragma once

// The photo-annotate tool's export queue, one for the whole run of the app
// (it does not follow the signed-in user). Photos are rendered and saved one
// at a time in enqueue order while the user goes on annotating; the marks of
// saved photos, the unfinished and failed jobs and the hub's two settings
// are kept in state.json and come back at the next start, where the jobs
// are rendered again. Every operation changes the state at once and returns
// without waiting for a file or a render. Nothing is written before the
// stored state has been read and merged in: a write asked for earlier waits
// and then writes the merged state.

#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/photo_annotate/api/photo_annotate_queue_state.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <memory>

namespace orvane::photoannotate {

class AnnotatedHistoryStore;
class PhotoAnnotateChannel;

class PhotoAnnotateController : public ORVANE_NOTIFIER(PhotoAnnotateQueueState) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through PhotoAnnotateControllerHandle")
    Q_PROPERTY(int pendingCount READ pendingCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int failedCount READ failedCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(int succeededCount READ succeededCount NOTIFY countsChanged FINAL)
    Q_PROPERTY(bool hideAnnotated READ hideAnnotated WRITE setHideAnnotated NOTIFY settingsChanged FINAL)
    Q_PROPERTY(QString desktopLastFolder READ desktopLastFolder NOTIFY settingsChanged FINAL)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged FINAL)

public:
    PhotoAnnotateController();
    ~PhotoAnnotateController() override;

    // Starts reading the stored state (after this turn) and returns the initial state.
    PhotoAnnotateQueueState build(Ref &ref) override;

    // Queues the photo with its annotation (nothing without edits); a queued,
    // not yet rendering job of the same photo is cancelled.
    void enqueueExport(const PhotoAnnotateItem &item, const imagepainter::AnnotationVectorSnapshot &snapshot);
    Q_INVOKABLE void retryFailed();
    // Drops succeeded and cancelled jobs; failed ones and the records stay.
    Q_INVOKABLE void clearFinishedJobs();
    Q_INVOKABLE void setDesktopLastFolder(const QString &path);
    void setHideAnnotated(bool value);
    Q_INVOKABLE bool isAnnotated(const QString &itemId) const { return state().isAnnotated(itemId); }

    int pendingCount() const { return state().pendingCount(); }
    int failedCount() const { return state().failedCount(); }
    int succeededCount() const { return state().succeededCount(); }
    bool hideAnnotated() const { return state().hideAnnotated; }
    QString desktopLastFolder() const { return state().desktopLastFolder.value_or(QString()); }
    bool loaded() const { return state().loaded; }

signals:
    void countsChanged();
    void settingsChanged();
    void loadedChanged();

private:
    void publish(PhotoAnnotateQueueState next);
    void updateJob(const QString &jobId, ExportJobStatus status, std::optional<QString> savedAssetId = {},
                   std::optional<QString> savedPath = {}, std::optional<QString> errorMessage = {},
                   std::optional<AnnotatedRecords> records = {});
    void startPersist();
    void startDrain();
    QCoro::Task<> persist();
    QCoro::Task<> drain();
    QCoro::Task<> hydrate();

    std::shared_ptr<PhotoAnnotateChannel> m_channel;
    std::shared_ptr<AnnotatedHistoryStore> m_store;
    // Shared with a running drain, which may outlive this controller.
    std::shared_ptr<bool> m_draining = std::make_shared<bool>(false);
    qint64 m_jobCounter = 0;
    // A write was asked for before the stored state was merged in.
    bool m_persistHeld = false;
};

// One queue for the whole run: never disposed, independent of the user.
inline const NotifierProvider<PhotoAnnotateController> photoAnnotateControllerProvider{"photoAnnotateController"};
ORVANE_PROVIDER_HANDLE(PhotoAnnotateControllerHandle, orvane::photoannotate::PhotoAnnotateController,
                       photoAnnotateControllerProvider)

} // namespace orvane::photoannotate
