/*
 * Runs the attachment field of a draft, from picking files and recovering a camera photo to
 * uploading, retrying, annotating and removing them. Picked media goes through startUpload(),
 * which adds a row under a temporary key and starts upload(); stage changes, success and failure
 * then find that row again by key. Changes to the list replace m_items as a whole through
 * rebuild(), and publish() tells the owner the finished attachments and whether work is open. The
 * asynchronous steps hold a QPointer to the controller and test it after waiting, because the
 * field can close in the meantime. Services must be in place before adding or picking starts,
 * which ensureServices() checks.
 */
#include "features/attachments/presentation/draft/attachment_draft_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/media/media_bridge.h"
#include "core/media/media_bridge_exception.h"
#include "core/providers/provider_container.h"
#include "core/realtime/app_lifecycle.h"
#include "core/time/clock.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/attachments/api/attachment_source_sheet.h"
#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modal_requests.h"
#include "shared/widgets/route/orvane_modals.h"

#include <QDateTime>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QScopeGuard>

namespace orvane {

namespace {

Q_LOGGING_CATEGORY(lcDraft, "orvane.attachments.draft")

const QString kUnreadable = QStringLiteral("无法读取这个文件，请换一种格式或重新导出后再试。");

using DraftModel = KeyedListModel<DraftAttachment>;

// Built as a DraftModel and handed out as its base type; rebuild() casts back to DraftModel, so
// the two must stay in step.
std::unique_ptr<ListModelBase> makeModel()
{
    return std::make_unique<DraftModel>(
        [](const DraftAttachment &a) { return a.key; },
        std::vector<DraftModel::Role>{
            {"key", [](const DraftAttachment &a) { return QVariant(a.key); }},
            {"fileName", [](const DraftAttachment &a) { return QVariant(a.fileName); }},
            {"isImage", [](const DraftAttachment &a) { return QVariant(a.isImage); }},
            {"localPath", [](const DraftAttachment &a) { return QVariant(a.localPath); }},
            {"uploaded", [](const DraftAttachment &a) { return QVariant(a.uploaded()); }},
            {"failed", [](const DraftAttachment &a) { return QVariant(a.failed()); }},
            {"inFlight", [](const DraftAttachment &a) { return QVariant(a.inFlight()); }},
            {"caption", [](const DraftAttachment &a) { return QVariant(a.caption()); }},
            {"attachment",
             [](const DraftAttachment &a) {
                 // An item without meta yields an empty AttachmentValue, so the role keeps one
                 // type for unfinished and finished rows.
                 return QVariant::fromValue(a.meta ? attachments::AttachmentValue(*a.meta)
                                                   : attachments::AttachmentValue());
             }},
        });
}

} // namespace

QString DraftAttachment::caption() const
{
    // Tested first because fail() clears both meta and stage: a failed item reaching the next test
    // would read as still uploading.
    if (failed())
        return QStringLiteral("上传失败");
    if (!meta)
        return stage.isEmpty() ? QStringLiteral("上传中") : stage;
    // A finished image shows its size, any other finished file its name.
    return isImage ? formatByteSize(meta->byteSize) : fileName;
}

// Turns a stage name from the repository into the text of a row. Any name other than the two known
// ones gets the same label startUpload() gives a new item.
QString draftStageLabel(const QString &stage)
{
    if (stage == QLatin1String("upload"))
        return QStringLiteral("上传中");
    if (stage == QLatin1String("verify"))
        return QStringLiteral("校验中");
    return QStringLiteral("准备中");
}

// Decides which add buttons the field offers. A footer has one labelled button plus the camera; a
// field in the page has a row with one button per source, and that row goes away once the limit is
// reached.
DraftChips draftChips(bool footer, int count, int maxCount, const std::optional<MediaCapabilities> &capabilities)
{
    DraftChips c;
    const bool full = count >= maxCount;
    if (footer) {
        // Capabilities that are not loaded yet count as no camera.
        c.camera = capabilities && capabilities->camera;
        c.single = true;
        // With 2 of 9 attached the label ends in 2/9; with none attached the count is left out.
        c.singleLabel = count > 0 ? QStringLiteral("附件 %1/%2").arg(count).arg(maxCount) : QStringLiteral("附件");
        // A full footer keeps its button but disables it, where the row below is hidden instead.
        c.enabled = !full;
        return c;
    }
    c.showRow = !full;
    if (capabilities && (capabilities->camera || capabilities->gallery || capabilities->files)) {
        c.camera = capabilities->camera;
        c.gallery = capabilities->gallery;
        c.files = capabilities->files;
    } else {
        // Capabilities unknown, or no source among them: one general button remains, and runAdd()
        // loads the capabilities or reports that nothing can be picked.
        c.single = true;
        c.singleLabel = QStringLiteral("附件");
    }
    return c;
}

AttachmentDraftController::AttachmentDraftController(QObject *parent) : QObject(parent), m_model(makeModel()) {}

AttachmentDraftController::~AttachmentDraftController() = default;

ListModelBase *AttachmentDraftController::items() const
{
    return m_model.get();
}

void AttachmentDraftController::setScope(const QString &scope)
{
    if (m_scope == scope)
        return;
    m_scope = scope;
    emit scopeChanged();
}

void AttachmentDraftController::setMaxCount(int maxCount)
{
    // A limit below 1 is ignored and the old one stays. Lowering the limit removes no items; it
    // only stops new picks while count() is at or above it.
    if (m_maxCount == maxCount || maxCount < 1)
        return;
    m_maxCount = maxCount;
    // The limit is an input of the buttons and their label, so they are announced along with the
    // items.
    emit itemsChanged();
}

void AttachmentDraftController::setFooter(bool footer)
{
    if (m_footer == footer)
        return;
    m_footer = footer;
    emit itemsChanged();
}

void AttachmentDraftController::setInitial(const attachments::AttachmentList &initial)
{
    // Read once: later values from the owner are ignored.
    if (m_started)
        return;
    m_initial = initial;
    emit initialChanged();
}

void AttachmentDraftController::setView(QQuickItem *view)
{
    if (m_view == view)
        return;
    m_view = view;
    emit viewChanged();
}

// True while a picker is open, even before it has produced an item, and while some item's
// uploaded() is false.
bool AttachmentDraftController::busy() const
{
    if (m_picking)
        return true;
    for (const DraftAttachment &a : m_items) {
        if (!a.uploaded())
            return true;
    }
    return false;
}

// The finished attachments in list order; items that are still uploading or have failed carry no
// meta and are skipped.
QList<AttachmentMeta> AttachmentDraftController::uploaded() const
{
    QList<AttachmentMeta> out;
    for (const DraftAttachment &a : m_items) {
        if (a.meta)
            out.append(*a.meta);
    }
    return out;
}

void AttachmentDraftController::setServices(std::shared_ptr<MediaBridge> bridge,
                                            std::shared_ptr<AttachmentRepository> repository)
{
    m_bridge = std::move(bridge);
    m_repository = std::move(repository);
}

void AttachmentDraftController::setAttachmentServices(attachments::AttachmentServicesController *services)
{
    if (m_services == services)
        return;
    m_services = services;
    emit servicesChanged();
}

// Fills in the bridge and repository that are still unset, and returns whether both are there. It
// is called again on each add or pick, so services that arrive after start() still take effect.
bool AttachmentDraftController::ensureServices()
{
    // Services given through setServices() take precedence; with both set, no lifecycle listener
    // is made here.
    if (m_bridge && m_repository)
        return true;
    if (!m_services)
        return false;
    if (!m_repository)
        m_repository = m_services->repository();
    if (!m_bridge)
        m_bridge = m_repository ? m_repository->mediaBridge() : nullptr;
    // Connected once only, since a second listener would run applicationResumed() twice for one
    // return to the app.
    if (!m_lifecycle) {
        if (auto lifecycle = m_services->lifecycle()) {
            m_lifecycle = lifecycle->createListener();
            if (m_lifecycle)
                connect(m_lifecycle.get(), &AppLifecycleListener::shown, this,
                        &AttachmentDraftController::applicationResumed);
        }
    }
    return m_bridge && m_repository;
}

void AttachmentDraftController::componentComplete()
{
    // Queued, so start() runs from the event loop after completion has returned; an initial list
    // set before then is still accepted.
    QMetaObject::invokeMethod(this, &AttachmentDraftController::start, Qt::QueuedConnection);
}

// Turns the initial attachments into finished rows and loads the capabilities. It runs once, and
// m_started also closes setInitial().
void AttachmentDraftController::start()
{
    if (m_started)
        return;
    m_started = true;
    QList<DraftAttachment> items;
    for (const AttachmentMeta &meta : m_initial.records()) {
        DraftAttachment a;
        // The same kind of key upload() gives an item on success, so initial and newly uploaded
        // rows are addressed alike.
        a.key = meta.id;
        a.fileName = meta.fileName;
        a.isImage = meta.mediaKind == AttachmentMediaKind::image;
        a.meta = meta;
        items.append(a);
    }
    // Rebuilt without publish(): the initial list came from the owner and is not reported back as
    // a change.
    rebuild(items);
    if (!ensureServices()) {
        qCWarning(lcDraft) << "draft field without attachment services";
        return;
    }
    spawnDetached(this, loadCapabilities(), "load media capabilities");
}

// The one place that replaces m_items, keeping the model equal to it before itemsChanged goes out.
// References and iterators into the old list must not be used after this call.
void AttachmentDraftController::rebuild(QList<DraftAttachment> items)
{
    m_items = std::move(items);
    static_cast<DraftModel *>(m_model.get())->apply(std::vector<DraftAttachment>(m_items.begin(), m_items.end()));
    emit itemsChanged();
}

// Reports to the owner, apart from itemsChanged: first the finished attachments, then the busy
// state. Callers update the list or the picking flag before calling it.
void AttachmentDraftController::publish()
{
    emit attachmentsReported(attachments::AttachmentList::of(uploaded()));
    emit busyReported(busy());
}

// Sets both flags together. The camera flag outlives a trip to the camera app, and
// applicationResumed() uses it to tell whether a photo may be waiting.
void AttachmentDraftController::setPicking(bool picking, bool camera)
{
    m_picking = picking;
    m_cameraPending = camera;
    emit itemsChanged();
}

QCoro::Task<> AttachmentDraftController::loadCapabilities()
{
    QPointer<AttachmentDraftController> self(this);
    // A copy of the shared pointer keeps the bridge alive during the wait, even if the controller
    // goes away.
    auto bridge = m_bridge;
    try {
        const MediaCapabilities caps = co_await bridge->capabilities();
        if (!self)
            co_return;
        self->m_capabilities = caps;
        emit self->itemsChanged();
    } catch (const std::exception &e) {
        // A failure leaves m_capabilities unset, so the general button stays and runAdd() asks
        // again.
        qCWarning(lcDraft) << "capabilities not known:" << e.what();
    }
}

void AttachmentDraftController::add()
{
    // One source question at a time: a second tap while it is open does nothing.
    if (m_adding || !ensureServices())
        return;
    // Set before runAdd() is called, because the task runs at once up to its first suspension and
    // may even finish there and clear the flag.
    m_adding = true;
    spawnDetached(this, runAdd(), "add attachment");
}

// Works out the source and then picks from it: capabilities, a leftover camera photo, the source
// question, the pick. An accepted leftover photo or a dismissed question ends it early.
QCoro::Task<> AttachmentDraftController::runAdd()
{
    QPointer<AttachmentDraftController> self(this);
    // Clears the flag on each way out, exceptions included. As runPick() is awaited below, further
    // taps on add do nothing until that pick is over as well.
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_adding = false;
    });
    try {
        std::optional<MediaCapabilities> caps = m_capabilities;
        if (!caps) {
            auto bridge = m_bridge;
            const MediaCapabilities loaded = co_await bridge->capabilities();
            if (!self)
                co_return;
            self->m_capabilities = loaded;
            caps = loaded;
            emit self->itemsChanged();
        }
        if (!hasAnyAttachmentSource(*caps)) {
            ActionFeedback::reportError(std::make_exception_ptr(ApiException(
                QStringLiteral("UNSUPPORTED"), QStringLiteral("当前设备不支持选择文件，请在手机或 Mac 上添加附件。"))));
            co_return;
        }
        // Checked before the question opens, so a full list does not ask for a source it could not
        // use.
        if (self->count() >= self->m_maxCount)
            co_return;
        if (caps->camera) {
            const bool recovered = co_await self->offerRecoveredCapture();
            if (!self || recovered)
                co_return;
        }
        QPointer<OrvanePromise> promise = showAttachmentSourceSheet(self->m_view, *caps, false);
        const std::optional<AttachmentSource> source = co_await awaitAttachmentSource(promise);
        if (!self || !source)
            co_return;
        co_await self->runPick(*source);
    } catch (const std::exception &e) {
        qCWarning(lcDraft) << "adding failed:" << e.what();
    }
}

// Picks from a named source without the source question. An unknown name does nothing.
void AttachmentDraftController::pickFrom(const QString &source)
{
    const std::optional<AttachmentSource> s = attachmentSourceFromName(source);
    if (!s || !ensureServices())
        return;
    spawnDetached(this, runPick(*s), "pick attachment");
}

// Opens the picker for one source and starts an upload for each file that fits. While it is open
// the field is busy; a second pick returns at once because m_picking is set.
QCoro::Task<> AttachmentDraftController::runPick(AttachmentSource source)
{
    QPointer<AttachmentDraftController> self(this);
    const int n = count();
    if (n >= m_maxCount || m_picking)
        co_return;
    if (source == AttachmentSource::camera) {
        const bool recovered = co_await offerRecoveredCapture();
        if (!self || recovered)
            co_return;
    }
    // The picker is asked for no more than the free slots: with a limit of 9 and 4 items, 5. The
    // camera is asked for a single photo.
    const int freeSlots = self->m_maxCount - n;
    self->setPicking(true, source == AttachmentSource::camera);
    // The owner learns of the busy state before the picker opens, not just when the first file
    // arrives.
    self->publish();
    auto bridge = self->m_bridge;
    QList<PickedMedia> picked;
    try {
        if (source == AttachmentSource::files)
            picked = co_await bridge->pickFiles(freeSlots);
        else
            picked = co_await bridge->pickImages(source == AttachmentSource::camera,
                                                 source == AttachmentSource::camera ? 1 : freeSlots);
    } catch (const MediaBridgeException &e) {
        if (!self)
            co_return;
        // Reset before returning; with m_picking left on, busy() would stay true and later picks
        // would be refused.
        self->setPicking(false, false);
        self->publish();
        // A bridge failure carries a code and message for the user and is shown; the other
        // exceptions below only reach the log.
        ActionFeedback::reportError(std::make_exception_ptr(ApiException(e.code(), e.message())));
        co_return;
    } catch (const std::exception &e) {
        if (!self)
            co_return;
        self->setPicking(false, false);
        self->publish();
        qCWarning(lcDraft) << "picking failed:" << e.what();
        co_return;
    }
    if (!self) {
        // The field is gone: the files are not uploaded anywhere else.
        qCInfo(lcDraft) << "dropped" << picked.size() << "files picked after their field closed";
        co_return;
    }
    self->setPicking(false, false);
    // Slots may have been taken while the picker was open.
    const int room = std::min<int>(freeSlots, self->m_maxCount - self->count());
    // Nothing picked or no room left: the owner still has to hear that picking is over. Otherwise
    // the first startUpload() publishes.
    if (picked.isEmpty() || room <= 0) {
        self->publish();
        co_return;
    }
    // Surplus files are left out. With 5 slots asked for and 2 filled meanwhile, a limit of 9 and
    // 6 items give room min(5, 3) = 3, so the first three picks upload.
    for (int i = 0; i < picked.size() && i < room; ++i)
        self->startUpload(picked[i]);
}

namespace {

// The dialog's picture, one compiled component per engine.
QQmlComponent *recoveredPhotoComponent(QQuickItem *view)
{
    return engineComponent(qmlEngine(view), QUrl(QStringLiteral("qrc:/Orvane/Attachments/RecoveredPhotoContent.qml")));
}

} // namespace

// Asks whether to attach a photo the bridge still holds from an earlier capture. True means its
// upload has started and the caller should stop; no photo, a closed field, a refusal or a
// dismissed dialog give false, and the caller goes on.
QCoro::Task<bool> AttachmentDraftController::offerRecoveredCapture()
{
    QPointer<AttachmentDraftController> self(this);
    auto bridge = m_bridge;
    const std::optional<PickedMedia> photo = co_await bridge->recoverCapture();
    if (!photo || !self || !self->m_view)
        co_return false;
    static OrvaneModals modals;
    QVariantMap options{
        {QStringLiteral("title"), QStringLiteral("刚才拍的照片还在")},
        {QStringLiteral("subtitle"), QStringLiteral("拍照时 App 被系统暂时关闭，照片没能自动加进来。")},
        {QStringLiteral("maxWidth"), 420},
        {QStringLiteral("buttons"), QVariantList{QVariantMap{{QStringLiteral("label"), QStringLiteral("不用了")},
                                                             {QStringLiteral("value"), false},
                                                             {QStringLiteral("variant"), QStringLiteral("quiet")}},
                                                 QVariantMap{{QStringLiteral("label"), QStringLiteral("加进附件")},
                                                             {QStringLiteral("value"), true},
                                                             {QStringLiteral("variant"), QStringLiteral("primary")}}}},
    };
    // The picture is optional: without its component the dialog still opens with its texts and
    // buttons.
    if (QQmlComponent *content = recoveredPhotoComponent(self->m_view)) {
        options.insert(QStringLiteral("content"), QVariant::fromValue<QObject *>(content));
        options.insert(QStringLiteral("contentProperties"), QVariantMap{{QStringLiteral("path"), photo->path}});
    }
    QPointer<OrvanePromise> promise = modals.showOrvaneDialog(self->m_view, options);
    const std::optional<QVariant> answer = co_await awaitModal(promise);
    if (!self || !answer || !answer->toBool())
        co_return false;
    self->startUpload(*photo);
    co_return true;
}

void AttachmentDraftController::applicationResumed()
{
    if (m_cameraPending)
        spawnDetached(this, autoRecover(), "recover camera capture");
}

QCoro::Task<> AttachmentDraftController::autoRecover()
{
    QPointer<AttachmentDraftController> self(this);
    // Gives a capture that ends normally time to return through runPick(), which clears
    // m_cameraPending. Only if the flag is still set after 350 ms is the bridge asked for the
    // photo.
    co_await sleepFor(350);
    if (!self || !self->m_cameraPending)
        co_return;
    auto bridge = self->m_bridge;
    const std::optional<PickedMedia> photo = co_await bridge->recoverCapture();
    if (!photo || !self)
        co_return;
    // Cleared before the upload, so a further return to the app does not start another recovery
    // for this capture.
    self->m_cameraPending = false;
    if (self->count() < self->m_maxCount)
        self->startUpload(*photo);
}

// Adds a row for the media and starts its upload. With replaceKey the new row takes the place of
// that item, as for a retry or an annotated picture; if that item is gone, the row goes to the
// end.
void AttachmentDraftController::startUpload(const PickedMedia &media, const std::optional<QString> &replaceKey)
{
    // Time in microseconds plus a running number: at 1.5 s with m_seq at 3 the key is
    // local-1500000-3. The number keeps keys apart when several files start within the same
    // microsecond.
    const QString key =
        QStringLiteral("local-%1-%2")
            .arg(std::chrono::duration_cast<std::chrono::microseconds>(Clock::instance().now().time_since_epoch())
                     .count())
            .arg(m_seq++);
    // Kept until success, removal or a retry, because retry() needs the media again.
    m_sources.insert(key, media);
    DraftAttachment item;
    item.key = key;
    item.localPath = media.isImage() ? media.path : QString();
    item.fileName = media.name;
    item.isImage = media.isImage();
    item.stage = QStringLiteral("准备中");
    QList<DraftAttachment> items = m_items;
    bool placed = false;
    if (replaceKey) {
        for (DraftAttachment &a : items) {
            if (a.key == *replaceKey) {
                a = item;
                placed = true;
                break;
            }
        }
    }
    if (!placed)
        items.append(item);
    // The row must be in the list before upload() starts, since upload() reports its progress by
    // looking up this key.
    rebuild(items);
    publish();
    spawnDetached(this, upload(key, media), "upload attachment");
}

// Prepares the file, uploads it and turns its row into a finished one. Key and media are taken by
// value, because the coroutine runs on after startUpload() and its references have gone.
QCoro::Task<> AttachmentDraftController::upload(QString key, PickedMedia media)
{
    QPointer<AttachmentDraftController> self(this);
    auto bridge = m_bridge;
    auto repository = m_repository;
    // Scope and services are fixed at the start; changing them later does not redirect an upload
    // that is under way.
    const QString scope = m_scope;
    try {
        const QString workDir = repository->workDirectory();
        PreparedUpload prepared = co_await bridge->prepare(media, workDir);
        if (!self)
            co_return;
        // The callback can come after the field has closed, so it tests the pointer itself. It
        // changes the stage only and leaves the rest of the row.
        std::function<void(const QString &)> onStage = [self, key](const QString &stage) {
            if (!self)
                return;
            const QString label = draftStageLabel(stage);
            self->replace(key, [label](const DraftAttachment &a) {
                DraftAttachment b = a;
                b.stage = label;
                return b;
            });
        };
        const AttachmentMeta meta = co_await repository->upload(scope, prepared, onStage);
        if (!self)
            co_return;
        self->m_sources.remove(key);
        // The finished row is built afresh: the attachment's id replaces the temporary key, and
        // local path and stage fall away. If the row was removed meanwhile, replace() finds
        // nothing and the result is not added.
        self->replace(key, [meta](const DraftAttachment &) {
            DraftAttachment b;
            b.key = meta.id;
            b.meta = meta;
            b.fileName = meta.fileName;
            b.isImage = meta.mediaKind == AttachmentMediaKind::image;
            return b;
        });
    } catch (const ApiException &e) {
        if (self)
            self->fail(key, e.message());
    } catch (const MediaBridgeException &e) {
        if (self)
            self->fail(key, e.message());
    } catch (const std::exception &e) {
        // Other exceptions carry no text meant for the user, so the row gets the general message
        // and the details go to the log.
        qCWarning(lcDraft) << "upload failed:" << e.what();
        if (self)
            self->fail(key, kUnreadable);
    }
}

// Shows the error and marks the row as failed. The entry in m_sources stays, which is what makes a
// retry possible.
void AttachmentDraftController::fail(const QString &key, const QString &message)
{
    std::optional<QString> name;
    for (const DraftAttachment &a : m_items) {
        if (a.key == key) {
            name = a.fileName;
            break;
        }
    }
    // The name is missing if the row was removed during the upload; the message is then shown on
    // its own.
    const QString text = name ? QStringLiteral("“") + *name + QStringLiteral("”上传失败：") + message : message;
    ActionFeedback::reportError(std::make_exception_ptr(ApiException(QStringLiteral("UPLOAD_FAILED"), text)));
    replace(key, [message](const DraftAttachment &a) {
        DraftAttachment b = a;
        b.meta.reset();
        b.stage.clear();
        b.error = message;
        return b;
    });
}

// Applies a change to the item with this key, then rebuilds and publishes. It works on a copy, so
// m_items stays whole until rebuild(). An unknown key changes and reports nothing, which lets late
// results of removed items pass.
void AttachmentDraftController::replace(const QString &key,
                                        const std::function<DraftAttachment(const DraftAttachment &)> &change)
{
    bool found = false;
    QList<DraftAttachment> items = m_items;
    for (DraftAttachment &a : items) {
        if (a.key == key) {
            a = change(a);
            found = true;
        }
    }
    if (!found)
        return;
    rebuild(items);
    publish();
}

// Uploads a failed item again in its old position. Keys without stored media, and items that have
// not failed, are ignored, so one item cannot be uploaded twice at once this way.
void AttachmentDraftController::retry(const QString &key)
{
    const auto it = m_sources.constFind(key);
    if (it == m_sources.constEnd())
        return;
    bool failed = false;
    for (const DraftAttachment &a : m_items)
        failed = failed || (a.key == key && a.failed());
    if (!failed)
        return;
    // Copied before the removal below, which invalidates the iterator. The old entry can go
    // because startUpload() stores the media under a new key.
    const PickedMedia media = it.value();
    m_sources.remove(key);
    startUpload(media, key);
}

// Takes the item out of the list. A running upload is not stopped here, but its later updates no
// longer find a row.
void AttachmentDraftController::remove(const QString &key)
{
    m_sources.remove(key);
    QList<DraftAttachment> items;
    for (const DraftAttachment &a : m_items) {
        if (a.key != key)
            items.append(a);
    }
    // Equal sizes mean the key was not in the list, so nothing is reported.
    if (items.size() == m_items.size())
        return;
    rebuild(items);
    publish();
}

// A tap on a row: a failed item is retried, a finished one opened, and one still uploading does
// nothing.
void AttachmentDraftController::activate(const QString &key)
{
    for (const DraftAttachment &a : m_items) {
        if (a.key != key)
            continue;
        if (a.failed()) {
            retry(key);
        } else if (a.meta) {
            // The uploaded images page in the viewer; any other file opens on its own.
            QList<attachments::AttachmentValue> images;
            for (const DraftAttachment &b : m_items) {
                if (b.meta && b.isImage)
                    images.append(attachments::AttachmentValue(*b.meta));
            }
            emit openRequested(m_scope, attachments::AttachmentValue(*a.meta),
                               attachments::AttachmentList(a.isImage ? images : QList<attachments::AttachmentValue>{}));
        }
        // Leaving here is required, not just quicker: retry() replaces m_items, so the loop must
        // not go on over the old list.
        return;
    }
}

// Only a finished image can be annotated; other keys are ignored.
void AttachmentDraftController::annotate(const QString &key)
{
    for (const DraftAttachment &a : m_items) {
        if (a.key == key && a.meta && a.isImage) {
            spawnDetached(this, runAnnotate(key, *a.meta), "annotate attachment");
            return;
        }
    }
}

// Fetches the original picture and asks for the annotation page with its path. The key travels
// along so that annotated() can put the result in the same place.
QCoro::Task<> AttachmentDraftController::runAnnotate(QString key, AttachmentMeta meta)
{
    QPointer<AttachmentDraftController> self(this);
    auto repository = m_repository;
    const QString scope = m_scope;
    QString path;
    try {
        path = co_await repository->file(scope, meta, AttachmentVariant::original);
    } catch (const ApiException &e) {
        if (self)
            ActionFeedback::reportError(std::make_exception_ptr(e));
        co_return;
    } catch (const std::exception &e) {
        qCWarning(lcDraft) << "annotation source not fetched:" << e.what();
        co_return;
    }
    if (!self)
        co_return;
    emit self->annotationRequested(key, meta.fileName, path);
}

void AttachmentDraftController::annotated(const QString &key, const attachments::AnnotationPageResult &result)
{
    // Nothing when the page was left without a picture.
    if (!result.valid())
        return;
    // The annotated picture is uploaded as a new file in place of the old item. Until that upload
    // ends, uploaded() contains neither of the two.
    startUpload(PickedMedia{result.path, result.name, result.mimeType}, key);
}

} // namespace orvane
