#pragma once

// The cloud files page: one view of the user's stored files (all, direct,
// the spaces or one space, optionally one source group), fifty at a time,
// in a chosen order and narrowed to one space, with a selection of the
// unlocked files and their purge.
//
// Only the newest first-page load is applied: an older answer that arrives
// late is dropped, as is a further page read for an older list, so the
// list always matches the pills and a purge acts on what the user chose.
// Appended pages skip ids already listed (offsets shift after a purge).

#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "core/time/iso8601.h"
#include "features/settings/application/cloud_files_route.h"
#include "features/settings/data/cloud_storage_repository.h"
#include "features/settings/domain/storage_models.h"
#include "shared/widgets/states/state_rules.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>
#include <vector>

namespace orvane::settings {

// "长期", "待回收", "剩 N 天", "即将到期" or "剩 N 小时" (whole units, cut towards zero).
QString cloudFileExpiryText(const std::optional<Instant> &expiresAt, Instant now);
// "仅缩略图" · source · space · size · "进行中锁定" or the expiry text.
QString cloudFileDetailLine(const CloudStorageFileItem &file, Instant now);
// "lock" for a locked file, else "image", "wave", "film" or "document".
QString cloudFileIcon(const CloudStorageFileItem &file);

// The selected ids over the loaded files. It only ever names unlocked
// loaded files; every question is answered from hashes, not by searching
// the list per id.
class CloudFileSelection {
public:
    void reset(const QList<CloudStorageFileItem> &files);
    void append(const CloudStorageFileItem &file);

    bool contains(const QString &id) const { return m_selected.contains(id); }
    bool isSelectable(const QString &id) const { return m_bytes.contains(id); }
    bool isEmpty() const { return m_selected.isEmpty(); }
    int size() const { return int(m_selected.size()); }
    int selectableCount() const { return int(m_bytes.size()); }
    bool allSelected() const { return !m_bytes.isEmpty() && m_selected.size() == m_bytes.size(); }
    // Adds or removes a selectable id; false for another.
    bool toggle(const QString &id);
    // Clears when every selectable file is selected, else selects exactly those.
    void toggleAll();
    void clear()
    {
        m_selected.clear();
        m_selectedBytes = 0;
    }
    // Keeps only the ids still selectable (after reset with a new page).
    void trim();
    // The sum of the selected files' sizes.
    qint64 estimate() const { return m_selectedBytes; }
    // The selected ids in list order.
    QStringList ids(const QList<CloudStorageFileItem> &order) const;

private:
    QHash<QString, qint64> m_bytes;    // selectable id -> size
    QHash<QString, qint64> m_selected; // a subset of m_bytes; all of it shares its data
    qint64 m_bytesTotal = 0;
    qint64 m_selectedBytes = 0;
};

// A filter or sort pill.
class CloudFilterPill {
    Q_GADGET
    QML_VALUE_TYPE(cloudFilterPill)
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString label MEMBER label FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString key;
    QString label;
    bool selected = false;
    bool operator==(const CloudFilterPill &) const = default;
};

// One file row.
class CloudFileRow {
    Q_GADGET
    QML_VALUE_TYPE(cloudFileRow)
    Q_PROPERTY(QString fileId MEMBER fileId FINAL)
    // "cloud-file-<id>".
    Q_PROPERTY(QString key MEMBER key FINAL)
    Q_PROPERTY(QString name MEMBER name FINAL)
    Q_PROPERTY(QString detail MEMBER detail FINAL)
    Q_PROPERTY(QString icon MEMBER icon FINAL)
    Q_PROPERTY(bool locked MEMBER locked FINAL)
    Q_PROPERTY(bool selected MEMBER selected FINAL)

public:
    QString fileId;
    QString key;
    QString name;
    QString detail;
    QString icon;
    bool locked = false;
    bool selected = false;

    bool operator==(const CloudFileRow &) const = default;
};

class CloudFilesController : public ORVANE_NOTIFIER(quint64, CloudFilesRoute) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through CloudFilesHandle")
    Q_PROPERTY(QString title READ title CONSTANT FINAL)
    // "暂无文件", "共 N 个文件", or empty while no files are shown.
    Q_PROPERTY(QString subtitle READ subtitle NOTIFY listingChanged FINAL)
    Q_PROPERTY(Phase phase READ phase NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY listingChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *files READ files CONSTANT FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY listingChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY loadingMoreChanged FINAL)
    // "加载更多", "加载中…" while a further page is read.
    Q_PROPERTY(QString loadMoreLabel READ loadMoreLabel NOTIFY loadingMoreChanged FINAL)
    Q_PROPERTY(bool showSpaceFilter READ showSpaceFilter CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *spacePills READ spacePills CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *sortPills READ sortPills CONSTANT FINAL)
    Q_PROPERTY(bool online READ online NOTIFY onlineChanged FINAL)
    Q_PROPERTY(bool purging READ purging NOTIFY purgingChanged FINAL)
    // Row taps: online and no purge running.
    Q_PROPERTY(bool canSelect READ canSelect NOTIFY selectionChanged FINAL)
    // "全选" / "取消全选": online and something loaded is selectable.
    Q_PROPERTY(bool selectAllShown READ selectAllShown NOTIFY selectionChanged FINAL)
    Q_PROPERTY(QString selectAllLabel READ selectAllLabel NOTIFY selectionChanged FINAL)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY selectionChanged FINAL)
    // "清理 N 项 · <estimate>", or "清理中…" while purging.
    Q_PROPERTY(QString purgeLabel READ purgeLabel NOTIFY selectionChanged FINAL)
    Q_PROPERTY(bool purgeEnabled READ purgeEnabled NOTIFY selectionChanged FINAL)
    // What the last purge freed ("已清理 N 个文件，释放 …"); never shown.
    Q_PROPERTY(QString purgeNote READ purgeNote NOTIFY purgingChanged FINAL)

public:
    // Loading: no files yet while a load runs (skeleton). Failed: no files
    // and an error. Empty: an empty list, or nothing and nothing loading.
    enum class Phase { Loading, Failed, Empty, Listed };
    Q_ENUM(Phase)

    CloudFilesController();
    ~CloudFilesController() override;
    quint64 build(Ref &ref, CloudFilesRoute route) override;

    QString title() const { return m_route.title; }
    QString subtitle() const;
    Phase phase() const;
    ErrorInfo errorInfo() const { return m_errorInfo; }
    ListModelBase *files() { return &m_rows; }
    const KeyedListModel<CloudFileRow> &fileRows() const { return m_rows; }
    bool hasMore() const { return m_hasMore; }
    bool loadingMore() const { return m_loadingMore; }
    QString loadMoreLabel() const;
    bool showSpaceFilter() const;
    ListModelBase *spacePills() { return &m_spacePills; }
    const KeyedListModel<CloudFilterPill> &spacePillRows() const { return m_spacePills; }
    ListModelBase *sortPills() { return &m_sortPills; }
    const KeyedListModel<CloudFilterPill> &sortPillRows() const { return m_sortPills; }
    bool online() const { return m_online; }
    bool purging() const { return m_purging; }
    bool canSelect() const { return m_online && !m_purging; }
    bool selectAllShown() const;
    QString selectAllLabel() const;
    int selectedCount() const { return m_selection.size(); }
    QString purgeLabel() const;
    bool purgeEnabled() const { return m_online && !m_purging; }
    QString purgeNote() const { return m_purgeNote; }
    bool loading() const { return m_loading; }
    qint64 total() const { return m_total; }
    const std::optional<QList<CloudStorageFileItem>> &items() const { return m_items; }
    const CloudFileSelection &selection() const { return m_selection; }
    // The listing the next load asks for.
    CloudStorageListing listing() const;

    Q_INVOKABLE void toggle(const QString &fileId);
    Q_INVOKABLE void selectAll();
    // A sort pill by its key (the sort's wire value).
    Q_INVOKABLE void chooseSort(const QString &key);
    // A space pill by its key: "cloud-space-all" or "cloud-space-<id>".
    Q_INVOKABLE void chooseSpace(const QString &key);
    Q_INVOKABLE void loadMore();
    // The refresh button: silent when files are shown.
    Q_INVOKABLE void refresh();
    // Pull-to-refresh.
    Q_INVOKABLE void pullRefresh();
    // The error view's retry (not silent).
    Q_INVOKABLE void retry();
    // The purge button: asks for the dialog (purgeConfirmRequested).
    Q_INVOKABLE void requestPurge();
    // The dialog's yes.
    Q_INVOKABLE void confirmPurge();

signals:
    void listingChanged();
    void loadingMoreChanged();
    void onlineChanged();
    void purgingChanged();
    void selectionChanged();
    // Title "清理 N 个云端文件？", subtitle "预计释放 …，清理后无法恢复。".
    void purgeConfirmRequested(const QString &title, const QString &subtitle);

private:
    void takeCachedFirstPage();
    void loadFirstPage(bool silent);
    void applyPage(const CloudStorageFilePage &page);
    void rebuildRows();
    void rebuildPills();
    QCoro::Task<> runFirstPage(quint64 generation, CloudStorageListing listing, bool silent);
    QCoro::Task<> runLoadMore(quint64 generation, CloudStorageListing listing, qint64 offset);
    QCoro::Task<> runPurge(QStringList ids);

    CloudFilesRoute m_route;
    std::shared_ptr<CloudStorageApi> m_api;
    std::optional<QList<CloudStorageFileItem>> m_items;
    QSet<QString> m_itemIds;
    qint64 m_total = 0;
    bool m_hasMore = false;
    bool m_loading = false;
    bool m_loadingMore = false;
    bool m_purging = false;
    std::exception_ptr m_error;
    ErrorInfo m_errorInfo;
    QString m_scope;
    QString m_orvaneId;
    CloudStorageSort m_sort = CloudStorageSort::sizeDesc;
    CloudFileSelection m_selection;
    bool m_online = true;
    QString m_purgeNote;
    // Bumped by every first-page load and every change of listing, and when a
    // first page lands while a further page is on its way; a result of
    // another generation is dropped.
    quint64 m_generation = 0;
    KeyedListModel<CloudFileRow> m_rows;
    KeyedListModel<CloudFilterPill> m_spacePills;
    KeyedListModel<CloudFilterPill> m_sortPills;
    quint64 m_revision = 0;
};

inline const NotifierFamily<CloudFilesController, CloudFilesRoute> cloudFilesProvider{"cloudFiles", AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(CloudFilesHandle, orvane::settings::CloudFilesController, cloudFilesProvider)

} // namespace orvane::settings
