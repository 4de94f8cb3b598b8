#pragma once

// The storage page: this device's attachment cache by category with clear
// all, and the cloud usage against the quota with its split by space and
// source. It reads the cache through the attachment repository and the cloud
// through the storage resource, shows the snapshot or the offline copy first,
// and opens the cache's category pages and the cloud files page. With the
// storage chart switched on, each summary card carries the chart, whose legs
// stand for the categories or the cloud sources and open the same pages; the
// rows by category and by source are left out then.

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/attachments/api/attachment_models.h"
#include "features/settings/application/cloud_files_route.h"
#include "features/settings/application/stocking_chart/stocking_chart_input.h"
#include "features/settings/domain/storage_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace orvane {
class AppV2Palette;
class AttachmentRepository;
class ThemePalette;
} // namespace orvane

namespace orvane::settings {

class CloudStorageApi;

// The colour roles rows and legs take from the palette.
struct StorageTone {
    enum class Role { Accent, Violet, Green, Red, Orange, Tertiary };
};

// A role's colour in the palette: accent, violet, the success, danger and
// warning colours, the tertiary text.
QRgb storageToneColor(const AppV2Palette &palette, StorageTone::Role role);

// One row of "按类型": a category that holds at least one file.
class StorageCategoryRow {
    Q_GADGET
    QML_VALUE_TYPE(storageCategoryRow)
    // "cache-category-<name>".
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString category MEMBER category FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    // The tone's colour in the palette shown (storageToneColor), set by the
    // controller and again with a new theme.
    Q_PROPERTY(QColor toneColor MEMBER toneColor FINAL)
    // "<count> 个 · <bytes>".
    Q_PROPERTY(QString detail MEMBER detail FINAL)

public:
    QString key;
    QString category;
    QString label;
    QString icon;
    StorageTone::Role tone = StorageTone::Role::Accent;
    QColor toneColor;
    QString detail;
    int count = 0;
    qint64 bytes = 0;

    bool operator==(const StorageCategoryRow &) const = default;
};

// The six categories in their fixed order, with their counts and sums; the
// rows show only those with files.
QList<StorageCategoryRow> storageCategorySums(const QList<CachedAttachment> &files);

// The local summary: the total, "本机已占用" in large figures, and the count.
class StorageLocalCard {
    Q_GADGET
    QML_VALUE_TYPE(storageLocalCard)
    Q_PROPERTY(QString totalLabel MEMBER totalLabel FINAL)
    // "<n> 个文件".
    Q_PROPERTY(QString countLabel MEMBER countLabel FINAL)
    Q_PROPERTY(bool empty MEMBER empty FINAL)

public:
    QString totalLabel;
    QString countLabel;
    bool empty = true;
    qint64 totalBytes = 0;
    int count = 0;

    static StorageLocalCard of(const QList<CachedAttachment> &files);
    bool operator==(const StorageLocalCard &) const = default;
};

// The cloud summary card.
class StorageCloudCard {
    Q_GADGET
    QML_VALUE_TYPE(storageCloudCard)
    // "云端已占用", or "云端已占用 · 缓存" while offline.
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(QString usedLabel MEMBER usedLabel FINAL)
    // "/ <quota>".
    Q_PROPERTY(QString quotaLabel MEMBER quotaLabel FINAL)
    // "<round(ratio × 100)>%".
    Q_PROPERTY(QString percentLabel MEMBER percentLabel FINAL)
    Q_PROPERTY(double ratio MEMBER ratio FINAL)
    // At 0.9 and above the percentage and the bar are red.
    Q_PROPERTY(bool warning MEMBER warning FINAL)
    // "本月上传 <uploaded> / <quota>".
    Q_PROPERTY(QString monthlyLabel MEMBER monthlyLabel FINAL)

public:
    QString label;
    QString usedLabel;
    QString quotaLabel;
    QString percentLabel;
    double ratio = 0;
    bool warning = false;
    QString monthlyLabel;

    static StorageCloudCard of(const CloudStorageOverview &overview, bool offline);
    bool operator==(const StorageCloudCard &) const = default;
};

// One row of "按来源".
class StorageSourceRow {
    Q_GADGET
    QML_VALUE_TYPE(storageSourceRow)
    // "cloud-source-orvane-<id>", "cloud-source-direct", "cloud-source-other-assets".
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString title MEMBER title FINAL)
    Q_PROPERTY(QString subtitle MEMBER subtitle FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    // As a category row's.
    Q_PROPERTY(QColor toneColor MEMBER toneColor FINAL)
    // "<count> 个 · <bytes>".
    Q_PROPERTY(QString detail MEMBER detail FINAL)
    Q_PROPERTY(bool tappable MEMBER tappable FINAL)

public:
    QString key;
    QString title;
    QString subtitle;
    QString icon;
    StorageTone::Role tone = StorageTone::Role::Accent;
    QColor toneColor;
    QString detail;
    bool tappable = false;

    bool operator==(const StorageSourceRow &) const = default;
};

// The spaces in server order, then the direct files and the other assets.
QList<StorageSourceRow> storageSourceRows(const CloudStorageBreakdown &breakdown);

// The local card's chart: the six categories in their fixed order (0 for an
// empty one), every leg tappable, a tap opening the category; the total is
// the cache's.
CacheStockingChartInput storageLocalChart(const QList<CachedAttachment> &files, const AppV2Palette &palette);
// The cloud card's chart: the six source groups ("task", "shared_file",
// "hall_chat", "direct_chat", "blueprint_schedule", "other") with their short
// and long labels, a tap opening the leg's files; "other" is tappable only
// when its bucket holds files besides the character card covers and the
// avatars, which are not listed as files. The total is the used bytes.
CacheStockingChartInput storageCloudChart(const CloudStorageOverview &overview, const AppV2Palette &palette);

class StorageSpaceController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through StorageSpaceHandle")
    Q_PROPERTY(Tab tab READ tab NOTIFY tabChanged FINAL)
    // The segmented control's entries, {key, label, selected, value}.
    Q_PROPERTY(QVariantList tabItems READ tabItems NOTIFY tabChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged FINAL)
    Q_PROPERTY(LocalPhase localPhase READ localPhase NOTIFY localChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo localErrorInfo READ localErrorInfo NOTIFY localChanged FINAL)
    Q_PROPERTY(orvane::settings::StorageLocalCard localCard READ localCard NOTIFY localChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *categories READ categories CONSTANT FINAL)
    Q_PROPERTY(bool clearing READ clearing NOTIFY clearingChanged FINAL)
    Q_PROPERTY(CloudPhase cloudPhase READ cloudPhase NOTIFY cloudChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo cloudErrorInfo READ cloudErrorInfo NOTIFY cloudChanged FINAL)
    Q_PROPERTY(orvane::settings::StorageCloudCard cloudCard READ cloudCard NOTIFY cloudChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *sources READ sources CONSTANT FINAL)
    // A load of the shown tab runs (the bar's refresh turns).
    Q_PROPERTY(bool refreshing READ refreshing NOTIFY refreshingChanged FINAL)
    // The storage chart is switched on, and its look.
    Q_PROPERTY(bool chartEnabled READ chartEnabled NOTIFY chartSettingsChanged FINAL)
    Q_PROPERTY(orvane::settings::CacheStockingLook chartLook READ chartLook NOTIFY chartSettingsChanged FINAL)
    // The two cards' legs (empty while nothing was read).
    Q_PROPERTY(orvane::settings::CacheStockingChartInput localChart READ localChart NOTIFY localChartChanged FINAL)
    Q_PROPERTY(orvane::settings::CacheStockingChartInput cloudChart READ cloudChart NOTIFY cloudChartChanged FINAL)
    // Held while a chart holds a leg: the page's list stops scrolling and
    // pull-to-refresh does not react meanwhile.
    Q_PROPERTY(orvane::settings::StockingChartLatch *chartLatch READ chartLatch CONSTANT FINAL)

public:
    enum class Tab { Local, Cloud };
    Q_ENUM(Tab)
    // Loading: the skeleton; Failed: the error view; Shown: the card and sections.
    enum class LocalPhase { Loading, Failed, Shown };
    Q_ENUM(LocalPhase)
    // Offline: nothing held, a read failed while offline.
    enum class CloudPhase { Loading, Failed, Offline, Shown };
    Q_ENUM(CloudPhase)

    StorageSpaceController();
    ~StorageSpaceController() override;
    // The key is the initial tab, "local" or "cloud" (anything else is local).
    quint64 build(Ref &ref, QString initialTab) override;

    Tab tab() const { return m_tab; }
    QVariantList tabItems() const;
    bool online() const { return m_online; }
    LocalPhase localPhase() const;
    ErrorInfo localErrorInfo() const { return m_localErrorInfo; }
    StorageLocalCard localCard() const { return m_localCard; }
    ListModelBase *categories() { return &m_categories; }
    const KeyedListModel<StorageCategoryRow> &categoryRows() const { return m_categories; }
    bool clearing() const { return m_clearing; }
    CloudPhase cloudPhase() const;
    ErrorInfo cloudErrorInfo() const { return m_cloudErrorInfo; }
    StorageCloudCard cloudCard() const;
    ListModelBase *sources() { return &m_sources; }
    const KeyedListModel<StorageSourceRow> &sourceRows() const { return m_sources; }
    bool refreshing() const;
    const std::optional<QList<CachedAttachment>> &localList() const { return m_localList; }
    const std::optional<CloudStorageOverview> &overview() const { return m_overview; }
    bool chartEnabled() const { return m_chartSettings.enabled; }
    CacheStockingLook chartLook() const { return CacheStockingLook::of(m_chartSettings); }
    CacheStockingChartInput localChart() const { return m_localChart; }
    CacheStockingChartInput cloudChart() const { return m_cloudChart; }
    StockingChartLatch *chartLatch() const { return m_chartLatch; }

    // The segmented control (0 local, 1 cloud, or the tab's value).
    Q_INVOKABLE void selectTab(int tab);
    // The refresh button and the pull gesture: the shown tab's load.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void retryLocal();
    Q_INVOKABLE void retryCloud();
    // A category row or a local chart leg: asks for its page
    // (categoryPageRequested) when it holds files.
    Q_INVOKABLE void openCategory(const QString &category);
    // The category page was popped: the cache is read again.
    Q_INVOKABLE void categoryPageClosed();
    // A source row by its key, or "cloud-storage-manage-files"; a chart leg by
    // its source key ("task", …). Asks for the files page (cloudFilesRequested).
    Q_INVOKABLE void openSource(const QString &key);
    // The files page was popped: a silent cloud load.
    Q_INVOKABLE void cloudFilesPageClosed();
    // The clear row: asks for the dialog unless a clear runs.
    Q_INVOKABLE void requestClear();
    // The dialog's yes: clears the cache, then reads it again.
    Q_INVOKABLE void clearAll();

signals:
    void tabChanged();
    void onlineChanged();
    void localChanged();
    void clearingChanged();
    void cloudChanged();
    void refreshingChanged();
    void chartSettingsChanged();
    void localChartChanged();
    void cloudChartChanged();
    // Push the category page for this category under "attachment-cache-<name>".
    void categoryPageRequested(const QString &category, const QString &routeName);
    // Push the cloud files page for this route under its routeName, which
    // comes apart too: the page's compiled handler cannot read a member of a
    // value-type argument.
    void cloudFilesRequested(const orvane::settings::CloudFilesRoute &route, const QString &routeName);
    void clearConfirmRequested();

private:
    void startLocal();
    void startCloud();
    void loadLocal();
    void loadCloud(bool silent);
    void setLocalList(QList<CachedAttachment> files);
    void setOverview(CloudStorageOverview overview);
    void setLocalRunning(bool on);
    void setCloudRunning(bool on);
    void setChartSettings(const CacheStockingSettings &settings);
    // The rows and the legs again, from what was read and the palette now.
    void showReadings();
    void emitCloudFiles(const CloudFilesRoute &route);
    QCoro::Task<> runLocalLoad();
    QCoro::Task<> runCloudLoad();
    QCoro::Task<> runClear();

    Tab m_tab = Tab::Local;
    bool m_online = true;
    std::shared_ptr<AttachmentRepository> m_cache;
    std::shared_ptr<CloudStorageApi> m_api;
    std::optional<QList<CachedAttachment>> m_localList;
    std::exception_ptr m_localError;
    ErrorInfo m_localErrorInfo;
    StorageLocalCard m_localCard;
    KeyedListModel<StorageCategoryRow> m_categories;
    bool m_clearing = false;
    std::optional<CloudStorageOverview> m_overview;
    std::exception_ptr m_cloudError;
    ErrorInfo m_cloudErrorInfo;
    KeyedListModel<StorageSourceRow> m_sources;
    bool m_cloudStarted = false;
    CacheStockingSettings m_chartSettings;
    CacheStockingChartInput m_localChart;
    CacheStockingChartInput m_cloudChart;
    StockingChartLatch *m_chartLatch = nullptr;
    std::unique_ptr<ThemePalette> m_theme;
    int m_localRunning = 0;
    int m_cloudRunning = 0;
    quint64 m_revision = 0;
};

inline const NotifierFamily<StorageSpaceController, QString> storageSpaceProvider{"storageSpace", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(StorageSpaceHandle, orvane::settings::StorageSpaceController, storageSpaceProvider)

} // namespace orvane::settings
