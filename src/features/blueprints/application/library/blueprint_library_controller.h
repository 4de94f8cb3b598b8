#pragma once

#include "core/actions/action_state.h"
#include "core/providers/list_model.h"
#include "core/providers/notifier.h"
#include "core/providers/provider.h"
#include "core/providers/typed_handle.h"
#include "features/blueprints/application/blueprint_providers.h"
#include "features/blueprints/application/cards/blueprint_card_row.h"
#include "features/blueprints/application/library/tool_deck_rules.h"
#include "shared/widgets/states/state_rules.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

namespace orvane::blueprints {

// The blueprint library of one space (the 蓝图 tab's master page; an empty
// key: no space): its cards, its tools deck and the actions of a card. Pages
// of other modules are asked for through the request signals.
class BlueprintLibraryController : public ORVANE_NOTIFIER(quint64, QString) {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("obtained through BlueprintLibraryHandle")
    Q_PROPERTY(QString orvaneId READ orvaneId CONSTANT FINAL)
    Q_PROPERTY(bool hasSpace READ hasSpace CONSTANT FINAL)
    Q_PROPERTY(bool canCreate READ canCreate NOTIFY accessChanged FINAL)
    Q_PROPERTY(bool online READ online NOTIFY accessChanged FINAL)
    Q_PROPERTY(orvane::blueprints::BlueprintLibraryController::Mode mode READ mode NOTIFY contentChanged FINAL)
    // The number of blueprints, -1 while the list has no value.
    Q_PROPERTY(int count READ count NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ErrorInfo errorInfo READ errorInfo NOTIFY contentChanged FINAL)
    Q_PROPERTY(orvane::ActionState *publishing READ publishing CONSTANT FINAL)
    Q_PROPERTY(orvane::ActionState *copying READ copying CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *rows READ rows CONSTANT FINAL)
    Q_PROPERTY(orvane::ListModelBase *tools READ tools CONSTANT FINAL)

public:
    // none: no space; skeleton: the list is on its way.
    enum class Mode { none, skeleton, error, empty, list };
    Q_ENUM(Mode)
    // The tint of a tool card or of its tag (a tool's `tone` and `tagTone`).
    enum class ToolTint {
        NoTint = int(ToolTone::none),
        AccentTint = int(ToolTone::accent),
        WarningTint = int(ToolTone::warning),
        DangerTint = int(ToolTone::danger),
        SuccessTint = int(ToolTone::success)
    };
    Q_ENUM(ToolTint)

    BlueprintLibraryController();
    quint64 build(Ref &ref, QString orvaneId) override;

    QString orvaneId() const { return m_orvaneId; }
    bool hasSpace() const { return !m_orvaneId.isEmpty(); }
    bool canCreate() const { return m_canCreate; }
    bool online() const { return m_online; }
    Mode mode() const;
    int count() const;
    ErrorInfo errorInfo() const;
    ActionState *publishing() { return &m_publishing; }
    ActionState *copying() { return &m_copying; }
    ListModelBase *rows() { return &m_rows; }
    ListModelBase *tools() { return &m_tools; }
    const KeyedListModel<BlueprintCardRow> &cardRows() const { return m_rows; }
    const KeyedListModel<ToolTile> &toolTiles() const { return m_tools; }

    Q_INVOKABLE static int toolGap(double windowWidth) { return toolDeckGap(windowWidth); }

    Q_INVOKABLE void refresh();
    Q_INVOKABLE void toggleFavorite(const QString &blueprintId);
    Q_INVOKABLE void saveAsCopy(const QString &blueprintId);
    // After the page's confirmation.
    Q_INVOKABLE void deleteBlueprint(const QString &blueprintId);
    Q_INVOKABLE void publish(const QString &blueprintId);
    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void openEdit(const QString &blueprintId);

    // The counters of other features' states, while those are not wired in.
    void setExternalCounters(const ToolDeckCounters &counters);

signals:
    void accessChanged();
    void contentChanged();
    void useBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    void createBlueprintRequested(const QString &orvaneId);
    void editBlueprintRequested(const QString &orvaneId, const QString &blueprintId);
    // A copy was made (its id), after the list was fetched again.
    void copied(const QString &blueprintId);

private:
    void follow();
    const BlueprintSummary *summaryOf(const QString &id) const;
    QCoro::Task<> refreshList();
    QCoro::Task<> runToggle(BlueprintSummary summary);
    QCoro::Task<> runCopy(QString blueprintId);
    QCoro::Task<> runDelete(QString blueprintId);
    QCoro::Task<> runPublish(QString blueprintId);

    QString m_orvaneId;
    std::shared_ptr<BlueprintRepository> m_repository;
    AsyncValue<BlueprintList> m_list;
    bool m_canCreate = false;
    bool m_online = true;
    ToolDeckCounters m_counters;
    quint64 m_revision = 0;
    ActionState m_refreshing;
    ActionState m_favoriting;
    ActionState m_publishing;
    ActionState m_copying;
    ActionState m_deleting;
    KeyedListModel<BlueprintCardRow> m_rows;
    KeyedListModel<ToolTile> m_tools;
};

inline const NotifierFamily<BlueprintLibraryController, QString> blueprintLibraryProvider{
    QStringLiteral("blueprintLibrary"), AutoDispose::Yes};
ORVANE_PROVIDER_HANDLE(BlueprintLibraryHandle, orvane::blueprints::BlueprintLibraryController, blueprintLibraryProvider)

} // namespace orvane::blueprints
