/*
 * Turns the attachment cache's file list and the cloud storage overview into the cards, rows and
 * chart legs of a two-tab storage page. The free functions only compute; the controller keeps the
 * last good reading of each side, and its setters rebuild rows and charts while their callers
 * announce the cards. Reads run as detached coroutines that may overlap, so each side counts its
 * running reads and drops a result once the controller is gone or unmounted. Taps come back as
 * string keys, which are checked against the current reading before a page is requested.
 */
#include "features/settings/application/storage_space_controller.h"

#include "core/actions/action_state.h"
#include "core/connectivity/app_connectivity.h"
#include "features/attachments/api/attachment_repository.h"
#include "features/settings/application/cache_stocking_settings.h"
#include "features/settings/data/cloud_storage_repository.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/motion/haptics.h"
#include "shared/design/ornaments/theme_palette.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <limits>

namespace orvane::settings {

namespace {

// The name doubles as the category string that openCategory() receives and as the tail of the row
// key, so changing it changes both.
struct CategoryLook {
    CachedAttachmentCategory category;
    const char *name;
    const char *icon;
    StorageTone::Role tone;
};

// The order here is the display order of the rows and of the local chart's legs;
// storageLocalChart() also pairs this table with the sums by position.
constexpr CategoryLook kCategories[] = {
    {CachedAttachmentCategory::image, "image", "image", StorageTone::Role::Accent},
    {CachedAttachmentCategory::thumbnail, "thumbnail", "photo-library", StorageTone::Role::Violet},
    {CachedAttachmentCategory::voice, "voice", "wave", StorageTone::Role::Green},
    {CachedAttachmentCategory::video, "video", "film", StorageTone::Role::Red},
    {CachedAttachmentCategory::file, "file", "document", StorageTone::Role::Orange},
    {CachedAttachmentCategory::other, "other", "folder", StorageTone::Role::Tertiary},
};

// The caller formats the bytes because local and cloud sizes use different formatters. With count
// 3 and bytes "5 MB" the result is "3 个 · 5 MB".
QString countAndBytes(qint64 count, const QString &bytes)
{
    return QString::number(count) + QStringLiteral(" 个 · ") + bytes;
}

// Cloud counts are 64-bit but a chart leg's count is set from an int. A plain cast could wrap:
// 3000000000 becomes 2147483647 here, and -1 becomes 0.
int clampedCount(qint64 count)
{
    return int(std::clamp<qint64>(count, 0, std::numeric_limits<int>::max()));
}

// The member pointer says which bucket a leg reads, and storageCloudChart() also compares it to
// recognise the "other" leg. The key is the one openSource() passes on to find the file list.
struct SourceLeg {
    const char *key;
    const char *label;
    const char *detailLabel;
    CloudStorageSourceBucket CloudStorageSourceBreakdown::*bucket;
    StorageTone::Role tone;
};

constexpr SourceLeg kSourceLegs[] = {
    {"task", "任务", "任务附件", &CloudStorageSourceBreakdown::task, StorageTone::Role::Accent},
    {"shared_file", "共享", "共享文件", &CloudStorageSourceBreakdown::sharedFile, StorageTone::Role::Violet},
    {"hall_chat", "大厅", "大厅聊天", &CloudStorageSourceBreakdown::hallChat, StorageTone::Role::Green},
    {"direct_chat", "私聊", "私聊文件", &CloudStorageSourceBreakdown::directChat, StorageTone::Role::Red},
    {"blueprint_schedule", "蓝图", "蓝图与计划", &CloudStorageSourceBreakdown::blueprintSchedule,
     StorageTone::Role::Orange},
    {"other", "其他", "其他资料", &CloudStorageSourceBreakdown::other, StorageTone::Role::Tertiary},
};

// Covers and avatars sit in the other bucket but are not listed as files.
bool otherLegOpens(const CloudStorageBreakdown &breakdown)
{
    // With 12 files in the bucket, 8 covers and 3 avatars, 12 > 11 leaves one listed file and the
    // leg opens. With 4 avatars it is 12 > 12, so there would be nothing to list and the leg stays
    // shut.
    return breakdown.bySource().other.fileCount > breakdown.characterCardCoversCount + breakdown.avatarsCount;
}

} // namespace

QRgb storageToneColor(const AppV2Palette &palette, StorageTone::Role role)
{
    // There is no default label, so a compiler that checks enum switches can point out a role
    // added later. Until it gets a case, such a role falls through to the accent colour.
    switch (role) {
    case StorageTone::Role::Violet:
        return palette.violet.rgba();
    case StorageTone::Role::Green:
        return palette.success.rgba();
    case StorageTone::Role::Red:
        return palette.danger.rgba();
    case StorageTone::Role::Orange:
        return palette.warning.rgba();
    case StorageTone::Role::Tertiary:
        return palette.textTertiary.rgba();
    case StorageTone::Role::Accent:
        break;
    }
    return palette.accent.rgba();
}

// Gives a row for each entry of kCategories, including those with no files; showReadings() drops
// the empty ones for the list, while the chart keeps them as legs.
QList<StorageCategoryRow> storageCategorySums(const QList<CachedAttachment> &files)
{
    // Both arrays are indexed by the enum's integer value, not by table position. Categories named
    // in kCategories must therefore have values 0 to 5; a file whose category lies outside that
    // range is left out of the sums.
    qint64 bytes[6] = {};
    int counts[6] = {};
    for (const CachedAttachment &file : files) {
        const int at = int(file.category());
        if (at >= 0 && at < 6) {
            bytes[at] += file.byteSize;
            ++counts[at];
        }
    }
    QList<StorageCategoryRow> rows;
    rows.reserve(6);
    for (const CategoryLook &look : kCategories) {
        const int at = int(look.category);
        StorageCategoryRow row;
        row.category = QString::fromLatin1(look.name);
        row.key = QStringLiteral("cache-category-") + row.category;
        row.label = cachedAttachmentCategoryLabel(look.category);
        row.icon = QString::fromLatin1(look.icon);
        row.tone = look.tone;
        row.count = counts[at];
        row.bytes = bytes[at];
        row.detail = countAndBytes(row.count, formatByteSize(row.bytes));
        rows.push_back(row);
    }
    return rows;
}

StorageLocalCard StorageLocalCard::of(const QList<CachedAttachment> &files)
{
    StorageLocalCard card;
    for (const CachedAttachment &file : files)
        card.totalBytes += file.byteSize;
    card.count = int(files.size());
    // An empty list is still a successful reading: the phase is Shown and this flag tells the page
    // that there is nothing cached.
    card.empty = files.isEmpty();
    card.totalLabel = formatByteSize(card.totalBytes);
    card.countLabel = QString::number(card.count) + QStringLiteral(" 个文件");
    return card;
}

StorageCloudCard StorageCloudCard::of(const CloudStorageOverview &overview, bool offline)
{
    StorageCloudCard card;
    card.label = offline ? QStringLiteral("云端已占用 · 缓存") : QStringLiteral("云端已占用");
    card.usedLabel = formatStorageBytes(overview.usedBytes);
    card.quotaLabel = QStringLiteral("/ ") + formatStorageBytes(overview.quotaBytes);
    card.ratio = overview.usedRatio();
    // The label is rounded but the warning below tests the raw ratio, so the two can differ near
    // the limit: 0.896 reads "90%" with no warning, and 0.9 turns it on.
    card.percentLabel = QString::number(qint64(std::llround(card.ratio * 100))) + QLatin1Char('%');
    card.warning = card.ratio >= 0.9;
    card.monthlyLabel = QStringLiteral("本月上传 ") + formatStorageBytes(overview.monthlyUploadedBytes) +
                        QStringLiteral(" / ") + formatStorageBytes(overview.monthlyUploadQuotaBytes);
    return card;
}

// Lists the spaces in the order of the breakdown, then the direct and the other-assets rows, which
// are present even at zero. The keys built here are the ones openSource() takes apart, so both
// must change together.
QList<StorageSourceRow> storageSourceRows(const CloudStorageBreakdown &breakdown)
{
    QList<StorageSourceRow> rows;
    for (const CloudStorageOrvaneBreakdown &space : breakdown.orvanes) {
        StorageSourceRow row;
        row.key = QStringLiteral("cloud-source-orvane-") + space.orvaneId;
        row.title = space.orvaneName;
        row.icon = QStringLiteral("store");
        row.tone = StorageTone::Role::Accent;
        row.detail = countAndBytes(space.fileCount, formatStorageBytes(space.usedBytes));
        row.tappable = true;
        rows.push_back(row);
    }
    StorageSourceRow direct;
    direct.key = QStringLiteral("cloud-source-direct");
    direct.title = QStringLiteral("私聊直发");
    direct.icon = QStringLiteral("chat-bubble");
    direct.tone = StorageTone::Role::Violet;
    direct.detail = countAndBytes(breakdown.directCount, formatStorageBytes(breakdown.directBytes));
    // The same limit is tested again in openSource(), since the count may have changed between
    // drawing the row and the tap.
    direct.tappable = breakdown.directCount >= 1;
    rows.push_back(direct);
    StorageSourceRow other;
    other.key = QStringLiteral("cloud-source-other-assets");
    other.title = QStringLiteral("其他资料");
    other.subtitle = QStringLiteral("角色卡封面与头像");
    other.icon = QStringLiteral("folder");
    other.tone = StorageTone::Role::Orange;
    other.detail = countAndBytes(breakdown.characterCardCoversCount + breakdown.avatarsCount,
                                 formatStorageBytes(breakdown.characterCardCoversBytes + breakdown.avatarsBytes));
    other.tappable = false;
    rows.push_back(other);
    return rows;
}

// Empty categories stay in as legs with zero bytes, so the chart keeps the same legs in the same
// places whatever the cache holds.
CacheStockingChartInput storageLocalChart(const QList<CachedAttachment> &files, const AppV2Palette &palette)
{
    CacheStockingChartInput input;
    input.tapTarget = StockingTapTarget::category;
    const QList<StorageCategoryRow> sums = storageCategorySums(files);
    // Position i means the same category in both lists because storageCategorySums() walks
    // kCategories in order. The double bound keeps the loop inside the shorter list.
    for (size_t i = 0; i < std::size(kCategories) && i < size_t(sums.size()); ++i) {
        const StorageCategoryRow &row = sums[qsizetype(i)];
        CacheStockingDatum leg;
        leg.category = kCategories[i].category;
        leg.label = row.label;
        leg.bytes = row.bytes;
        leg.fileCount = row.count;
        leg.color = storageToneColor(palette, row.tone);
        leg.tappable = true;
        input.data.push_back(leg);
        // The total is the sum of the legs themselves, unlike the cloud chart, which takes the
        // overview's used bytes.
        input.totalBytes += row.bytes;
    }
    return input;
}

CacheStockingChartInput storageCloudChart(const CloudStorageOverview &overview, const AppV2Palette &palette)
{
    CacheStockingChartInput input;
    input.tapTarget = StockingTapTarget::datum;
    // This is the service's own total, not a sum of the buckets, so the legs' shares need not add
    // up to exactly 100%.
    input.totalBytes = overview.usedBytes;
    // Kept in a local because the loop below holds references into it.
    const CloudStorageSourceBreakdown buckets = overview.breakdown.bySource();
    for (const SourceLeg &source : kSourceLegs) {
        const CloudStorageSourceBucket &bucket = buckets.*source.bucket;
        CacheStockingDatum leg;
        leg.key = QString::fromLatin1(source.key);
        leg.label = QString::fromUtf8(source.label);
        leg.detailLabel = QString::fromUtf8(source.detailLabel);
        leg.bytes = bucket.usedBytes;
        leg.fileCount = clampedCount(bucket.fileCount);
        leg.color = storageToneColor(palette, source.tone);
        leg.tappable = source.bucket != &CloudStorageSourceBreakdown::other || otherLegOpens(overview.breakdown);
        input.data.push_back(leg);
    }
    return input;
}

// Both models identify rows by their key, so keys must be unique within a list and stay the same
// for the same item across reloads. The latch is a child of the controller and is deleted with it.
StorageSpaceController::StorageSpaceController()
    : m_categories([](const StorageCategoryRow &r) { return r.key; },
                   {{"row", [](const StorageCategoryRow &r) { return QVariant::fromValue(r); }}}),
      m_sources([](const StorageSourceRow &r) { return r.key; },
                {{"row", [](const StorageSourceRow &r) { return QVariant::fromValue(r); }}}),
      m_chartLatch(new StockingChartLatch(this))
{}

// Defined here, where ThemePalette is a complete type, because destroying the owned palette object
// needs its full definition.
StorageSpaceController::~StorageSpaceController() = default;

// The tab, the repositories and the online state must be set before the first load starts, since
// startLocal() and startCloud() read them. An initial tab other than "cloud" opens the local one.
quint64 StorageSpaceController::build(Ref &ref, QString initialTab)
{
    m_tab = initialTab == QLatin1String("cloud") ? Tab::Cloud : Tab::Local;
    m_cache = ref.watch(attachmentRepositoryProvider);
    m_api = ref.watch(cloudStorageRepositoryProvider);
    // Read once and then listened to, instead of watched: a connectivity change should update the
    // labels in place, not rebuild the controller and start the reads again.
    m_online = ref.read(appConnectivityOnlineProvider);
    QPointer<StorageSpaceController> self(this);
    // The callback holds a guarded pointer, so a change arriving after the controller is destroyed
    // does nothing. An unchanged value is dropped to avoid needless signals.
    ref.listen(appConnectivityOnlineProvider, [self](const bool &online) {
        if (!self || self->m_online == online)
            return;
        self->m_online = online;
        emit self->onlineChanged();
        // The card's label and the offline state follow at once, without a reload.
        emit self->cloudChanged();
    });
    m_chartSettings = ref.read(cacheStockingSettingsProvider);
    ref.listen(cacheStockingSettingsProvider, [self](const CacheStockingSettings &settings) {
        if (self)
            self->setChartSettings(settings);
    });
    // The rows and the legs carry their colours: a new theme recolours them.
    m_theme = std::make_unique<ThemePalette>([self] {
        if (self)
            self->showReadings();
    });
    if (m_tab == Tab::Local)
        startLocal();
    else
        startCloud();
    // The number differs on each build of this controller, so a rebuild gives a new state value
    // even when nothing else looks different.
    return ++m_revision;
}

QVariantList StorageSpaceController::tabItems() const
{
    const auto item = [this](const char *key, const char *label, Tab tab) {
        // "value" is the integer that selectTab() expects. "selected" is worked out at the time of
        // the call, so a list fetched before a tab change is out of date after it.
        return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                           {QStringLiteral("label"), QString::fromUtf8(label)},
                           {QStringLiteral("selected"), m_tab == tab},
                           {QStringLiteral("value"), int(tab)}};
    };
    return {item("storage-tab-local", "本机", Tab::Local), item("storage-tab-cloud", "云端", Tab::Cloud)};
}

StorageSpaceController::LocalPhase StorageSpaceController::localPhase() const
{
    // The list is tested first, so a reload that fails after an earlier success keeps the phase at
    // Shown although the error is stored.
    if (m_localList)
        return LocalPhase::Shown;
    return m_localError ? LocalPhase::Failed : LocalPhase::Loading;
}

StorageSpaceController::CloudPhase StorageSpaceController::cloudPhase() const
{
    if (m_overview)
        return CloudPhase::Shown;
    // Being offline is not a phase by itself: it only decides how a failed first read is
    // presented. With figures loaded the phase stays Shown, and while the first read is running it
    // stays Loading.
    if (m_cloudError)
        return m_online ? CloudPhase::Failed : CloudPhase::Offline;
    return CloudPhase::Loading;
}

StorageCloudCard StorageSpaceController::cloudCard() const
{
    return m_overview ? StorageCloudCard::of(*m_overview, !m_online) : StorageCloudCard();
}

bool StorageSpaceController::refreshing() const
{
    // The answer depends on the selected tab as well as on the counters, so each change of either
    // has to compare it before and after.
    return m_tab == Tab::Local ? m_localRunning > 0 : m_cloudRunning > 0;
}

void StorageSpaceController::startLocal()
{
    // A snapshot already in memory is shown at once, so the page need not start out loading. The
    // full read still follows and replaces it.
    if (!m_localList && m_cache) {
        if (std::optional<QList<CachedAttachment>> snapshot = m_cache->peekCachedAttachments()) {
            setLocalList(std::move(*snapshot));
            emit localChanged();
        }
    }
    loadLocal();
}

void StorageSpaceController::startCloud()
{
    if (!m_overview && m_api) {
        if (std::optional<CloudStorageOverview> cached = m_api->peekOverview()) {
            setOverview(std::move(*cached));
            emit cloudChanged();
        }
    }
    // From now on selectTab() skips the peek and goes straight to a reload when the cloud tab is
    // chosen again.
    m_cloudStarted = true;
    loadCloud(m_overview.has_value());
}

void StorageSpaceController::loadLocal()
{
    spawnDetached(this, runLocalLoad(), "read the attachment cache");
}

void StorageSpaceController::loadCloud(bool silent)
{
    // Clearing the stored error first moves the page from Failed or Offline back to Loading while
    // it waits. A silent load leaves the error up until an answer arrives, and with figures on
    // screen there is nothing to clear.
    if (!silent && !m_overview && m_cloudError) {
        m_cloudError = nullptr;
        m_cloudErrorInfo = ErrorInfo();
        emit cloudChanged();
    }
    spawnDetached(this, runCloudLoad(), "read the cloud storage overview");
}

void StorageSpaceController::setChartSettings(const CacheStockingSettings &settings)
{
    // Only the switch and the fields of the look are compared. A change to anything else neither
    // replaces the stored copy nor notifies.
    if (settings.enabled == m_chartSettings.enabled &&
        CacheStockingLook::of(settings) == CacheStockingLook::of(m_chartSettings))
        return;
    m_chartSettings = settings;
    emit chartSettingsChanged();
}

// Rebuilds everything that carries a colour from the stored readings, without reading the cache or
// the service, so it serves a theme change as well as new data. It does not touch the cards.
void StorageSpaceController::showReadings()
{
    const AppV2Palette &palette = ThemePalette::current();
    if (m_localList) {
        std::vector<StorageCategoryRow> rows;
        for (StorageCategoryRow &row : storageCategorySums(*m_localList))
            if (row.count > 0) {
                row.toneColor = QColor::fromRgba(storageToneColor(palette, row.tone));
                rows.push_back(std::move(row));
            }
        // Without a reading the model is left as it is, while the chart input below becomes an
        // empty one.
        m_categories.apply(std::move(rows));
    }
    if (m_overview) {
        std::vector<StorageSourceRow> rows;
        for (StorageSourceRow &row : storageSourceRows(m_overview->breakdown)) {
            row.toneColor = QColor::fromRgba(storageToneColor(palette, row.tone));
            rows.push_back(std::move(row));
        }
        m_sources.apply(std::move(rows));
    }
    CacheStockingChartInput local = m_localList ? storageLocalChart(*m_localList, palette) : CacheStockingChartInput();
    // Notifying only on a real difference keeps a reload with the same result from redrawing the
    // chart.
    if (!(local == m_localChart)) {
        m_localChart = std::move(local);
        emit localChartChanged();
    }
    CacheStockingChartInput cloud = m_overview ? storageCloudChart(*m_overview, palette) : CacheStockingChartInput();
    if (!(cloud == m_cloudChart)) {
        m_cloudChart = std::move(cloud);
        emit cloudChartChanged();
    }
}

void StorageSpaceController::setLocalList(QList<CachedAttachment> files)
{
    // The card must be computed before the list is moved from on the next line. Callers emit
    // localChanged() themselves, once the error fields are settled too.
    m_localCard = StorageLocalCard::of(files);
    m_localList = std::move(files);
    showReadings();
}

void StorageSpaceController::setOverview(CloudStorageOverview overview)
{
    m_overview = std::move(overview);
    showReadings();
}

void StorageSpaceController::setLocalRunning(bool on)
{
    const bool before = refreshing();
    // A counter, not a flag, because a retry or a closed page can start a read while another runs.
    // Two overlapping reads go 0, 1, 2, 1, 0, and refreshingChanged() fires only at the first and
    // last step, and only while this tab is selected.
    m_localRunning += on ? 1 : -1;
    if (before != refreshing())
        emit refreshingChanged();
}

void StorageSpaceController::setCloudRunning(bool on)
{
    const bool before = refreshing();
    m_cloudRunning += on ? 1 : -1;
    if (before != refreshing())
        emit refreshingChanged();
}

QCoro::Task<> StorageSpaceController::runLocalLoad()
{
    QPointer<StorageSpaceController> self(this);
    // The shared pointer lives in the coroutine's frame, so the repository outlives the wait even
    // if the controller is destroyed meanwhile.
    std::shared_ptr<AttachmentRepository> cache = m_cache;
    if (!cache)
        co_return;
    setLocalRunning(true);
    std::optional<QList<CachedAttachment>> files;
    std::exception_ptr failure;
    try {
        files = co_await cache->cachedAttachments();
    } catch (...) {
        // Keeping the exception instead of handling it here lets success and failure pass through
        // the same check that the controller still exists.
        failure = std::current_exception();
    }
    // Members may be used again only after this check, since the controller can be destroyed
    // during the wait.
    if (!self || !self->mounted())
        co_return;
    setLocalRunning(false);
    // Tests whether a list was delivered, not whether it holds files: an empty cache is a success
    // and clears the error.
    if (files) {
        setLocalList(std::move(*files));
        m_localError = nullptr;
        m_localErrorInfo = ErrorInfo();
    } else {
        // The old list, when there is one, stays without a message.
        m_localError = failure;
        m_localErrorInfo = ErrorInfo::of(failure);
    }
    emit localChanged();
}

QCoro::Task<> StorageSpaceController::runCloudLoad()
{
    QPointer<StorageSpaceController> self(this);
    std::shared_ptr<CloudStorageApi> api = m_api;
    if (!api)
        co_return;
    setCloudRunning(true);
    std::optional<CloudStorageOverview> overview;
    std::exception_ptr failure;
    try {
        overview = co_await api->getOverview();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    setCloudRunning(false);
    if (overview) {
        setOverview(std::move(*overview));
        m_cloudError = nullptr;
        m_cloudErrorInfo = ErrorInfo();
        emit cloudChanged();
    } else if (!m_overview) {
        // With figures on screen a failed reload changes nothing.
        m_cloudError = failure;
        m_cloudErrorInfo = ErrorInfo::of(failure);
        emit cloudChanged();
    }
}

void StorageSpaceController::selectTab(int tab)
{
    // Integers other than the cloud tab's value select the local tab.
    const Tab next = tab == int(Tab::Cloud) ? Tab::Cloud : Tab::Local;
    if (!mounted() || next == m_tab)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    // Must be taken before the tab changes. With a local read running and no cloud read, switching
    // to the cloud tab turns refreshing() from true to false although no counter moved.
    const bool wasRefreshing = refreshing();
    m_tab = next;
    emit tabChanged();
    if (wasRefreshing != refreshing())
        emit refreshingChanged();
    // The cloud tab reloads each time it is chosen, silently when it has figures. The local tab
    // reads only while it has no list yet.
    if (m_tab == Tab::Cloud) {
        if (m_cloudStarted)
            loadCloud(m_overview.has_value());
        else
            startCloud();
    } else if (!m_localList) {
        startLocal();
    }
}

void StorageSpaceController::refresh()
{
    if (!mounted())
        return;
    if (m_tab == Tab::Local)
        loadLocal();
    else
        loadCloud(m_overview.has_value());
}

void StorageSpaceController::retryLocal()
{
    // The stored error is not cleared first, so without a list the phase stays Failed until the
    // read ends; refreshing() shows the progress.
    if (mounted())
        loadLocal();
}

void StorageSpaceController::retryCloud()
{
    if (mounted())
        loadCloud(false);
}

void StorageSpaceController::openCategory(const QString &category)
{
    if (!mounted() || !m_localList)
        return;
    // Summed again from the current list, so a tap on a row whose files have since gone opens
    // nothing. An unknown category name falls out of the loop without effect.
    for (const StorageCategoryRow &row : storageCategorySums(*m_localList)) {
        if (row.category == category) {
            if (row.count > 0)
                emit categoryPageRequested(category, QStringLiteral("attachment-cache-") + category);
            return;
        }
    }
}

void StorageSpaceController::emitCloudFiles(const CloudFilesRoute &route)
{
    emit cloudFilesRequested(route, route.routeName);
}

void StorageSpaceController::categoryPageClosed()
{
    if (mounted())
        loadLocal();
}

// Takes keys from the source rows, the chart legs and the manage-files entry. Fixed keys are
// matched first, then the space prefix, and the remaining keys are looked up as source keys.
void StorageSpaceController::openSource(const QString &key)
{
    if (!mounted() || !m_overview)
        return;
    const CloudStorageBreakdown &breakdown = m_overview->breakdown;
    if (key == QLatin1String("cloud-storage-manage-files")) {
        emitCloudFiles(allCloudFilesRoute(breakdown));
        return;
    }
    if (key == QLatin1String("cloud-source-direct")) {
        if (breakdown.directCount >= 1)
            emitCloudFiles(directCloudFilesRoute());
        return;
    }
    const QString spacePrefix = QStringLiteral("cloud-source-orvane-");
    if (key.startsWith(spacePrefix)) {
        // The rest of the key is the space's id: "cloud-source-orvane-42" gives "42". An id no
        // longer in the breakdown opens nothing.
        const QString id = key.mid(spacePrefix.size());
        for (const CloudStorageOrvaneBreakdown &space : breakdown.orvanes)
            if (space.orvaneId == id) {
                emitCloudFiles(spaceCloudFilesRoute(breakdown, space));
                return;
            }
        return;
    }
    if (key == QLatin1String("other") && !otherLegOpens(breakdown))
        return;
    // A key without a route is ignored.
    if (std::optional<CloudFilesRoute> route = sourceCloudFilesRoute(breakdown, key))
        emitCloudFiles(*route);
}

void StorageSpaceController::cloudFilesPageClosed()
{
    // Files may have been removed on that page, so the figures are read again; the old ones stay
    // on screen meanwhile.
    if (mounted())
        loadCloud(true);
}

void StorageSpaceController::requestClear()
{
    // Only asks the page to confirm; nothing is deleted until clearAll() is called.
    if (mounted() && !m_clearing)
        emit clearConfirmRequested();
}

void StorageSpaceController::clearAll()
{
    if (!mounted() || m_clearing || !m_cache)
        return;
    // Set before the coroutine starts, so a second call is turned away while the first clear is
    // still running.
    m_clearing = true;
    emit clearingChanged();
    spawnDetached(this, runClear(), "clear the attachment cache");
}

QCoro::Task<> StorageSpaceController::runClear()
{
    QPointer<StorageSpaceController> self(this);
    std::shared_ptr<AttachmentRepository> cache = m_cache;
    bool failed = false;
    try {
        co_await cache->clearCache();
    } catch (...) {
        failed = true;
    }
    if (!self || !self->mounted())
        co_return;
    if (failed)
        OrvaneToast::show(QStringLiteral("操作失败，请重试"), std::nullopt, OrvaneTone::coral);
    m_clearing = false;
    emit clearingChanged();
    // Files deleted before a failure disappear too.
    loadLocal();
}

} // namespace orvane::settings
