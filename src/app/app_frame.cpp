#include "app/app_frame.h"

#include "core/logging/app_logger.h"
#include "features/shell/presentation/active_task_detail.h"
#include "shared/widgets/route/orvane_navigator.h"

#include <QQmlComponent>
#include <QQuickItem>

namespace orvane {

namespace appframe {

namespace {
// The full texts are not shipped with the client.
const QString placeholderBody = QStringLiteral("本文档的完整文本由服务运营方发布，请以运营方公布的最新版本为准。\n\n"
                                               "客户端内暂不收录全文；如对条款有疑问，请联系服务运营方。");
} // namespace

const std::vector<LegalDocument> &legalDocuments()
{
    static const std::vector<LegalDocument> documents{
        {QStringLiteral("terms"), QStringLiteral("用户协议"), QStringLiteral("由服务运营方发布"), placeholderBody},
        {QStringLiteral("privacy"), QStringLiteral("隐私政策"), QStringLiteral("由服务运营方发布"), placeholderBody},
        {QStringLiteral("credits"), QStringLiteral("开源致谢"), QStringLiteral("感谢以下项目与素材的作者"),
         QStringLiteral("组件\n"
                        "• Qt 6（LGPL-3.0）：界面与网络\n"
                        "• QCoro（MIT）：协程\n"
                        "• simdjson（Apache-2.0）与 Boost.JSON（BSL-1.0）：JSON 读写\n"
                        "• rlottie（MIT）：表情动画\n\n"
                        "字体\n"
                        "• Noto Sans CJK（SIL OFL 1.1）\n"
                        "• Noto Color Emoji（SIL OFL 1.1）：聊天表情动画由其字形生成")},
    };
    return documents;
}

std::optional<LegalDocument> legalDocument(const QString &id)
{
    for (const LegalDocument &d : legalDocuments()) {
        if (d.id == id)
            return d;
    }
    return std::nullopt;
}

QString legalRouteName(const QString &id)
{
    return QStringLiteral("legal-") + id;
}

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

bool AppFrame::openBannerTask(QQuickItem *context, QQmlComponent *taskDetailPage, const QString &taskId) const
{
    OrvaneNavigator *navigator = rootNavigatorOf(context);
    const auto action = appframe::bannerTaskAction(shell::ActiveTaskDetail::instance()->activeTaskDetailId(), taskId,
                                                   navigator != nullptr && taskDetailPage != nullptr);
    if (action == appframe::BannerTaskAction::none)
        return false;
    return navigator->orvaneRoute(taskDetailPage, QString::fromLatin1(appframe::bannerTaskRoute),
                                  {{QStringLiteral("taskId"), taskId}}) != nullptr;
}

bool AppFrame::openLegalDocument(QQuickItem *context, QQmlComponent *documentPage, const QString &id) const
{
    const auto document = appframe::legalDocument(id);
    OrvaneNavigator *navigator = rootNavigatorOf(context);
    if (!document || !navigator || !documentPage) {
        AppLogger::instance().warn(QStringLiteral("无法打开文档：") + id);
        return false;
    }
    return navigator->orvaneRoute(documentPage, appframe::legalRouteName(document->id),
                                  {{QStringLiteral("documentId"), document->id},
                                   {QStringLiteral("title"), document->title},
                                   {QStringLiteral("subtitle"), document->subtitle},
                                   {QStringLiteral("body"), document->body}}) != nullptr;
}

} // namespace orvane
