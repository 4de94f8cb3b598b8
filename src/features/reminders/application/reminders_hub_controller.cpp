/*
 * Turns the reminder summary into what the hub page shows, and turns the page's taps into routes,
 * editors and deletions. A summary arrives through follow, which stores it in m_summary and sets
 * the phase; present then derives the tile and list models from it with the current palette. Taps
 * look their tile or list up in that same m_summary and emit a request signal, so the page does
 * the navigation. Deleting and refreshing run as coroutines that may outlive the controller, so
 * they guard it with a QPointer and work through the provider container. The free functions hold
 * no state and take the palette as an argument.
 */
#include "features/reminders/application/reminders_hub_controller.h"

#include "core/networking/latch.h"
#include "features/reminders/application/reminder_editor_controller.h"
#include "features/reminders/application/reminder_list_editor_controller.h"
#include "features/reminders/application/reminder_list_style.h"
#include "features/reminders/application/reminder_state.h"
#include "features/reminders/data/reminder_repository.h"
#include "shared/design/app_theme.h"
#include "shared/design/app_v2_palette.h"
#include "shared/design/app_v2_tokens.h"
#include "shared/design/motion/haptics.h"

#include <QPointer>
#include <QVariantMap>
#include <qcoro/qcorosignal.h>

namespace orvane::reminders {

const AppV2Palette &currentReminderPalette()
{
    const auto &applied = AppTheme::appliedTokens().value();
    // Before a theme is applied the value is empty, so the light palette stands in and callers
    // have no null case to handle.
    return applied ? applied->palette() : AppV2Tokens::light().palette();
}

QColor reminderToneColor(const AppV2Palette &palette, ReminderHubTile::Tone tone)
{
    switch (tone) {
    case ReminderHubTile::Tone::Danger:
        return palette.danger;
    case ReminderHubTile::Tone::Warning:
        return palette.warning;
    case ReminderHubTile::Tone::Success:
        return palette.success;
    // Accent leaves the switch and shares the final return, which also gives a value outside the
    // enum a colour.
    case ReminderHubTile::Tone::Accent:
        break;
    }
    return palette.accent;
}

QList<ReminderHubTile> reminderHubTiles(const ReminderSummary &summary, const AppV2Palette &palette)
{
    using Tone = ReminderHubTile::Tone;
    // With overdueCount 2 the first tile turns to Danger and its note reads "含 2 项逾期"; with 0 it
    // stays Accent with an empty note. The count it shows is todayCount in both cases.
    const bool overdue = summary.overdueCount >= 1;
    const auto tile = [&](const char *key, ReminderViewFilter view, int count, const char *icon, Tone tone) {
        ReminderHubTile t;
        t.key = QString::fromLatin1(key);
        t.label = viewLabel(view);
        t.count = count;
        t.icon = QString::fromLatin1(icon);
        t.tone = tone;
        // The colour is stored as a finished QColor, so a tile built under one palette keeps that
        // colour until the tiles are built again.
        t.color = reminderToneColor(palette, tone);
        t.view = view;
        return t;
    };
    ReminderHubTile today = tile("smart-today", ReminderViewFilter::today, summary.todayCount, "today",
                                 overdue ? Tone::Danger : Tone::Accent);
    if (overdue)
        today.note = QStringLiteral("含 %1 项逾期").arg(summary.overdueCount);
    return {today,
            tile("smart-scheduled", ReminderViewFilter::scheduled, summary.scheduledCount, "calendar", Tone::Danger),
            tile("smart-all", ReminderViewFilter::all, summary.allPendingCount, "inbox", Tone::Accent),
            tile("smart-flagged", ReminderViewFilter::flagged, summary.flaggedCount, "flag", Tone::Warning)};
}

ReminderHubListRow ReminderHubListRow::of(const ReminderList &list, const AppV2Palette &palette, bool first)
{
    ReminderHubListRow r;
    r.listId = list.id;
    r.name = list.name;
    r.icon = reminderListIcon(list.icon);
    r.accent = reminderAccentColor(palette, list.color);
    r.pendingCount = list.pendingCount;
    r.isDefault = list.isDefault;
    r.first = first;
    return r;
}

ReminderListRoute reminderTileRoute(const ReminderHubTile &tile)
{
    ReminderListRoute route;
    route.title = tile.label;
    // Title and accent come from the tile, so the today page opens in the danger colour while
    // something is overdue.
    route.accent = tile.color;
    route.view = wireValue(tile.view);
    route.routeName = QStringLiteral("reminder-view-") + route.view;
    return route;
}

ReminderListRoute reminderCompletedRoute(const AppV2Palette &palette)
{
    ReminderListRoute route;
    route.title = viewLabel(ReminderViewFilter::completed);
    route.accent = palette.success;
    route.view = wireValue(ReminderViewFilter::completed);
    route.routeName = QStringLiteral("reminder-view-") + route.view;
    return route;
}

ReminderListRoute reminderListRouteOf(const ReminderList &list, const AppV2Palette &palette)
{
    ReminderListRoute route;
    route.title = list.name;
    route.accent = reminderAccentColor(palette, list.color);
    // A list's page is selected by listId and leaves view unset, the reverse of the tile routes.
    route.listId = list.id;
    route.routeName = QStringLiteral("reminder-list-") + list.id;
    return route;
}

std::optional<ReminderListRoute> reminderSearchRoute(const QString &text, const AppV2Palette &palette)
{
    // "  milk " gives the title "搜索：milk" and the search "milk"; text of nothing but spaces trims
    // to empty and gives no route.
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    ReminderListRoute route;
    route.title = QStringLiteral("搜索：") + trimmed;
    route.accent = palette.accent;
    route.view = wireValue(ReminderViewFilter::all);
    route.search = trimmed;
    // The name is the same for any search text, unlike the view and list routes, which append
    // their view or id.
    route.routeName = QStringLiteral("reminder-search");
    return route;
}

QList<ReminderListAction> reminderListActions(const ReminderList &list)
{
    // The values "edit" and "delete" are what chooseListAction compares against, so both places
    // must change together.
    QList<ReminderListAction> actions{
        {QStringLiteral("edit"), QStringLiteral("编辑列表"), QStringLiteral("edit"), QString(), false}};
    if (!list.isDefault)
        actions.append({QStringLiteral("delete"), QStringLiteral("删除列表"), QStringLiteral("trash"),
                        QStringLiteral("其下提醒会保留并自动迁入默认列表"), true});
    return actions;
}

RemindersHubController::RemindersHubController()
    : m_tiles([](const ReminderHubTile &t) { return t.key; },
              {{"tile", [](const ReminderHubTile &t) { return QVariant::fromValue(t); }}}),
      m_lists([](const ReminderHubListRow &r) { return r.listId; },
              {{"row", [](const ReminderHubListRow &r) { return QVariant::fromValue(r); }}})
{
    QPointer<RemindersHubController> self(this);
    // Colours are baked into the rows and completedColor is read from the palette, so a theme
    // change has to rebuild the models and also emit summaryChanged, although the summary itself
    // is the same.
    m_themeToken = AppTheme::appliedTokens().subscribe([self](const auto &) {
        if (self) {
            self->present();
            emit self->summaryChanged();
        }
    });
}

RemindersHubController::~RemindersHubController()
{
    // The theme value outlives this controller, so the subscription made in the constructor is
    // given back here.
    AppTheme::appliedTokens().unsubscribe(m_themeToken);
    // A refresh still waiting ends.
    if (m_settled)
        m_settled->set();
}

quint64 RemindersHubController::build(Ref &ref)
{
    QPointer<RemindersHubController> self(this);
    ref.listen(
        reminderSummaryProvider,
        [self](const AsyncValue<ReminderSummary> &value) {
            if (self)
                self->follow(value);
        },
        true);
    // The notifier's value is just a counter that differs after each build; the page's data lives
    // in the members and is announced by the signals.
    return ++m_revision;
}

void RemindersHubController::follow(const AsyncValue<ReminderSummary> &value)
{
    // A value wins over a loading or failed state that still carries one, so the page stays Loaded
    // during a reload. The other branches leave m_summary as it was.
    if (const ReminderSummary *summary = value.valueOrNull()) {
        m_summary = *summary;
        m_phase = Phase::Loaded;
        m_errorInfo = ErrorInfo();
    } else if (value.hasError()) {
        m_phase = Phase::Failed;
        m_errorInfo = ErrorInfo::of(value.error());
    } else {
        m_phase = Phase::Loading;
    }
    // An error settles a waiting refresh just as a value does. The member is emptied before the
    // latch is set, so a later refresh makes a new latch instead of finding one already set.
    if (!value.isLoading() && m_settled)
        std::exchange(m_settled, nullptr)->set();
    // The models are brought up to date before the signal, so handlers that read listCount and the
    // rows together see the same summary.
    present();
    emit summaryChanged();
}

void RemindersHubController::present()
{
    const AppV2Palette &palette = currentReminderPalette();
    const QList<ReminderHubTile> tiles = reminderHubTiles(m_summary, palette);
    m_tiles.apply(std::vector<ReminderHubTile>(tiles.begin(), tiles.end()));
    std::vector<ReminderHubListRow> rows;
    rows.reserve(size_t(m_summary.lists.size()));
    // rows.empty() is evaluated before the row is added, so it is true for the first list and
    // false for those after it.
    for (const ReminderList &list : m_summary.lists)
        rows.push_back(ReminderHubListRow::of(list, palette, rows.empty()));
    m_lists.apply(std::move(rows));
}

int RemindersHubController::titleCount() const
{
    // The phase is checked because m_summary can still hold earlier figures while Loading or
    // Failed. Loaded with 12 pending gives 12; Failed gives 0 whatever is stored.
    return m_phase == Phase::Loaded && m_summary.allPendingCount > 0 ? m_summary.allPendingCount : 0;
}

QColor RemindersHubController::completedColor() const
{
    return currentReminderPalette().success;
}

void RemindersHubController::setSearchText(const QString &text)
{
    // Stopping on equal text keeps a field bound both ways to this property from triggering itself
    // again.
    if (text == m_searchText)
        return;
    m_searchText = text;
    emit searchChanged();
}

const ReminderList *RemindersHubController::findList(const QString &listId) const
{
    // The pointer returned points into m_summary and is good until follow stores the next summary,
    // so callers use it at once or copy from it, and don't hold it across a co_await.
    for (const ReminderList &list : m_summary.lists)
        if (list.id == listId)
            return &list;
    return nullptr;
}

void RemindersHubController::requestRoute(const ReminderListRoute &route)
{
    emit routeRequested(route, route.routeName);
}

void RemindersHubController::openTile(const QString &key)
{
    // The tile's colour at the moment of the tap.
    for (const ReminderHubTile &tile : reminderHubTiles(m_summary, currentReminderPalette())) {
        if (tile.key == key) {
            Haptics::play(Haptics::Kind::selectionClick);
            requestRoute(reminderTileRoute(tile));
            return;
        }
    }
}

void RemindersHubController::openCompleted()
{
    Haptics::play(Haptics::Kind::selectionClick);
    requestRoute(reminderCompletedRoute(currentReminderPalette()));
}

void RemindersHubController::openList(const QString &listId)
{
    const ReminderList *list = findList(listId);
    if (!list)
        return;
    Haptics::play(Haptics::Kind::selectionClick);
    requestRoute(reminderListRouteOf(*list, currentReminderPalette()));
}

bool RemindersHubController::submitSearch()
{
    const std::optional<ReminderListRoute> route = reminderSearchRoute(m_searchText, currentReminderPalette());
    if (!route)
        return false;
    requestRoute(*route);
    return true;
}

void RemindersHubController::toggleSearch()
{
    Haptics::play(Haptics::Kind::selectionClick);
    m_searchOpen = !m_searchOpen;
    // The text is cleared directly, not through setSearchText, so one searchChanged covers both
    // properties.
    if (!m_searchOpen)
        m_searchText.clear();
    emit searchChanged();
}

QVariantList RemindersHubController::listActionItems(const QString &listId) const
{
    QVariantList items;
    const ReminderList *list = findList(listId);
    // An unknown id, such as a list deleted meanwhile, gives an empty sheet.
    if (!list)
        return items;
    for (const ReminderListAction &action : reminderListActions(*list))
        items.append(QVariantMap{{QStringLiteral("value"), action.value},
                                 {QStringLiteral("label"), action.label},
                                 {QStringLiteral("icon"), action.icon},
                                 {QStringLiteral("subtitle"), action.note},
                                 {QStringLiteral("destructive"), action.destructive}});
    return items;
}

void RemindersHubController::chooseListAction(const QString &listId, const QString &value)
{
    if (value == QLatin1String("edit")) {
        // The list may have gone while the sheet was open; listEditor then returns null and no
        // request is emitted. Values other than the two handled here are ignored.
        if (ReminderListEditorController *editor = listEditor(listId))
            emit listEditorRequested(editor);
    } else if (value == QLatin1String("delete")) {
        deleteList(listId);
    }
}

bool RemindersHubController::deleteList(const QString &listId)
{
    const ReminderList *list = findList(listId);
    if (!mounted() || !list || list->isDefault || m_deletingIds.contains(listId))
        return false;
    // Another list may go while this one is on its way; the same one only once.
    m_deletingIds.insert(listId);
    // The id goes into the set before the start because removeList takes it out when it ends;
    // inserted afterwards, the id of a deletion that finished at once would stay and block that
    // list. If the action is not started, the id is removed here so that a later try can pass.
    if (runAction(m_deleting, this, &RemindersHubController::removeList, listId, list->name))
        return true;
    m_deletingIds.remove(listId);
    return false;
}

// Both strings are taken by value, since the coroutine goes on after deleteList returns and the
// summary holding the originals may be replaced meanwhile.
QCoro::Task<> RemindersHubController::removeList(QString listId, QString name)
{
    QPointer<RemindersHubController> self(this);
    std::exception_ptr failure;
    try {
        // The container is fetched before the first wait, because ref() belongs to the controller,
        // which may be gone afterwards.
        ProviderContainer *container = &ref().container();
        const std::shared_ptr<ReminderRepository> repository = container->read(reminderRepositoryProvider);
        co_await repository->deleteList(listId);
        // Not tied to self: the list is gone on the server side of the repository call, so the
        // listings reload even if the hub has been closed.
        container->read(reminderSyncProvider)->invalidateAll();
        // Shown nowhere: only error toasts are displayed.
        if (self)
            self->m_deleting.setNote(QStringLiteral("已删除「") + name + QStringLiteral("」"));
    } catch (...) {
        // The exception is held back so that the id is released after a failure too, then rethrown
        // so the action that runs this task receives it.
        failure = std::current_exception();
    }
    if (self)
        self->m_deletingIds.remove(listId);
    if (failure)
        std::rethrow_exception(failure);
}

void RemindersHubController::refresh()
{
    if (!mounted() || m_refreshing)
        return;
    // Set before the coroutine starts, so a second call returns at the check above until
    // runRefresh clears the flag.
    m_refreshing = true;
    emit refreshingChanged();
    // Waits for the next summary that is not loading; the controller's end sets it too.
    if (!m_settled)
        m_settled = std::make_shared<Latch>();
    // The coroutine gets its own share of the latch, which keeps it alive after follow has dropped
    // the member.
    spawnDetached(this, runRefresh(m_settled), "refresh the reminders hub");
}

QCoro::Task<> RemindersHubController::runRefresh(std::shared_ptr<Latch> settled)
{
    QPointer<RemindersHubController> self(this);
    try {
        ProviderContainer *container = &ref().container();
        container->invalidate(reminderSummaryProvider);
        // The summary may settle during the invalidate above. The signal would then have been
        // emitted before the wait began, and waiting for it would not end.
        if (!settled->isSet()) {
            auto fired = qCoro(settled.get(), &Latch::fired);
            co_await fired;
        }
        // The local schedule is synced after the summary has settled, failed or not, and is
        // skipped once the controller is unmounted.
        if (self && self->mounted())
            container->read(reminderSyncProvider)->startSyncLocalSchedule();
    } catch (...) {
        // A failed summary shows through its own state.
    }
    // Past this point members are touched, which needs the controller alive. The flag is cleared
    // after an exception as well, or no further refresh could start.
    if (!self)
        co_return;
    m_refreshing = false;
    emit refreshingChanged();
}

ReminderEditorController *RemindersHubController::newReminderEditor()
{
    // ref() is used below, so an unmounted controller returns null here, as the other two editor
    // methods do.
    if (!mounted())
        return nullptr;
    return new ReminderEditorController(ref().container(), ReminderEditorOptions{}, this);
}

ReminderListEditorController *RemindersHubController::newListEditor()
{
    if (!mounted())
        return nullptr;
    // nullopt in place of a list makes this the editor for a new one; listEditor passes the
    // existing list instead.
    return new ReminderListEditorController(ref().container(), std::nullopt, this);
}

ReminderListEditorController *RemindersHubController::listEditor(const QString &listId)
{
    const ReminderList *list = findList(listId);
    if (!mounted() || !list)
        return nullptr;
    return new ReminderListEditorController(ref().container(), *list, this);
}

} // namespace orvane::reminders
