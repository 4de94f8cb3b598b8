#pragma once

#include "core/media/media_types.h"
#include "core/providers/list_model.h"
#include "features/attachments/api/annotation_page_result.h"
#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"
#include "features/attachments/application/attachment_services.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QQuickItem>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane {

class AttachmentRepository;
class MediaBridge;
class AppLifecycleListener;

// One tile of the draft field: in flight (no meta, no error), failed (error
// set) or uploaded (meta set). Replaced as a whole on every change.
struct DraftAttachment {
    QString key; // "local-<µs>-<seq>" while local; the attachment id once uploaded
    std::optional<AttachmentMeta> meta;
    QString localPath; // picked images only, while local
    QString fileName;
    bool isImage = false;
    QString stage; // "准备中", "上传中", "校验中" while in flight
    std::optional<QString> error;

    bool uploaded() const { return meta.has_value(); }
    bool failed() const { return !meta && error.has_value(); }
    bool inFlight() const { return !meta && !error; }
    // "上传失败"; the stage (or "上传中") in flight; the byte size of an image; the file name of a file.
    QString caption() const;
};

// The stage label an upload step gives: "upload" 上传中, "verify" 校验中, else 准备中.
QString draftStageLabel(const QString &stage);

// The chips of the draft field for its item count and what the device can do.
struct DraftChips {
    bool showRow = true;  // stacked: hidden once full
    bool camera = false;  // "拍照"
    bool gallery = false; // "相册" (stacked only)
    bool files = false;   // "文件" (stacked only)
    bool single = false;  // "附件", which asks for a source
    QString singleLabel;  // "附件" or "附件 n/9" (footer)
    bool enabled = true;  // footer: false once full
};
DraftChips draftChips(bool footer, int count, int maxCount, const std::optional<MediaCapabilities> &capabilities);

// The editing state of the attachment draft field: picks, uploads each file
// at once into `scope`, shows every upload's stage, retries, removes, and
// reports after every change the uploaded attachments in display order and
// whether anything is still in progress.
class AttachmentDraftController : public QObject, public QQmlParserStatus {
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QString scope READ scope WRITE setScope NOTIFY scopeChanged FINAL)
    Q_PROPERTY(int maxCount READ maxCount WRITE setMaxCount NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool footer READ footer WRITE setFooter NOTIFY itemsChanged FINAL)
    // The attachments already attached; read once when the field starts.
    Q_PROPERTY(orvane::attachments::AttachmentList initial READ initial WRITE setInitial NOTIFY initialChanged FINAL)
    // The item the field's sheets and dialogs open over.
    Q_PROPERTY(QQuickItem *view READ view WRITE setView NOTIFY viewChanged FINAL)
    // What it picks and uploads through; the field that makes it sets it.
    Q_PROPERTY(orvane::attachments::AttachmentServicesController *services READ attachmentServices WRITE
                   setAttachmentServices NOTIFY servicesChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *items READ items CONSTANT FINAL)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool busy READ busy NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool picking READ picking NOTIFY itemsChanged FINAL)
    // The chips for the layout, the count and the device (see draftChips).
    Q_PROPERTY(bool chipRow READ chipRow NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool cameraChip READ cameraChip NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool galleryChip READ galleryChip NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool filesChip READ filesChip NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool singleChip READ singleChip NOTIFY itemsChanged FINAL)
    Q_PROPERTY(QString singleLabel READ singleLabel NOTIFY itemsChanged FINAL)
    Q_PROPERTY(bool chipsEnabled READ chipsEnabled NOTIFY itemsChanged FINAL)

public:
    explicit AttachmentDraftController(QObject *parent = nullptr);
    ~AttachmentDraftController() override;

    QString scope() const { return m_scope; }
    void setScope(const QString &scope);
    int maxCount() const { return m_maxCount; }
    void setMaxCount(int maxCount);
    bool footer() const { return m_footer; }
    void setFooter(bool footer);
    attachments::AttachmentList initial() const { return m_initial; }
    void setInitial(const attachments::AttachmentList &initial);
    QQuickItem *view() const { return m_view; }
    void setView(QQuickItem *view);

    ListModelBase *items() const;
    int count() const { return int(m_items.size()); }
    bool busy() const;
    bool picking() const { return m_picking; }
    DraftChips chips() const { return draftChips(m_footer, count(), m_maxCount, m_capabilities); }
    bool chipRow() const { return chips().showRow; }
    bool cameraChip() const { return chips().camera; }
    bool galleryChip() const { return chips().gallery; }
    bool filesChip() const { return chips().files; }
    bool singleChip() const { return chips().single; }
    QString singleLabel() const { return chips().singleLabel; }
    bool chipsEnabled() const { return chips().enabled; }

    const QList<DraftAttachment> &draftItems() const { return m_items; }
    QList<AttachmentMeta> uploaded() const;
    const std::optional<MediaCapabilities> &capabilities() const { return m_capabilities; }

    // What the field set (the services controller), or for C++ owners and
    // tests the bridge and repository themselves.
    attachments::AttachmentServicesController *attachmentServices() const { return m_services; }
    void setAttachmentServices(attachments::AttachmentServicesController *services);
    void setServices(std::shared_ptr<MediaBridge> bridge, std::shared_ptr<AttachmentRepository> repository);
    // Starts the field (QML does it when the component is complete).
    void start();

    // The single "附件" chip: asks where from, then picks.
    Q_INVOKABLE void add();
    // A source chip: "camera", "gallery" or "files".
    Q_INVOKABLE void pickFrom(const QString &source);
    Q_INVOKABLE void retry(const QString &key);
    Q_INVOKABLE void remove(const QString &key);
    // Tapping a tile: a failed item retries, an uploaded one opens.
    Q_INVOKABLE void activate(const QString &key);
    // Uploaded images: the annotated picture is uploaded in the item's place.
    Q_INVOKABLE void annotate(const QString &key);
    // The annotation page's result for `key` (not valid when the page was
    // left without a picture).
    Q_INVOKABLE void annotated(const QString &key, const orvane::attachments::AnnotationPageResult &result);
    // The application came back to the foreground.
    Q_INVOKABLE void applicationResumed();

    void classBegin() override {}
    // Starts on the next turn, once the owner has set everything it binds.
    void componentComplete() override;

signals:
    void scopeChanged();
    void initialChanged();
    void viewChanged();
    void servicesChanged();
    void itemsChanged();
    // After every change: first the uploaded attachments, then the busy flag.
    void attachmentsReported(const orvane::attachments::AttachmentList &attachments);
    void busyReported(bool busy);
    // The view opens the attachment through the app's opener; `images`: the
    // uploaded images it pages through (empty for a file).
    void openRequested(const QString &scope, const orvane::attachments::AttachmentValue &attachment,
                       const orvane::attachments::AttachmentList &images);
    // The view shows the annotation page over the local original and
    // answers with annotated().
    void annotationRequested(const QString &key, const QString &fileName, const QString &path);

private:
    QCoro::Task<> loadCapabilities();
    QCoro::Task<> runAdd();
    QCoro::Task<> runPick(AttachmentSource source);
    QCoro::Task<bool> offerRecoveredCapture();
    QCoro::Task<> autoRecover();
    QCoro::Task<> upload(QString key, PickedMedia media);
    QCoro::Task<> runAnnotate(QString key, AttachmentMeta meta);
    void startUpload(const PickedMedia &media, const std::optional<QString> &replaceKey = std::nullopt);
    void fail(const QString &key, const QString &message);
    void replace(const QString &key, const std::function<DraftAttachment(const DraftAttachment &)> &change);
    void rebuild(QList<DraftAttachment> items);
    void publish();
    void setPicking(bool picking, bool camera);
    bool ensureServices();

    QString m_scope;
    int m_maxCount = 9;
    bool m_footer = false;
    attachments::AttachmentList m_initial;
    QPointer<QQuickItem> m_view;
    bool m_started = false;
    QList<DraftAttachment> m_items;
    QHash<QString, PickedMedia> m_sources;
    quint64 m_seq = 0;
    bool m_cameraPending = false;
    bool m_picking = false;
    bool m_adding = false;
    std::optional<MediaCapabilities> m_capabilities;
    QPointer<attachments::AttachmentServicesController> m_services;
    std::shared_ptr<MediaBridge> m_bridge;
    std::shared_ptr<AttachmentRepository> m_repository;
    std::unique_ptr<AppLifecycleListener> m_lifecycle;
    std::unique_ptr<ListModelBase> m_model;
};

} // namespace orvane
