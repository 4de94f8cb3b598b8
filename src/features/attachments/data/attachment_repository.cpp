/*
 * Derives the cache folder of each user below one shared attachments root, and has the constructor
 * start a background sweep of the plain files lying directly in that root. The sweep's future sits
 * in a function-local static, which legacyCleanupFinished reads to wait for it. Per-user folders
 * are subfolders of the root, so the sweep passes them by.
 */
#include "features/attachments/data/attachment_repository.h"

#include "core/storage/app_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFuture>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace orvane {
namespace {

QString attachmentsRoot()
{
    return AppPaths::appSupportDirectory() + QStringLiteral("/attachments");
}

QFuture<void> &legacyCleanup()
{
    static QFuture<void> future;
    return future;
}

} // namespace

AttachmentRepository::AttachmentRepository(std::shared_ptr<ApiClient> apiClient,
                                           std::shared_ptr<MediaBridge> mediaBridge, AppConfig appConfig,
                                           std::optional<QString> userId)
    : m_apiClient(std::move(apiClient)), m_mediaBridge(std::move(mediaBridge)), m_appConfig(std::move(appConfig)),
      m_userId(std::move(userId))
{
    removeLegacySharedFilesOnce();
}

QString AttachmentRepository::cacheDirectory() const
{
    const QString root = attachmentsRoot();
    // The u_ prefix keeps user folders apart from this one: a safe id of "_signed_out" would give
    // u__signed_out.
    if (!m_userId)
        return root + QStringLiteral("/_signed_out");
    return root + QStringLiteral("/u_") + AppPaths::safeUserId(*m_userId);
}

void AttachmentRepository::removeLegacySharedFilesOnce()
{
    static bool started = false;
    if (started)
        return;
    // Set before the root is looked up, so a lookup that throws is not tried again by later
    // constructions.
    started = true;
    QString root;
    try {
        root = attachmentsRoot();
    } catch (...) {
        return; // no home folder: nothing to clean
    }
    legacyCleanup() = QtConcurrent::run([root] {
        // Only plain files directly in the folder; the per-user folders stay.
        const QFileInfoList files = QDir(root).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
        for (const QFileInfo &f : files)
            QFile::remove(f.absoluteFilePath()); // failures ignored
    });
}

QCoro::Task<> AttachmentRepository::legacyCleanupFinished()
{
    // Until a sweep has been started this is a default-constructed, invalid future, and the wait
    // ends at once.
    QFuture<void> f = legacyCleanup();
    if (f.isValid() && !f.isFinished())
        co_await f;
}

} // namespace orvane
