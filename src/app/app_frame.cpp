/*
 * Opens a task's detail or a legal document on the root navigator found from a QML item. Both
 * methods first check that page and navigator exist, then push the page with its id as the only
 * property and report whether the push returned something.
 */
#include "app/app_frame.h"

#include "core/logging/app_logger.h"
#include "features/legal/domain/legal_documents.h"
#include "features/shell/presentation/active_task_detail.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QQmlComponent>
#include <QQuickItem>

namespace orvane {

namespace appframe {

// With "t1" open, a tap for "t1" gives none and one for "t2" gives pushDetail.
BannerTaskAction bannerTaskAction(const QString &activeTaskDetailId, const QString &taskId, bool hasNavigator)
{
    if (taskId.isEmpty() || !hasNavigator)
        return BannerTaskAction::none;
    return activeTaskDetailId == taskId ? BannerTaskAction::none : BannerTaskAction::pushDetail;
}

} // namespace appframe

namespace {
OrvaneNavigator *rootNavigatorOf(QQuickItem *context)
{
    return context ? OrvaneNavigator::rootOf(context) : nullptr;
}
} // namespace

bool AppFrame::openBannerTask(QQuickItem *context, LazyComponent *taskDetailPage, const QString &taskId) const
{
    OrvaneNavigator *navigator = rootNavigatorOf(context);
    const auto action = appframe::bannerTaskAction(shell::ActiveTaskDetail::instance()->activeTaskDetailId(), taskId,
                                                   navigator != nullptr && taskDetailPage != nullptr);
    // Past this point navigator and page are both set, as a null one was passed in as having no
    // navigator.
    if (action == appframe::BannerTaskAction::none)
        return false;
    return navigator->orvaneRoute(taskDetailPage->component(), QString::fromLatin1(appframe::bannerTaskRoute),
                                  {{QStringLiteral("taskId"), taskId}}) != nullptr;
}

bool AppFrame::openLegalDocument(QQuickItem *context, LazyComponent *documentPage, const QString &id) const
{
    const auto document = legal::legalDocument(id);
    OrvaneNavigator *navigator = rootNavigatorOf(context);
    if (!document || !navigator || !documentPage) {
        AppLogger::instance().warn(QStringLiteral("无法打开文档：") + id);
        return false;
    }
    // Route name and property come from the document that was found, not from the text passed in.
    return navigator->orvaneRoute(documentPage->component(), legal::legalRouteName(document->id),
                                  {{QStringLiteral("documentId"), document->id}}) != nullptr;
}

} // namespace orvane
