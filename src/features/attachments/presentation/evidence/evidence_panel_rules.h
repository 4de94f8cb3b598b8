#pragma once

#include "features/attachments/api/attachment_models.h"
#include "features/attachments/api/attachment_value.h"
#include "shared/widgets/route/orvane_promise.h"
#include "shared/widgets/route/orvane_route.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickItem>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace orvane {

// One active confirmation of an item, as the evidence panel needs it.
struct EvidenceConfirmation {
    QString displayName;
    QStringList attachmentIds;
};

// The evidence one confirmation carried: the ids the task's index knows, in
// id order, and how many it no longer knows.
struct EvidenceGroup {
    QString caption; // "<name> 提交的凭证"
    QList<AttachmentMeta> attachments;
    int expiredCount = 0;
};

struct EvidencePanelLayout {
    QList<EvidenceGroup> groups;
    bool showStaged = false;
    QString stagedLabel; // "确认时将附上 <n> 份凭证"
    bool showAdd = false;
    bool visible = false;
};

// Whether the panel is shown at all: some confirmation carries evidence,
// something is staged, or evidence may be added now.
bool evidencePanelHasContent(const QList<EvidenceConfirmation> &confirmations, const QList<AttachmentMeta> &staged,
                             bool canAdd);
EvidencePanelLayout evidencePanelLayout(const QList<EvidenceConfirmation> &confirmations,
                                        const QHash<QString, AttachmentMeta> &index,
                                        const QList<AttachmentMeta> &staged, bool canAdd);
// The evidence sheet's button: "处理中…", "不附凭证" or "附上 <n> 份凭证".
QString evidenceDoneLabel(bool busy, int readyCount);

// An EvidenceGroup as QML reads it.
class EvidenceGroupShape {
    Q_GADGET
    QML_VALUE_TYPE(evidenceGroupShape)
    Q_PROPERTY(QString caption MEMBER caption FINAL)
    Q_PROPERTY(orvane::attachments::AttachmentList attachments MEMBER attachments FINAL)
    Q_PROPERTY(int expiredCount MEMBER expiredCount FINAL)

public:
    QString caption;
    attachments::AttachmentList attachments;
    int expiredCount = 0;
    bool operator==(const EvidenceGroupShape &) const = default;
};

// EvidencePanelLayout as QML reads it; `groups` holds evidenceGroupShape values.
class EvidencePanelShape {
    Q_GADGET
    QML_VALUE_TYPE(evidencePanelShape)
    Q_PROPERTY(bool visible MEMBER visible FINAL)
    Q_PROPERTY(QVariantList groups MEMBER groups FINAL)
    Q_PROPERTY(bool showStaged MEMBER showStaged FINAL)
    Q_PROPERTY(QString stagedLabel MEMBER stagedLabel FINAL)
    Q_PROPERTY(bool showAdd MEMBER showAdd FINAL)

public:
    bool visible = false;
    QVariantList groups;
    bool showStaged = false;
    QString stagedLabel;
    bool showAdd = false;
    bool operator==(const EvidencePanelShape &) const = default;
};

// The panel's rules for QML.
class EvidencePanelRules : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit EvidencePanelRules(QObject *parent = nullptr) : QObject(parent) {}
    // confirmations: [{displayName, attachmentIds}]; attachments: the task's
    // attachments (its index).
    Q_INVOKABLE orvane::EvidencePanelShape layout(const QVariantList &confirmations,
                                                  const orvane::attachments::AttachmentList &attachments,
                                                  const orvane::attachments::AttachmentList &staged, bool canAdd) const;
    Q_INVOKABLE QString doneLabel(bool busy, int readyCount) const { return evidenceDoneLabel(busy, readyCount); }
    // The evidence sheet for an OrvaneBottomSheet in `context`'s engine (it
    // takes scope, summary and initialStaged, and decides the new staged list
    // of attachment values).
    Q_INVOKABLE QQmlComponent *evidenceSheet(QQuickItem *context) const;
};

// Refuses every pop of its route (back, dismissal, the close button) while `busy`.
class BusyPopGuard : public QQuickItem, public PopGuard {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool busy READ busy WRITE setBusy NOTIFY busyChanged FINAL)

public:
    explicit BusyPopGuard(QQuickItem *parent = nullptr) : QQuickItem(parent) {}
    ~BusyPopGuard() override;
    bool busy() const { return m_busy; }
    void setBusy(bool busy);
    bool popAllowed() const override { return !m_busy; }
    void popRefused(const QVariant &) override {}

signals:
    void busyChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    void attachToRoute();
    bool m_busy = false;
    QPointer<OrvaneRoute> m_route;
};

} // namespace orvane
