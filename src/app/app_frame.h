#pragma once

#include "shared/widgets/route/lazy_component.h"

#include <QObject>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>
#include <vector>

namespace orvane {

namespace appframe {

// What tapping a task banner does: nothing while that task's detail page is
// open (or without a task or a navigator), else open its detail above the shell.
enum class BannerTaskAction { none, pushDetail };
BannerTaskAction bannerTaskAction(const QString &activeTaskDetailId, const QString &taskId, bool hasNavigator);

inline constexpr auto bannerTaskRoute = "notification-banner-task";

} // namespace appframe

// The window's page actions for QML: the banner's open-task action and the
// legal documents, both on the root navigator of the item they start from.
class AppFrame : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AppFrame(QObject *parent = nullptr) : QObject(parent) {}

    // True when it pushed `taskDetailPage` for the task (compiled only then).
    Q_INVOKABLE bool openBannerTask(QQuickItem *context, orvane::LazyComponent *taskDetailPage,
                                    const QString &taskId) const;
    // True when it pushed `documentPage` (given its documentId) as "legal-<id>".
    Q_INVOKABLE bool openLegalDocument(QQuickItem *context, orvane::LazyComponent *documentPage,
                                       const QString &id) const;
};

} // namespace orvane
