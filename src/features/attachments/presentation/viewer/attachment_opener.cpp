/*
 * Opens attachments: images through a viewer request, other files through the media bridge. For
 * the latter the file is fetched, copied to a folder of its own and checked for risk; a risky one
 * waits in m_pending until confirmOpen() or cancelOpen(). The tasks run inside runTopLevel(),
 * which turns exceptions into toasts and clears the opening flag at the end.
 */
#include "features/attachments/presentation/viewer/attachment_opener.h"

#include "core/diagnostics/uncaught.h"
#include "core/errors/api_exception.h"
#include "core/errors/client_errors.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge.h"
#include "core/providers/async_value.h"
#include "core/providers/provider_container.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QQmlEngine>

namespace orvane {

AttachmentOpener::AttachmentOpener(QObject *parent) : QObject(parent) {}

std::shared_ptr<AttachmentRepository> AttachmentOpener::repository()
{
    if (m_repository)
        return m_repository;
    return m_services ? m_services->repository() : nullptr;
}

void AttachmentOpener::setServices(attachments::AttachmentServicesController *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT servicesChanged();
}

void AttachmentOpener::setOpening(bool opening)
{
    if (opening == m_opening)
        return;
    m_opening = opening;
    Q_EMIT openingChanged();
}

void AttachmentOpener::openAttachment(const QString &scope, const attachments::AttachmentValue &attachment,
                                      const attachments::AttachmentList &images)
{
    if (!attachment.valid())
        return;
    const AttachmentMeta &meta = attachment.record();
    if (meta.mediaKind != AttachmentMediaKind::image) {
        openExternally(scope, attachment);
        return;
    }
    QList<attachments::AttachmentValue> sequence;
    int index = -1;
    for (const attachments::AttachmentValue &v : images) {
        if (!v.isImage())
            continue;
        // The index is taken before the append and counts images only: for a file, image A and
        // image B, opening B gives the sequence A, B and index 1. With duplicate ids the first
        // match wins.
        if (index < 0 && v.id() == meta.id)
            index = int(sequence.size());
        sequence.append(v);
    }
    if (index < 0) {
        // Not part of the given images: the image alone.
        sequence = {attachment};
        index = 0;
    }
    Q_EMIT viewerRequested(scope, attachments::AttachmentList(sequence), index);
}

void AttachmentOpener::openExternally(const QString &scope, const attachments::AttachmentValue &attachment)
{
    // One opening at a time: further requests are ignored while the flag is set.
    if (!attachment.valid() || m_opening)
        return;
    spawnDetached(runTopLevel(openExternallyTask(scope, attachment.record())));
}

void AttachmentOpener::confirmOpen()
{
    spawnDetached(runTopLevel(confirmTask()));
}

void AttachmentOpener::cancelOpen()
{
    // Forgets only the request; the copy made by handOver() stays on disk.
    m_pending.reset();
}

// The opener can be destroyed while the task is suspended, so each use of it afterwards goes
// through the guarded pointer. Exceptions of the two expected types are only shown, while others
// are also logged, even when the opener is gone.
QCoro::Task<> AttachmentOpener::runTopLevel(QCoro::Task<> task)
{
    QPointer<AttachmentOpener> self(this);
    try {
        co_await task;
    } catch (const ApiException &) {
        if (self)
            OrvaneToast::error(std::current_exception());
    } catch (const MediaBridgeException &e) {
        if (self)
            OrvaneToast::error(ApiException(e.code(), e.message()));
    } catch (...) {
        AppLogger::instance().error(QStringLiteral("打开附件失败"), describeException(std::current_exception()));
        if (self)
            OrvaneToast::error(std::current_exception());
    }
    if (self)
        self->setOpening(false);
}

// Copies the cached file to open/<id>/<name> under the work directory and returns that path. The
// folder for each id keeps attachments with equal names apart. The copy is built under a temporary
// name, so the final name never holds a half-written file; failures throw FileSystemException.
QString AttachmentOpener::handOver(const QString &source, const QString &workDirectory, const QString &attachmentId,
                                   const QString &safeName)
{
    // The id names a folder of our own: reduced like a file name.
    const QString folder = workDirectory + QStringLiteral("/open/") + safeOpenFileName(attachmentId);
    if (!QDir().mkpath(folder))
        throw FileSystemException(QStringLiteral("Cannot create folder"), folder);
    QFile::setPermissions(workDirectory + QStringLiteral("/open"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString target = folder + QLatin1Char('/') + safeName;
    const QString temp = target + QStringLiteral(".part-open");
    // QFile::copy() does not overwrite, so a leftover from an interrupted attempt would make it
    // fail.
    QFile::remove(temp);
    // A copy, never a link: an application that saves in place must not
    // change the cached file that other views trust by its digest.
    if (!QFile::copy(source, temp))
        throw FileSystemException(QStringLiteral("Cannot prepare file for opening"), target);
    // The copy takes over the source's permissions; this reduces them to reading and writing by
    // the owner, without execution.
    QFile::setPermissions(temp, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename() does not replace an existing file either, so the copy from an earlier
    // opening has to go first.
    QFile::remove(target);
    if (!QFile::rename(temp, target)) {
        QFile::remove(temp);
        throw FileSystemException(QStringLiteral("Cannot prepare file for opening"), target);
    }
    return target;
}

QCoro::Task<> AttachmentOpener::openExternallyTask(QString scope, AttachmentMeta meta)
{
    QPointer<AttachmentOpener> self(this);
    std::shared_ptr<AttachmentRepository> repo = repository();
    if (!repo)
        co_return;
    setOpening(true);
    // A new opening discards a question still unanswered, so a late confirmation cannot open the
    // previous file.
    m_pending.reset();
    auto fetching = repo->bestAvailableFile(scope, meta);
    const QString cached = co_await fetching;
    if (!self)
        co_return;
    const QString name = safeOpenFileName(meta.fileName, meta.mimeType);
    Pending pending{handOver(cached, repo->workDirectory(), meta.id, name), meta.mimeType, name};
    // The check runs on the copy, the same file that is later handed to the bridge.
    const OpenRisk risk = openRiskOfFile(pending.path, name, meta.mimeType);
    if (risk != OpenRisk::none) {
        self->m_pending = pending;
        // The flag is cleared while the question stands, so other attachments can be opened
        // meanwhile.
        self->setOpening(false);
        Q_EMIT self->confirmationRequested(QStringLiteral("打开前确认"), openRiskQuestion(risk, name),
                                           QStringLiteral("仍然打开"));
        co_return;
    }
    auto opening = self->handTo(repo->mediaBridge(), pending);
    co_await opening;
}

QCoro::Task<> AttachmentOpener::confirmTask()
{
    if (!m_pending)
        co_return;
    std::shared_ptr<AttachmentRepository> repo = repository();
    if (!repo)
        co_return;
    const Pending pending = *m_pending;
    // Taken out before the wait, so a second confirmation finds nothing pending and does not open
    // the file twice.
    m_pending.reset();
    setOpening(true);
    auto opening = handTo(repo->mediaBridge(), pending);
    co_await opening;
}

// Holding the bridge by value keeps it alive until the opening has finished, even if the
// repository is released meanwhile.
QCoro::Task<> AttachmentOpener::handTo(std::shared_ptr<MediaBridge> bridge, Pending pending)
{
    auto opening = bridge->open(pending.path, pending.mimeType, pending.fileName);
    co_await opening;
}

} // namespace orvane
