#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace orvane::shell {

// The home tabs, in the order of the bars, the split tabs and every index.
enum class HomeTab { tasks = 0, blueprints = 1, messages = 2, orvanes = 3 };
inline constexpr int homeTabCount = 4;

// The tab's name ("tasks", …), its label ("任务", …) and its tour key ("tour-tasks", …).
QString tabName(HomeTab tab);
QString tabLabel(HomeTab tab);
QString tabTourKey(HomeTab tab);
std::optional<HomeTab> tabAt(int index);

inline const QString tasksTourKey = QStringLiteral("tour-tasks");
inline const QString blueprintsTourKey = QStringLiteral("tour-blueprints");
inline const QString messagesTourKey = QStringLiteral("tour-messages");
inline const QString orvanesTourKey = QStringLiteral("tour-orvanes");
inline const QString publishTourKey = QStringLiteral("tour-publish");
// The task plaza's schedules and ticket-scan buttons.
inline const QString plazaScheduleTourKey = QStringLiteral("tour-plaza-schedule");
inline const QString plazaScanTourKey = QStringLiteral("tour-plaza-scan");

struct CoreTourStep {
    QString targetKey;
    QString title;
    QString body;
};

// The core tour's steps; the schedules step only while a space is current
// (its button shows only then).
QList<CoreTourStep> coreTourSteps(bool hasCurrentSpace);

// The rail's initial: the current space's first character, else the
// product's initial.
QString railInitial(const std::optional<QString> &spaceName);

} // namespace orvane::shell
