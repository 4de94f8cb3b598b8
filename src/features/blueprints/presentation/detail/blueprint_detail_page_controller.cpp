/*
 * Drives the page of one blueprint. build splits the key and subscribes to connectivity and to the
 * detail provider; follow then copies both values into members, which the getters read, and raises
 * the revision to announce the change. The longer actions check their conditions first and start a
 * detached coroutine, which holds a guarded pointer and tests it after the wait before touching
 * the controller. Changes made on the server reach other pages by invalidating the list and
 * favourites providers.
 */
#include "features/blueprints/presentation/detail/blueprint_detail_page_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/logging/app_logger.h"
#include "core/time/orvane_time.h"
#include "features/attachments/presentation/thumbnails/attachment_values.h"
#include "features/blueprints/presentation/actions/blueprint_actions.h"
#include "shared/widgets/toast/orvane_toast.h"

#include <QPointer>

namespace orvane::blueprints {

namespace {

// Flattens a section's items into maps that QML can read by key. The attachment count is taken
// from the ids, not from the length of the attachments list next to it.
QVariantList itemsOf(const ItemSectionView &section)
{
    QVariantList items;
    for (const SectionItemView &item : section.items)
        items.append(QVariantMap{{QStringLiteral("key"), item.key},
                                 {QStringLiteral("title"), item.title},
                                 {QStringLiteral("text"), item.text},
                                 {QStringLiteral("stepNote"), item.stepNote},
                                 {QStringLiteral("attachmentCount"), int(item.attachmentIds.size())},
                                 {QStringLiteral("attachments"), attachmentValues(item.attachments)},
                                 {QStringLiteral("missingAttachments"), item.missingAttachments}});
    return items;
}

} // namespace

QString blueprintDetailKey(const QString &orvaneId, const QString &blueprintId)
{
    // Ids never hold "/" (the repository refuses them in paths).
    return orvaneId + QLatin1Char('/') + blueprintId;
}

// A section is identified by its number, so numbers must be unique within one blueprint. The names
// in the table are the roles QML delegates bind to.
BlueprintDetailPageController::BlueprintDetailPageController()
    : m_sections([](const ItemSectionView &s) { return s.number; },
                 {{"number", [](const ItemSectionView &s) { return QVariant(s.number); }},
                  {"title", [](const ItemSectionView &s) { return QVariant(s.title); }},
                  {"subtitle", [](const ItemSectionView &s) { return QVariant(s.subtitle); }},
                  {"pill", [](const ItemSectionView &s) { return QVariant(s.pill); }},
                  {"pillAccent", [](const ItemSectionView &s) { return QVariant(s.pillAccent); }},
                  {"emptyText", [](const ItemSectionView &s) { return QVariant(s.emptyText); }},
                  {"scope", [](const ItemSectionView &s) { return QVariant(s.scope); }},
                  {"items", [](const ItemSectionView &s) { return QVariant(itemsOf(s)); }}},
                 this)
{}

quint64 BlueprintDetailPageController::build(Ref &ref, QString key)
{
    // Only the first slash splits: "s1/b2" gives space "s1" and blueprint "b2". Without a slash
    // the whole key is the blueprint id and the space stays empty, which saveAsCopy refuses and
    // publish and edit work around.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    m_orvaneId = slash < 0 ? QString() : key.left(slash);
    m_blueprintId = slash < 0 ? key : key.mid(slash + 1);
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintDetailProvider(m_blueprintId), [this](const auto &) { follow(); });
    // follow calls setState, so the first run is queued until build has returned its initial
    // state.
    followSoon(this, &BlueprintDetailPageController::follow);
    return ++m_revision;
}

void BlueprintDetailPageController::follow()
{
    // A queued or late notification may arrive after unmounting, and ref() is needed below.
    if (!mounted())
        return;
    m_online = ref().read(appConnectivityOnlineProvider);
    m_value = ref().read(blueprintDetailProvider(m_blueprintId));
    // The last known blueprint stays while it reloads or after a failure.
    if (const BlueprintDetailValue *v = m_value.valueOrNull())
        m_view = v->view;
    // m_view is not reset anywhere, so once a blueprint has loaded the sections keep their last
    // content through a failed reload.
    if (m_view) {
        const QList<ItemSectionView> sections = itemSections(*m_view);
        m_sections.apply(std::vector<ItemSectionView>(sections.begin(), sections.end()));
    }
    // The state is a bare counter: each new number differs from the last, while the real data sits
    // in the members.
    setState(++m_revision);
}

QString BlueprintDetailPageController::mode() const
{
    // A known blueprint wins over an error: after a failed reload the mode is still "data", and
    // "error" shows only if nothing was ever loaded.
    if (m_view)
        return QStringLiteral("data");
    if (m_value.hasError())
        return QStringLiteral("error");
    return QStringLiteral("skeleton");
}

QString BlueprintDetailPageController::versionLabel() const
{
    return m_view ? QStringLiteral("第 %1 版").arg(m_view->currentVersion) : QString();
}

QString BlueprintDetailPageController::sizeLabel() const
{
    return m_view ? QStringLiteral("%1 个条目").arg(m_view->items.size()) : QString();
}

QString BlueprintDetailPageController::updatedPrecise() const
{
    return m_view ? QStringLiteral("更新于 ") + OrvaneTime::precise(m_view->updatedAt) : QString();
}

QString BlueprintDetailPageController::createdFull() const
{
    return m_view ? QStringLiteral("创建于 ") + OrvaneTime::full(m_view->createdAt) : QString();
}

QString BlueprintDetailPageController::updatedFull() const
{
    return m_view ? QStringLiteral("更新于 ") + OrvaneTime::full(m_view->updatedAt) : QString();
}

QString BlueprintDetailPageController::warning() const
{
    if (!m_view)
        return {};
    // Deletion is tested first, so a deleted blueprint that also can't be edited shows the
    // deletion text.
    if (m_view->deleted)
        return QStringLiteral("原蓝图已删除，此为个人收藏副本，仍可发布或另存。");
    if (!m_view->canEdit)
        return QStringLiteral("仅作者可编辑，当前可收藏、另存或发布任务。");
    return {};
}

ErrorInfo BlueprintDetailPageController::errorInfo() const
{
    // Depends on the latest value alone, so it can carry a failure while mode() still says "data".
    return m_value.hasError() ? ErrorInfo::of(m_value.error()) : ErrorInfo();
}

void BlueprintDetailPageController::refresh()
{
    if (!mounted())
        return;
    // With no notifier to be had, the refresh is silently skipped.
    if (auto *detail = ref().container().notifier(blueprintDetailProvider(m_blueprintId)))
        spawnDetached(detail->refresh());
}

void BlueprintDetailPageController::toggleFavorite()
{
    // The view is passed by value, so a follow during the wait can replace m_view without changing
    // what the coroutine works on.
    if (mounted() && m_view && m_online)
        spawnDetached(runToggle(*m_view));
}

QCoro::Task<> BlueprintDetailPageController::runToggle(BlueprintView view)
{
    QPointer<BlueprintDetailPageController> self(this);
    // Taken before the wait, because ref() belongs to a mounted controller; it is used again only
    // after the check of self.
    ProviderContainer *container = &ref().container();
    auto *detail = container->notifier(blueprintDetailProvider(m_blueprintId));
    if (!detail)
        co_return;
    try {
        // The awaited result is the new side of the favourite, and it picks the wording of the
        // toast.
        const bool now = co_await detail->toggleFavorite(view);
        if (!self || !self->mounted())
            co_return;
        favoriteToggled(*container, now);
    } catch (...) {
        if (self && self->mounted())
            reportFailure(QStringLiteral("收藏蓝图失败"), std::current_exception());
    }
}

void BlueprintDetailPageController::saveAsCopy()
{
    if (!mounted() || !m_view || m_savingCopy || !m_online || m_orvaneId.isEmpty())
        return;
    // Set before the coroutine starts, so a second call returns at the guard above while the copy
    // is running.
    m_savingCopy = true;
    setState(++m_revision);
    spawnDetached(runCopy(*m_view));
}

QCoro::Task<> BlueprintDetailPageController::runCopy(BlueprintView view)
{
    QPointer<BlueprintDetailPageController> self(this);
    const auto repository = m_repository;
    const QString orvaneId = m_orvaneId;
    ProviderContainer *container = &ref().container();
    std::exception_ptr failure;
    std::optional<BlueprintView> created;
    try {
        auto copying = createCopy(repository, orvaneId, view);
        created = co_await copying;
    } catch (...) {
        // The exception is kept rather than handled here, so that success and failure share the
        // lifetime check and the reset of m_savingCopy below.
        failure = std::current_exception();
    }
    if (!self || !self->mounted())
        co_return;
    self->m_savingCopy = false;
    self->setState(++self->m_revision);
    if (failure) {
        reportFailure(QStringLiteral("另存蓝图失败"), failure);
        co_return;
    }
    // Reaching this line means nothing was thrown, so created holds a value. Only the list of the
    // space that received the copy is invalidated.
    container->invalidate(blueprintListProvider(orvaneId));
    OrvaneToast::success(QStringLiteral("已另存为「%1」").arg(created->title));
    // Emitted last, since a receiver may replace this page and nothing after it touches the
    // controller.
    emit self->copied(orvaneId, created->id);
}

void BlueprintDetailPageController::deleteBlueprint()
{
    if (mounted() && m_view && m_view->canDelete && m_online)
        spawnDetached(runDelete());
}

QCoro::Task<> BlueprintDetailPageController::runDelete()
{
    QPointer<BlueprintDetailPageController> self(this);
    const auto repository = m_repository;
    const QString id = m_blueprintId;
    ProviderContainer *container = &ref().container();
    try {
        co_await repository->deleteBlueprint(id);
    } catch (...) {
        // After unmounting, a failure is dropped without a log entry or a toast.
        if (self && self->mounted())
            reportFailure(QStringLiteral("删除蓝图失败"), std::current_exception());
        co_return;
    }
    if (!self || !self->mounted())
        co_return;
    // No space is named here, unlike after a copy: the page's space may be empty or differ from
    // the blueprint's own.
    container->invalidate(blueprintListProvider);
    container->invalidate(blueprintFavoritesProvider);
    emit self->deleted();
}

void BlueprintDetailPageController::publish()
{
    if (!mounted() || !m_view || m_publishing || !m_online)
        return;
    // The create page is another module's: it is asked for, and the flag
    // only guards this turn.
    m_publishing = true;
    // An empty page space falls back to the blueprint's own: key "/b2" with a view from "s7" asks
    // for "s7". Directly connected slots run inside this emit, so a nested publish() meets the
    // flag and returns.
    emit useBlueprintRequested(m_orvaneId.isEmpty() ? m_view->orvaneId : m_orvaneId, m_blueprintId);
    m_publishing = false;
}

void BlueprintDetailPageController::edit()
{
    if (mounted() && m_view && m_view->canEdit && m_online)
        emit editBlueprintRequested(m_orvaneId.isEmpty() ? m_view->orvaneId : m_orvaneId, m_blueprintId);
}

void BlueprintDetailPageController::edited(int currentVersion)
{
    if (!mounted())
        return;
    ProviderContainer &container = ref().container();
    // The old view stays on the page until the reloaded detail arrives through follow.
    container.invalidate(blueprintDetailProvider(m_blueprintId));
    container.invalidate(blueprintListProvider(m_orvaneId));
    OrvaneToast::success(QStringLiteral("蓝图已更新到 v%1").arg(currentVersion));
}

} // namespace orvane::blueprints
