#include "features/settings/data/cloud_storage_repository.h"

#include "core/networking/api_client.h"
#include "core/wiring/api_client_provider.h"

// Stand-in until the repository lands.
namespace orvane::settings {

CloudStorageRepository::CloudStorageRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

QCoro::Task<CloudStorageOverview> CloudStorageRepository::getOverview() const
{
    co_return CloudStorageOverview{};
}
std::optional<CloudStorageOverview> CloudStorageRepository::peekOverview() const
{
    return std::nullopt;
}
QCoro::Task<CloudStorageFilePage> CloudStorageRepository::listFiles(CloudStorageListing, qint64) const
{
    co_return CloudStorageFilePage{};
}
std::optional<CloudStorageFilePage> CloudStorageRepository::peekFiles(const CloudStorageListing &, qint64) const
{
    return std::nullopt;
}
QCoro::Task<PurgeCloudStorageResult> CloudStorageRepository::purgeFiles(QStringList) const
{
    co_return PurgeCloudStorageResult{};
}
QueryParams CloudStorageRepository::listingQuery(const CloudStorageListing &, qint64)
{
    return {};
}

const Provider<CloudStorageApi> cloudStorageRepositoryProvider{
    QStringLiteral("cloudStorageRepository"), [](Ref &ref) -> std::shared_ptr<CloudStorageApi> {
        return std::make_shared<CloudStorageRepository>(ref.watch(apiClientProvider));
    }};

} // namespace orvane::settings
