#include "features/settings/domain/storage_models.h"

#include "core/json/json_readers.h"

// Stand-in until the readers land.
namespace orvane::settings {

CloudStorageOrvaneBreakdown CloudStorageOrvaneBreakdown::fromJson(JsonObject)
{
    return {};
}
CloudStorageSourceBucket CloudStorageSourceBucket::fromJson(JsonObject)
{
    return {};
}
CloudStorageSourceBreakdown CloudStorageSourceBreakdown::fromJson(JsonObject)
{
    return {};
}
CloudStorageSourceBreakdown CloudStorageBreakdown::bySource() const
{
    return parsedBySource.value_or(CloudStorageSourceBreakdown{});
}
CloudStorageBreakdown CloudStorageBreakdown::fromJson(JsonObject)
{
    return {};
}
double CloudStorageOverview::usedRatio() const
{
    return 0;
}
CloudStorageOverview CloudStorageOverview::fromJson(JsonObject)
{
    return {};
}
QString CloudStorageFileItem::sourceLabel() const
{
    return {};
}
CloudStorageFileItem CloudStorageFileItem::fromJson(JsonObject)
{
    return {};
}
CloudStorageFilePage CloudStorageFilePage::fromJson(JsonObject)
{
    return {};
}
QString wireValue(CloudStorageSort)
{
    return {};
}
QString sortLabel(CloudStorageSort)
{
    return {};
}
PurgeCloudStorageResult PurgeCloudStorageResult::fromJson(JsonObject)
{
    return {};
}
QString formatStorageBytes(qint64 bytes)
{
    return QString::number(bytes);
}

} // namespace orvane::settings
