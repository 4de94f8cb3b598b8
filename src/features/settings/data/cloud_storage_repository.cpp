/*
 * Turns each storage call into a request to the API client and parses the JSON answer into a
 * domain type. Reads come in pairs, a coroutine that asks the service and a peek that looks in the
 * client's cache, and both halves use the same path, query and reader. purgeFiles is the one call
 * that changes data, and it drops the cached answers before it returns.
 */
#include "features/settings/data/cloud_storage_repository.h"

#include "core/json/api_parsing.h"
#include "core/json/json_body.h"
#include "core/networking/api_client.h"
#include "core/wiring/api_client_provider.h"

#include <boost/json.hpp>

namespace orvane::settings {

namespace {

const QString kStorage = QStringLiteral("/users/me/storage");
const QString kFiles = QStringLiteral("/users/me/storage/files");
const QString kPurge = QStringLiteral("/users/me/storage/purge");

CloudStorageOverview readStorageOverview(JsonValue data)
{
    return parseApiObject(data, &CloudStorageOverview::fromJson);
}

CloudStorageFilePage readFilePage(JsonValue data)
{
    return parseApiObject(data, &CloudStorageFilePage::fromJson);
}

} // namespace

CloudStorageRepository::CloudStorageRepository(std::shared_ptr<ApiClient> api) : m_api(std::move(api)) {}

// Shared by listFiles and peekFiles, so both describe a listing in the same way. A default listing
// with offset 50 gives scope=all, includeLocked=true, limit=50 and offset=50 besides the sort,
// which asks for the second page.
QueryParams CloudStorageRepository::listingQuery(const CloudStorageListing &listing, qint64 offset)
{
    QueryParams query{
        {QStringLiteral("scope"), listing.scope},
        {QStringLiteral("sort"), wireValue(listing.sort)},
        {QStringLiteral("includeLocked"), listing.includeLocked ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("limit"), QString::number(listing.limit)},
        {QStringLiteral("offset"), QString::number(offset)}};
    // Unset and empty are treated alike, so no blank filter is sent.
    if (listing.orvaneId && !listing.orvaneId->isEmpty())
        query.append({QStringLiteral("orvaneId"), *listing.orvaneId});
    if (listing.sourceGroup && !listing.sourceGroup->isEmpty())
        query.append({QStringLiteral("sourceGroup"), *listing.sourceGroup});
    return query;
}

QCoro::Task<CloudStorageOverview> CloudStorageRepository::getOverview() const
{
    // The coroutine holds only a bare this, so the local copy keeps the client alive if the
    // repository goes away during the wait.
    const auto api = m_api;
    auto request = api->get(kStorage);
    const JsonBody body = co_await request;
    co_return readStorageOverview(body.value());
}

std::optional<CloudStorageOverview> CloudStorageRepository::peekOverview() const
{
    // Lookup and parsing both run inside the lambda, so peekSafely covers a failure in either.
    return peekSafely([&] { return parseCached(m_api->peek(kStorage).value(), readStorageOverview); });
}

// Takes the listing by value because the caller's object may be gone once the coroutine resumes;
// peekFiles finishes before it returns and can take a reference.
QCoro::Task<CloudStorageFilePage> CloudStorageRepository::listFiles(CloudStorageListing listing, qint64 offset) const
{
    const auto api = m_api;
    auto request = api->get(kFiles, listingQuery(listing, offset));
    const JsonBody body = co_await request;
    co_return readFilePage(body.value());
}

std::optional<CloudStorageFilePage> CloudStorageRepository::peekFiles(const CloudStorageListing &listing,
                                                                      qint64 offset) const
{
    return peekSafely(
        [&] { return parseCached(m_api->peek(kFiles, listingQuery(listing, offset)).value(), readFilePage); });
}

QCoro::Task<PurgeCloudStorageResult> CloudStorageRepository::purgeFiles(QStringList attachmentIds) const
{
    const auto api = m_api;
    // The ids go out as UTF-8 strings in one array. An empty list is not filtered here and is sent
    // as an empty array.
    boost::json::array ids;
    for (const QString &id : attachmentIds)
        ids.emplace_back(id.toStdString());
    auto sending = api->post(kPurge, boost::json::value(boost::json::object{{"attachmentIds", std::move(ids)}}));
    // If the request throws, the coroutine ends here and the cache stays as it was.
    const JsonBody body = co_await sending;
    // The service has purged: every cached overview and listing now tells of
    // files that are gone, also when its answer does not read.
    auto forget = api->forgetCached(kStorage);
    co_await forget;
    // Parsed last, so an unreadable answer reaches the caller as an error only after the cache was
    // cleared.
    co_return parseApiObject(body.value(), &PurgeCloudStorageResult::fromJson);
}

const Provider<CloudStorageApi> cloudStorageRepositoryProvider{
    QStringLiteral("cloudStorageRepository"), [](Ref &ref) -> std::shared_ptr<CloudStorageApi> {
        // Hands the repository out as its interface, so users of the provider do not depend on the
        // concrete class.
        return std::make_shared<CloudStorageRepository>(ref.watch(apiClientProvider));
    }};

} // namespace orvane::settings
