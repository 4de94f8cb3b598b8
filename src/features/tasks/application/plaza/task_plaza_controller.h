#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/orvanes/api/orvane_models.h"
#include "features/tasks/api/task_list_controller.h"
#include "features/tasks/application/plaza/plaza_card_rows.h"
#include "features/tasks/application/plaza/plaza_rules.h"
#include "features/tasks/application/plaza/plaza_search_debounce.h"
#include "features/tasks/application/task_overview_controllers.h"
#include "shared/widgets/states/state_rules.h"

#include <QHash>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <exception>
#include <optional>

#include <qcoro/qcorotask.h>

namespace orvane::tasks {

// One line of the plaza's list: a section title (label, count, tone), a
// note (label), or one card, or two side by side when `pair`.
struct PlazaEntry {
    enum class Kind { Section, Note, Cards };
    QString key;
    Kind kind = Kind::Cards;
    QString label;
    int count = 0;
    PlazaCard::Tone tone = PlazaCard::Tone::none;
    PlazaCard first;
    PlazaCard second;
    bool pair = false;
    friend bool operator==(const PlazaEntry &, const PlazaEntry &) = default;
};

// The list's lines: sections of cards, one card a line, or two when wide.
std::vector<PlazaEntry> plazaEntries(const QList<PlazaSection> &sections, bool showOrvaneName, bool wide,
                                     const QString &keyPrefix);

// The 任务 tab's master page: the scope (current space or all the user's
// spaces), the status filter and sort, the sections, the search, the
// overview numbers and paging. Filter, sort and search are the page's own
// and return to their start on every change of space; the view belongs to
// the shared view-mode controller.
class TaskPlazaController : public ORVANE_NOTIFIER(quint64) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through TaskPlazaHandle")
    Q_PROPERTY(bool hasSpace READ hasSpace NOTIFY spaceChanged FINAL)
    Q_PROPERTY(QString orvaneId READ orvaneId NOTIFY spaceChanged FINAL)
    Q_PROPERTY(QString orvaneName READ orvaneName NOTIFY spaceChanged FINAL)
    Q_PROPERTY(bool manager READ manager NOTIFY spaceChanged FINAL)
    Q_PROPERTY(QString view READ view NOTIFY filtersChanged FINAL)
    Q_PROPERTY(int status READ status NOTIFY filtersChanged FINAL)
    Q_PROPERTY(QString statusLabel READ statusLabel NOTIFY filtersChanged FINAL)
    Q_PROPERTY(int sort READ sort NOTIFY filtersChanged FINAL)
    Q_PROPERTY(bool filtersActive READ filtersActive NOTIFY filtersChanged FINAL)
    Q_PROPERTY(bool searchOpen READ searchOpen NOTIFY searchChanged FINAL)
    Q_PROPERTY(QString searchQuery READ searchQuery NOTIFY searchChanged FINAL)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged FINAL)
    Q_PROPERTY(bool mayPublish READ mayPublish NOTIFY spaceChanged FINAL)
    Q_PROPERTY(Mode mode READ mode NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool dimmed READ dimmed NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString softError READ softError NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyMessage READ emptyMessage NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyAction READ emptyAction NOTIFY contentChanged FINAL)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY contentChanged FINAL)
    Q_PROPERTY(bool loadingMore READ loadingMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(bool hasMore READ hasMore NOTIFY pagingChanged FINAL)
    Q_PROPERTY(int overviewTotal READ overviewTotal NOTIFY overviewChanged FINAL)
    Q_PROPERTY(int overviewInProgress READ overviewInProgress NOTIFY overviewChanged FINAL)
    Q_PROPERTY(int overviewNotStarted READ overviewNotStarted NOTIFY overviewChanged FINAL)
    Q_PROPERTY(int overviewCompleted READ overviewCompleted NOTIFY overviewChanged FINAL)
    Q_PROPERTY(int overviewPercent READ overviewPercentValue NOTIFY overviewChanged FINAL)
    Q_PROPERTY(double overviewFraction READ overviewFractionValue NOTIFY overviewChanged FINAL)
    Q_PROPERTY(orvane::ListModelBase *entries READ entries CONSTANT FINAL)
    // Pull-to-refresh runs (they may overlap).
    Q_PROPERTY(orvane::ActionState *refreshing READ refreshing CONSTANT FINAL)

public:
    enum class Mode {
        JoinSkeleton,
        Join,
        Skeleton,
        Error,
        List,
        Empty,
        SearchSkeleton,
        SearchError,
        SearchEmpty,
        Search
    };
    Q_ENUM(Mode)
    // What a line of `entries` is (its `kind`).
    enum class EntryKind { Section = int(PlazaEntry::Kind::Section), Note, Cards };
    Q_ENUM(EntryKind)
    // The colour of a section (an entry's `tone`) or of a card's status.
    enum class Tone {
        NoTone = int(PlazaCard::Tone::none),
        TertiaryTone = int(PlazaCard::Tone::tertiary),
        SuccessTone = int(PlazaCard::Tone::success),
        AccentTone = int(PlazaCard::Tone::accent),
        WarningTone = int(PlazaCard::Tone::warning),
        DangerTone = int(PlazaCard::Tone::danger)
    };
    Q_ENUM(Tone)

    TaskPlazaController();
    quint64 build(Ref &ref) override;

    bool hasSpace() const { return m_space.has_value(); }
    QString orvaneId() const { return m_space ? m_space->id : QString(); }
    QString orvaneName() const { return m_space ? m_space->name : QString(); }
    bool manager() const;
    QString view() const { return taskViewWire(effectiveView()); }
    int status() const { return int(m_status); }
    QString statusLabel() const { return plazaStatusLabel(m_status); }
    int sort() const { return int(m_sort); }
    bool filtersActive() const;
    bool searchOpen() const { return m_searchOpen; }
    QString searchQuery() const { return m_search.query(); }
    bool wide() const { return m_wide; }
    bool mayPublish() const;
    Mode mode() const { return m_mode; }
    bool dimmed() const { return m_dimmed; }
    QString softError() const { return m_softError; }
    ErrorInfo errorInfo() const { return m_error ? ErrorInfo::of(m_error) : ErrorInfo(); }
    QString emptyTitle() const { return m_empty.title; }
    QString emptyMessage() const { return m_empty.message; }
    QString emptyAction() const { return m_empty.action; }
    QString emptyIcon() const { return m_empty.icon; }
    bool loadingMore() const { return m_loadingMore; }
    bool hasMore() const { return m_hasMore; }
    int overviewTotal() const { return int(m_overview.total); }
    int overviewInProgress() const { return int(m_overview.inProgress); }
    int overviewNotStarted() const { return int(m_overview.notStarted); }
    int overviewCompleted() const { return int(m_overview.completed); }
    int overviewPercentValue() const { return overviewPercent(m_overview.completed, m_overview.total); }
    double overviewFractionValue() const { return overviewFraction(m_overview.completed, m_overview.total); }
    ListModelBase *entries() { return &m_entries; }
    ActionState *refreshing() { return &m_refreshing; }

    TaskListQuery listQuery() const;
    QString overviewKey() const { return listQuery().orvaneId; }

    Q_INVOKABLE void selectStatus(int filter);
    Q_INVOKABLE void setSort(int sort);
    Q_INVOKABLE void resetFilters();
    Q_INVOKABLE void selectView(const QString &wire);
    // An overview tile: in a space it first switches to the all view.
    Q_INVOKABLE void tileStatus(int filter);
    Q_INVOKABLE void setSearchOpen(bool open);
    Q_INVOKABLE void setSearchText(const QString &text);
    Q_INVOKABLE void closeSearch();
    Q_INVOKABLE void setWidth(double width);
    // The list's scroll position; near the end it asks for the next page.
    Q_INVOKABLE void scrolled(double offset, double maxExtent);
    Q_INVOKABLE void loadMore();
    // Pull-to-refresh: the list and the overview; a failure shows the error toast.
    Q_INVOKABLE void refresh();
    // The error state's retry: the list, or the search.
    Q_INVOKABLE void retry();
    // The empty state's action: "publish" asks the page through publishRequested.
    Q_INVOKABLE void emptyActionTriggered();
    // The entries of the filter and sort menu (the anchored menu's items):
    // the statuses, the sorts, 清除筛选 while filters are active, 回收站 in a space.
    Q_INVOKABLE QVariantList filterMenuItems() const;
    // A chosen entry's value; 回收站 asks the page through recycleBinRequested.
    Q_INVOKABLE void filterMenuPicked(const QVariant &value);

signals:
    void spaceChanged();
    void filtersChanged();
    void searchChanged();
    void wideChanged();
    void contentChanged();
    void pagingChanged();
    void overviewChanged();
    void scrollToTopRequested(bool animated);
    void clearFieldRequested();
    void publishRequested();
    void recycleBinRequested();

private:
    TaskView effectiveView() const;
    void followSpace();
    void followView();
    void resubscribe();
    void recompute();
    // Signals each group of properties whose values changed, then the container.
    void announce();
    QCoro::Task<> runRefresh(TaskListQuery query);

    std::optional<OrvaneSummary> m_space;
    bool m_spaceKnown = false;
    TaskView m_viewMode = TaskView::mine;
    PlazaStatusFilter m_status = PlazaStatusFilter::all;
    PlazaSort m_sort = PlazaSort::recent;
    bool m_searchOpen = false;
    QString m_searchText;
    bool m_wide = false;
    PlazaSearchDebounce m_search;

    std::optional<TaskListQuery> m_subscribedQuery;
    Subscription m_listSub;
    std::optional<QString> m_subscribedOverview;
    Subscription m_overviewSub;
    std::optional<std::pair<QString, QString>> m_subscribedSearch;
    Subscription m_searchSub;
    Subscription m_orvaneListSub;

    QHash<TaskListQuery, TaskListState> m_listCache;
    std::optional<TaskListState> m_lastList;
    QHash<QString, TaskOverview> m_overviewCache;
    std::optional<TaskOverview> m_lastOverview;

    Mode m_mode = Mode::Skeleton;
    // What the properties last showed, by group.
    struct Shown {
        QVariantList space;
        QVariantList filters;
        QVariantList search;
        bool wide = false;
        QVariantList content;
        QVariantList paging;
        QVariantList overview;
    };
    Shown m_shown;
    bool m_dimmed = false;
    QString m_softError;
    std::exception_ptr m_error;
    PlazaEmptyText m_empty;
    bool m_loadingMore = false;
    bool m_hasMore = false;
    TaskOverview m_overview;
    quint64 m_revision = 0;
    ActionState m_refreshing{ActionState::Mode::Counted};
    KeyedListModel<PlazaEntry> m_entries;
};

inline const NotifierProvider<TaskPlazaController> taskPlazaProvider{QStringLiteral("taskPlaza"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(TaskPlazaHandle, orvane::tasks::TaskPlazaController, taskPlazaProvider)

} // namespace orvane::tasks
