/*
 * Builds the route values that open the cloud files page, along with their names, hashes and
 * optional views of their empty fields. The factory functions differ only in title, scope, ids and
 * spaces; makeRoute assembles them and derives the route name, so a route made here cannot carry a
 * name that disagrees with its scope and source group.
 */
#include "features/settings/application/cloud_files_route.h"

#include <QHashFunctions>

namespace orvane::settings {

std::optional<QString> CloudFilesRoute::orvaneIdOrNone() const
{
    return orvaneId.isEmpty() ? std::nullopt : std::optional<QString>(orvaneId);
}

std::optional<QString> CloudFilesRoute::sourceGroupOrNone() const
{
    return sourceGroup.isEmpty() ? std::nullopt : std::optional<QString>(sourceGroup);
}

// The seed is chained through the spaces one by one, so their order counts towards the hash as
// well as their ids and names.
size_t qHash(const CloudFilesRoute &route, size_t seed)
{
    seed = qHashMulti(seed, route.title, route.scope, route.orvaneId, route.sourceGroup, route.routeName);
    for (const CloudStorageOrvaneBreakdown &space : route.spaces)
        seed = qHashMulti(seed, space.orvaneId, space.orvaneName);
    return seed;
}

QString cloudFilesRouteName(const QString &scope, const QString &sourceGroup)
{
    // The source group wins: scope "orvane" with group "task" gives "cloud-storage-files-task".
    // Routes made for single spaces have no group, so they share "cloud-storage-files-orvane"
    // whatever their id.
    return QStringLiteral("cloud-storage-files-") + (sourceGroup.isEmpty() ? scope : sourceGroup);
}

namespace {

CloudFilesRoute makeRoute(QString title, QString scope, QString orvaneId, QString sourceGroup,
                          QList<CloudStorageOrvaneBreakdown> spaces)
{
    CloudFilesRoute route;
    route.title = std::move(title);
    route.scope = std::move(scope);
    route.orvaneId = std::move(orvaneId);
    route.sourceGroup = std::move(sourceGroup);
    route.spaces = std::move(spaces);
    // This must read the route's own fields, since the parameters have been moved from by now.
    route.routeName = cloudFilesRouteName(route.scope, route.sourceGroup);
    return route;
}

} // namespace

CloudFilesRoute allCloudFilesRoute(const CloudStorageBreakdown &breakdown)
{
    return makeRoute(QStringLiteral("云端文件"), QStringLiteral("all"), {}, {}, breakdown.orvanes);
}

CloudFilesRoute spaceCloudFilesRoute(const CloudStorageBreakdown &breakdown, const CloudStorageOrvaneBreakdown &space)
{
    // The whole breakdown's spaces go along, not just this one; only the id marks where the page
    // starts.
    return makeRoute(space.orvaneName, QStringLiteral("orvane"), space.orvaneId, {}, breakdown.orvanes);
}

CloudFilesRoute directCloudFilesRoute()
{
    return makeRoute(QStringLiteral("私聊文件"), QStringLiteral("direct"), {}, {}, {});
}

std::optional<CloudFilesRoute> sourceCloudFilesRoute(const CloudStorageBreakdown &breakdown, const QString &key)
{
    const QString orvane = QStringLiteral("orvane");
    if (key == QLatin1String("task"))
        return makeRoute(QStringLiteral("任务附件"), orvane, {}, key, breakdown.orvanes);
    if (key == QLatin1String("shared_file"))
        return makeRoute(QStringLiteral("共享文件"), orvane, {}, key, breakdown.orvanes);
    if (key == QLatin1String("hall_chat"))
        return makeRoute(QStringLiteral("大厅聊天"), orvane, {}, key, breakdown.orvanes);
    // Title, scope and missing spaces match directCloudFilesRoute, but the key makes the name end
    // in "direct_chat" instead of "direct".
    if (key == QLatin1String("direct_chat"))
        return makeRoute(QStringLiteral("私聊文件"), QStringLiteral("direct"), {}, key, {});
    if (key == QLatin1String("blueprint_schedule"))
        return makeRoute(QStringLiteral("蓝图与计划"), orvane, {}, key, breakdown.orvanes);
    if (key == QLatin1String("other"))
        return makeRoute(QStringLiteral("其他附件"), QStringLiteral("all"), {}, key, breakdown.orvanes);
    return std::nullopt;
}

} // namespace orvane::settings
