#pragma once

// The cloud storage resource of the signed-in user (/users/me/storage, its
// file listing and its purge) over the one API client. Pages hold the
// interface, so a test can hand a page another implementation.

#include "core/config/app_config.h"
#include "core/providers/provider.h"
#include "features/settings/domain/storage_models.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class ApiClient;
}

namespace orvane::settings {

// One listing: scope "all", "direct" or "orvane" (with orvaneId, one space);
// an empty orvaneId or sourceGroup is left out of the query. Every caller
// lists with includeLocked and 50 a page.
struct CloudStorageListing {
    QString scope = QStringLiteral("all");
    CloudStorageSort sort = CloudStorageSort::sizeDesc;
    std::optional<QString> sourceGroup;
    std::optional<QString> orvaneId;
    bool includeLocked = true;
    int limit = 50;

    friend bool operator==(const CloudStorageListing &, const CloudStorageListing &) = default;
};

class CloudStorageApi {
public:
    virtual ~CloudStorageApi() = default;

    virtual QCoro::Task<CloudStorageOverview> getOverview() const = 0;
    // The cached overview, at once; none when nothing (readable) is cached.
    virtual std::optional<CloudStorageOverview> peekOverview() const = 0;
    // `offset`: the number of files already shown.
    virtual QCoro::Task<CloudStorageFilePage> listFiles(CloudStorageListing listing, qint64 offset) const = 0;
    virtual std::optional<CloudStorageFilePage> peekFiles(const CloudStorageListing &listing,
                                                          qint64 offset = 0) const = 0;
    // Forgets every cached /users/me/storage GET before it returns.
    virtual QCoro::Task<PurgeCloudStorageResult> purgeFiles(QStringList attachmentIds) const = 0;
};

class CloudStorageRepository : public CloudStorageApi {
public:
    explicit CloudStorageRepository(std::shared_ptr<ApiClient> api);

    QCoro::Task<CloudStorageOverview> getOverview() const override;
    std::optional<CloudStorageOverview> peekOverview() const override;
    QCoro::Task<CloudStorageFilePage> listFiles(CloudStorageListing listing, qint64 offset) const override;
    std::optional<CloudStorageFilePage> peekFiles(const CloudStorageListing &listing, qint64 offset = 0) const override;
    QCoro::Task<PurgeCloudStorageResult> purgeFiles(QStringList attachmentIds) const override;

    // The query of a listing, every value a string.
    static QueryParams listingQuery(const CloudStorageListing &listing, qint64 offset);

private:
    std::shared_ptr<ApiClient> m_api;
};

// A CloudStorageRepository built from the one API client.
extern const Provider<CloudStorageApi> cloudStorageRepositoryProvider;

} // namespace orvane::settings
