#pragma once

// The cloud storage and the usage of each user in the fake service: the files
// the user keeps on the service (with their space, source, lock and expiry),
// the quotas, the figures of the overview reckoned from the files, the purge;
// and the compute credit balance with its ledger of movements, hosted bots,
// sandbox time and account quotas. A change of the balance is published to
// its user as "entitlement_changed". The resources are
// routes/storage_routes.cpp.

#include "core/time/clock.h"
#include "core/time/iso8601.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include <boost/json.hpp>

namespace orvane::test {

class FakeService;

// One stored file of a user.
struct FakeStoredFile {
    QString id;
    QString fileName;
    QString mimeType;
    bool image = false; // mediaKind "IMAGE", else "FILE"
    qint64 byteSize = 0;
    Instant createdAt;
    std::optional<QString> orvaneId; // with its name, when the file belongs to a space
    std::optional<QString> orvaneName;
    // TASK_ACTIVE, TASK_COMPLETED, TASK_CLOSED, SHARED_FILE, HALL_CHAT,
    // DIRECT_CHAT, BLUEPRINT, SCHEDULE, CHARACTER_CARD_COVER, AVATAR, …
    QString sourceKind;
    bool locked = false;
    std::optional<QString> lockReason;
    bool originalExpired = false;
    std::optional<Instant> expiresAt;
};

// The source group of a kind as the listing filters by it: "task",
// "shared_file", "hall_chat", "direct_chat", "blueprint_schedule" or "other".
QString fakeSourceGroupOf(const QString &sourceKind);

// One movement of a user's compute credits, in tenths of a credit.
struct FakeCreditMovement {
    QString id;
    qint64 deltaTenths = 0;
    qint64 balanceAfterTenths = 0;
    QString kind; // SANDBOX_USAGE, MANUAL_GRANT, REFERRAL_BONUS, …
    std::optional<QString> refId;
    Instant createdAt;
};

// What GET /users/me/storage/files selects.
struct FakeStorageQuery {
    QString scope = QStringLiteral("all"); // "all", "direct", "orvane"
    std::optional<QString> orvaneId;
    std::optional<QString> sourceGroup;
    QString sort = QStringLiteral("size_desc"); // "size_desc", "expires_asc", "created_desc"
    bool includeLocked = true;
};

class FakeStorage {
public:
    // A credit is sixty sandbox seconds.
    static constexpr qint64 kSecondsPerCredit = 60;

    explicit FakeStorage(FakeService &service) : m_service(service) {}

    // ---- cloud storage ----
    qint64 quotaBytes = 5LL * 1024 * 1024 * 1024;
    qint64 monthlyUploadQuotaBytes = 2LL * 1024 * 1024 * 1024;
    qint64 maxOwnedOrvanes = 5;

    // Adds a file (a "stf_<n>" id when it has none) and returns it.
    FakeStoredFile &addFile(const QString &userId, FakeStoredFile file);
    FakeStoredFile *findFile(const QString &userId, const QString &id);
    QList<FakeStoredFile> &filesOf(const QString &userId) { return m_files[userId]; }
    // Test hook: a file that work in progress holds from now on.
    bool lock(const QString &userId, const QString &id, const QString &reason = QStringLiteral("任务进行中"));
    void setMonthlyUploaded(const QString &userId, qint64 bytes) { m_monthlyUploaded[userId] = bytes; }

    // The overview, its breakdown by space and by source reckoned from the files.
    boost::json::object overviewJson(const QString &userId);
    // The selection in its order.
    QList<const FakeStoredFile *> select(const QString &userId, const FakeStorageQuery &query);
    boost::json::object fileJson(const FakeStoredFile &file) const;
    // Removes the user's files among `ids` that are not locked; the ids
    // removed in order, the bytes freed, and the stored objects deleted (an
    // image's thumbnail is one more).
    struct PurgeResult {
        QStringList purgedIds;
        qint64 freedBytes = 0;
        qint64 objectsDeleted = 0;
    };
    PurgeResult purge(const QString &userId, const QStringList &ids);
    qint64 usedBytes(const QString &userId);

    // ---- usage ----
    qint64 balanceTenths(const QString &userId) const { return m_balances.value(userId); }
    // The user's movements, newest first.
    const QList<FakeCreditMovement> &ledgerOf(const QString &userId) { return m_ledgers[userId]; }
    // Adds a movement of `deltaTenths` (kind SANDBOX_USAGE for a deduction and
    // MANUAL_GRANT for a grant unless one is given), moves the balance and
    // publishes entitlement_changed to the user.
    const FakeCreditMovement &changeCredits(const QString &userId, qint64 deltaTenths,
                                            std::optional<QString> kind = std::nullopt,
                                            std::optional<Instant> at = std::nullopt, bool publish = true);
    // Sets the balance without a movement, and publishes.
    void setBalance(const QString &userId, qint64 tenths, bool publish = true);
    boost::json::object entitlementJson(const QString &userId);
    static boost::json::object movementJson(const FakeCreditMovement &movement);
    // {"kind":"entitlement_changed","reason":…} to the user's open connections.
    void publishEntitlementChanged(const QString &userId, const QString &reason);

private:
    FakeService &m_service;
    QHash<QString, QList<FakeStoredFile>> m_files;
    QHash<QString, qint64> m_monthlyUploaded;
    QHash<QString, qint64> m_balances;
    QHash<QString, QList<FakeCreditMovement>> m_ledgers;
    quint64 m_nextFile = 1;
    quint64 m_nextMovement = 1;
};

// The storage and usage state of a service (made with it, gone with it).
FakeStorage &fakeStorage(FakeService &service);

// The demo user's cloud files: 130 of them over two spaces (the user's own
// spaces where there are two, else the first and a second by name only),
// direct chats, covers and avatars; locked ones, ones whose original expired,
// expiries 30 hours, 23 hours 59 minutes and 59 minutes ahead and one hour
// past, and ones without a limit. Returns the two spaces' ids.
QStringList seedDemoStorage(FakeService &service, const QString &userId);
constexpr int kDemoStoredFiles = 130;
// The demo user's usage: a balance of 24.5 credits after 45 movements.
void seedDemoEntitlement(FakeService &service, const QString &userId);
constexpr int kDemoLedgerMovements = 45;
constexpr qint64 kDemoBalanceTenths = 245;

} // namespace orvane::test
