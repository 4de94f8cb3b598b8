#pragma once

// What opens the cloud files page: its title, the starting scope and space,
// the source group it keeps for its whole life, and the spaces it offers as
// filters, with the route name it is pushed under. The storage page makes
// these; the files page reads them.

#include "features/settings/domain/storage_models.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace orvane::settings {

class CloudFilesRoute {
    Q_GADGET
    QML_VALUE_TYPE(cloudFilesRoute)
    Q_PROPERTY(QString title MEMBER title FINAL)
    // "all", "direct" or "orvane".
    Q_PROPERTY(QString scope MEMBER scope FINAL)
    // Empty for none.
    Q_PROPERTY(QString orvaneId MEMBER orvaneId FINAL)
    Q_PROPERTY(QString sourceGroup MEMBER sourceGroup FINAL)
    Q_PROPERTY(QString routeName MEMBER routeName FINAL)
    Q_PROPERTY(int spaceCount READ spaceCount FINAL)

public:
    QString title;
    QString scope = QStringLiteral("all");
    QString orvaneId;
    QString sourceGroup;
    // In the storage breakdown's order.
    QList<CloudStorageOrvaneBreakdown> spaces;
    QString routeName;

    int spaceCount() const { return int(spaces.size()); }
    std::optional<QString> orvaneIdOrNone() const;
    std::optional<QString> sourceGroupOrNone() const;

    bool operator==(const CloudFilesRoute &) const = default;
};

size_t qHash(const CloudFilesRoute &route, size_t seed = 0);

// "cloud-storage-files-" and the source group when there is one, else the scope.
QString cloudFilesRouteName(const QString &scope, const QString &sourceGroup);

// The entries of the storage page that open the files page.
// The "清理云端文件" row: every file.
CloudFilesRoute allCloudFilesRoute(const CloudStorageBreakdown &breakdown);
// A space's row: that space.
CloudFilesRoute spaceCloudFilesRoute(const CloudStorageBreakdown &breakdown, const CloudStorageOrvaneBreakdown &space);
// The "私聊直发" row: direct files, no space filter.
CloudFilesRoute directCloudFilesRoute();
// A source's entry by its key ("task", "shared_file", "hall_chat",
// "direct_chat", "blueprint_schedule", "other"); none for another key.
std::optional<CloudFilesRoute> sourceCloudFilesRoute(const CloudStorageBreakdown &breakdown, const QString &key);

} // namespace orvane::settings
