/*
 * Runs the feedback form between its QML page and the feedback repository. Category choices and
 * prepared screenshots are held as plain members and copied into two keyed list models whenever
 * they change. Adding pictures and sending the form are coroutines; m_adding and m_submitting keep
 * them from overlapping, since each entry point tests both before it starts. Because the
 * controller can be destroyed while a coroutine waits, code that resumes reaches members through a
 * QPointer or works on local copies. Failures from both paths end in showError.
 */
#include "features/feedback/application/feedback_page_controller.h"

#include "core/errors/api_exception.h"
#include "core/logging/app_logger.h"
#include "core/media/media_bridge_exception.h"
#include "core/providers/provider_registry.h"
#include "core/wiring/media_bridge_provider.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/feedback/data/feedback_repository.h"
#include "features/feedback/domain/feedback_models.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::feedback {

// Rows are identified by the category's wire value and by the screenshot key. Both models hand the
// whole row to QML under the single role "row".
FeedbackPageController::FeedbackPageController()
    : m_categoryRows([](const FeedbackCategoryRow &r) { return r.wire; },
                     {{"row", [](const FeedbackCategoryRow &r) { return QVariant::fromValue(r); }}}),
      m_screenshotRows([](const FeedbackScreenshotRow &r) { return r.key; },
                       {{"row", [](const FeedbackScreenshotRow &r) { return QVariant::fromValue(r); }}})
{}

int FeedbackPageController::build(Ref &ref)
{
    (void)ref;
    // Needs a category list that is not empty. The choice is set before presentCategories, which
    // compares against it to mark the selected row.
    m_category = feedbackCategories().first().wire;
    presentCategories();
    return 0;
}

QString FeedbackPageController::contentHint() const
{
    return m_category == QLatin1String("BUG") ? QStringLiteral("发生了什么？在哪个页面、做了什么操作？")
                                              : QStringLiteral("说说你的想法");
}

QString FeedbackPageController::supportEmail() const
{
    return QString::fromLatin1(feedback::supportEmail);
}

void FeedbackPageController::selectCategory(const QString &wire)
{
    // A change during a submission is refused, so the form keeps showing the category that is
    // being sent. An unknown value is ignored rather than stored.
    if (m_submitting.busy() || wire == m_category || !isFeedbackCategory(wire))
        return;
    m_category = wire;
    presentCategories();
    emit formChanged();
}

void FeedbackPageController::clearContentError()
{
    if (m_contentError.isEmpty())
        return;
    m_contentError.clear();
    emit contentErrorChanged();
}

void FeedbackPageController::addScreenshots()
{
    // The full list is refused here too, so pickAndPrepare starts with a limit of at least 1.
    if (int(m_screenshots.size()) >= maxScreenshots || m_adding || m_submitting.busy())
        return;
    // Raised before the coroutine starts, so a second call returns above and submit refuses until
    // the pictures are in.
    m_adding = true;
    emit screenshotsChanged();
    spawnDetached(this, pickAndPrepare(), "add feedback screenshots");
}

QCoro::Task<> FeedbackPageController::pickAndPrepare()
{
    // Tells after each wait whether the controller still exists; from then on members are reached
    // through self and not through this.
    QPointer<FeedbackPageController> self(this);
    try {
        const auto media = ref().read(mediaBridgeProvider);
        const QString work = ref().read(attachmentRepositoryProvider)->workDirectory() + QStringLiteral("/feedback");
        // With two screenshots held, the limit is 3 - 2 = 1.
        const int limit = maxScreenshots - int(m_screenshots.size());
        QList<PickedMedia> picked = co_await media->pickImages(false, limit);
        // The limit passed to the picker is enforced again here, in case more files come back.
        if (picked.size() > limit)
            picked = picked.mid(0, limit);
        for (const PickedMedia &file : picked) {
            const PreparedUpload prepared = co_await media->prepare(file, work, 1600);
            if (!self)
                co_return;
            // Throwing ends the loop, so later files are not prepared, while screenshots added in
            // earlier rounds stay on the form.
            if (!acceptableScreenshot(prepared.mimeType, prepared.byteSize))
                throw MediaBridgeException(QStringLiteral("FEEDBACK_SCREENSHOT_UNSUPPORTED"),
                                           QStringLiteral("这张图片无法作为截图上传，请换一张。"));
            if (int(self->m_screenshots.size()) >= maxScreenshots)
                break;
            self->m_screenshots.push_back(prepared);
            self->m_keys.push_back(QString::number(++self->m_nextKey));
            // Shown after each file, so pictures appear one by one instead of together at the end.
            self->presentScreenshots();
        }
    } catch (...) {
        if (self)
            self->showError(std::current_exception());
    }
    // Reached after success and failure alike. If m_adding stayed true, both addScreenshots and
    // submit would keep refusing.
    if (self) {
        self->m_adding = false;
        emit self->screenshotsChanged();
    }
}

void FeedbackPageController::removeScreenshot(const QString &key)
{
    if (m_submitting.busy())
        return;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        // Keys and screenshots are parallel vectors, so the same index must be erased from both
        // before the rows are rebuilt. An unknown key changes nothing.
        if (m_keys[i] == key) {
            m_keys.erase(m_keys.begin() + qsizetype(i));
            m_screenshots.erase(m_screenshots.begin() + qsizetype(i));
            presentScreenshots();
            return;
        }
    }
}

bool FeedbackPageController::submit(const QString &content, const QString &contact)
{
    if (m_submitting.busy() || m_adding)
        return false;
    if (content.trimmed().isEmpty()) {
        m_contentError = QStringLiteral("请写下你遇到的问题或建议");
        emit contentErrorChanged();
        return false;
    }
    clearContentError();
    // The action runs send with the trimmed content and has onSent as its success step; the
    // contact is trimmed later, when the body is built.
    return runQuietAction(m_submitting, this, &FeedbackPageController::send, &FeedbackPageController::onSent,
                          content.trimmed(), contact);
}

QCoro::Task<> FeedbackPageController::send(QString content, QString contact)
{
    QPointer<FeedbackPageController> self(this);
    const auto media = ref().read(mediaBridgeProvider);
    const auto repository = ref().read(feedbackRepositoryProvider);
    // Screenshots and category are copied before the first wait, so the rest of the coroutine
    // needs nothing from the controller.
    const std::vector<PreparedUpload> shots = m_screenshots;
    const QString category = m_category;
    try {
        const AppInfo info = co_await media->appInfo();
        QStringList ids;
        // Uploads run one after another, which keeps the ids in the order of the screenshots. One
        // failure skips the submission itself.
        for (const PreparedUpload &shot : shots) {
            const QString id = co_await repository->uploadScreenshot(shot);
            ids.append(id);
        }
        co_await repository->submit(info, category, contact, content, ids);
    } catch (...) {
        if (self)
            self->showError(std::current_exception());
        // Passed on after the toast, so the task still ends as failed instead of looking like a
        // completed send.
        throw;
    }
}

void FeedbackPageController::onSent()
{
    emit thanksRequested();
}

void FeedbackPageController::showError(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        OrvaneToast::error(e);
    } catch (const MediaBridgeException &e) {
        // Rewrapped with its code and message unchanged, so a bridge failure is shown the same way
        // as a service failure.
        OrvaneToast::error(ApiException(e.code(), e.message()));
    } catch (const std::exception &e) {
        AppLogger::instance().warn(QStringLiteral("反馈流程未预期异常"), QString::fromUtf8(e.what()));
        OrvaneToast::error(error);
    } catch (...) {
        AppLogger::instance().warn(QStringLiteral("反馈流程未预期异常"));
        OrvaneToast::error(error);
    }
}

void FeedbackPageController::presentCategories()
{
    std::vector<FeedbackCategoryRow> rows;
    for (const FeedbackCategory &c : feedbackCategories())
        rows.push_back({c.wire, c.label, c.wire == m_category});
    m_categoryRows.apply(std::move(rows));
}

void FeedbackPageController::presentScreenshots()
{
    std::vector<FeedbackScreenshotRow> rows;
    for (size_t i = 0; i < m_screenshots.size(); ++i) {
        const PreparedUpload &p = m_screenshots[i];
        // Relies on m_keys being at least as long as m_screenshots; both are pushed and erased
        // together.
        rows.push_back({m_keys[i], QUrl::fromLocalFile(p.thumbPath.value_or(p.path))});
    }
    m_screenshotRows.apply(std::move(rows));
    emit screenshotsChanged();
}

void registerFeedbackProviders(ProviderRegistry &registry)
{
    // The check by name lets this be called again on the same registry without adding a provider
    // twice.
    if (!registry.contains(feedbackRepositoryProvider.name()))
        registry.add(feedbackRepositoryProvider);
    if (!registry.contains(feedbackPageProvider.name()))
        registry.add(feedbackPageProvider);
}

} // namespace orvane::feedback
