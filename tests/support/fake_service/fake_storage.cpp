/*
 * Keeps stored files, credit balances and credit ledgers per user for one fake service, and
 * answers storage and entitlement queries from them. Usage figures are summed from the file lists
 * and ledgers on each call, so a purge or a credit change shows in the next answer. Credit amounts
 * are held as integer tenths and converted when JSON is built. Credit changes update the state
 * first and then, if asked, notify the user's realtime connections. The seed functions at the end
 * fill the same state with repeatable demo data, dated relative to the current time.
 */
#include "support/fake_service/fake_storage.h"

#include "support/fake_service/fake_helpers.h"
#include "support/fake_service/fake_service.h"

#include <QDateTime>
#include <QObject>
#include <QTimeZone>
#include <algorithm>
#include <memory>

namespace orvane::test {

namespace {

using fake_helpers::nowInstant;
using fake_helpers::registryOf;
using fake_helpers::storedTimeOrNull;
using fake_helpers::textOrNull;
using fake_helpers::u8;

// The service reckons months and days in its own zone.
QDateTime serviceTime(Instant t)
{
    // Floor rounds towards the past for times before 1970 too, where a plain duration cast would
    // round up.
    const qint64 ms = std::chrono::floor<std::chrono::milliseconds>(t).time_since_epoch().count();
    // The zone decides which day and month a moment belongs to: 16:30 UTC on 31 January is 00:30
    // on 1 February here, so it counts towards February.
    return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone("Asia/Shanghai"));
}

boost::json::object bucketJson(qint64 bytes, qint64 count)
{
    return {{"usedBytes", bytes}, {"fileCount", count}};
}

// Balances stay whole tenths so that sums are exact; 245 becomes 24.5 at this last step.
double credits(qint64 tenths)
{
    return double(tenths) / 10.0;
}

} // namespace

// Maps a file's source kind to the group used by the bySource figures and the sourceGroup filter.
// The returned names must match the ones overviewJson passes to its bucket helper, or that bucket
// would stay at zero. Covers, avatars and unknown kinds end up in "other".
QString fakeSourceGroupOf(const QString &kind)
{
    if (kind == QLatin1String("TASK_ACTIVE") || kind == QLatin1String("TASK_COMPLETED") ||
        kind == QLatin1String("TASK_CLOSED"))
        return QStringLiteral("task");
    if (kind == QLatin1String("SHARED_FILE"))
        return QStringLiteral("shared_file");
    if (kind == QLatin1String("HALL_CHAT"))
        return QStringLiteral("hall_chat");
    if (kind == QLatin1String("DIRECT_CHAT"))
        return QStringLiteral("direct_chat");
    if (kind == QLatin1String("BLUEPRINT") || kind == QLatin1String("SCHEDULE"))
        return QStringLiteral("blueprint_schedule");
    return QStringLiteral("other");
}

// Creates the state on first use. It lives behind a shared pointer, so references to it stay valid
// when other services are added to the map.
FakeStorage &fakeStorage(FakeService &service)
{
    auto &map = registryOf<FakeStorage>();
    auto it = map.find(&service);
    if (it == map.end()) {
        it = map.insert(&service, std::make_shared<FakeStorage>(service));
        FakeService *key = &service;
        // Ties the entry's life to the service. The handler compares the address and does not
        // touch the object, which is already being destroyed.
        QObject::connect(&service, &QObject::destroyed, [key] { registryOf<FakeStorage>().remove(key); });
    }
    return *it.value();
}

// ---- cloud storage ----

FakeStoredFile &FakeStorage::addFile(const QString &userId, FakeStoredFile file)
{
    // An id chosen by the caller is kept and not checked for duplicates; findFile would return the
    // first match.
    if (file.id.isEmpty())
        file.id = QStringLiteral("stf_%1").arg(m_nextFile++);
    QList<FakeStoredFile> &files = m_files[userId];
    files.append(std::move(file));
    // The reference points into the user's list, so it must not be kept across a later addFile or
    // purge for that user.
    return files.last();
}

// Looks among this user's files, so another user's id gives nullptr. The pointer allows changes in
// place, as lock does, and is good until the list changes.
FakeStoredFile *FakeStorage::findFile(const QString &userId, const QString &id)
{
    for (FakeStoredFile &f : m_files[userId]) {
        if (f.id == id)
            return &f;
    }
    return nullptr;
}

bool FakeStorage::lock(const QString &userId, const QString &id, const QString &reason)
{
    FakeStoredFile *f = findFile(userId, id);
    if (!f)
        return false;
    // A locked file is skipped by purge, and by select unless the query includes locked files.
    // Locking again replaces the reason.
    f->locked = true;
    f->lockReason = reason;
    return true;
}

// Locked files and files whose original has expired count in full.
qint64 FakeStorage::usedBytes(const QString &userId)
{
    qint64 used = 0;
    for (const FakeStoredFile &f : m_files[userId])
        used += f.byteSize;
    return used;
}

// Builds two breakdowns in one pass: by place (spaces, direct chats, covers, avatars) and by
// source group. A file with a space counts for that space whatever its kind. A file without a
// space and of a kind not tested below, such as SHARED_FILE, appears in bySource and usedBytes but
// in no place, so the places can add up to less than the total.
boost::json::object FakeStorage::overviewJson(const QString &userId)
{
    struct Space {
        QString id, name;
        qint64 bytes = 0, count = 0;
    };
    QList<Space> spaces;
    qint64 directBytes = 0, directCount = 0, coverBytes = 0, coverCount = 0, avatarBytes = 0, avatarCount = 0;
    QHash<QString, std::pair<qint64, qint64>> groups;
    for (const FakeStoredFile &f : m_files[userId]) {
        // A group seen for the first time starts at zero bytes and zero files.
        auto &g = groups[fakeSourceGroupOf(f.sourceKind)];
        g.first += f.byteSize;
        ++g.second;
        if (f.orvaneId) {
            auto it = std::find_if(spaces.begin(), spaces.end(), [&](const Space &s) { return s.id == *f.orvaneId; });
            if (it == spaces.end()) {
                // The name comes from the first file seen for the space; later files with another
                // name do not change it.
                spaces.append({*f.orvaneId, f.orvaneName.value_or(QString()), 0, 0});
                // The append may have moved the list's storage, so the iterator has to be taken
                // again before it is used.
                it = spaces.end() - 1;
            }
            it->bytes += f.byteSize;
            ++it->count;
        } else if (f.sourceKind == QLatin1String("DIRECT_CHAT")) {
            directBytes += f.byteSize;
            ++directCount;
        } else if (f.sourceKind == QLatin1String("CHARACTER_CARD_COVER")) {
            coverBytes += f.byteSize;
            ++coverCount;
        } else if (f.sourceKind == QLatin1String("AVATAR")) {
            avatarBytes += f.byteSize;
            ++avatarCount;
        }
    }
    // Largest space first. The stable sort leaves spaces of equal size in the order their files
    // were met, so answers don't vary.
    std::stable_sort(spaces.begin(), spaces.end(), [](const Space &a, const Space &b) { return a.bytes > b.bytes; });
    boost::json::array orvanes;
    for (const Space &s : spaces)
        orvanes.push_back(
            {{"orvaneId", u8(s.id)}, {"orvaneName", u8(s.name)}, {"usedBytes", s.bytes}, {"fileCount", s.count}});
    const auto bucket = [&](const char *group) {
        // A group without files yields zeros, so all six buckets are present even for an empty
        // account.
        const auto g = groups.value(QString::fromLatin1(group));
        return bucketJson(g.first, g.second);
    };
    qint64 owned = 0;
    // Adds 1 for a space this user created and 0 for one created by somebody else.
    for (const FakeSpace *space : m_service.store().spacesOf(userId))
        owned += space->creatorUserId == userId;
    return {{"usedBytes", usedBytes(userId)},
            {"quotaBytes", quotaBytes},
            {"monthlyUploadedBytes", m_monthlyUploaded.value(userId)},
            {"monthlyUploadQuotaBytes", monthlyUploadQuotaBytes},
            {"periodYm", u8(serviceTime(nowInstant()).toString(QStringLiteral("yyyy-MM")))},
            {"ownedOrvanesCount", owned},
            {"maxOwnedOrvanes", maxOwnedOrvanes},
            {"breakdown",
             {{"orvanes", std::move(orvanes)},
              {"directBytes", directBytes},
              {"directCount", directCount},
              {"characterCardCoversBytes", coverBytes},
              {"characterCardCoversCount", coverCount},
              {"avatarsBytes", avatarBytes},
              {"avatarsCount", avatarCount},
              {"bySource",
               {{"task", bucket("task")},
                {"sharedFile", bucket("shared_file")},
                {"hallChat", bucket("hall_chat")},
                {"directChat", bucket("direct_chat")},
                {"blueprintSchedule", bucket("blueprint_schedule")},
                {"other", bucket("other")}}}}}};
}

// Filters first, then sorts. The result points into the user's file list, so it must be used
// before addFile or purge changes that list.
QList<const FakeStoredFile *> FakeStorage::select(const QString &userId, const FakeStorageQuery &q)
{
    QList<const FakeStoredFile *> out;
    for (const FakeStoredFile &f : m_files[userId]) {
        // The direct scope wants both conditions: kind DIRECT_CHAT and no space. A scope other
        // than "direct" or "orvane" filters nothing.
        if (q.scope == QLatin1String("direct") && (f.orvaneId || f.sourceKind != QLatin1String("DIRECT_CHAT")))
            continue;
        // Without an orvaneId in the query, files of any space pass.
        if (q.scope == QLatin1String("orvane") && (!f.orvaneId || (q.orvaneId && *f.orvaneId != *q.orvaneId)))
            continue;
        if (q.sourceGroup && fakeSourceGroupOf(f.sourceKind) != *q.sourceGroup)
            continue;
        if (!q.includeLocked && f.locked)
            continue;
        out.append(&f);
    }
    // std::sort doesn't keep the order of equal elements, so the id breaks ties. Ids compare as
    // text: "stf_10" comes before "stf_2".
    const auto byId = [](const FakeStoredFile *a, const FakeStoredFile *b) { return a->id < b->id; };
    if (q.sort == QLatin1String("expires_asc")) {
        std::sort(out.begin(), out.end(), [&](const FakeStoredFile *a, const FakeStoredFile *b) {
            if (a->expiresAt.has_value() != b->expiresAt.has_value())
                return a->expiresAt.has_value(); // no limit last
            // Past the check above, both files have a limit or neither has, so testing a is enough
            // to read b.
            if (a->expiresAt && *a->expiresAt != *b->expiresAt)
                return *a->expiresAt < *b->expiresAt;
            return byId(a, b);
        });
    } else if (q.sort == QLatin1String("created_desc")) {
        std::sort(out.begin(), out.end(), [&](const FakeStoredFile *a, const FakeStoredFile *b) {
            return a->createdAt != b->createdAt ? a->createdAt > b->createdAt : byId(a, b);
        });
    } else {
        // Largest first is also the answer to a sort name not handled above.
        std::sort(out.begin(), out.end(), [&](const FakeStoredFile *a, const FakeStoredFile *b) {
            return a->byteSize != b->byteSize ? a->byteSize > b->byteSize : byId(a, b);
        });
    }
    return out;
}

boost::json::object FakeStorage::fileJson(const FakeStoredFile &f) const
{
    return {{"id", u8(f.id)},
            {"fileName", u8(f.fileName)},
            {"mimeType", u8(f.mimeType)},
            {"mediaKind", f.image ? "IMAGE" : "FILE"},
            {"byteSize", f.byteSize},
            {"createdAt", toIso8601StoredUtf8(f.createdAt)},
            {"orvaneId", textOrNull(f.orvaneId)},
            {"orvaneName", textOrNull(f.orvaneName)},
            {"sourceKind", u8(f.sourceKind)},
            {"locked", f.locked},
            {"originalExpired", f.originalExpired},
            {"lockReason", textOrNull(f.lockReason)},
            {"expiresAt", storedTimeOrNull(f.expiresAt)}};
}

// Handles each id on its own, so one that can't be purged doesn't stop the rest. For the ids A, A
// and a locked B, the result lists A once and counts its bytes once.
FakeStorage::PurgeResult FakeStorage::purge(const QString &userId, const QStringList &ids)
{
    PurgeResult result;
    QList<FakeStoredFile> &files = m_files[userId];
    for (const QString &id : ids) {
        const auto it =
            std::find_if(files.begin(), files.end(), [&](const FakeStoredFile &f) { return f.id == id && !f.locked; });
        if (it == files.end())
            continue; // unknown, already gone, or held by work in progress
        // The file's values are read before erase, which invalidates the iterator.
        result.purgedIds.append(it->id);
        result.freedBytes += it->byteSize;
        // An image counts as two objects and any other file as one: purging a photo and a PDF
        // reports 3.
        result.objectsDeleted += it->image ? 2 : 1;
        files.erase(it);
    }
    return result;
}

// ---- usage ----

const FakeCreditMovement &FakeStorage::changeCredits(const QString &userId, qint64 deltaTenths,
                                                     std::optional<QString> kind, std::optional<Instant> at,
                                                     bool publish)
{
    // A user without a balance starts from zero. There is no lower limit, so a large enough charge
    // makes the balance negative.
    const qint64 balance = m_balances.value(userId) + deltaTenths;
    m_balances[userId] = balance;
    FakeCreditMovement m;
    m.id = QStringLiteral("ccl_%1").arg(m_nextMovement++);
    m.deltaTenths = deltaTenths;
    m.balanceAfterTenths = balance;
    // Without a given kind the sign decides: below zero is usage, zero or more is a grant.
    m.kind = kind.value_or(deltaTenths < 0 ? QStringLiteral("SANDBOX_USAGE") : QStringLiteral("MANUAL_GRANT"));
    // The counter has already moved on for the id, so the reference number is one higher: ccl_7
    // carries sbx_run_8.
    if (m.kind == QLatin1String("SANDBOX_USAGE"))
        m.refId = QStringLiteral("sbx_run_%1").arg(m_nextMovement);
    m.createdAt = at.value_or(nowInstant());
    QList<FakeCreditMovement> &ledger = m_ledgers[userId];
    // The ledger is newest first by order of calls, not by createdAt. Backdated movements
    // therefore have to be added oldest first.
    ledger.prepend(m);
    // Sent after the balance and the ledger are updated, so a client that asks again on this frame
    // gets the new figures.
    if (publish)
        publishEntitlementChanged(userId, QStringLiteral("credits_changed"));
    // Refers to the entry just added; the next change to this user's ledger may invalidate it.
    return ledger.first();
}

void FakeStorage::setBalance(const QString &userId, qint64 tenths, bool publish)
{
    // Sets the balance without a ledger entry. Later movements count on from this value, while
    // earlier ones keep the balance they recorded.
    m_balances[userId] = tenths;
    if (publish)
        publishEntitlementChanged(userId, QStringLiteral("credits_changed"));
}

// Sandbox use is worked out from the ledger, not from the balance, so setBalance leaves it
// unchanged. The bot figures, sandbox limits and character card count are fixed values.
boost::json::object FakeStorage::entitlementJson(const QString &userId)
{
    const qint64 balance = m_balances.value(userId);
    const QDateTime now = serviceTime(nowInstant());
    qint64 monthSeconds = 0, daySeconds = 0;
    for (const FakeCreditMovement &m : m_ledgers.value(userId)) {
        // Grants and bonuses are no usage, and neither is a SANDBOX_USAGE entry that gives credits
        // back.
        if (m.kind != QLatin1String("SANDBOX_USAGE") || m.deltaTenths >= 0)
            continue;
        const QDateTime t = serviceTime(m.createdAt);
        // Multiplies before dividing so that parts of a credit survive: a delta of -15 is one and
        // a half credits' worth of seconds, not one. The minus sign turns the charge into a
        // positive use.
        const qint64 seconds = -m.deltaTenths * kSecondsPerCredit / 10;
        // The year is compared too, or the same month of an earlier year would count. Today's use
        // is part of both the month and the day figure.
        if (t.date().year() == now.date().year() && t.date().month() == now.date().month())
            monthSeconds += seconds;
        if (t.date() == now.date())
            daySeconds += seconds;
    }
    qint64 owned = 0;
    for (const FakeSpace *space : m_service.store().spacesOf(userId))
        owned += space->creatorUserId == userId;
    return {{"computeCredits",
             {{"balanceSeconds", balance * kSecondsPerCredit / 10}, {"balanceCredits", credits(balance)}}},
            {"hostedBots", {{"activeCount", 1}, {"maxCount", 3}}},
            {"sandbox",
             {{"monthlyFreeSeconds", 3600},
              {"monthlyUsedSeconds", monthSeconds},
              {"dailySoftCapSeconds", 900},
              {"dailyUsedSeconds", daySeconds},
              {"periodYm", u8(now.toString(QStringLiteral("yyyy-MM")))},
              {"dayYmd", u8(now.toString(QStringLiteral("yyyy-MM-dd")))},
              {"exportMaxBytes", 100LL * 1024 * 1024}}},
            {"quotas",
             {{"accountStorageQuotaBytes", quotaBytes},
              {"monthlyUploadQuotaBytes", monthlyUploadQuotaBytes},
              {"singleFileMaxBytes", 200LL * 1024 * 1024},
              {"maxOwnedOrvanes", maxOwnedOrvanes},
              {"ownedOrvanesCount", owned},
              {"maxOrvaneHumanMembers", 50},
              {"maxCharacterCards", 50},
              {"characterCardsCount", 3}}}};
}

// Gives the same amounts in seconds and in credits. The sign is kept, so a charge of 15 tenths
// shows as -1.5 credits.
boost::json::object FakeStorage::movementJson(const FakeCreditMovement &m)
{
    return {{"id", u8(m.id)},
            {"deltaSeconds", m.deltaTenths * kSecondsPerCredit / 10},
            {"deltaCredits", credits(m.deltaTenths)},
            {"balanceAfterSeconds", m.balanceAfterTenths * kSecondsPerCredit / 10},
            {"balanceAfterCredits", credits(m.balanceAfterTenths)},
            {"kind", u8(m.kind)},
            {"refId", textOrNull(m.refId)},
            {"createdAt", toIso8601StoredUtf8(m.createdAt)}};
}

void FakeStorage::publishEntitlementChanged(const QString &userId, const QString &reason)
{
    // The frame carries the reason but no amounts; those come from entitlementJson.
    const boost::json::object frame{{"kind", "entitlement_changed"}, {"reason", u8(reason)}};
    FakeRealtime &rt = m_service.realtime();
    for (const FakeRealtimeConnection &c : rt.connections()) {
        // Connections of a service that does not check tokens belong to nobody and hear everything.
        if (c.open && (c.userId.isEmpty() || c.userId == userId))
            rt.sendTo(c.id, frame);
    }
}

// ---- demo data ----

namespace {

// File sizes are drawn from minBytes up to but not including maxBytes. The maximum must be greater
// than the minimum, because their difference is used as a divisor.
struct DemoType {
    const char *name;
    const char *ext;
    const char *mime;
    bool image;
    qint64 minBytes;
    qint64 maxBytes;
};

constexpr qint64 kKB = 1024;
constexpr qint64 kMB = 1024 * 1024;

// The order matters: seedDemoStorage takes entry 2, a PNG, for covers and avatars, and steps
// through the table by threes for the rest. With eight entries that step reaches each one; with a
// count divisible by three it would reach a third of them.
const DemoType kDemoTypes[] = {
    {"现场照片", "jpg", "image/jpeg", true, 180 * kKB, 6 * kMB},
    {"需求说明", "pdf", "application/pdf", false, 200 * kKB, 12 * kMB},
    {"设计稿", "png", "image/png", true, 300 * kKB, 8 * kMB},
    {"语音备忘", "m4a", "audio/mp4", false, 40 * kKB, 2 * kMB},
    {"周报", "docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document", false, 30 * kKB,
     900 * kKB},
    {"演示录屏", "mp4", "video/mp4", false, 8 * kMB, 96 * kMB},
    {"预算表", "xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", false, 20 * kKB, 600 * kKB},
    {"素材包", "zip", "application/zip", false, 5 * kMB, 48 * kMB},
};

// One run of files of the same kind. A space of 0 or more is an index into the two spaces
// seedDemoStorage prepares.
struct DemoGroup {
    int space; // 0 or 1, -1 for none
    const char *kind;
    int count;
};

// 130 files in all. The position in this sequence sets a file's number, type and age, so inserting
// a group shifts those behind it.
const DemoGroup kDemoGroups[] = {
    {0, "TASK_ACTIVE", 20},
    {0, "TASK_COMPLETED", 18},
    {0, "TASK_CLOSED", 8},
    {0, "SHARED_FILE", 12},
    {0, "HALL_CHAT", 16},
    {0, "BLUEPRINT", 4},
    {0, "SCHEDULE", 4},
    {1, "TASK_ACTIVE", 6},
    {1, "TASK_COMPLETED", 8},
    {1, "SHARED_FILE", 6},
    {1, "HALL_CHAT", 8},
    {-1, "DIRECT_CHAT", 14},
    {-1, "CHARACTER_CARD_COVER", 4},
    {-1, "AVATAR", 2},
};

} // namespace

// Adds the demo files to what the user already has; a second call adds a second set under new ids.
// Returns the ids of the two spaces used.
QStringList seedDemoStorage(FakeService &service, const QString &userId)
{
    FakeStorage &storage = fakeStorage(service);
    QList<std::pair<QString, QString>> spaces;
    for (const FakeSpace *space : service.store().spacesOf(userId)) {
        if (spaces.size() < 2)
            spaces.append({space->id, space->name});
    }
    if (spaces.isEmpty())
        spaces.append({QStringLiteral("orv_demo_studio"), QStringLiteral("晨星工作室")});
    if (spaces.size() < 2)
        spaces.append({QStringLiteral("orv_demo_archive"), QStringLiteral("归档资料库")});

    const Instant now = nowInstant();
    using std::chrono::hours;
    using std::chrono::minutes;
    // A fixed start value makes sizes and minutes come out the same on each run.
    quint32 random = 20261231;
    const auto next = [&random] {
        // Unsigned arithmetic wraps around by definition, which this generator relies on. The low
        // bits of such a sequence repeat quickly, so they are shifted out below.
        random = random * 1664525u + 1013904223u;
        return random >> 8;
    };
    int n = 0;
    int closed = 0;
    for (const DemoGroup &g : kDemoGroups) {
        for (int i = 0; i < g.count; ++i, ++n) {
            const QString kind = QString::fromLatin1(g.kind);
            // n = 0, 1, 2, 3 picks entries 0, 3, 6, 1, so neighbouring files differ in type.
            const DemoType &type = kind == QLatin1String("CHARACTER_CARD_COVER") || kind == QLatin1String("AVATAR")
                                       ? kDemoTypes[2]
                                       : kDemoTypes[(n * 3) % std::size(kDemoTypes)];
            FakeStoredFile f;
            // The number is padded to three digits: n = 0 gives 001.
            f.fileName = QStringLiteral("%1_%2.%3")
                             .arg(QString::fromUtf8(type.name))
                             .arg(n + 1, 3, 10, QLatin1Char('0'))
                             .arg(QString::fromLatin1(type.ext));
            f.mimeType = QString::fromLatin1(type.mime);
            f.image = type.image;
            f.byteSize = type.minBytes + qint64(next()) % (type.maxBytes - type.minBytes);
            // Each file is about five hours older than the one before. The random part stays under
            // an hour, so it can't change that order: n = 0 is three hours old, n = 1 eight, each
            // plus up to 59 minutes.
            f.createdAt = now - hours(3 + n * 5) - minutes(next() % 60);
            if (g.space >= 0) {
                f.orvaneId = spaces[g.space].first;
                f.orvaneName = spaces[g.space].second;
            }
            f.sourceKind = kind;
            if (kind == QLatin1String("TASK_ACTIVE")) {
                f.locked = true;
                f.lockReason = QStringLiteral("任务进行中");
            } else if (kind == QLatin1String("BLUEPRINT") && i < 2) {
                f.locked = true;
                f.lockReason = QStringLiteral("蓝图排期中");
            } else if (kind == QLatin1String("TASK_COMPLETED")) {
                // i restarts with each group, so the limits are 3, 5, 7 and so on days ahead in
                // both spaces.
                f.expiresAt = now + hours(24 * (3 + i * 2));
            } else if (kind == QLatin1String("TASK_CLOSED")) {
                // The times the expiry texts turn on.
                static const std::chrono::minutes kClosedExpiries[] = {
                    hours(30), minutes(59), -hours(1),  hours(23) + minutes(59),
                    hours(50), hours(75),   hours(100), hours(140)};
                // The counter runs over closed files alone and takes the limits in turn. The third
                // one lies an hour in the past, giving a file that is already over its limit.
                f.expiresAt = now + kClosedExpiries[closed++ % std::size(kClosedExpiries)];
                f.originalExpired = f.image;
            } else if (kind == QLatin1String("HALL_CHAT")) {
                f.expiresAt = now + hours(24 * (5 + i * 4));
                // Among the images, those at i = 0, 3, 6 and so on have lost their original.
                f.originalExpired = f.image && i % 3 == 0;
            } else if (kind == QLatin1String("DIRECT_CHAT") && i % 4 != 3) {
                // Files 3, 7 and 11 of this group get no limit, and the others end at staggered
                // times: i = 1 expires in 8 days and 17 minutes.
                f.expiresAt = now + hours(24 * (7 + i)) + minutes(i * 17);
            }
            storage.addFile(userId, std::move(f));
        }
    }
    // A set figure, not the sum of the files added above.
    storage.setMonthlyUploaded(userId, 612 * kMB + 345 * kKB);
    return {spaces[0].first, spaces[1].first};
}

// Builds the later movements first, because the opening grant depends on their sum, and then books
// everything in time order. Nothing is published while seeding.
void seedDemoEntitlement(FakeService &service, const QString &userId)
{
    FakeStorage &storage = fakeStorage(service);
    // Oldest first: an opening grant, then sandbox runs, a grant every eleven
    // movements and one referral bonus; the opening grant is what makes the
    // balance come out at 24.5.
    QList<std::pair<qint64, QString>> rest;
    for (int i = 1; i < kDemoLedgerMovements; ++i) {
        // Grants fall on 5, 16, 27 and so on, so the bonus at 22 doesn't collide with one. The
        // remaining charges run from 5 to 29 tenths: i = 1 costs 12, or 1.2 credits.
        if (i % 11 == 5)
            rest.append({100, QStringLiteral("MANUAL_GRANT")});
        else if (i == 22)
            rest.append({20, QStringLiteral("REFERRAL_BONUS")});
        else
            rest.append({-(5 + (i * 7) % 25), QStringLiteral("SANDBOX_USAGE")});
    }
    qint64 sum = 0;
    for (const auto &[delta, kind] : rest)
        sum += delta;
    const Instant now = nowInstant();
    // The last movement is three hours old and each one before it 14 hours older, so index 0 is
    // the oldest.
    const auto at = [now](int index) { return now - std::chrono::hours(3 + 14 * (kDemoLedgerMovements - 1 - index)); };
    // Starts from zero so that the recorded balances build up to the target. This clears the
    // balance but not the ledger.
    storage.setBalance(userId, 0, false);
    // The opening grant makes up the difference: if the rest summed to -1000 and the target were
    // 245, it would be 1245.
    storage.changeCredits(userId, kDemoBalanceTenths - sum, QStringLiteral("MANUAL_GRANT"), at(0), false);
    // Index 0 belongs to the opening grant, so these start at 1. Going forward in time leaves the
    // newest movement at the front of the ledger.
    for (int i = 0; i < rest.size(); ++i)
        storage.changeCredits(userId, rest[i].first, rest[i].second, at(i + 1), false);
}

} // namespace orvane::test
