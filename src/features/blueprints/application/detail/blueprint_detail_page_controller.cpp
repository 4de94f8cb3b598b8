/*
 * Drives the page of one blueprint: it follows the detail provider and the connectivity provider,
 * keeps the last blueprint it received and offers the actions on it. Each change of either
 * provider leads to follow(), which compares the old state with the new one, refills the section
 * model and emits only the signals whose values may have moved. Actions check their conditions
 * first and then run as coroutines that work on values taken before the wait. Results come back
 * through provider invalidation and follow(), while signals ask for navigation that happens
 * elsewhere.
 */
#include "features/blueprints/application/detail/blueprint_detail_page_controller.h"

#include "core/connectivity/app_connectivity.h"
#include "core/diagnostics/uncaught.h"
#include "core/time/orvane_time.h"
#include "features/blueprints/application/actions/blueprint_actions.h"

#include <QPointer>

namespace orvane::blueprints {

namespace {

QVariantList itemsOf(const ItemSectionView &section)
{
    QVariantList items;
    for (const SectionItemView &item : section.items) {
        BlueprintSectionItemRow row;
        row.key = item.key;
        row.title = item.title;
        row.text = item.text;
        row.stepNote = item.stepNote;
        // Counts every attachment id, also those the blueprint could not resolve; the list below
        // holds only the resolved ones.
        row.attachmentCount = int(item.attachmentIds.size());
        row.attachments = attachments::AttachmentList::of(item.attachments);
        row.missingAttachments = item.missingAttachments;
        items.append(QVariant::fromValue(row));
    }
    return items;
}

} // namespace

QString blueprintDetailKey(const QString &orvaneId, const QString &blueprintId)
{
    // Ids never hold "/" (the repository refuses them in paths).
    return orvaneId + QLatin1Char('/') + blueprintId;
}

// The section number is the model's key: it stays the same for a section from one blueprint
// version to the next, unlike its subtitle or items.
BlueprintDetailPageController::BlueprintDetailPageController()
    : m_sections([](const ItemSectionView &s) { return s.number; },
                 {{"number", [](const ItemSectionView &s) { return QVariant(s.number); }},
                  {"title", [](const ItemSectionView &s) { return QVariant(s.title); }},
                  {"subtitle", [](const ItemSectionView &s) { return QVariant(s.subtitle); }},
                  {"pill", [](const ItemSectionView &s) { return QVariant(s.pill); }},
                  {"pillAccent", [](const ItemSectionView &s) { return QVariant(s.pillAccent); }},
                  {"emptyText", [](const ItemSectionView &s) { return QVariant(s.emptyText); }},
                  {"scope", [](const ItemSectionView &s) { return QVariant(s.scope); }},
                  {"items", [](const ItemSectionView &s) { return QVariant(itemsOf(s)); }},
                  {"itemCount", [](const ItemSectionView &s) { return QVariant(int(s.items.size())); }}},
                 this)
{}

quint64 BlueprintDetailPageController::build(Ref &ref, QString key)
{
    // "s1/b7" gives space s1 and blueprint b7. A key without a slash is taken as a bare blueprint
    // id; the space is then empty, publish() and edit() fall back to the blueprint's own space,
    // and saveAsCopy() does nothing.
    const qsizetype slash = key.indexOf(QLatin1Char('/'));
    m_orvaneId = slash < 0 ? QString() : key.left(slash);
    m_blueprintId = slash < 0 ? key : key.mid(slash + 1);
    m_repository = ref.read(blueprintRepositoryProvider);
    ref.listen(appConnectivityOnlineProvider, [this](const auto &) { follow(); });
    ref.listen(blueprintDetailProvider(m_blueprintId), [this](const auto &) { follow(); });
    // follow() publishes through setState(), so it is handed over here instead of being called
    // while build() has yet to return.
    followSoon(this, &BlueprintDetailPageController::follow);
    return ++m_revision;
}

void BlueprintDetailPageController::follow()
{
    if (!mounted())
        return;
    // The old values are taken before m_online, m_value and m_view are overwritten, because mode()
    // and hasValue() are computed from those members and could not be compared afterwards.
    const bool wasOnline = m_online;
    const Mode oldMode = mode();
    const bool hadValue = hasValue();
    const std::exception_ptr oldError = m_value.error();

    m_online = ref().read(appConnectivityOnlineProvider);
    const AsyncValue<BlueprintDetailValue> next = ref().read(blueprintDetailProvider(m_blueprintId));
    const bool valueChanged = !(next == m_value);
    m_value = next;
    // The last known blueprint stays while it reloads or after a failure.
    const BlueprintDetailValue *v = m_value.valueOrNull();
    // A loading or failed state may still carry the previous value, so any change of m_value
    // refreshes the view as long as a value is there. Without one, m_view keeps what it had.
    const bool viewChanged = v && (valueChanged || !m_view);
    if (viewChanged) {
        m_view = v->view;
        const QList<ItemSectionView> sections = itemSections(*m_view);
        m_sections.apply(std::vector<ItemSectionView>(sections.begin(), sections.end()));
    }
    if (wasOnline != m_online)
        emit accessChanged();
    // Exception pointers compare by the object they refer to, so a second failure with a new
    // exception is announced even if its text is the same.
    if (oldMode != mode() || hadValue != hasValue() || oldError != m_value.error())
        emit contentChanged();
    if (viewChanged)
        emit blueprintChanged();
    setState(++m_revision);
}

BlueprintDetailPageController::Mode BlueprintDetailPageController::mode() const
{
    // The view is tested before the error: once a blueprint has arrived, a failed reload keeps the
    // page in data mode, and only errorInfo() tells of the failure.
    if (m_view)
        return Mode::data;
    if (m_value.hasError())
        return Mode::error;
    return Mode::skeleton;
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
    // A deleted source is reported first, so a blueprint that is both deleted and not editable
    // shows only the deletion note.
    if (m_view->deleted)
        return QStringLiteral("原蓝图已删除，此为个人收藏副本，仍可发布或另存。");
    if (!m_view->canEdit)
        return QStringLiteral("仅作者可编辑，当前可收藏、另存或发布任务。");
    return {};
}

ErrorInfo BlueprintDetailPageController::errorInfo() const
{
    return m_value.hasError() ? ErrorInfo::of(m_value.error()) : ErrorInfo();
}

void BlueprintDetailPageController::refresh()
{
    if (!mounted())
        return;
    // The new value does not return here: the detail controller publishes it, and the listener set
    // up in build() calls follow().
    if (auto *detail = ref().container().notifier(blueprintDetailProvider(m_blueprintId)))
        spawnDetached(this, detail->refresh(), "refresh a blueprint");
}

void BlueprintDetailPageController::toggleFavorite()
{
    // The view is passed by value, so a reload during the request cannot change which blueprint is
    // switched or in which direction.
    if (mounted() && m_view && m_online)
        runAction(m_favoriting, this, &BlueprintDetailPageController::runToggle, *m_view);
}

QCoro::Task<> BlueprintDetailPageController::runToggle(BlueprintView view)
{
    QPointer<BlueprintDetailPageController> self(this);
    auto toggling = toggleBlueprintFavorite(&ref().container(), view.id, view.isFavorite);
    const bool now = co_await toggling;
    if (self && self->mounted())
        favoriteToggled(now);
}

void BlueprintDetailPageController::saveAsCopy()
{
    // A copy needs a space to be created in, which is why an empty m_orvaneId stops this action
    // but not publish().
    if (mounted() && m_view && m_online && !m_orvaneId.isEmpty())
        runAction(m_savingCopy, this, &BlueprintDetailPageController::runCopy, *m_view);
}

QCoro::Task<> BlueprintDetailPageController::runCopy(BlueprintView view)
{
    QPointer<BlueprintDetailPageController> self(this);
    const QString orvaneId = m_orvaneId;
    // The container and the space are fetched before the wait, and the created blueprint is
    // announced only if the page still exists after it.
    ProviderContainer *container = &ref().container();
    auto copying = createCopy(m_repository, orvaneId, view);
    const BlueprintView created = co_await copying;
    if (!self || !self->mounted())
        co_return;
    container->invalidate(blueprintListProvider(orvaneId));
    emit self->copied(orvaneId, created.id);
}

void BlueprintDetailPageController::deleteBlueprint()
{
    if (mounted() && m_view && m_view->canDelete && m_online)
        runAction(m_deleting, this, &BlueprintDetailPageController::runDelete);
}

QCoro::Task<> BlueprintDetailPageController::runDelete()
{
    QPointer<BlueprintDetailPageController> self(this);
    ProviderContainer *container = &ref().container();
    auto deleting = m_repository->deleteBlueprint(m_blueprintId);
    co_await deleting;
    if (!self || !self->mounted())
        co_return;
    // Every space's list and the favourites are invalidated before deleted() is emitted, so
    // whoever reacts to the signal finds them already marked for a new fetch.
    container->invalidate(blueprintListProvider);
    container->invalidate(blueprintFavoritesProvider);
    emit self->deleted();
}

void BlueprintDetailPageController::publish()
{
    // The create page is another module's: it is asked for.
    if (mounted() && m_view && m_online)
        emit useBlueprintRequested(actingSpace(), m_blueprintId);
}

// The view is tested before actingSpace() is called, since that function dereferences it when the
// page has no space of its own.
void BlueprintDetailPageController::edit()
{
    if (mounted() && m_view && m_view->canEdit && m_online)
        emit editBlueprintRequested(actingSpace(), m_blueprintId);
}

void BlueprintDetailPageController::edited(int /*currentVersion*/)
{
    if (!mounted())
        return;
    ProviderContainer &container = ref().container();
    // The version number is not used: the rebuilt detail arrives through the listener, and the old
    // view stays on the page until then.
    container.invalidate(blueprintDetailProvider(m_blueprintId));
    container.invalidate(blueprintListProvider(m_orvaneId));
}

} // namespace orvane::blueprints
