/*
 * Gives each home tab its internal name, its visible label and its tour key, turns an index from
 * outside into a tab, and lists the steps of the core tour. The switches have no default, so a
 * compiler can warn when a new tab lacks a case; a value outside the enum yields an empty string.
 */
#include "features/shell/home_shell/home_tab.h"

#include "core/text/first_grapheme.h"

namespace orvane::shell {

QString tabName(HomeTab tab)
{
    switch (tab) {
    case HomeTab::tasks:
        return QStringLiteral("tasks");
    case HomeTab::blueprints:
        return QStringLiteral("blueprints");
    case HomeTab::messages:
        return QStringLiteral("messages");
    case HomeTab::orvanes:
        return QStringLiteral("orvanes");
    }
    return {};
}

QString tabLabel(HomeTab tab)
{
    switch (tab) {
    case HomeTab::tasks:
        return QStringLiteral("任务");
    case HomeTab::blueprints:
        return QStringLiteral("蓝图");
    case HomeTab::messages:
        return QStringLiteral("信笺");
    case HomeTab::orvanes:
        return QStringLiteral("我的");
    }
    return {};
}

QString tabTourKey(HomeTab tab)
{
    switch (tab) {
    case HomeTab::tasks:
        return tasksTourKey;
    case HomeTab::blueprints:
        return blueprintsTourKey;
    case HomeTab::messages:
        return messagesTourKey;
    case HomeTab::orvanes:
        return orvanesTourKey;
    }
    return {};
}

// The cast relies on the tabs being numbered from 0 without gaps; -1 and homeTabCount both give
// nullopt.
std::optional<HomeTab> tabAt(int index)
{
    if (index < 0 || index >= homeTabCount)
        return std::nullopt;
    return static_cast<HomeTab>(index);
}

// The steps come in list order: seven with a current space, six without, when the schedule step is
// left out between blueprints and scanning.
QList<CoreTourStep> coreTourSteps(bool hasCurrentSpace)
{
    QList<CoreTourStep> steps{
        {tasksTourKey, QStringLiteral("任务列表"),
         QStringLiteral("岚驿的任务都在这里；打开任务后按「前置条件 → 执行条目 → 最终确认」推进。")},
        {publishTourKey, QStringLiteral("发布任务"),
         QStringLiteral("点中间这枚纹章发布新任务：可以套用蓝图，也可以从空白开始。")},
        {blueprintsTourKey, QStringLiteral("蓝图库"),
         QStringLiteral("把常做的任务存成蓝图（任务模板），下次一键复用。")},
    };
    if (hasCurrentSpace)
        steps.append({plazaScheduleTourKey, QStringLiteral("周期任务"),
                      QStringLiteral("需要按天 / 周 / 月自动发布时，让店主或管理员建一个周期计划。")});
    steps.append({plazaScanTourKey, QStringLiteral("扫描任务票"), QStringLiteral("扫描小票上的条码，打开对应任务。")});
    steps.append(
        {messagesTourKey, QStringLiteral("信笺"), QStringLiteral("会话、通知和好友申请合在一处，角标是它们的总数。")});
    steps.append({orvanesTourKey, QStringLiteral("我的"),
                  QStringLiteral("在这里切换 / 管理岚驿、邀请同伴、上传岚驿头像，以及设置外观与通知。")});
    return steps;
}

QString railInitial(const std::optional<QString> &spaceName)
{
    // Without a space: the first character of the product's name, 岚驿.
    return initialOf(spaceName.value_or(QString()), QStringLiteral("岚"));
}

} // namespace orvane::shell
