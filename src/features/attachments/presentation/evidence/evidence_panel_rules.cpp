/*
 * Turns confirmations, the task's attachments and staged files into what the evidence panel
 * displays, and keeps a route from being popped while work is in progress. QML calls
 * EvidencePanelRules::layout, which unpacks its loosely typed input, lets evidencePanelLayout
 * decide, and repacks the outcome as value types. BusyPopGuard works apart from that: it finds the
 * route it sits in, registers there as a guard, and tells that route whenever its busy state
 * changes.
 */
#include "features/attachments/presentation/evidence/evidence_panel_rules.h"

#include "shared/widgets/route/engine_components.h"
#include "shared/widgets/route/orvane_modals.h"

#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>

namespace orvane {

// Gives the same answer as the `visible` flag of evidencePanelLayout without building the groups,
// so the two conditions must change together.
bool evidencePanelHasContent(const QList<EvidenceConfirmation> &confirmations, const QList<AttachmentMeta> &staged,
                             bool canAdd)
{
    for (const EvidenceConfirmation &c : confirmations) {
        if (!c.attachmentIds.isEmpty())
            return true;
    }
    return !staged.isEmpty() || canAdd;
}

EvidencePanelLayout evidencePanelLayout(const QList<EvidenceConfirmation> &confirmations,
                                        const QHash<QString, AttachmentMeta> &index,
                                        const QList<AttachmentMeta> &staged, bool canAdd)
{
    EvidencePanelLayout out;
    for (const EvidenceConfirmation &c : confirmations) {
        // A confirmation without ids yields no group, while one whose ids are all unknown still
        // does, with an empty list and a full expired count.
        if (c.attachmentIds.isEmpty())
            continue;
        EvidenceGroup g;
        g.caption = c.displayName + QStringLiteral(" 提交的凭证");
        g.attachments = entriesFor(index, c.attachmentIds);
        // Ids missing from the index count as expired: three ids with two found give 1.
        g.expiredCount = int(c.attachmentIds.size() - g.attachments.size());
        out.groups.append(g);
    }
    // Staged files take precedence over the add entry: with two staged, the label reads 2 and
    // showAdd stays false even if canAdd is true.
    if (!staged.isEmpty()) {
        out.showStaged = true;
        out.stagedLabel = QStringLiteral("确认时将附上 %1 份凭证").arg(staged.size());
    } else {
        out.showAdd = canAdd;
    }
    out.visible = !out.groups.isEmpty() || out.showStaged || out.showAdd;
    return out;
}

QString evidenceDoneLabel(bool busy, int readyCount)
{
    // Busy wins over the count, so the number stays hidden until work ends.
    if (busy)
        return QStringLiteral("处理中…");
    if (readyCount == 0)
        return QStringLiteral("不附凭证");
    return QStringLiteral("附上 %1 份凭证").arg(readyCount);
}

EvidencePanelShape EvidencePanelRules::layout(const QVariantList &confirmations,
                                              const attachments::AttachmentList &attachments,
                                              const attachments::AttachmentList &staged, bool canAdd) const
{
    QList<EvidenceConfirmation> cs;
    for (const QVariant &v : confirmations) {
        const QVariantMap m = v.toMap();
        cs.append({m.value(QStringLiteral("displayName")).toString(),
                   m.value(QStringLiteral("attachmentIds")).toStringList()});
    }
    // Keyed by id for the lookup per confirmation; a repeated id keeps the last record.
    QHash<QString, AttachmentMeta> index;
    for (const AttachmentMeta &a : attachments.records())
        index.insert(a.id, a);
    const EvidencePanelLayout l = evidencePanelLayout(cs, index, staged.records(), canAdd);
    QVariantList groups;
    for (const EvidenceGroup &g : l.groups)
        groups.append(QVariant::fromValue(
            EvidenceGroupShape{g.caption, attachments::AttachmentList::of(g.attachments), g.expiredCount}));
    return EvidencePanelShape{l.visible, groups, l.showStaged, l.stagedLabel, l.showAdd};
}

QQmlComponent *EvidencePanelRules::evidenceSheet(QQuickItem *context) const
{
    // Without an item, or with one that has no QML engine, the caller gets null and must handle
    // it.
    QQmlEngine *engine = context ? qmlEngine(context) : nullptr;
    if (!engine)
        return nullptr;
    return engineComponent(engine, QUrl(QStringLiteral("qrc:/Orvane/Attachments/EvidenceSheetView.qml")));
}

// The route holds the guard with this item as its owner and forgets it once
// the item is gone, so the guard never calls a route that may be mid-way
// through its own destruction.
BusyPopGuard::~BusyPopGuard() = default;

void BusyPopGuard::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    // Stored before anyone is told, because popAllowed() reads this field and must already give
    // the new answer.
    m_busy = busy;
    emit busyChanged();
    if (OrvaneRoute *route = m_route.data())
        route->notifyGuardsChanged();
}

void BusyPopGuard::componentComplete()
{
    QQuickItem::componentComplete();
    if (window())
        attachToRoute();
}

void BusyPopGuard::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange && !data.window) {
        // Leaving the window: the route may be going away.
        m_route = nullptr;
        return;
    }
    // A reparent counts only with a new parent inside a window; otherwise attaching waits until
    // the item enters one.
    if ((change == ItemParentHasChanged && data.item && window()) || (change == ItemSceneChange && data.window))
        attachToRoute();
}

void BusyPopGuard::attachToRoute()
{
    OrvaneRoute *route = routeOf(this);
    // Several events can lead here for one placement, so an unchanged route is not given the guard
    // again.
    if (route == m_route.data())
        return;
    m_route = route;
    if (route)
        route->addGuard(this, this);
}

} // namespace orvane
