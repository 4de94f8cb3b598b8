/*
 * Drives the plaza page: it follows the current space and view, holds the filters and the search
 * text, and turns provider values into a mode and a list of entries. Changes to what is asked for
 * go through resubscribe, which picks the providers to listen to, and then recompute, which reads
 * them, chooses the mode and fills m_entries. Filter, sort and width changes need only recompute,
 * and so do the providers' answers. Caches keep rows and numbers on screen while a new query
 * loads. At the end announce emits the signals of the groups that changed.
 */
#include "features/tasks/application/plaza/task_plaza_controller.h"

#include "core/actions/action_state.h"
#include "core/errors/api_exception.h"
#include "core/time/orvane_time.h"
#include "features/orvanes/api/orvane_providers.h"

#include <QPointer>
#include <algorithm>

namespace orvane::tasks {

namespace {

std::vector<KeyedListModel<PlazaEntry>::Role> entryRoles()
{
    // Kind and tone leave as plain ints, so QML code that compares them depends on the enums'
    // numeric order.
    return {{"entryKey", [](const PlazaEntry &e) { return QVariant(e.key); }},
            {"kind", [](const PlazaEntry &e) { return QVariant(int(e.kind)); }},
            {"label", [](const PlazaEntry &e) { return QVariant(e.label); }},
            {"count", [](const PlazaEntry &e) { return QVariant(e.count); }},
            {"tone", [](const PlazaEntry &e) { return QVariant(int(e.tone)); }},
            {"first", [](const PlazaEntry &e) { return QVariant::fromValue(e.first); }},
            {"second", [](const PlazaEntry &e) { return QVariant::fromValue(e.second); }},
            {"pair", [](const PlazaEntry &e) { return QVariant(e.pair); }}};
}

PlazaEntry sectionEntry(QString key, QString label, int count, PlazaCard::Tone tone)
{
    PlazaEntry e;
    e.key = std::move(key);
    e.kind = PlazaEntry::Kind::Section;
    e.label = std::move(label);
    e.count = count;
    e.tone = tone;
    return e;
}

// The rows as lines of cards: one a line, two when wide.
template <typename Rows>
void appendCardLines(std::vector<PlazaEntry> &entries, const Rows &rows, bool showOrvaneName, bool wide,
                     const QString &keyPrefix)
{
    const int step = wide ? 2 : 1;
    for (qsizetype i = 0; i < rows.size(); i += step) {
        PlazaEntry line;
        // A line is keyed by its first card. Rows a, b, c, d make lines a, b, c, d when narrow but
        // only a and c when wide.
        line.key = keyPrefix + rows.at(i).id;
        line.kind = PlazaEntry::Kind::Cards;
        line.first = plazaCard(rows.at(i), showOrvaneName);
        // An odd row at the end gets a line of its own: five rows when wide make three lines, the
        // last with pair false.
        if (wide && i + 1 < rows.size()) {
            line.second = plazaCard(rows.at(i + 1), showOrvaneName);
            line.pair = true;
        }
        entries.push_back(std::move(line));
    }
}

} // namespace

PlazaCard plazaCard(const TaskListItem &row, bool showOrvaneName)
{
    const PlazaRowStatus status = plazaRowStatus(row);
    const PlazaProgress progress = plazaProgress(row.counts);
    const auto fraction = [](qint64 done, qint64 total) {
        return total > 0 ? std::clamp(double(done) / double(total), 0.0, 1.0) : 0.0;
    };
    PlazaCard card;
    card.taskId = row.id;
    card.title = row.title;
    // A description of nothing but whitespace becomes empty; any other keeps its own spacing.
    card.description = row.description.trimmed().isEmpty() ? QString() : row.description;
    card.urgent = row.isActiveUrgent();
    // Both conditions must hold: a private task outside the orvane scope shows no lock.
    card.locked = row.visibility == TaskVisibility::privateTask && row.scope == TaskScope::orvane;
    card.done = int(progress.done);
    card.total = int(progress.total);
    card.statusTone = status.tone;
    card.statusLabel = status.label;
    card.showStatus = status.showLabel;
    card.cancelled = row.isCancelled();
    // The direct scope is tested first, so 好友 appears even when space names aren't asked for.
    if (row.scope == TaskScope::direct) {
        card.tag = QStringLiteral("好友");
        card.friendTag = true;
    } else if (showOrvaneName && row.orvaneName && !row.orvaneName->trimmed().isEmpty()) {
        card.tag = *row.orvaneName;
    }
    card.updated = OrvaneTime::precise(row.updatedAt);
    // The two lists run in parallel by index, so a missing preset adds an empty string instead of
    // being skipped.
    for (const AssigneeView &a : row.assignees) {
        card.assigneeNames.append(a.displayName);
        card.assigneeSpecs.append(a.avatarPreset.value_or(QString()));
    }
    const TaskCounts &c = row.counts;
    // These are the segments of gateSegments as fixed fields: where that function leaves a segment
    // out, the weight here is 0.
    card.preconditionsWeight = c.preconditionsTotal > 0 ? double(c.preconditionsTotal) : 0.0;
    card.preconditionsFill = fraction(c.preconditionsConfirmed, c.preconditionsTotal);
    card.actionsWeight = c.actionsTotal > 0 ? double(c.actionsTotal) : 0.0;
    card.actionsFill = fraction(c.actionsConfirmed, c.actionsTotal);
    card.finalFill = c.finalConfirmed ? 1.0 : 0.0;
    return card;
}

// Flattens sections into one list, a header followed by its card lines. Pairing starts afresh in
// each section, so a wide line never mixes rows of two sections: 3 urgent and 1 pending rows give
// header, 2 lines, header, 1 line.
std::vector<PlazaEntry> plazaEntries(const QList<PlazaSection> &sections, bool showOrvaneName, bool wide,
                                     const QString &keyPrefix)
{
    std::vector<PlazaEntry> entries;
    for (const PlazaSection &section : sections) {
        entries.push_back(sectionEntry(QStringLiteral("section-") + keyPrefix + section.key, section.label,
                                       int(section.rows.size()), section.tone));
        appendCardLines(entries, section.rows, showOrvaneName, wide, keyPrefix);
    }
    return entries;
}

TaskPlazaController::TaskPlazaController()
    : m_search([this](const QString &) {
          // resubscribe must come first, because recompute reads the search through
          // m_subscribedSearch, which resubscribe sets from the new query.
          resubscribe();
          recompute();
      }),
      m_entries([](const PlazaEntry &e) { return e.key; }, entryRoles(), this)
{}

quint64 TaskPlazaController::build(Ref &ref)
{
    ref.listen(currentOrvaneProvider, [this](const auto &) { followSpace(); });
    ref.listen(taskViewModeProvider, [this](const auto &) { followView(); });
    // Two things can be missing: the provider's value, and the space inside it. In both cases
    // m_space stays empty.
    if (const auto current = ref.read(currentOrvaneProvider); current && *current)
        m_space = **current;
    m_spaceKnown = true;
    if (auto *mode = ref.notifier(taskViewModeProvider))
        m_viewMode = mode->state();
    // Stops the pending search wait and lets go of the subscriptions, so none of them calls into a
    // disposed controller.
    ref.onDispose([this] {
        m_search.reset();
        m_listSub = Subscription();
        m_overviewSub = Subscription();
        m_searchSub = Subscription();
        m_orvaneListSub = Subscription();
    });
    QPointer<TaskPlazaController> self(this);
    // Subscriptions answer into this instance once it is the provider's value.
    QMetaObject::invokeMethod(
        this,
        [self] {
            // The queued call runs later from the event loop, when the controller may already be
            // destroyed or unmounted.
            if (self && self->mounted()) {
                self->resubscribe();
                self->recompute();
            }
        },
        Qt::QueuedConnection);
    // The provider's state is only a change counter; the page's real state lives in the members.
    return ++m_revision;
}

// Without a space only one's own tasks can be listed. m_viewMode is left alone, so the chosen view
// applies again once there is a space.
TaskView TaskPlazaController::effectiveView() const
{
    return m_space ? m_viewMode : TaskView::mine;
}

// The mine view spans all spaces even while one is current. With space s1, the all view gives {s1,
// all} and the mine view gives {kMyAllOrvanes, mine}.
TaskListQuery TaskPlazaController::listQuery() const
{
    const TaskView view = effectiveView();
    return {!m_space || view == TaskView::mine ? kMyAllOrvanes : m_space->id, view};
}

bool TaskPlazaController::manager() const
{
    return m_space && (m_space->role == OrvaneRole::owner || m_space->role == OrvaneRole::admin);
}

// Without a space there is no setting to forbid it, so publishing is allowed; ordinary members of
// a space depend on its setting.
bool TaskPlazaController::mayPublish() const
{
    return !m_space || manager() || m_space->settings.membersCanPublish;
}

// Looks at the typed text rather than the debounced query, so it turns true before the search
// starts. Blank text doesn't count.
bool TaskPlazaController::filtersActive() const
{
    return m_status != PlazaStatusFilter::all || m_sort != PlazaSort::recent || !m_searchText.trimmed().isEmpty();
}

void TaskPlazaController::followSpace()
{
    if (!mounted())
        return;
    std::optional<OrvaneSummary> next;
    if (const auto current = ref().read(currentOrvaneProvider); current && *current)
        next = **current;
    const QString previousId = m_space ? m_space->id : QString();
    const QString nextId = next ? next->id : QString();
    m_space = next;
    // Only a different id resets the page. A new name, role or setting of the same space updates
    // m_space and keeps the filters and the search.
    if (previousId != nextId) {
        m_status = PlazaStatusFilter::all;
        m_sort = PlazaSort::recent;
        m_searchOpen = false;
        m_searchText.clear();
        m_search.reset();
        if (!previousId.isEmpty())
            m_overviewCache.remove(previousId);
        // Rows kept from the space being left must go, or recompute could show them dimmed under
        // the new one.
        m_listCache.clear();
        m_lastList.reset();
        emit clearFieldRequested();
        emit scrollToTopRequested(false);
    }
    resubscribe();
    recompute();
}

// Filters, search and caches survive a change of view; only the list and overview being listened
// to may change.
void TaskPlazaController::followView()
{
    if (!mounted())
        return;
    if (auto *mode = ref().notifier(taskViewModeProvider))
        m_viewMode = mode->state();
    resubscribe();
    recompute();
}

// May be called at any time: each part compares what is wanted with what it already listens to and
// acts only on a difference. It doesn't recompute, so callers do that next.
void TaskPlazaController::resubscribe()
{
    if (!mounted())
        return;
    ProviderContainer &container = ref().container();
    QPointer<TaskPlazaController> self(this);
    // One callback serves every subscription. It ignores which value came, because recompute reads
    // them all again.
    const auto again = [self](const auto &) {
        if (self && self->mounted())
            self->recompute();
    };
    const TaskListQuery query = listQuery();
    if (m_subscribedQuery != query) {
        m_subscribedQuery = query;
        m_listSub = container.listen(taskListProvider(query), again);
    }
    const QString key = query.orvaneId;
    // Kept apart from the list because the overview depends on the id alone. Entering a space in
    // the mine view leaves both subscriptions as they are, since the query is the same as without
    // a space.
    if (m_subscribedOverview != key) {
        m_subscribedOverview = key;
        m_overviewSub = container.listen(taskOverviewProvider(key), again);
    }
    const QString q = m_search.query();
    // Search works only within a space. The key holds the space's id too, so the same words in
    // another space are a new search.
    if (m_space && !q.isEmpty()) {
        const std::pair<QString, QString> searchKey{m_space->id, q};
        if (m_subscribedSearch != searchKey) {
            m_subscribedSearch = searchKey;
            m_searchSub = container.listen(taskSearchProvider(searchKey), again);
        }
    } else if (m_subscribedSearch) {
        // The key is cleared together with its subscription, so the same search started later is
        // listened to again.
        m_subscribedSearch.reset();
        m_searchSub = Subscription();
    }
    // The list of spaces is needed only while none is current, when recompute uses it to decide
    // between the join states and the list. The element test keeps repeated calls from listening
    // again.
    if (!m_space) {
        if (!m_orvaneListSub.element())
            m_orvaneListSub = container.listen(orvaneListProvider, again);
    } else {
        m_orvaneListSub = Subscription();
    }
}

// Derives everything the page shows from the providers' present values, so it can be called after
// any change, however small. Until the first resubscribe there is no query and it does nothing.
void TaskPlazaController::recompute()
{
    if (!mounted() || !m_subscribedQuery)
        return;
    ProviderContainer &container = ref().container();
    // Takes the query being listened to, so the values read here are those whose changes lead back
    // to this method.
    const TaskListQuery query = *m_subscribedQuery;
    const bool mineView = effectiveView() == TaskView::mine;

    // Overview numbers: fresh, else cached for the key, else the last ones, else zeros.
    const auto overview = container.read(taskOverviewProvider(query.orvaneId));
    if (const TaskOverviewValue *v = overview.valueOrNull()) {
        m_overviewCache.insert(query.orvaneId, v->counts);
        m_lastOverview = v->counts;
        m_overview = v->counts;
    } else if (const auto it = m_overviewCache.constFind(query.orvaneId); it != m_overviewCache.constEnd()) {
        m_overview = *it;
    } else {
        // The last numbers may belong to another key; they stand in until the new ones arrive, so
        // the tiles don't drop to zero in between.
        m_overview = m_lastOverview.value_or(TaskOverview());
    }

    const auto list = container.read(taskListProvider(query));
    std::optional<TaskListState> state;
    // Remembered per query, so going back to an earlier view can show its rows at once, and as
    // m_lastList for a query that has none yet.
    if (const TaskListState *v = list.valueOrNull()) {
        m_listCache.insert(query, *v);
        m_lastList = *v;
        state = *v;
    } else if (const auto it = m_listCache.constFind(query); it != m_listCache.constEnd()) {
        state = *it;
    }

    // The branches below set only the fields of their own mode, so all are cleared first;
    // otherwise an error or empty text would outlive its mode.
    m_dimmed = false;
    m_softError.clear();
    m_error = nullptr;
    m_empty = {};
    m_loadingMore = false;
    m_hasMore = false;
    std::vector<PlazaEntry> entries;

    // Shared by the fresh, cached and dimmed cases. It sets mode, paging and entries together, and
    // returns early with no entries when the filter leaves nothing.
    const auto showList = [&](const TaskListState &s, bool dimmed) {
        m_dimmed = dimmed;
        m_loadingMore = s.loadingMore;
        m_hasMore = s.nextCursor.has_value();
        const QList<TaskListItem> visible = plazaVisibleItems(s.items, m_status, m_sort);
        if (visible.isEmpty()) {
            m_mode = Mode::Empty;
            m_empty = plazaEmptyForList(s.items.isEmpty(), effectiveView(), mayPublish());
            return;
        }
        m_mode = Mode::List;
        if (s.softError)
            m_softError = QStringLiteral("同步失败：") + s.softError->userMessage() +
                          QStringLiteral("。列表可能不是最新的，下拉可重试。");
        // Cards name their space only in the mine view, where rows of several spaces can meet.
        entries = plazaEntries(plazaSections(visible, m_status), mineView, m_wide, QString());
    };

    if (!m_space) {
        const auto spaces = container.read(orvaneListProvider);
        const bool listEmpty = !state || state->items.isEmpty();
        // Only the first load of the spaces shows this skeleton; a reload that still has a value
        // goes on to the branches below.
        if (spaces.isLoading() && !spaces.hasValue()) {
            m_mode = Mode::JoinSkeleton;
        } else if (listEmpty && !list.isLoading()) {
            // Having no space isn't enough for the join state: if the list has rows, they are
            // shown instead.
            m_mode = Mode::Join;
        } else if (state) {
            showList(*state, false);
        } else {
            m_mode = Mode::Skeleton;
        }
    } else if (!m_search.query().isEmpty() && m_subscribedSearch) {
        // While a query is set, search takes precedence over the list, whatever state the list is
        // in.
        const auto search = container.read(taskSearchProvider(*m_subscribedSearch));
        if (const QList<TaskListItem> *found = search.valueOrNull()) {
            const QList<TaskListItem> rows = plazaFilterSearchResults(*found, m_status, m_sort);
            if (rows.isEmpty()) {
                m_mode = Mode::SearchEmpty;
                m_empty = plazaEmptyForSearch(m_status, m_search.query());
            } else {
                m_mode = Mode::Search;
                // Counts the rows left after the status filter, not all that were found.
                entries.push_back(sectionEntry(QStringLiteral("section-search"), QStringLiteral("搜索结果"),
                                               int(rows.size()), PlazaCard::Tone::none));
                // Tests what was found before filtering: with 50 found and 12 kept the note still
                // appears, because further matches may lie beyond the limit.
                if (found->size() >= kSearchResultLimit) {
                    PlazaEntry note;
                    note.key = QStringLiteral("note-limit");
                    note.kind = PlazaEntry::Kind::Note;
                    note.label = QStringLiteral("仅显示最近 50 条");
                    entries.push_back(std::move(note));
                }
                // Search cards show space names whatever the view, and the prefix keeps their keys
                // apart from those of the list's lines.
                appendCardLines(entries, rows, true, m_wide, QStringLiteral("search-"));
            }
        } else if (search.hasError()) {
            // Reached only without a value, so results that are still held win over a later error.
            m_mode = Mode::SearchError;
            m_error = search.error();
        } else {
            m_mode = Mode::SearchSkeleton;
        }
    } else if (state) {
        // Fresh or cached rows come before the error test, so a failed reload doesn't take the
        // list away.
        showList(*state, false);
    } else if (list.hasError()) {
        // Whatever failed, the skeleton gives way to the error state.
        m_mode = Mode::Error;
        m_error = list.error();
    } else if (m_lastList) {
        // Rows of the previous query stay visible but dimmed while the new one loads for the first
        // time.
        showList(*m_lastList, true);
    } else {
        m_mode = Mode::Skeleton;
    }
    // The model is filled before any signal, so a handler of the mode change finds matching rows.
    // In modes without rows, entries is empty and this clears the model.
    m_entries.apply(std::move(entries));
    announce();
}

void TaskPlazaController::selectStatus(int filter)
{
    if (!mounted())
        return;
    // The status filters rows that are already loaded, so no new subscription is needed.
    m_status = plazaStatusFromInt(filter);
    emit scrollToTopRequested(true);
    recompute();
}

void TaskPlazaController::setSort(int sort)
{
    if (!mounted())
        return;
    m_sort = plazaSortFromInt(sort);
    recompute();
}

void TaskPlazaController::resetFilters()
{
    if (!mounted())
        return;
    // reset() reports nothing, so the resubscribe below is what drops the search subscription.
    m_search.reset();
    m_status = PlazaStatusFilter::all;
    m_sort = PlazaSort::recent;
    m_searchText.clear();
    emit clearFieldRequested();
    resubscribe();
    recompute();
}

void TaskPlazaController::selectView(const QString &wire)
{
    if (!mounted())
        return;
    // Nothing is recomputed here: the change comes back through the listener set in build, which
    // calls followView.
    if (auto *mode = ref().notifier(taskViewModeProvider))
        mode->selectView(wire);
}

void TaskPlazaController::tileStatus(int filter)
{
    if (!mounted())
        return;
    // The status should apply to the whole space, so the view changes first. Without a space the
    // view is mine in any case.
    if (m_space)
        selectView(QStringLiteral("all"));
    selectStatus(filter);
}

void TaskPlazaController::setSearchOpen(bool open)
{
    if (!mounted())
        return;
    if (!open) {
        closeSearch();
        return;
    }
    m_searchOpen = true;
    recompute();
}

void TaskPlazaController::setSearchText(const QString &text)
{
    // Unchanged text returns early, so it doesn't restart the quiet period.
    if (!mounted() || text == m_searchText)
        return;
    m_searchText = text;
    m_search.textChanged(text);
    // Updates filtersActive at once; for text that isn't blank the rows follow only when the
    // debounced query fires.
    recompute();
}

void TaskPlazaController::closeSearch()
{
    if (!mounted())
        return;
    m_search.reset();
    m_searchOpen = false;
    // Emptied before the signal, so a field that answers with empty text is ignored by
    // setSearchText.
    m_searchText.clear();
    emit clearFieldRequested();
    resubscribe();
    recompute();
}

void TaskPlazaController::setWidth(double width)
{
    // Only crossing the threshold of 900 matters: 950 to 1200 changes nothing, while 899 to 900
    // rebuilds the lines as pairs.
    if (!mounted() || plazaIsWide(width) == m_wide)
        return;
    m_wide = plazaIsWide(width);
    recompute();
}

void TaskPlazaController::scrolled(double offset, double maxExtent)
{
    if (plazaNearEnd(offset, maxExtent))
        loadMore();
}

void TaskPlazaController::loadMore()
{
    // Only the list has further pages; scrolling in search results or an empty state asks for
    // nothing.
    if (!mounted() || m_mode != Mode::List)
        return;
    // The list records a failure as its soft error.
    if (auto *list = ref().container().notifier(taskListProvider(listQuery())))
        spawnDetached(this, list->loadMore(), "load more tasks");
}

void TaskPlazaController::refresh()
{
    if (!mounted())
        return;
    // The query is taken now and passed by value, so switching space or view during the refresh
    // doesn't mix two queries.
    runAction(m_refreshing, this, &TaskPlazaController::runRefresh, listQuery());
}

QCoro::Task<> TaskPlazaController::runRefresh(TaskListQuery query)
{
    ProviderContainer &container = ref().container();
    // Both controllers are looked up before the first wait and held weakly, since either may be
    // gone by the time its turn comes.
    QPointer<TaskListController> list(container.notifier(taskListProvider(query)));
    QPointer<TaskOverviewController> overview(container.notifier(taskOverviewProvider(query.orvaneId)));
    // Both refresh, whatever the first does; the first failure is the one told.
    std::exception_ptr failure;
    try {
        if (list)
            co_await list->refresh();
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        if (overview)
            co_await overview->refresh();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
    // Thrown only after both have finished, so the action started by refresh ends in failure even
    // if just one of them failed.
    if (failure)
        std::rethrow_exception(failure);
}

void TaskPlazaController::retry()
{
    if (!mounted())
        return;
    // Retries what the page shows as failed: the search in its error mode, otherwise the list. The
    // reload reaches the page through the existing subscription.
    if (m_mode == Mode::SearchError && m_subscribedSearch)
        ref().container().invalidate(taskSearchProvider(*m_subscribedSearch));
    else
        ref().container().invalidate(taskListProvider(listQuery()));
}

// The strings come from plazaEmptyForList and plazaEmptyForSearch. An empty or unknown kind does
// nothing.
void TaskPlazaController::emptyActionTriggered()
{
    if (!mounted())
        return;
    if (m_empty.actionKind == QLatin1String("publish"))
        emit publishRequested();
    else if (m_empty.actionKind == QLatin1String("reset"))
        resetFilters();
    else if (m_empty.actionKind == QLatin1String("status-all"))
        selectStatus(0);
}

// Builds the menu anew from the present filters. Each value string is read back by
// filterMenuPicked, so the two must agree on the prefixes.
QVariantList TaskPlazaController::filterMenuItems() const
{
    const auto entry = [](const QString &value, const QString &label, const QString &section, const QString &name) {
        return QVariantMap{{QStringLiteral("value"), value},
                           {QStringLiteral("label"), label},
                           {QStringLiteral("section"), section},
                           {QStringLiteral("name"), name}};
    };
    QVariantList items;
    // The index becomes the number in the value, so the order must match PlazaStatusFilter: 进行中 at
    // index 1 is inProgress. The sorts below follow PlazaSort in the same way.
    const QStringList statuses{QStringLiteral("全部状态"), QStringLiteral("进行中"), QStringLiteral("未开始")};
    for (int i = 0; i < statuses.size(); ++i) {
        QVariantMap item = entry(QStringLiteral("status-%1").arg(i), statuses.at(i), QStringLiteral("status"),
                                 QStringLiteral("plaza-status-%1").arg(i));
        item.insert(QStringLiteral("checked"), status() == i);
        items.append(item);
    }
    const QStringList sorts{QStringLiteral("按最近更新"), QStringLiteral("按标题")};
    for (int i = 0; i < sorts.size(); ++i) {
        QVariantMap item = entry(QStringLiteral("sort-%1").arg(i), sorts.at(i), QStringLiteral("sort"),
                                 QStringLiteral("plaza-sort-%1").arg(i));
        item.insert(QStringLiteral("checked"), sort() == i);
        items.append(item);
    }
    // Offered only when there is something to reset, which includes typed search text.
    if (filtersActive())
        items.append(entry(QStringLiteral("reset"), QStringLiteral("清除筛选"), QStringLiteral("reset"),
                           QStringLiteral("plaza-reset-filters")));
    if (hasSpace()) {
        QVariantMap bin = entry(QStringLiteral("recycle-bin"), QStringLiteral("回收站"), QStringLiteral("more"),
                                QStringLiteral("plaza-recycle-bin"));
        bin.insert(QStringLiteral("icon"), QStringLiteral("trash"));
        items.append(bin);
    }
    return items;
}

void TaskPlazaController::filterMenuPicked(const QVariant &picked)
{
    const QString value = picked.toString();
    if (!mounted())
        return;
    // Cuts the prefix by its length: "status-2" leaves "2", which selects pending. Text that isn't
    // a number gives 0, hence all.
    if (value.startsWith(QLatin1String("status-")))
        selectStatus(value.mid(7).toInt());
    else if (value.startsWith(QLatin1String("sort-")))
        setSort(value.mid(5).toInt());
    else if (value == QLatin1String("reset"))
        resetFilters();
    else if (value == QLatin1String("recycle-bin") && hasSpace())
        emit recycleBinRequested();
}

// Takes a snapshot of what the getters now return and compares it group by group with the last
// one, so bindings are re-evaluated only where something changed. A new property must join its
// group here, or its changes go unannounced.
void TaskPlazaController::announce()
{
    const ErrorInfo error = errorInfo();
    Shown now;
    now.space = {hasSpace(), orvaneId(), orvaneName(), manager(), mayPublish()};
    now.filters = {view(), status(), statusLabel(), sort(), filtersActive()};
    now.search = {searchOpen(), searchQuery()};
    now.wide = wide();
    // The error is compared by its code, message and request id, not by the exception itself.
    now.content = {int(mode()),     dimmed(),     softError(),    error.code,    error.message,
                   error.requestId, emptyTitle(), emptyMessage(), emptyAction(), emptyIcon()};
    now.paging = {loadingMore(), hasMore()};
    now.overview = {overviewTotal(), overviewInProgress(), overviewNotStarted(), overviewCompleted()};
    // Stored before any signal goes out, so a handler that leads back here compares with the new
    // values and doesn't repeat the same signals.
    const Shown before = std::exchange(m_shown, now);
    if (now.space != before.space)
        emit spaceChanged();
    if (now.filters != before.filters)
        emit filtersChanged();
    if (now.search != before.search)
        emit searchChanged();
    if (now.wide != before.wide)
        emit wideChanged();
    if (now.content != before.content)
        emit contentChanged();
    if (now.paging != before.paging)
        emit pagingChanged();
    if (now.overview != before.overview)
        emit overviewChanged();
    // Counts up even if no group changed, because the rows in m_entries may differ while every
    // property stays the same.
    setState(++m_revision);
}

} // namespace orvane::tasks
