/*
 * Drives the page of favourite blueprints. The connectivity flag and the favourites are copied
 * from their providers into members and a row model by follow(), and the user's commands work on
 * those copies. The space to act in is resolved per blueprint at the moment of the command.
 * Toggling and publishing run as coroutines that check the controller still exists after waiting,
 * and navigation leaves as signals.
 */
#include "features/blueprints/application/favourites/blueprint_favorites_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "features/blueprints/application/actions/blueprint_actions.h"
#include "features/orvanes/api/orvane_providers.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::blueprints {

namespace {

// A refusal the user must see: only the error tone is displayed.
void refuse(const QString &message)
{
    OrvaneToast::show(message, std::nullopt, OrvaneTone::coral);
}

} // namespace

// With page space A and a blueprint of space B, a list holding B gives B, while a null list or one
// without B gives A. If the page space is empty too, the current space is returned, which may
// itself be empty.
QString favoriteSpaceFor(const QString &blueprintSpaceId, const QString &pageSpaceId,
                         const QList<OrvaneSummary> *spaces, const QString &currentSpaceId)
{
    // Without the empty test, a blueprint with no space id would match a page with no space and
    // end the search before the current space is tried.
    if (!pageSpaceId.isEmpty() && pageSpaceId == blueprintSpaceId)
        return pageSpaceId;
    if (spaces)
        for (const OrvaneSummary &s : *spaces)
            if (s.id == blueprintSpaceId)
                return s.id;
    if (!pageSpaceId.isEmpty())
        return pageSpaceId;
    return currentSpaceId;
}

BlueprintFavoritesController::BlueprintFavoritesController()
    : m_rows([](const BlueprintCardRow &r) { return r.id; }, cardRowRoles(), this)
{}

// Stores the inputs and subscribes; the provider values themselves are read in follow(), which
// each listener calls.
quint64 BlueprintFavoritesController::build(Ref &ref, QString orvaneId)
{
    m_orvaneId = orvaneId;
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintFavoritesProvider, [this](const auto &) { follow(); });
    followSoon(this, &BlueprintFavoritesController::follow);
    return ++m_revision;
}

// Keeps the old flag and favourites for comparison, replaces both, then notifies. The rows are
// applied before the signals go out, so a handler that reads them sees the new content.
void BlueprintFavoritesController::follow()
{
    if (!mounted())
        return;
    const bool wasOnline = m_online;
    const AsyncValue<QList<BlueprintSummary>> before = m_favorites;
    m_online = ref().read(appConnectivityOnlineProvider);
    m_favorites = ref().read(blueprintFavoritesProvider);
    std::vector<BlueprintCardRow> rows;
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        for (const BlueprintSummary &s : *list)
            rows.push_back(cardRowOf(s));
    m_rows.apply(std::move(rows));
    if (wasOnline != m_online)
        emit accessChanged();
    if (!(before == m_favorites))
        emit contentChanged();
    // The state is just a counter, so it changes on each pass even when neither signal was
    // emitted.
    setState(++m_revision);
}

BlueprintFavoritesController::Mode BlueprintFavoritesController::mode() const
{
    // A held value is looked at before an error, so a list that is still present stays on show
    // even if the state also carries a failure.
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        return list->isEmpty() ? Mode::empty : Mode::list;
    if (m_favorites.hasError())
        return Mode::error;
    return Mode::skeleton;
}

ErrorInfo BlueprintFavoritesController::errorInfo() const
{
    return m_favorites.hasError() ? ErrorInfo::of(m_favorites.error()) : ErrorInfo();
}

// The pointer leads into m_favorites and must not be kept across a follow(), which replaces that
// list.
const BlueprintSummary *BlueprintFavoritesController::summaryOf(const QString &id) const
{
    if (const QList<BlueprintSummary> *list = m_favorites.valueOrNull())
        for (const BlueprintSummary &s : *list)
            if (s.id == id)
                return &s;
    return nullptr;
}

QString BlueprintFavoritesController::spaceFor(const QString &blueprintId) const
{
    const BlueprintSummary *summary = summaryOf(blueprintId);
    if (!summary || !mounted())
        return {};
    const auto spaces = ref().read(orvaneListProvider);
    const auto current = ref().read(currentOrvaneProvider);
    // Points into the local spaces value, which therefore has to outlive the favoriteSpaceFor()
    // call below.
    const OrvaneList *list = spaces.valueOrNull();
    return favoriteSpaceFor(summary->orvaneId, m_orvaneId, list ? &list->items : nullptr,
                            current && *current ? (*current)->id : QString());
}

void BlueprintFavoritesController::reload()
{
    if (mounted())
        ref().container().invalidate(blueprintFavoritesProvider);
}

void BlueprintFavoritesController::toggleFavorite(const QString &blueprintId)
{
    if (!mounted() || !m_online)
        return;
    if (const BlueprintSummary *s = summaryOf(blueprintId))
        runAction(m_favoriting, this, &BlueprintFavoritesController::runToggle, *s);
}

// Takes the summary by value: follow() may replace m_favorites during the wait, and a reference
// into it would then dangle.
QCoro::Task<> BlueprintFavoritesController::runToggle(BlueprintSummary summary)
{
    QPointer<BlueprintFavoritesController> self(this);
    auto toggling = toggleBlueprintFavorite(&ref().container(), summary.id, summary.isFavorite);
    const bool now = co_await toggling;
    if (self && self->mounted())
        favoriteToggled(now);
}

// The busy test comes before the space lookup, so a repeated tap during a running publish raises
// no toast. Being offline also returns silently.
void BlueprintFavoritesController::publish(const QString &blueprintId)
{
    if (!mounted() || m_publishing.busy() || !m_online)
        return;
    const QString space = spaceFor(blueprintId);
    if (space.isEmpty()) {
        refuse(QStringLiteral("请先加入或创建一个岚驿，再用这个蓝图发布任务"));
        return;
    }
    runAction(m_publishing, this, &BlueprintFavoritesController::runPublish, space, blueprintId);
}

// The space was chosen before the check began and is passed through unchanged. If the awaited
// check throws, the signal is not emitted.
QCoro::Task<> BlueprintFavoritesController::runPublish(QString orvaneId, QString blueprintId)
{
    QPointer<BlueprintFavoritesController> self(this);
    auto checking = checkPublishable(m_repository, blueprintId);
    co_await checking;
    if (self && self->mounted())
        emit self->useBlueprintRequested(orvaneId, blueprintId);
}

// Has no online condition, unlike publish(), so the request goes out offline as well.
void BlueprintFavoritesController::openDetail(const QString &blueprintId)
{
    if (!mounted())
        return;
    const QString space = spaceFor(blueprintId);
    if (space.isEmpty()) {
        refuse(QStringLiteral("请先加入或创建一个岚驿"));
        return;
    }
    emit openDetailRequested(space, blueprintId);
}

} // namespace orvane::blueprints
