#include "features/attachments/presentation/evidence/evidence_panel_rules.h"

#include "features/attachments/presentation/thumbnails/attachment_values.h"

namespace orvane {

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
        if (c.attachmentIds.isEmpty())
            continue;
        EvidenceGroup g;
        g.caption = c.displayName + QStringLiteral(" 提交的凭证");
        g.attachments = entriesFor(index, c.attachmentIds);
        g.expiredCount = int(c.attachmentIds.size() - g.attachments.size());
        out.groups.append(g);
    }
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
    if (busy)
        return QStringLiteral("处理中…");
    if (readyCount == 0)
        return QStringLiteral("不附凭证");
    return QStringLiteral("附上 %1 份凭证").arg(readyCount);
}

QVariantMap EvidencePanelRules::layout(const QVariantList &confirmations, const QVariantList &attachments,
                                       const QVariantList &staged, bool canAdd) const
{
    QList<EvidenceConfirmation> cs;
    for (const QVariant &v : confirmations) {
        const QVariantMap m = v.toMap();
        cs.append({m.value(QStringLiteral("displayName")).toString(),
                   m.value(QStringLiteral("attachmentIds")).toStringList()});
    }
    QHash<QString, AttachmentMeta> index;
    for (const AttachmentMeta &a : attachmentsFromValues(attachments))
        index.insert(a.id, a);
    const EvidencePanelLayout l = evidencePanelLayout(cs, index, attachmentsFromValues(staged), canAdd);
    QVariantList groups;
    for (const EvidenceGroup &g : l.groups) {
        groups.append(QVariantMap{{QStringLiteral("caption"), g.caption},
                                  {QStringLiteral("attachments"), attachmentValues(g.attachments)},
                                  {QStringLiteral("expiredCount"), g.expiredCount}});
    }
    return {{QStringLiteral("visible"), l.visible},
            {QStringLiteral("groups"), groups},
            {QStringLiteral("showStaged"), l.showStaged},
            {QStringLiteral("stagedLabel"), l.stagedLabel},
            {QStringLiteral("showAdd"), l.showAdd}};
}

BusyPopGuard::~BusyPopGuard()
{
    if (m_route)
        m_route->removeGuard(this);
}

void BusyPopGuard::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    emit busyChanged();
    if (m_route)
        m_route->notifyGuardsChanged();
}

void BusyPopGuard::componentComplete()
{
    QQuickItem::componentComplete();
    attachToRoute();
}

void BusyPopGuard::itemChange(ItemChange change, const ItemChangeData &data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemParentHasChanged || change == ItemSceneChange)
        attachToRoute();
}

void BusyPopGuard::attachToRoute()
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

} // namespace orvane
