/*
 * Drives the blueprint library page: the list of one space plus a deck of tool tiles with counters
 * from several other features. Provider changes all lead to follow(), which re-reads everything,
 * rebuilds both row models and emits a signal only for the parts that changed. An empty space id
 * is a valid state in which the list is empty and the blueprint commands do nothing, while the
 * deck keeps working. Commands check their conditions first and then run as coroutines, each with
 * its own action state; those that touch the controller after a wait check first that it still
 * exists.
 */
#include "features/blueprints/application/library/blueprint_library_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "features/blueprints/application/actions/blueprint_actions.h"
#include "features/character_cards/api/character_card_library_controller.h"
#include "features/orvanes/api/orvane_providers.h"
#include "features/photo_annotate/api/photo_annotate_controller.h"
#include "features/reminders/api/reminders_face.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::blueprints {

// Both models identify rows by a key, the blueprint id and the tile key. The tile's enum tones are
// exposed as plain integers, and accessibleName is computed from the whole tile when the role is
// read.
BlueprintLibraryController::BlueprintLibraryController()
    : m_rows([](const BlueprintCardRow &r) { return r.id; }, cardRowRoles(), this),
      m_tools([](const ToolTile &t) { return t.key; },
              {{"toolKey", [](const ToolTile &t) { return QVariant(t.key); }},
               {"title", [](const ToolTile &t) { return QVariant(t.title); }},
               {"icon", [](const ToolTile &t) { return QVariant(t.icon); }},
               {"tone", [](const ToolTile &t) { return QVariant(int(t.tone)); }},
               {"row", [](const ToolTile &t) { return QVariant(t.row); }},
               {"tag", [](const ToolTile &t) { return QVariant(t.tag); }},
               {"tagTone", [](const ToolTile &t) { return QVariant(int(t.tagTone)); }},
               {"tileCount", [](const ToolTile &t) { return QVariant(t.count); }},
               {"accessibleName", [](const ToolTile &t) { return QVariant(toolTileAccessibleName(t)); }}},
              this)
{}

quint64 BlueprintLibraryController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintFavoritesProvider, [this](const auto &) { follow(); });
    ref.listen(charactercards::characterCardLibraryProvider, [this](const auto &) { follow(); });
    ref.listen(photoannotate::photoAnnotateControllerProvider, [this](const auto &) { follow(); });
    ref.listen(reminders::reminderSummaryProvider, [this](const auto &) { follow(); });
    // Seeds a loaded empty list so that count() gives 0 rather than -1 before the first follow().
    if (!hasSpace())
        m_list = AsyncValue<BlueprintList>::data(BlueprintList{});
    // The list and detail providers are keyed by the space id, so they are subscribed to only when
    // there is one.
    if (hasSpace()) {
        ref.listen(blueprintListProvider(orvaneId), [this](const auto &) { follow(); });
        ref.listen(orvaneDetailProvider(orvaneId), [this](const auto &) { follow(); });
    }
    followSoon(this, &BlueprintLibraryController::follow);
    return ++m_revision;
}

// The single place where provider values enter the controller. It runs in three stages: remember
// the old state, replace members and models, then compare and emit.
void BlueprintLibraryController::follow()
{
    if (!mounted())
        return;
    const Ref &r = ref();
    const bool wasOnline = m_online;
    const bool couldCreate = m_canCreate;
    // mode() and count() read m_list, so their old results have to be taken before it is
    // overwritten below.
    const Mode oldMode = mode();
    const int oldCount = count();
    const std::exception_ptr oldError = m_list.error();

    m_online = r.read(appConnectivityOnlineProvider);
    if (hasSpace()) {
        m_list = r.read(blueprintListProvider(m_orvaneId));
        const auto detail = r.read(orvaneDetailProvider(m_orvaneId));
        // Creation stays disallowed while the space's detail has no value, since the permission
        // cannot be looked up yet.
        m_canCreate = detail.hasValue() &&
                      detail.value().detail.capabilities.permissions.contains(QStringLiteral("BLUEPRINT_CREATE"));
    } else {
        // Without a space: an already loaded empty list.
        m_list = AsyncValue<BlueprintList>::data(BlueprintList{});
        m_canCreate = false;
    }
    const auto favorites = r.read(blueprintFavoritesProvider);
    // Starts from the counters given to setExternalCounters(), so fields not assigned below keep
    // those values.
    ToolDeckCounters counters = m_counters;
    // An unknown count is nullopt, distinct from 0 for a loaded but empty list. The character
    // cards follow the same rule, whereas the reminders fall back to a default summary.
    counters.favorites = favorites.hasValue() ? std::optional<int>(int(favorites.value().size())) : std::nullopt;
    // The user's own cards, once the library is known.
    const auto cards = r.read(charactercards::characterCardLibraryProvider);
    counters.characterCards = cards.hasValue() ? std::optional<int>(int(cards.value().items.size())) : std::nullopt;
    // The photo export queue: saving, failed, saved.
    const photoannotate::PhotoAnnotateQueueState &photos = r.read(photoannotate::photoAnnotateControllerProvider);
    counters.photoPending = photos.pendingCount();
    counters.photoFailed = photos.failedCount();
    counters.photoSucceeded = photos.succeededCount();
    // The reminders' counts, all zero while the summary has none (and signed out).
    const auto reminderCounts = r.read(reminders::reminderSummaryProvider);
    const reminders::ReminderSummary summary =
        reminderCounts.hasValue() ? reminderCounts.value() : reminders::ReminderSummary{};
    counters.remindersOverdue = summary.overdueCount;
    counters.remindersToday = summary.todayCount;
    counters.remindersPending = summary.allPendingCount;

    std::vector<BlueprintCardRow> rows;
    if (const BlueprintList *list = m_list.valueOrNull())
        for (const BlueprintSummary &s : list->items)
            rows.push_back(cardRowOf(s));
    // Both models are updated before the signals below, so handlers find rows that match the new
    // mode and count.
    m_rows.apply(std::move(rows));
    const QList<ToolTile> tiles = toolDeck(counters);
    m_tools.apply(std::vector<ToolTile>(tiles.begin(), tiles.end()));

    if (wasOnline != m_online || couldCreate != m_canCreate)
        emit accessChanged();
    // Compares mode, count and error, not the rows. A renamed blueprint changes none of the three
    // and reaches the view through m_rows. Errors compare by exception object, so a new failure
    // with the same message still counts as a change.
    if (oldMode != mode() || oldCount != count() || oldError != m_list.error())
        emit contentChanged();
    setState(++m_revision);
}

// Values for counters that follow() computes itself, such as the favourites, are overwritten at
// once. If the controller is not mounted, the rest is stored and shown by the next pass that runs.
void BlueprintLibraryController::setExternalCounters(const ToolDeckCounters &counters)
{
    m_counters = counters;
    follow();
}

// The missing space is tested first, because the placeholder list would otherwise report empty. A
// held list then wins over an error, and skeleton remains when there is neither.
BlueprintLibraryController::Mode BlueprintLibraryController::mode() const
{
    if (!hasSpace())
        return Mode::none;
    if (const BlueprintList *list = m_list.valueOrNull())
        return list->items.isEmpty() ? Mode::empty : Mode::list;
    if (m_list.hasError())
        return Mode::error;
    return Mode::skeleton;
}

// -1 means no list is known yet, 0 a loaded list without items. follow() relies on the difference
// to notice a change.
int BlueprintLibraryController::count() const
{
    const BlueprintList *list = m_list.valueOrNull();
    return list ? int(list->items.size()) : -1;
}

ErrorInfo BlueprintLibraryController::errorInfo() const
{
    return m_list.hasError() ? ErrorInfo::of(m_list.error()) : ErrorInfo();
}

// Returns a pointer into m_list, valid until follow() assigns a new list; null when the id is
// unknown or nothing is loaded.
const BlueprintSummary *BlueprintLibraryController::summaryOf(const QString &id) const
{
    if (const BlueprintList *list = m_list.valueOrNull())
        for (const BlueprintSummary &s : list->items)
            if (s.id == id)
                return &s;
    return nullptr;
}

void BlueprintLibraryController::refresh()
{
    if (mounted())
        runAction(m_refreshing, this, &BlueprintLibraryController::refreshList);
}

// Members are read only before the wait, so nothing here touches the controller after the list's
// refresh resumes.
QCoro::Task<> BlueprintLibraryController::refreshList()
{
    ProviderContainer *container = &ref().container();
    if (!hasSpace()) {
        // Only the deck's counters have anything to re-fetch.
        container->invalidate(blueprintFavoritesProvider);
        container->invalidate(reminders::reminderSummaryProvider);
        co_return;
    }
    auto *list = container->notifier(blueprintListProvider(m_orvaneId));
    // Without a notifier there is nothing to refresh, and the action ends without an error.
    if (!list)
        co_return;
    auto refreshing = list->refresh();
    co_await refreshing;
}

// An id that is no longer in the list is ignored, as the toggle needs the summary's current
// favourite flag.
void BlueprintLibraryController::toggleFavorite(const QString &blueprintId)
{
    if (!mounted() || !hasSpace() || !m_online)
        return;
    if (const BlueprintSummary *s = summaryOf(blueprintId))
        runAction(m_favoriting, this, &BlueprintLibraryController::runToggle, *s);
}

// Owns its copy of the summary, since the list it came from may be replaced during the wait.
QCoro::Task<> BlueprintLibraryController::runToggle(BlueprintSummary summary)
{
    QPointer<BlueprintLibraryController> self(this);
    auto toggling = toggleBlueprintFavorite(&ref().container(), summary.id, summary.isFavorite);
    const bool now = co_await toggling;
    if (self && self->mounted())
        favoriteToggled(now);
}

void BlueprintLibraryController::saveAsCopy(const QString &blueprintId)
{
    if (mounted() && hasSpace() && m_online)
        runAction(m_copying, this, &BlueprintLibraryController::runCopy, blueprintId);
}

// Fetches the full blueprint, creates a copy in this space, refreshes the list and then announces
// the new id. A throw from the fetch or the creation ends the chain before the later steps.
QCoro::Task<> BlueprintLibraryController::runCopy(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    // Local copies of the repository pointer and space id let the creation go ahead after the
    // fetch even if the controller is gone by then. Reading the members at that point would touch
    // a destroyed object.
    const auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    auto fetching = repository->get(blueprintId);
    const BlueprintView source = co_await fetching;
    auto copying = createCopy(repository, orvaneId, source);
    const BlueprintView created = co_await copying;
    if (!self || !self->mounted())
        co_return;
    // The copy exists whatever the list does: a failed fetch of it is shown
    // on its own and the copy is still announced.
    auto refreshing = reportingFailure(self->refreshList());
    co_await refreshing;
    // Checked again because the refresh was another wait during which the controller could go
    // away.
    if (!self || !self->mounted())
        co_return;
    emit self->copied(created.id);
}

void BlueprintLibraryController::deleteBlueprint(const QString &blueprintId)
{
    if (mounted() && hasSpace() && m_online)
        runAction(m_deleting, this, &BlueprintLibraryController::runDelete, blueprintId);
}

// Deletes first and refreshes afterwards; if the deletion throws, neither the favourites nor the
// list is fetched again.
QCoro::Task<> BlueprintLibraryController::runDelete(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    ProviderContainer *container = &ref().container();
    auto deleting = m_repository->deleteBlueprint(blueprintId);
    co_await deleting;
    if (!self || !self->mounted())
        co_return;
    // The deleted blueprint may also be a favourite, and the deck shows the number of favourites,
    // so that provider is invalidated too.
    container->invalidate(blueprintFavoritesProvider);
    // Not wrapped in reportingFailure() as in runCopy(), so a failed refresh leaves this coroutine
    // as an exception.
    auto refreshing = self->refreshList();
    co_await refreshing;
}

void BlueprintLibraryController::publish(const QString &blueprintId)
{
    if (mounted() && hasSpace() && m_online)
        runAction(m_publishing, this, &BlueprintLibraryController::runPublish, blueprintId);
}

// The check's outcome matters only through an exception, which skips the signal. The space id is
// read through the guarded pointer after the wait.
QCoro::Task<> BlueprintLibraryController::runPublish(QString blueprintId)
{
    QPointer<BlueprintLibraryController> self(this);
    auto checking = checkPublishable(m_repository, blueprintId);
    co_await checking;
    if (self && self->mounted())
        emit self->useBlueprintRequested(self->m_orvaneId, blueprintId);
}

// The one command here that also requires m_canCreate, which follow() derives from the space's
// permissions.
void BlueprintLibraryController::openCreate()
{
    if (mounted() && hasSpace() && m_canCreate && m_online)
        emit createBlueprintRequested(m_orvaneId);
}

// Only emits the request with this page's space; the blueprint id is passed on without being
// looked up in the list.
void BlueprintLibraryController::openEdit(const QString &blueprintId)
{
    if (mounted() && hasSpace() && m_online)
        emit editBlueprintRequested(m_orvaneId, blueprintId);
}

} // namespace orvane::blueprints
