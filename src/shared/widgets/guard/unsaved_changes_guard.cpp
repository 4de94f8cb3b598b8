/*
 * Registers itself with the route it lies on and tells that route whenever its answer to "may this
 * be popped" may have changed. A refused pop arrives in popRefused, which shows a dialog and
 * passes the outcome to answer. Keeping the changes only ends the question; discarding them marks
 * the leave as confirmed and repeats the pop with the original result on a later turn of the event
 * loop.
 */
#include "shared/widgets/guard/unsaved_changes_guard.h"

#include "shared/widgets/route/orvane_modals.h"
#include "shared/widgets/route/orvane_navigator.h"
#include "shared/widgets/route/orvane_promise.h"

#include <QQmlEngine>
#include <QtQml/qqml.h>

namespace orvane {

UnsavedChangesGuard::UnsavedChangesGuard(QQuickItem *parent) : QQuickItem(parent) {}

UnsavedChangesGuard::~UnsavedChangesGuard()
{
    // The QPointer is null when the route was destroyed first, so there is nothing to leave then.
    if (m_route)
        m_route->removeGuard(this);
}

void UnsavedChangesGuard::setDirty(bool on)
{
    if (m_dirty == on)
        return;
    m_dirty = on;
    emit stateChanged();
    // The flag is stored before the route is told, so a popAllowed() read in response sees the new
    // value.
    if (m_route)
        m_route->notifyGuardsChanged();
}

void UnsavedChangesGuard::setLocked(bool on)
{
    if (m_locked == on)
        return;
    m_locked = on;
    emit stateChanged();
    if (m_route)
        m_route->notifyGuardsChanged();
}

void UnsavedChangesGuard::componentComplete()
{
    QQuickItem::componentComplete();
    attachToRoute();
}

void UnsavedChangesGuard::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        attachToRoute();
}

// Runs on completion and on each change of parent or scene, so it must be harmless to repeat: an
// unchanged route returns early and the guard is not added twice. When no route is found, the
// guard just leaves the old one.
void UnsavedChangesGuard::attachToRoute()
{
    OrvaneRoute *route = routeOf(this);
    if (route == m_route)
        return;
    if (m_route)
        m_route->removeGuard(this);
    m_route = route;
    if (m_route)
        m_route->addGuard(this, this);
}

void UnsavedChangesGuard::popRefused(const QVariant &result)
{
    // Never stacked: a second attempt while the question is open is ignored.
    if (m_asking || m_locked)
        return;
    // Set before the dialog is shown, so that a pop refused while it is opening is already
    // ignored.
    m_asking = true;
    ++m_questions;
    emit stateChanged();

    QVariantMap keep{{QStringLiteral("label"), QStringLiteral("继续编辑")},
                     {QStringLiteral("value"), false},
                     {QStringLiteral("variant"), QStringLiteral("primary")}};
    QVariantMap discard{{QStringLiteral("label"), QStringLiteral("放弃修改")},
                        {QStringLiteral("value"), true},
                        {QStringLiteral("variant"), QStringLiteral("danger")}};
    QVariantMap options{{QStringLiteral("title"), QStringLiteral("放弃未保存的修改？")},
                        {QStringLiteral("subtitle"), QStringLiteral("离开后，本页尚未提交的内容将丢失。")},
                        {QStringLiteral("message"), QStringLiteral("已保存的内容不受影响。")},
                        {QStringLiteral("buttons"), QVariantList{keep, discard}}};
    OrvaneModals *modals = nullptr;
    if (QQmlEngine *engine = qmlEngine(this)) {
        // qmlTypeId gives a negative id when the type is not registered; the local fallback then
        // shows the dialog.
        const int id = qmlTypeId("Orvane.Widgets", 1, 0, "OrvaneModals");
        if (id >= 0)
            modals = engine->singletonInstance<OrvaneModals *>(id);
    }
    OrvaneModals fallback;
    OrvanePromise *promise = (modals ? modals : &fallback)->showOrvaneDialog(this, options);
    QPointer<UnsavedChangesGuard> self(this);
    const auto onAnswer = [self, result](const QVariant &value, bool decided) {
        // A dialog that ends without a decision counts as keeping the changes, whatever value it
        // carries.
        if (self)
            self->answer(decided && value.toBool(), result);
    };
    // A promise that has already settled is answered at once, because a connection made now would
    // miss a signal emitted earlier.
    if (promise->isSettled())
        onAnswer(promise->value(), promise->isDecided());
    else
        connect(promise, &OrvanePromise::settledWith, this, onAnswer);
}

void UnsavedChangesGuard::answer(bool discard, const QVariant &result)
{
    m_asking = false;
    emit stateChanged();
    if (!discard)
        return;
    // Confirmation outweighs `dirty` but not `locked`: a dirty, confirmed guard allows the pop,
    // and locking it still blocks.
    m_confirmed = true;
    emit stateChanged();
    if (m_route)
        m_route->notifyGuardsChanged();
    // After this turn of the event loop the navigator sees the new answer
    // (the dialog's own route has left the stack by then).
    QPointer<UnsavedChangesGuard> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, result] {
            // The guard, its route or the navigator may be gone by the time the queued call runs,
            // so each is checked again.
            if (self && self->m_route && self->m_route->navigator())
                self->m_route->navigator()->popRoute(self->m_route, result, result.isValid());
        },
        Qt::QueuedConnection);
}

} // namespace orvane
